// The data tables tab: its rows, opening a table by a double click, its pop-up menu, and the
// refusal to re-import without a project.

#include "RunningProgram.h"

#include "app/AppGlobals.h"
#include "app/CBaseDataView.h"
#include "app/CChildFrame.h"
#include "app/CSelectProjectDialog.h"
#include "app/CSumView.h"
#include "app/CommandIds.h"
#include "db/ProjectCatalogueLists.h"
#include "editor/CTQ_MainView.h"
#include "support/FixtureDatabase.h"

#include <QAction>
#include <QDockWidget>
#include <QFileDialog>
#include <QTabWidget>
#include <QTableWidget>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>

namespace
{
// Double-clicks the centre of a row, or the empty space below the last row when row is -1.
void doubleClickRow(QListWidget* list, int row)
{
    const QPoint at = row >= 0 ? list->visualItemRect(list->item(row)).center()
                               : QPoint(5, list->visualItemRect(list->item(list->count() - 1)).bottom() + 20);
    doubleClickAt(list->viewport(), at);
}

// The data tables in the tab's order, with the table each one's window shows.
const std::pair<const char*, const char*> kDataTables[] = {
    {"土层表", "g_TuCeng"},           {"钻孔表", "g_ZuanKong"},         {"探井表", "g_TanJing"},
    {"取样表", "g_QuYang"},           {"原位测试表", "g_YuanWeiCS"},    {"钻孔明细表", "g_ZuanKongMX"},
    {"探井明细表", "g_TanJingMX"},    {"原位测试明细表一", "g_YuanWeiMX1"}, {"原位测试明细表二", "g_YuanWeiMX2"},
    {"室内试验表", "g_ShiNeiSY"},
};

} // namespace

class CBaseDataViewTest : public QObject
{
    Q_OBJECT

private slots:
    void listsTheTenTitlesAndOpensEachTablesWindow()
    {
        RunningProgram program;
        QVERIFY(program.started());
        CMainFrame* frame = program.frame();
        frame->ShowWorkspaceBar(true);
        CBaseDataView* view = frame->BaseDataView();
        QListWidget* list = view->List();
        QCOMPARE(list->count(), 10);
        QVERIFY(!view->WasClicked());
        for (int i = 0; i < 10; ++i) {
            const std::string& title = g_DataTableItems[static_cast<std::size_t>(i)].text;
            const auto& [expectedTitle, expectedTable] = kDataTables[i];
            QCOMPARE(title, std::string(expectedTitle));
            QCOMPARE(list->item(i)->text(), "  " + QString::fromStdString(title));
            QVERIFY(!list->item(i)->icon().isNull());
            doubleClickRow(list, i);
            QMdiSubWindow* active = frame->MdiArea()->activeSubWindow();
            QVERIFY(active);
            QCOMPARE(active->windowTitle(), QString::fromStdString(title));
            auto* window = qobject_cast<CChildFrame*>(active);
            QVERIFY(window && window->View());
            QCOMPARE(window->View()->GetTableRequest().tableName, std::string(expectedTable));
            QCOMPARE(g_bTableOpen.data[static_cast<std::size_t>(i)], 1);
        }
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 10);
        QVERIFY(view->WasClicked());

