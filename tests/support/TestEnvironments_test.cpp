// Every test of the suite runs with folders of its own: ctest's own list of the tests (with the
// discovered GoogleTest cases) says, for each, a settings file, a Windows folder and XDG data,
// config, runtime and cache folders below the build tree, none of them shared with another test,
// and the runtime folder exists, private to its owner. A test that ran with the user's folders
// could read or overwrite the user's settings, fee database or transfer file, and two such tests
// running at once overwrote each other's transfer file.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <map>
#include <sys/stat.h>

namespace
{
const char* const kVariables[] = {"TQ_REGISTRY_FILE", "TQ_WINDOWS_DIR", "XDG_DATA_HOME",
                                  "XDG_CONFIG_HOME",  "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"};

// The ENVIRONMENT entries of a test as variable -> value (a later entry wins, as in ctest).
std::map<QString, QString> environmentOf(const QJsonObject& test)
{
    std::map<QString, QString> values;
    for (const QJsonValue& property : test["properties"].toArray()) {
        if (property["name"].toString() != "ENVIRONMENT")
            continue;
        for (const QJsonValue& entry : property["value"].toArray()) {
            const QString text = entry.toString();
            const qsizetype at = text.indexOf('=');
            if (at > 0)
                values[text.left(at)] = text.mid(at + 1);
        }
    }
    return values;
}
} // namespace

class TestEnvironmentsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyTestHasFoldersOfItsOwnBelowTheBuildTree()
    {
        const QString build = QDir(TQ_BUILD_DIR).canonicalPath();
        QProcess ctest;
        ctest.start(TQ_CTEST_COMMAND, {"--show-only=json-v1", "--test-dir", build});
        QVERIFY(ctest.waitForFinished(120000));
        QCOMPARE(ctest.exitCode(), 0);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(ctest.readAllStandardOutput(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        const QJsonArray tests = document["tests"].toArray();
        // The suite holds well over a hundred tests; a list this short means ctest read no test.
        QVERIFY(tests.size() > 100);

        std::map<QString, QString> owner; // folder or file -> the test that has it
        QStringList faults;
        for (const QJsonValue& value : tests) {
            const QJsonObject test = value.toObject();
            const QString name = test["name"].toString();
            const std::map<QString, QString> environment = environmentOf(test);
            for (const char* variable : kVariables) {
                const auto it = environment.find(variable);
                if (it == environment.end()) {
                    faults << name + ": no " + variable;
                    continue;
                }
                if (!QDir::cleanPath(it->second).startsWith(build + "/"))
                    faults << name + ": " + variable + " outside the build tree: " + it->second;
                const auto [at, inserted] = owner.emplace(QDir::cleanPath(it->second), name);
                if (!inserted)
                    faults << name + ": " + variable + " shared with " + at->second;
            }
            if (const auto it = environment.find("XDG_RUNTIME_DIR"); it != environment.end()) {
                struct stat info{};
                if (::stat(it->second.toLocal8Bit().constData(), &info) != 0 || !S_ISDIR(info.st_mode))
                    faults << name + ": the runtime folder does not exist: " + it->second;
                else if ((info.st_mode & 0777) != 0700)
                    faults << name + ": the runtime folder is not private (0700): " + it->second;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QString("%1 of %2 tests:\n").arg(faults.size()).arg(tests.size()) +
                                              faults.mid(0, 40).join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestEnvironmentsTest)
#include "TestEnvironments_test.moc"
