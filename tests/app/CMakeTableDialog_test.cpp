// The table-generation dialog: its starting values, the refusal of the estimate for single-hole
// tables, the crew and technical lead remembered in QUIRN6.INI (in the file's encoding), the date
// text, and the typed project name and code kept for the one workbook.

#include "ShellTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMakeTableDialog.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "support/RecordingMessageService.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

class CMakeTableDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ShellTestSupport::ResetProgramState();
        ShellTestSupport::ClearSettings();
    }

    void startsWithTheProjectTheDefaultsAndTheTablesChoice_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("withMoney");
        QTest::newRow("boreholes per hole") << "g_ZuanKongDKTJ" << 0;
        QTest::newRow("test pits per hole, other case") << "G_TANJINGDKTJ" << 0;
        QTest::newRow("boreholes") << "g_ZuanKongTJ" << 1;
        QTest::newRow("samples") << "g_QuYangTJ" << 1;
    }

    void startsWithTheProjectTheDefaultsAndTheTablesChoice()
    {
        QFETCH(QString, table);
        QFETCH(int, withMoney);
        ShellTestSupport::PublishProject(7, "P-7", "北区勘察");
        RecordingMessageService messages;
        CMakeTableDialog dialog(table.toStdString(), messages);
        QCOMPARE(dialog.WithMoney(), withMoney);
        QCOMPARE(dialog.WorkloadOnlyRadio()->isChecked(), withMoney == 0);
        QCOMPARE(dialog.ProjectCode(), std::string("P-7"));
        QCOMPARE(dialog.ProjectName(), std::string("北区勘察"));
        QCOMPARE(dialog.CrewName(), std::string("某某队"));
        QCOMPARE(dialog.TechLead(), std::string(CMakeTableDialog::kDefaultTechLead));
        QCOMPARE(dialog.StatDate(), QDate::currentDate());
    }

    void longProjectNameShowsWhole_data()
    {
        QTest::addColumn<QString>("name");
        // Regression: the field showed the first dozen characters of a long project name.
        QTest::newRow("34 characters") << "某某市某某区某某路东侧某某花园二期住宅小区及地下车库岩土工程详细勘察";
        QTest::newRow("13 characters") << "东湖路跨线桥工程地质勘察";
    }
    void longProjectNameShowsWhole()
    {
        QFETCH(QString, name);
        ShellTestSupport::PublishProject(7, "P-7", name.toStdString());
        RecordingMessageService messages;
        CMakeTableDialog dialog("g_ZuanKongTJ", messages);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* edit = dialog.ProjectNameEdit();
        QCOMPARE(edit->text(), name);
        // The distance from the caret at the start to the caret at the end is the drawn width of
        // the text only when the text does not scroll, as in a field far wider than any name.
        const auto span = [](QLineEdit* field) {
            field->home(false);
            const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
            field->end(false);
            return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() - start;
        };
        QLineEdit wide;
        wide.setFont(edit->font());
        wide.resize(4000, edit->height());
        wide.setText(name);
        QCOMPARE(span(edit), span(&wide));
        QVERIFY(dialog.geometry().width() <= dialog.screen()->availableGeometry().width());
    }

    void singleHoleTableRefusesTheEstimate()
    {
        RecordingMessageService messages;
        CMakeTableDialog dialog("g_ZuanKongDKTJ", messages);
        dialog.WithMoneyRadio()->setChecked(true);
        QCOMPARE(ScriptedDialogs::PressOk(dialog), int(QDialog::Rejected));
        QCOMPARE(messages.texts(), std::vector<std::string>{"单孔不含概算内容！"});
        QCOMPARE(messages.shown()[0].caption, std::string("警告"));
        QVERIFY(dialog.WorkloadOnlyRadio()->isChecked());
        QCOMPARE(dialog.WithMoney(), 0);
        // The choice fallen back, OK closes it.
        QCOMPARE(ScriptedDialogs::PressOk(dialog), int(QDialog::Accepted));
        QCOMPARE(messages.texts().size(), std::size_t(1));
    }

    // The crew and technical lead are remembered in QUIRN6.INI in the file's own encoding: GBK in a
    // new file, as the program always wrote, GBK in the program's file, UTF-8 in a file an editor
    // saved (that one used to refuse the write, so the names were lost). The other lines stay.
    void crewAndLeadAreRememberedInTheFilesEncoding_data()
    {
        // "; 说明" and the two lines as GBK bytes.
        const QByteArray gbkComment("; \xCB\xB5\xC3\xF7\r\n");
        const QByteArray gbkLines("ShGDB=\xBF\xB1\xB2\xEC\xD2\xBB\xB6\xD3\r\nGCJSMan=\xC0\xEE\xB9\xA4\r\n");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new file") << QByteArray() << QByteArray("[Dremor]\r\n") + gbkLines;
        QTest::newRow("GBK") << gbkComment + "[Dremor]\r\nShGDB=x\r\n"
                             << gbkComment + "[Dremor]\r\n" + gbkLines;
        QTest::newRow("UTF-8") << QByteArray("; 说明\n[TQ_KC]\nBG_POS=3\n[Dremor]\nShGDB=x\n")
                               << QByteArray("; 说明\n[TQ_KC]\nBG_POS=3\n[Dremor]\nShGDB=勘察一队\nGCJSMan=李工\n");
    }
    void crewAndLeadAreRememberedInTheFilesEncoding()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const std::filesystem::path ini = IniFile::resolve("QUIRN6.INI");
        if (!before.isEmpty())
            QVERIFY(TextFile::WriteAtomic(ini, before.toStdString()).ok());
        RecordingMessageService messages;
        {
            CMakeTableDialog dialog("g_ZuanKongTJ", messages);
            dialog.CrewEdit()->setText("勘察一队");
            dialog.TechLeadEdit()->setText("李工");
            QCOMPARE(ScriptedDialogs::PressOk(dialog), int(QDialog::Accepted));
        }
        std::string bytes;
        QVERIFY(TextFile::ReadAll(ini, bytes));
        QCOMPARE(QByteArray::fromStdString(bytes), after);
        CMakeTableDialog next("g_ZuanKongDKTJ", messages);
        QCOMPARE(next.CrewName(), std::string("勘察一队"));
        QCOMPARE(next.TechLead(), std::string("李工"));
        QCOMPARE(messages.texts(), std::vector<std::string>{});
    }

    // A settings folder that cannot be written: the dialog says once that crew and technical lead
    // were not kept, and still closes with OK.
    void unwritableSettingsAreToldOnce()
    {
        // A file where the settings folder should be.
        const std::filesystem::path folder = IniFile::windowsDirectory();
        std::filesystem::create_directories(folder.parent_path());
        QVERIFY(TextFile::WriteAtomic(folder, "not a folder").ok());
        RecordingMessageService messages;
        CMakeTableDialog dialog("g_ZuanKongTJ", messages);
        QCOMPARE(ScriptedDialogs::PressOk(dialog), int(QDialog::Accepted));
        QCOMPARE(messages.texts().size(), std::size_t(1));
        QVERIFY(messages.texts()[0].rfind("施工队别和工程技术负责人未能保存到QUIRN6.INI：", 0) == 0);
        std::filesystem::remove(folder);
    }

    // Mend: what is typed as project name and code heads the one workbook; the current project
    // keeps its own name and code.
    void typedProjectNameAndCodeStayWithTheWorkbook()
    {
        ShellTestSupport::PublishProject(7, "P-7", "北区勘察");
        RecordingMessageService messages;
        CMakeTableDialog dialog("g_ZuanKongTJ", messages);
        dialog.ProjectCodeEdit()->setText("P-8");
        dialog.ProjectNameEdit()->setText("南区勘察");
        QCOMPARE(ScriptedDialogs::PressOk(dialog), int(QDialog::Accepted));
        QCOMPARE(dialog.ProjectCode(), std::string("P-8"));
        QCOMPARE(dialog.ProjectName(), std::string("南区勘察"));
        QCOMPARE(g_strCurProjectCode, std::string("P-7"));
        QCOMPARE(g_strCurProjectName, std::string("北区勘察"));
    }

    void dateIsWrittenWithBlankPaddedMonthAndDay_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("one digit") << QDate(2024, 3, 5) << "2024年 3月 5日";
        QTest::newRow("two digits") << QDate(2024, 12, 25) << "2024年12月25日";
        QTest::newRow("mixed") << QDate(2031, 10, 1) << "2031年10月 1日";
    }

    void dateIsWrittenWithBlankPaddedMonthAndDay()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(CMakeTableDialog::FormatStatDate(date)), text);
    }
};

QTEST_MAIN(CMakeTableDialogTest)
#include "CMakeTableDialog_test.moc"