        // The same row again activates its window; empty space opens nothing.
        doubleClickRow(list, 1);
        QCOMPARE(frame->MdiArea()->activeSubWindow()->windowTitle(), QString("钻孔表"));
        list->clearSelection();
        doubleClickRow(list, -1);
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 10);
        QVERIFY(program.messages->texts().empty());
    }

    void enterOnARowOpensItsTable()
    {
        // Regression: only a double click opened a table; Enter on the chosen row did nothing.
        RunningProgram program;
        QVERIFY(program.started());
        CMainFrame* frame = program.frame();
        frame->ShowWorkspaceBar(true);
        QListWidget* list = frame->BaseDataView()->List();
        list->setCurrentRow(2);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(frame->MdiArea()->activeSubWindow());
        QCOMPARE(frame->MdiArea()->activeSubWindow()->windowTitle(), QString("探井表"));
        // On the statistics tab as well.
        frame->WorkspaceTabs()->setCurrentIndex(2);
        QListWidget* stats = frame->SumView()->List();
        stats->setCurrentRow(4);
        stats->setFocus();
        QTest::keyClick(stats, Qt::Key_Enter);
        QCOMPARE(frame->MdiArea()->activeSubWindow()->windowTitle(), QString("标贯统计表"));
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 2);
        QVERIFY(program.messages->texts().empty());
    }

    void popupMenuHoldsTheStylesAndTheReimports()
    {
        RunningProgram program;
        QVERIFY(program.started());
        CBaseDataView* view = program.frame()->BaseDataView();
        std::unique_ptr<QMenu> menu(view->CreateContextMenu());
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 4);
        QCOMPARE(actions[0]->text(), QString("显示方式(&F)"));
        QStringList styles;
        for (QAction* a : actions[0]->menu()->actions())
            styles << a->text() + (a->isChecked() ? "*" : "");
        QCOMPARE(styles, QStringList({"大图标(&L)", "小图标(&S)", "列表(&T)", "详细(&D)*"}));
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(actions[2]->text(), QString("从勘察中重新导入数据(&I)"));
        QCOMPARE(actions[3]->text(), QString("重新导入所有数据(&A)"));
        for (QAction* reimport : {actions[2], actions[3]}) {
            QCOMPARE(reimport->isEnabled(), CBaseDataView::ImportAvailable());
            if (!CBaseDataView::ImportAvailable())
                QCOMPARE(reimport->toolTip(), QString(CBaseDataView::ImportMissingText()));
        }

        // The chosen style holds for the whole run: a new view of the tab starts with it. (The
        // command runs once the menu's own handling is over.)
        actions[0]->menu()->actions()[0]->trigger();
        QTRY_COMPARE(view->GetStyle(), WorkspaceListView::Style::Icon);
        CBaseDataView second;
        QCOMPARE(second.GetStyle(), WorkspaceListView::Style::Icon);
        QVERIFY(!second.Header()->isVisible());
        second.SetStyle(WorkspaceListView::Style::Report);
        QCOMPARE(view->GetStyle(), WorkspaceListView::Style::Report);
    }

    void mainMenuReimportsWaitForAProjectCommand()
    {
        RunningProgram program;
        QVERIFY(program.started());
        CMainFrame* frame = program.frame();
        frame->UpdateCommandUI();
        for (int id : {CommandId::ReimportBremikTable, CommandId::ReimportBremikAll, CommandId::ReimportSorvigTable,
                       CommandId::ReimportSorvigAll})
            QVERIFY(!frame->Action(id)->isEnabled());
        QVERIFY(program.openStatisticsProject());
        frame->UpdateCommandUI();
        QVERIFY(frame->Action(CommandId::ReimportBremikAll)->isEnabled());
        QVERIFY(frame->Action(CommandId::ReimportSorvigAll)->isEnabled());
        // One table waits for a click in the tab's list, whose selection names the table.
        QVERIFY(!frame->Action(CommandId::ReimportBremikTable)->isEnabled());
        QVERIFY(!frame->Action(CommandId::ReimportSorvigTable)->isEnabled());
        frame->ShowWorkspaceBar(true);
        QListWidget* list = frame->BaseDataView()->List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        frame->UpdateCommandUI();
        QVERIFY(frame->Action(CommandId::ReimportBremikTable)->isEnabled());
        QVERIFY(frame->Action(CommandId::ReimportSorvigTable)->isEnabled());
    }

    // The data tab's re-imports from a database file: the source and project chosen, then all data
    // or the table chosen in the tab.
    void reimportFromADatabaseFile()
    {
        RunningProgram program;
        QVERIFY(program.started());
        QVERIFY(program.openStatisticsProject());
        TempDir dir;
        const std::filesystem::path source = dir / "勘察.db";
        QVERIFY(RunningProgram::createImportSource(source));
        auto chooseSource = [&] { program.answerImportSource(source); };
        CBaseDataView* view = program.frame()->BaseDataView();
        chooseSource();
        view->OnMainMenuReimport(CommandId::ReimportSorvigAll);
        // Only the note on the source's hole without a code.
        QCOMPARE(program.messages->texts().size(), size_t(1));
        QCOMPARE(program.messages->shown()[0].caption, std::string("提示"));
        QVERIFY(program.messages->texts()[0].find("钻孔表: 1 个钻孔没有编号(ZKBH)") != std::string::npos);
        QCOMPARE(program.count("g_ZuanKong"), 8);
        QCOMPARE(program.count("g_TuCeng"), 8);
        // Only the elevations of the project record change.
        QCOMPARE(program.rows("SELECT DISTINCT GCBH, QiShiGaoCheng, ZhongZhiGaoCheng FROM g_GongCheng WHERE "
                              "GongChengXuHao=1"),
                 std::vector<std::string>{"P1|99.9|101.235"});
        QCOMPARE(g_bWaitBeforeActivate, 1);

        // One table: the layers, chosen in the tab's list.
        QVERIFY(program.exec("DELETE FROM g_TuCeng WHERE GongChengXuHao=1"));
        view->List()->setCurrentRow(0);
        QCOMPARE(view->List()->currentItem()->text().trimmed(), QString("土层表"));
        chooseSource();
        view->OnMainMenuReimport(CommandId::ReimportSorvigTable);
        QCOMPARE(program.count("g_TuCeng"), 8);
    }

    // A re-import that a step refuses leaves every table as it was and says so once: all data from
    // a source whose layers turned rock and whose borehole step reads text in a depth, one table
    // from a source with more holes than a borehole number holds.
    void aRefusedReimportLeavesEveryTableAsItWas()
    {
        RunningProgram program;
        QVERIFY(program.started());
        QVERIFY(program.openStatisticsProject());
        TempDir dir;
        const struct
        {
            const char* file;
            std::string sql;
            int command;
            const char* failure;
        } cases[] = {
            {"rock.db",
             "UPDATE z_g_TuCeng SET TCLM = '硬质岩石'; UPDATE z_g_TuCeng SET TCCDSD = 'abc' WHERE ZKBH = 'ZK3';",
             CommandId::ReimportSorvigAll, "钻孔表: 勘察数据库中的数据有误"},
            {"many.db",
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32768) "
             "INSERT INTO z_ZuanKong (GCSY, ZKBH, ZKLX, ZKSFCY, ZKH, ZKV) SELECT 1, 'H' || i, '钻孔', 1, 100 + i, 1 "
             "FROM n;",
             CommandId::ReimportSorvigTable, "钻孔表: 钻孔序号 32768 超出了允许的范围"},
        };
        CBaseDataView* view = program.frame()->BaseDataView();
        view->List()->setCurrentRow(1);
        QCOMPARE(view->List()->currentItem()->text().trimmed(), QString("钻孔表"));
        for (const auto& c : cases) {
            const std::filesystem::path source = dir / c.file;
            QVERIFY(RunningProgram::createImportSource(source));
            QVERIFY(FixtureDatabase::exec(source, c.sql));
            const std::vector<std::string> before = FixtureDatabase::allRows(program.database());
            program.messages->clear();
            program.answerImportSource(source);
            view->OnMainMenuReimport(c.command);
            QCOMPARE(program.messages->texts().size(), size_t(1));
            const std::string text = program.messages->texts()[0];
            QVERIFY2(text.rfind("导入勘察数据失败，全部数据没有导入，工程的所有数据保持导入前的样子。", 0) == 0,
                     text.c_str());
            QVERIFY2(text.find(c.failure) != std::string::npos, text.c_str());
            QCOMPARE(program.messages->shown()[0].caption, std::string("警告"));
            QVERIFY(FixtureDatabase::allRows(program.database()) == before);
            // Closes the table window the re-import opened again.
            program.frame()->MdiArea()->closeAllSubWindows();
        }
    }

    // Mend: without an open project every re-import is refused before any source is chosen.
    void reimportWithoutProjectIsRefused()
    {
        RunningProgram program;
        QVERIFY(program.started());
        CBaseDataView* view = program.frame()->BaseDataView();
        view->List()->setCurrentRow(1);
        for (int project : {-2, -3}) {
            for (int id : {CommandId::ReimportBremikTable, CommandId::ReimportBremikAll,
                           CommandId::ReimportSorvigTable, CommandId::ReimportSorvigAll}) {
                CProjectInitDialog::ProjectChoice none = program.app->CurrentProject();
                none.number = project;
                program.app->SetCurrentProject(none);
                program.messages->clear();
                view->OnMainMenuReimport(id);
                QCOMPARE(program.messages->texts(),
                         std::vector<std::string>{"没有打开的工程，不能导入数据！\n\n请先新建或打开工程。"});
                QCOMPARE(program.messages->shown()[0].caption, std::string("警告"));
                QCOMPARE(g_bWaitBeforeActivate, 0);
            }
        }
        QVERIFY(program.frame()->MdiArea()->subWindowList().isEmpty());
    }

    // Mend: a project table that cannot be read is told once and the re-import stops there; it went
    // on to the source choice and was then refused a second time for having no work category.
    void reimportWithAnUnreadableProjectTableIsToldOnce()
    {
        RunningProgram program;
        QVERIFY(program.started());
        QVERIFY(program.openStatisticsProject());
        const int holes = program.count("g_ZuanKong");
        QVERIFY(program.exec("ALTER TABLE g_GongCheng RENAME TO g_GongCheng_damaged"));
        CBaseDataView* view = program.frame()->BaseDataView();
        view->List()->setCurrentRow(1);
        for (int id : {CommandId::ReimportBremikTable, CommandId::ReimportBremikAll,
                       CommandId::ReimportSorvigTable, CommandId::ReimportSorvigAll}) {
            program.messages->clear();
            view->OnMainMenuReimport(id);
            QCOMPARE(program.messages->texts().size(), size_t(1));
            QVERIFY(program.messages->texts()[0].rfind("读取工程记录(g_GongCheng)失败！", 0) == 0);
            // No source chooser was shown.
            QCOMPARE(program.dialogs.shown, std::vector<std::string>{});
            QCOMPARE(program.count("g_ZuanKong"), holes);
            QCOMPARE(g_bWaitBeforeActivate, 0);
        }
    }
};

QTEST_MAIN(CBaseDataViewTest)
#include "CBaseDataView_test.moc"
