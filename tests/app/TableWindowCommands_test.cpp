// A statistics table window's 数据统计 and 成果表 buttons inside the running program: the first
// computes the window's table for the current project and shows the rows at once, the second asks
// for the heading and has the report export make the table's workbook.

#include "RunningProgram.h"

#include "app/CChildFrame.h"
#include "app/CMakeTableDialog.h"
#include "app/CommandIds.h"
#include "editor/CImageButton.h"
#include "editor/CTQ_MainView.h"
#include "editor/RecordsetTableModel.h"

#include <QLineEdit>
#include <QtTest>

class TableWindowCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void statisticsButtonComputesTheWindowsTableAndShowsIt()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        program.frame()->RunCommand(CommandId::StatFirst + 1); // 钻孔统计表
        CChildFrame* child = program.frame()->ActiveChildFrame();
        QVERIFY(child);
        CTQ_MainView* view = child->View();
        QCOMPARE(view->GetTableRequest().tableName, std::string("g_ZuanKongTJ"));
        QCOMPARE(view->GetModel()->rowCount(), 0);

        view->GetButton(CTQ_MainView::IDC_BUTTON_STATISTICS)->click();
        QVERIFY(program.messages->texts().empty());
        const int stored = program.count("g_ZuanKongTJ");
        QVERIFY(stored > 0);
        // The window shows what was written, without being opened again.
        QCOMPARE(view->GetModel()->rowCount(), stored);
    }

    void resultTableButtonMakesTheWorkbookThroughTheReportExport()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        QVERIFY(program.installReports());
        program.frame()->RunCommand(CommandId::StatFirst + 1); // 钻孔统计表
        CTQ_MainView* view = program.frame()->ActiveChildFrame()->View();
        view->GetButton(CTQ_MainView::IDC_BUTTON_STATISTICS)->click();

        // Cancelled, the heading dialog makes nothing.
        program.dialogs.push(ScriptedDialogs::Cancel());
        view->GetButton(CTQ_MainView::IDC_BUTTON_RESULT)->click();
        const std::filesystem::path output = program.database().parent_path() / "Output";
        QVERIFY(!std::filesystem::exists(output));

        program.dialogs.push(ScriptedDialogs::Accept<CMakeTableDialog>([](CMakeTableDialog& dialog) {
            dialog.ProjectCodeEdit()->setText("P-9");
            dialog.CrewEdit()->setText("勘察二队");
        }));
        program.messages->script({IMessageService::Answer::No}); // do not open the workbook now
        view->GetButton(CTQ_MainView::IDC_BUTTON_RESULT)->click();
        QCOMPARE(program.dialogs.shown, (std::vector<std::string>{"生成表格", "生成表格"}));
        const std::filesystem::path workbook = output / "P-9" / "ResTQTJ_ZK_M.xlsx";
        // On failure, say what the program told the user instead.
        std::string told = workbook.string();
        for (const std::string& text : program.messages->texts())
            told += "\n" + text;
        QVERIFY2(std::filesystem::exists(workbook), told.c_str());
    }
};

QTEST_MAIN(TableWindowCommandsTest)
#include "TableWindowCommands_test.moc"
