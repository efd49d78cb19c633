// Open table windows show the rows just written: after a statistics run (one table or all), a
// re-import, a restore of the standard rows or a batch edit, every open window of a changed table
// reads it again at once, without its table command being chosen again, and a window the user is
// typing in keeps what was typed.

#include "RunningProgram.h"

#include "app/CBaseDataView.h"
#include "app/CChildFrame.h"
#include "app/CSumView.h"
#include "app/CommandIds.h"
#include "editor/CImageButton.h"
#include "editor/CTQ_MainView.h"
#include "editor/RecordsetTableModel.h"
#include "editor/TableGridView.h"
#include "editor/ValueListDelegate.h"

#include <QListWidget>
#include <QMdiArea>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace
{
// Types text into the grid's current cell as the user does: the first key opens the cell editor.
void typeInCell(TableGridView* grid, const char* text)
{
    for (const char* c = text; *c; ++c)
        QTest::keyClick(grid->openEditor() ? grid->openEditor() : static_cast<QWidget*>(grid), *c);
}

struct Case
{
    const char* name;
    // The table command of the window that is watched, and its table.
    int watched;
    const char* table;
    // Opens any other window the command needs and runs it.
    std::function<void(RunningProgram&)> run;
};

const Case kCases[] = {
    {"全部数据统计", CommandId::StatFirst, "g_ZuanKongDKTJ",
     [](RunningProgram& p) { p.frame()->RunCommand(CommandId::StatAllTables); }},
    // 钻孔统计表 computes the per-hole table again first.
    {"生成统计表 of 钻孔统计表", CommandId::StatFirst, "g_ZuanKongDKTJ",
     [](RunningProgram& p) {
         p.frame()->SumView()->List()->setCurrentRow(1);
         p.frame()->SumView()->OnMakeStatistics();
     }},
    {"数据统计 of the 钻孔统计表 window", CommandId::StatFirst, "g_ZuanKongDKTJ",
     [](RunningProgram& p) {
         p.frame()->RunCommand(CommandId::StatFirst + 1);
         p.frame()->ActiveChildFrame()->View()->GetButton(CTQ_MainView::IDC_BUTTON_STATISTICS)->click();
     }},
    {"从Sorvig重新导入所有数据", CommandId::DataFirst + 1, "g_ZuanKong",
     [](RunningProgram& p) {
         const std::filesystem::path source = p.database().parent_path() / "勘察.db";
         QVERIFY(RunningProgram::createImportSource(source));
         p.answerImportSource(source);
         // No table of the tab is chosen: none is opened again afterwards.
         p.frame()->BaseDataView()->List()->setCurrentRow(-1);
         p.frame()->BaseDataView()->OnMainMenuReimport(CommandId::ReimportSorvigAll);
     }},
};
} // namespace

