// The statistics tab: its rows, opening a statistics table, its pop-up menu, and "生成统计表" on
// the selected table or on the last statistics table activated.

#include "RunningProgram.h"

#include "app/AppGlobals.h"
#include "app/CChildFrame.h"
#include "app/CMakeTableDialog.h"
#include "app/CommandIds.h"
#include "export/CStatReportEngine.h"
#include "app/CSumView.h"
#include "db/ProjectCatalogueLists.h"
#include "editor/CTQ_MainView.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>

namespace
{
// The statistics tables in the tab's order, with the table each one's window shows.
const std::pair<const char*, const char*> kStatTables[] = {
    {"钻孔单孔统计表", "g_ZuanKongDKTJ"}, {"钻孔统计表", "g_ZuanKongTJ"},   {"探井单孔统计表", "g_TanJingDKTJ"},
    {"探井统计表", "g_TanJingTJ"},        {"标贯统计表", "g_BiaoGuanTJ"},   {"动探统计表", "g_DongTanTJ"},
    {"静探统计表", "g_JingTanTJ"},        {"十字板剪切统计表", "g_ShiZiBanTJ"}, {"取样统计表", "g_QuYangTJ"},
    {"室内试验统计表", "g_ShiNeiSYTJ"},
};
} // namespace

class CSumViewTest : public QObject
{
    Q_OBJECT

private slots:
    void listsTheTenTitlesAndOpensEachTablesWindow()
    {
        RunningProgram program;
        QVERIFY(program.started());
        CMainFrame* frame = program.frame();
        frame->ShowWorkspaceBar(true);
        frame->WorkspaceTabs()->setCurrentIndex(2);
        CSumView* view = frame->SumView();
        QListWidget* list = view->List();
        QCOMPARE(list->count(), 10);
        for (int i = 0; i < 10; ++i) {
            const std::string& title = g_StatTableItems[static_cast<std::size_t>(i)].text;
            const auto& [expectedTitle, expectedTable] = kStatTables[i];
            QCOMPARE(title, std::string(expectedTitle));
            QCOMPARE(list->item(i)->text(), "  " + QString::fromStdString(title));
            QVERIFY(!list->item(i)->icon().isNull());
            doubleClickAt(list->viewport(), list->visualItemRect(list->item(i)).center());
            QCOMPARE(frame->MdiArea()->activeSubWindow()->windowTitle(), QString::fromStdString(title));
            auto* window = qobject_cast<CChildFrame*>(frame->MdiArea()->activeSubWindow());
            QVERIFY(window && window->View());
            QCOMPARE(window->View()->GetTableRequest().tableName, std::string(expectedTable));
            QCOMPARE(g_bTableOpen.stat[static_cast<std::size_t>(i)], 1);
        }
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 10);
    }

    void popupMenuHoldsTheStylesAndTheThreeCommands()
    {
        RunningProgram program;
        QVERIFY(program.started());
        std::unique_ptr<QMenu> menu(program.frame()->SumView()->CreateContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? "-" : action->text());
        QCOMPARE(texts, QStringList({"显示方式(&F)", "-", "打开(&O)", "生成统计表(&C)", "生成表格(&E)"}));
        QCOMPARE(menu->actions()[0]->menu()->actions().size(), 4);
        QAction* makeTable = menu->actions()[4];
        QVERIFY(makeTable->isEnabled());
    }

    // "生成表格" asks for the heading and produces the chosen table's workbook. Mend: the project
    // name and code typed there head this workbook (and name its output folder) only; the current
    // project keeps its own, and the engine keeps the values for the next workbook of the tab.
    void makeTableProducesTheWorkbookUnderTheTypedProject()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        QVERIFY(program.installReports());
        const std::filesystem::path programPath = program.database().parent_path();

        program.dialogs.push(ScriptedDialogs::Accept<CMakeTableDialog>([](CMakeTableDialog& dialog) {
            dialog.ProjectCodeEdit()->setText("P-8");
            dialog.ProjectNameEdit()->setText("南区勘察");
            dialog.CrewEdit()->setText("勘察一队");
        }));
        program.messages->script({IMessageService::Answer::No}); // do not open the workbook now
        CSumView* view = program.frame()->SumView();
        view->List()->setCurrentRow(1);
        view->OnMakeTable();
        QCOMPARE(program.dialogs.shown, std::vector<std::string>{"生成表格"});
        const auto result = programPath / "Output" / "P-8" / "ResTQTJ_ZK_M.xlsx";
        QVERIFY2(std::filesystem::exists(result), result.c_str());
        QCOMPARE(view->Engine()->ResultPath("g_ZuanKongTJ"), result.string());
        QCOMPARE(view->Engine()->m_strTeam, std::string("勘察一队"));
        QCOMPARE(view->Engine()->m_bWithMoney, 1);
        QCOMPARE(g_strCurProjectCode, std::string("P1"));
        QCOMPARE(g_strCurProjectName, std::string("手算工程"));

        // Cancelled, the dialog produces nothing and the engine keeps the last values.
        view->OnMakeTable();
        QCOMPARE(view->Engine()->m_strTeam, std::string("勘察一队"));
        QCOMPARE(view->Engine()->ResultPath("g_ZuanKongTJ"), result.string());
    }

    // The fee report and the all-statistics commands are enabled on the menu and the toolbar
    // even with no project open; run then, the fee report says so once and makes nothing.
    void feeReportWithoutAProjectIsEnabledAndSaysSoOnce()
    {
        RunningProgram program;
        QVERIFY(program.started());
        CMainFrame* frame = program.frame();
        frame->UpdateCommandUI();
        QAction* report = frame->Action(CommandId::FeeReport);
        QVERIFY(report->isEnabled());
        QCOMPARE(report->toolTip(), QString("Olvenar报告"));
        QVERIFY(frame->Action(CommandId::StatAllTables)->isEnabled());
        frame->RunCommand(CommandId::FeeReport);
        QCOMPARE(program.messages->texts(),
                 std::vector<std::string>{"没有打开的工程，不能生成报表！\n\n请先新建或打开工程。"});
        QVERIFY(!std::filesystem::exists(program.database().parent_path() / "Output"));
    }

    // With no project open both commands run as they always did, and each says once why it made
    // nothing; no row is written under project number -2.
    void withoutAProjectBothCommandsSayWhyOnce()
    {
        RunningProgram program;
        QVERIFY(program.started());
        CSumView* view = program.frame()->SumView();
        view->List()->setCurrentRow(1);
        view->OnMakeStatistics();
        QCOMPARE(program.messages->texts(), std::vector<std::string>{"钻孔统计表未能统计：\n\n没有打开的工程，不能统计。"});
        QCOMPARE(program.count("g_ZuanKongTJ", -2), 0);

        program.messages->clear();
        program.dialogs.push(ScriptedDialogs::Accept<CMakeTableDialog>());
        view->OnMakeTable();
        QCOMPARE(program.messages->texts(), std::vector<std::string>{"没有打开的工程，不能生成报表！\n\n请先新建或打开工程。"});
        QCOMPARE(g_nCurProjectNo, -2);
    }

    void makeStatisticsComputesTheSelectedTableAndOpensIt()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        CSumView* view = program.frame()->SumView();
        QCOMPARE(program.count("g_ZuanKongTJ"), 0);
        view->List()->setCurrentRow(1);
        view->OnMakeStatistics();
        QVERIFY(program.messages->texts().empty());
        QVERIFY(program.count("g_ZuanKongTJ") > 0);
        QCOMPARE(program.frame()->MdiArea()->activeSubWindow()->windowTitle(), QString("钻孔统计表"));
    }

    void makeStatisticsWithoutSelectionTakesTheLastStatisticsTable()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        CSumView* view = program.frame()->SumView();
        view->List()->clearSelection();

        // The last table activated is a data table: nothing happens.
        g_CurrentTableTitle = "钻孔表";
        view->OnMakeStatistics();
        QCOMPARE(program.count("g_ZuanKongDKTJ"), 0);

        g_CurrentTableTitle = "钻孔单孔统计表";
        view->OnMakeStatistics();
        QVERIFY(program.count("g_ZuanKongDKTJ") > 0);
        QVERIFY(program.frame()->MdiArea()->subWindowList().isEmpty());
        QVERIFY(program.messages->texts().empty());
    }

    void failedComputationIsToldOnce()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        QVERIFY(program.exec("CREATE TRIGGER refuse BEFORE INSERT ON g_TanJingTJ BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        CSumView* view = program.frame()->SumView();
        view->List()->setCurrentRow(3);
        view->OnMakeStatistics();
        const auto texts = program.messages->texts();
        QCOMPARE(texts.size(), std::size_t(1));
        QVERIFY(texts[0].rfind("探井统计表未能统计：", 0) == 0);
        QCOMPARE(program.messages->shown()[0].caption, std::string("警告"));
        QCOMPARE(program.count("g_TanJingTJ"), 0);
        QCOMPARE(program.frame()->MdiArea()->activeSubWindow()->windowTitle(), QString("探井统计表"));
    }
};

QTEST_MAIN(CSumViewTest)
#include "CSumView_test.moc"
