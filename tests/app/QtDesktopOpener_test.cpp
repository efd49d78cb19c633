// Whether the desktop has a program for a produced file: an application registered for the file's
// type in the XDG folders (and xdg-open to start it). Without one the report export offers the
// file's folder instead of failing to open the file.

#include "app/QtDesktopOpener.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QtTest>

#include <functional>

namespace
{
const char* const kXlsx = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// Makes the missing parent folders first, so a case can write data/applications/calc.desktop into
// an empty root. The file is closed on return, so its text is on disk before the opener looks for
// it.
void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// types goes in as it stands, so the caller supplies the closing semicolon of the list, as in
// "text/plain;".
QByteArray desktopEntry(const QByteArray& types)
{
    return "[Desktop Entry]\nType=Application\nName=Calc\nExec=calc %f\nMimeType=" + types + "\n";
}
} // namespace

class QtDesktopOpenerTest : public QObject
{
    Q_OBJECT

private slots:
    // Each case builds its own folder tree, points the environment at it, lets the case write its
    // registrations and then asks a new opener.
    void aProgramIsThereOnlyWhenOneIsRegisteredAndCanBeStarted()
    {
        struct Case
        {
            const char* what;
            // Doubles as the expected answer of OpenFolder, which depends on xdg-open and not on
            // the registrations: with only text/plain registered, HasProgramFor is false but
            // OpenFolder is true.
            bool opener; // xdg-open on the path
            std::function<void(const QString& data, const QString& config)> desktop;
            bool expected;
        };
        // A QByteArray, because + cannot join the plain char pointer to a literal.
        const QByteArray xlsx = kXlsx;
        const Case cases[] = {
            {"nothing registered", true, [](const QString&, const QString&) {}, false},
            {"a desktop file that takes the type", true,
             [&](const QString& data, const QString&) {
                 write(data + "/applications/calc.desktop", desktopEntry(xlsx + ";"));
             },
             true},
            {"a desktop file for another type", true,
             [&](const QString& data, const QString&) {
                 write(data + "/applications/text.desktop", desktopEntry("text/plain;"));
             },
             false},
            {"a default whose desktop file is gone", true,
             [&](const QString&, const QString& config) {
                 // No case writes gone.desktop, so the default names a program that is not there
                 // and must not count.
                 write(config + "/mimeapps.list", "[Default Applications]\n" + xlsx + "=gone.desktop\n");
             },
             false},
            {"the mime cache", true,
             [&](const QString& data, const QString&) {
                 write(data + "/applications/mimeinfo.cache", "[MIME Cache]\n" + xlsx + "=calc.desktop;\n");
                 // The entry itself lists another type, so only the cache line above links the
                 // workbook type to calc.desktop.
                 write(data + "/applications/calc.desktop", desktopEntry("application/x-other;"));
             },
             true},
            {"removed by the user", true,
             [&](const QString& data, const QString& config) {
                 write(data + "/applications/calc.desktop", desktopEntry(xlsx + ";"));
                 // The same entry gives true in the second case; here the user's removal has to
                 // win over it.
                 write(config + "/mimeapps.list", "[Removed Associations]\n" + xlsx + "=calc.desktop;\n");
             },
             false},
            {"registered, but nothing to start it with", false,
             [&](const QString& data, const QString&) {
                 write(data + "/applications/calc.desktop", desktopEntry(xlsx + ";"));
             },
             false},
        };
        // The system's data: only its mime database (the types of files), no applications.
        TempDir system;
        // Stands in for the system's data folders in every case, so applications installed on the
        // test machine cannot change an answer.
        const QString systemData = QString::fromStdString(system.path().string());
        QFile::link("/usr/share/mime", systemData + "/mime");
        qputenv("XDG_DATA_DIRS", systemData.toUtf8());
        for (const Case& c : cases) {
            // A new folder per case keeps one case's registrations out of the next.
            TempDir dir;
            const QString root = QString::fromStdString(dir.path().string());
            const QString data = root + "/data", config = root + "/config", bin = root + "/bin";
            QDir().mkpath(bin);
            if (c.opener) {
                write(bin + "/xdg-open", "#!/bin/sh\nexit 0\n");
                // The script needs the execute permission to count as a program that can be
                // started.
                QFile(bin + "/xdg-open").setPermissions(QFile::ReadOwner | QFile::ExeOwner);
            }
            qputenv("XDG_DATA_HOME", data.toUtf8());
            qputenv("XDG_CONFIG_HOME", config.toUtf8());
            // This folder is never created, so no system-wide mimeapps.list takes part.
            qputenv("XDG_CONFIG_DIRS", (root + "/none").toUtf8());
            // Replaces the whole path, so the machine's own xdg-open cannot be found when the case
            // leaves it out.
            qputenv("PATH", bin.toUtf8());
            c.desktop(data, config);
            const QString file = root + "/ResTQTJ_BG.xlsx";
            write(file, "PK");
            QtDesktopOpener opener;
            QVERIFY2(opener.HasProgramFor(file.toStdString()) == c.expected, c.what);
            QVERIFY2(opener.OpenFolder(root.toStdString()) == c.opener, c.what);
        }
    }
};

QTEST_MAIN(QtDesktopOpenerTest)
#include "QtDesktopOpener_test.moc"