class CTQ_MainAppTablesChangedTest : public QObject
{
    Q_OBJECT

private slots:
    // Regression: with 钻孔单孔统计表 open, 全部数据统计 filled the table while the window still
    // showed 0 rows, also after it was clicked.
    void openWindowsShowTheRowsJustWritten_data()
    {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < std::size(kCases); ++i)
            QTest::newRow(kCases[i].name) << int(i);
    }
    void openWindowsShowTheRowsJustWritten()
    {
        QFETCH(int, index);
        const Case& c = kCases[index];
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        program.frame()->RunCommand(c.watched);
        CTQ_MainView* watched = program.frame()->ActiveChildFrame()->View();
        QCOMPARE(watched->GetTableRequest().tableName, std::string(c.table));
        const int before = program.count(c.table);
        QCOMPARE(watched->GetModel()->rowCount(), before);
        QSignalSpy told(program.app.get(), &CTQ_MainApp::tablesChanged);

        c.run(program);
        if (QTest::currentTestFailed())
            return;
        const int after = program.count(c.table);
        QVERIFY(after != before);
        QCOMPARE(watched->GetModel()->rowCount(), after);
        // One notification of the tables the command changed.
        QCOMPARE(told.count(), 1);
        QVERIFY(told.front().front().toStringList().contains(QString(c.table)));
    }

    // The window's own changes are told to every window of the table: a restore of the standard
    // rows and a batch edit.
    void aWindowsOwnChangesAreToldOnce()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        QSignalSpy told(program.app.get(), &CTQ_MainApp::tablesChanged);
        program.frame()->RunCommand(CommandId::UserFirst + 17); // 钻孔基价表
        CTQ_MainView* prices = program.frame()->ActiveChildFrame()->View();
        QVERIFY(program.exec("UPDATE u_ZuanKongJJ SET ShouFeiJiJia = 1 WHERE GongChengXuHao = 1"));
        program.messages->script({IMessageService::Answer::Yes});
        prices->GetButton(CTQ_MainView::IDC_BUTTON_DEFAULT)->click();
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.front().front().toStringList(), QStringList{"u_ZuanKongJJ"});
        QVERIFY(program.rows("SELECT 1 FROM u_ZuanKongJJ WHERE GongChengXuHao = 1 AND ShouFeiJiJia = 1").empty());
        const int price = prices->GetModel()->findField("ShouFeiJiJia");
        QVERIFY(prices->GetModel()->index(0, price).data(Qt::EditRole).toDouble() != 1.0);

        program.frame()->RunCommand(CommandId::DataFirst + 1); // 钻孔表
        CTQ_MainView* holes = program.frame()->ActiveChildFrame()->View();
        QVERIFY(holes->GetModel()->rowCount() > 1);
        holes->GetGrid()->selectAll();
        QVERIFY(holes->ApplyBatchValues({{"是否参与统计", "0"}}));
        QCOMPARE(told.count(), 2);
        // The detail rows follow the holes' keys.
        QCOMPARE(told.back().front().toStringList(), (QStringList{"g_ZuanKong", "g_ZuanKongMX"}));
        QCOMPARE(program.rows("SELECT DISTINCT ShiFouCanYu FROM g_ZuanKong WHERE GongChengXuHao = 1"),
                 std::vector<std::string>{"0"});
    }

    // Holes deleted in 钻孔表 take their detail rows with them: an open 钻孔明细表 shows the rows
    // that are left at once, not rows that are gone.
    void deletedHolesLeaveTheOpenDetailWindow()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        CMainFrame* frame = program.frame();
        frame->show();
        frame->RunCommand(CommandId::DataFirst + 5); // 钻孔明细表
        CTQ_MainView* details = frame->ActiveChildFrame()->View();
        QCOMPARE(details->GetTableRequest().tableName, std::string("g_ZuanKongMX"));
        const int before = details->GetModel()->rowCount();
        frame->RunCommand(CommandId::DataFirst + 1); // 钻孔表
        CTQ_MainView* holes = frame->ActiveChildFrame()->View();
        TableGridView* grid = holes->GetGrid();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        grid->selectRow(0);
        program.messages->script({IMessageService::Answer::Ok});
        QTest::keyClick(grid, Qt::Key_Delete);
        const int after = program.count("g_ZuanKongMX");
        QVERIFY(after < before);
        QCOMPARE(details->GetModel()->rowCount(), after);
    }

    // A hole renumbered by a single cell of 钻孔表 moves its detail rows: an open 钻孔明细表 shows
    // them under the new number at once, whether the row is written by moving down or by going
    // to the detail window, and no row under the old one.
    void aRenumberedHoleMovesItsRowsInTheOpenDetailWindow_data()
    {
        QTest::addColumn<bool>("toDetails");
        QTest::newRow("Enter, Down") << false;
        QTest::newRow("Enter, Ctrl+Tab to 钻孔明细表") << true;
    }
    void aRenumberedHoleMovesItsRowsInTheOpenDetailWindow()
    {
        QFETCH(bool, toDetails);
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        CMainFrame* frame = program.frame();
        frame->show();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        frame->RunCommand(CommandId::DataFirst + 5); // 钻孔明细表
        CTQ_MainView* details = frame->ActiveChildFrame()->View();
        QCOMPARE(details->GetTableRequest().tableName, std::string("g_ZuanKongMX"));
        frame->RunCommand(CommandId::DataFirst + 1); // 钻孔表
        CTQ_MainView* holes = frame->ActiveChildFrame()->View();
        TableGridView* grid = holes->GetGrid();
        RecordsetTableModel* model = holes->GetModel();
        const int number = model->findField("ZuanKongXuHao");
        QCOMPARE(grid->firstVisibleColumn(), number);
        QSignalSpy told(program.app.get(), &CTQ_MainApp::tablesChanged);

        // ZK3's number, reached from the first cell with the arrows.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(model->index(grid->currentIndex().row(), model->findField("ZuanKongBianHao")).data().toString(),
                 QStringLiteral("ZK3"));
        QCOMPARE(grid->currentIndex().column(), number);
        typeInCell(grid, "30");
        QTest::keyClick(grid->openEditor(), Qt::Key_Return);
        if (toDetails) {
            QTest::keyPress(grid, Qt::Key_Control, Qt::ControlModifier);
            QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyRelease(frame->ActiveChildFrame()->View()->GetGrid(), Qt::Key_Control, Qt::NoModifier);
            QTRY_COMPARE(frame->ActiveChildFrame()->View(), details);
        } else {
            QTest::keyClick(grid, Qt::Key_Down);
        }

        QVERIFY(program.messages->texts().empty());
        QCOMPARE(program.rows("SELECT ZuanKongXuHao FROM g_ZuanKong WHERE ZuanKongBianHao = 'ZK3'"),
                 std::vector<std::string>{"30"});
        const std::vector<std::string> stored = program.rows(
            "SELECT ZuanKongXuHao, CengXuHao FROM g_ZuanKongMX WHERE GongChengXuHao = 1 ORDER BY ZuanKongXuHao, CengXuHao");
        QCOMPARE(std::count(stored.begin(), stored.end(), "30|2"), 1);
        RecordsetTableModel* shown = details->GetModel();
        std::vector<std::string> rows;
        for (int row = 0; row < shown->rowCount(); ++row) {
            rows.push_back(shown->value(row, shown->findField("ZuanKongXuHao")).toText() + "|" +
                           shown->value(row, shown->findField("CengXuHao")).toText());
        }
        QCOMPARE(rows, stored);
        // The detail table is told, not the window's own, which shows its row already.
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.front().front().toStringList(), QStringList{"g_ZuanKongMX"});

        // A cell that moves no other row tells nothing.
        frame->RunCommand(CommandId::DataFirst + 1);
        grid->setFocus();
        const int depth = model->findField("ShuiWeiShenDu");
        while (grid->currentIndex().column() < depth)
            QTest::keyClick(grid, Qt::Key_Right);
        typeInCell(grid, "4.5");
        QTest::keyClick(grid->openEditor(), Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(program.rows("SELECT COUNT(*) FROM g_ZuanKong WHERE ShuiWeiShenDu = 4.5"), std::vector<std::string>{"1"});
        QCOMPARE(told.count(), 1);
    }

    // A window the user is typing in when its table changes keeps the typed text; once the row is
    // written, the window shows the table's rows as they are now.
    void aWindowInEditKeepsWhatWasTyped()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        CMainFrame* frame = program.frame();
        frame->show();
        frame->RunCommand(CommandId::DataFirst + 1); // 钻孔表
        CTQ_MainView* holes = frame->ActiveChildFrame()->View();
        TableGridView* grid = holes->GetGrid();
        RecordsetTableModel* model = holes->GetModel();
        const int rows = model->rowCount();
        const int depth = model->findField("ShuiWeiShenDu");
        // From the first cell with the arrow keys, as the user goes.
        while (grid->currentIndex().column() < depth)
            QTest::keyClick(grid, Qt::Key_Right);
        const int row = grid->currentIndex().row();
        const QString code = model->index(row, model->findField("ZuanKongBianHao")).data().toString();
        typeInCell(grid, "7.25");
        QVERIFY(grid->openEditor());

        // Another program adds a hole; the program tells the windows of the table.
        QVERIFY(program.exec("INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) "
                             "VALUES (0, 1, 99, 'ZK99')"));
        program.app->NotifyTablesChanged({"g_ZuanKong"});
        QVERIFY(grid->openEditor());
        QCOMPARE(ValueListDelegate::EditorText(grid->openEditor()), QStringLiteral("7.25"));
        QCOMPARE(model->rowCount(), rows);

        QTest::keyClick(grid->openEditor(), Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Down);
        QTRY_COMPARE(model->rowCount(), rows + 1);
        QCOMPARE(program.rows("SELECT ShuiWeiShenDu FROM g_ZuanKong WHERE GongChengXuHao = 1 AND ZuanKongBianHao = '" +
                              code.toStdString() + "'"),
                 std::vector<std::string>{"7.25"});
        QVERIFY(program.messages->texts().empty());
    }
};

QTEST_MAIN(CTQ_MainAppTablesChangedTest)
#include "CTQ_MainAppTablesChanged_test.moc"
