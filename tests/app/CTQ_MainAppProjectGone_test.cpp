// The open project deleted by another program, or deleted and replaced by a project that took its
// number, while the program has it open: every command that computes, imports, restores or
// reports, and every table window's load, says so once and closes the project; nothing is read
// from or written into the project that has the number now.

#include "RunningProgram.h"

#include "app/CBaseDataView.h"
#include "app/CChildFrame.h"
#include "app/CMakeTableDialog.h"
#include "app/CSumView.h"
#include "app/CommandIds.h"
#include "editor/CImageButton.h"
#include "editor/CTQ_MainView.h"
#include "editor/RecordsetTableModel.h"
#include "editor/TableGridView.h"
#include "support/AnotherProgram.h"

#include <QAction>
#include <QDockWidget>
#include <QListWidget>
#include <QMdiArea>
#include <QtTest>

#include <functional>

namespace
{
using Strings = std::vector<std::string>;

// What the user reads of project P1 (number 1) after each change.
const char* const kDeleted = "工程“P1”（工程序号1）已被删除，可能是另一个程序删除了它。";
const char* const kReplaced =
    "工程“P1”（工程序号1）已被删除，它的工程序号已属于另一个工程“XY”，可能是另一个程序删除并新建了工程。";

// Another program deletes project 1 and, with replace, makes project XY under its number, with a
// hole and a computed 钻孔统计表 row of its own (so that a workbook need not compute it).
bool changeProject(const RunningProgram& program, bool replace)
{
    return AnotherProgram::DeleteProject(program.database(), 1) &&
           (!replace || program.exec("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC) VALUES "
                                     "(1, 0, 'XY', '丙'), (1, 1, 'XY', '丙');"
                                     "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, "
                                     "ZuanKongBianHao) VALUES (0, 1, 1, 'XY-1');"
                                     "INSERT INTO g_ZuanKongTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, ShuLiang, "
                                     "DanJia, XiShu, JinE) VALUES (1, 0, 1, 10, 100, 1, 1000);"));
}

// The fixture project open, the templates and the component in place, the statistics tab's list
// on 钻孔统计表 and the data tab's on 钻孔表.
bool openProject(RunningProgram& program)
{
    if (!program.openStatisticsProject() || !program.installReports())
        return false;
    program.frame()->ShowWorkspaceBar(true);
    program.frame()->SumView()->List()->setCurrentRow(1);
    program.frame()->BaseDataView()->List()->setCurrentRow(1);
    return program.frame()->SumView()->List()->currentItem()->text().trimmed() == "钻孔统计表" &&
           program.frame()->BaseDataView()->List()->currentItem()->text().trimmed() == "钻孔表";
}

// The program on the fixture project (openProject) and the investigation source a re-import chooses.
struct OpenProgram
{
    RunningProgram program;
    TempDir dir;
    const std::filesystem::path source = dir / "勘察.db";
    const bool ok = openProject(program) && RunningProgram::createImportSource(source);
};

// The program after the command: no project, no table window, the status panes empty, the
// workspace bar hidden.
void expectClosed(RunningProgram& program)
{
    QCOMPARE(program.app->Session().projectNo, -2);
    QCOMPARE(g_nCurProjectNo, -2);
    QCOMPARE(g_strCurProjectCode, std::string());
    QVERIFY(program.frame()->MdiArea()->subWindowList().isEmpty());
    QCOMPARE(g_nOpenTableCount, 0);
    QVERIFY(!program.frame()->findChild<QDockWidget*>()->isVisible());
}

// One command of the program as the user gives it, and the start of the one message it gives
// when the project goes between its start and its write (none for a command that only reads).
struct Command
{
    const char* name;
    const char* toldDuring;
    std::function<void(RunningProgram&, const std::filesystem::path& source)> run;
};

void reimport(RunningProgram& program, const std::filesystem::path& source, int id)
{
    program.answerImportSource(source);
    program.frame()->BaseDataView()->OnMainMenuReimport(id);
}

const Command kCommands[] = {
    {"全部数据统计", "全部数据统计未能完成，统计表均保持原有数据",
     [](RunningProgram& p, auto&) { p.frame()->Action(CommandId::StatAllTables)->trigger(); }},
    {"生成统计表", "钻孔统计表未能统计", [](RunningProgram& p, auto&) { p.frame()->SumView()->OnMakeStatistics(); }},
    {"重新导入所有数据", "导入勘察数据失败，没有写入任何数据",
     [](RunningProgram& p, auto& s) { reimport(p, s, CommandId::ReimportSorvigAll); }},
    {"重新导入单表数据", "导入勘察数据失败，没有写入任何数据",
     [](RunningProgram& p, auto& s) { reimport(p, s, CommandId::ReimportSorvigTable); }},
    {"Olvenar报告", "没有生成勘察报告!",
     [](RunningProgram& p, auto&) { p.frame()->Action(CommandId::FeeReport)->trigger(); }},
    // The workbook of the statistics tab's table, its dialog answered with its defaults.
    {"生成表格", "没有生成Excel文件!",
     [](RunningProgram& p, auto&) {
         p.dialogs.push(ScriptedDialogs::Accept<CMakeTableDialog>());
         p.frame()->SumView()->OnMakeTable();
     }},
    {"打开钻孔表", nullptr, [](RunningProgram& p, auto&) { p.frame()->RunCommand(CommandId::DataFirst + 1); }},
};

const Command& command(const QString& name)
{
    for (const Command& c : kCommands)
        if (name == QString::fromUtf8(c.name))
            return c;
    qFatal("no command %s", qPrintable(name));
}

// A command of a table window of the project, opened on table before the project changed.
struct WindowCommand
{
    const char* name;
    int table;
    std::function<void(RunningProgram&, CTQ_MainView&)> run;
};

std::function<void(RunningProgram&, CTQ_MainView&)> click(int button)
{
    return [button](RunningProgram&, CTQ_MainView& view) { view.GetButton(button)->click(); };
}

// The user goes down to the grid's new-row line with the arrow keys and types a hole's code
// there, leaving the row being edited; then clicks button.
std::function<void(RunningProgram&, CTQ_MainView&)> typeNewHoleThenClick(int button)
{
    return [button](RunningProgram&, CTQ_MainView& view) {
        TableGridView* grid = view.GetGrid();
        const RecordsetTableModel* model = view.GetModel();
        grid->setFocus(Qt::MouseFocusReason);
        for (int i = 0; i < 100 && grid->currentIndex().row() < model->rowCount() - 1; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
        const int code = model->findField("ZuanKongBianHao");
        for (int i = 0; i < 100 && grid->currentIndex().column() < code; ++i)
            QTest::keyClick(grid, Qt::Key_Right);
        for (const char c : std::string("ZK9"))
            QTest::keyClick(grid->openEditor() ? grid->openEditor() : grid, c);
        QVERIFY(grid->currentIndex() == model->index(model->rowCount() - 1, code) && grid->openEditor());
        view.GetButton(button)->click();
    };
}

const WindowCommand kWindowCommands[] = {
    {"activated", CommandId::DataFirst + 1,
     [](RunningProgram& p, CTQ_MainView&) { p.frame()->RunCommand(CommandId::DataFirst + 1); }},
    {"restore", CommandId::UserFirst + 17, click(CTQ_MainView::IDC_BUTTON_DEFAULT)},
    {"text import", CommandId::DataFirst + 1, click(CTQ_MainView::IDC_BUTTON_IMPORT)},
    {"text import, a new row typed", CommandId::DataFirst + 1, typeNewHoleThenClick(CTQ_MainView::IDC_BUTTON_IMPORT)},
    {"statistics button", CommandId::StatFirst + 1, click(CTQ_MainView::IDC_BUTTON_STATISTICS)},
    {"result table button", CommandId::StatFirst + 1, click(CTQ_MainView::IDC_BUTTON_RESULT)},
};

// The rows of a data function: each command, the project deleted and deleted and replaced.
void commandRows(bool whileRunning)
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("replace");
    for (const bool replace : {false, true})
        for (const Command& c : kCommands)
            if (!whileRunning || c.toldDuring)
                QTest::newRow((std::string(c.name) + (replace ? ", replaced" : ", deleted")).c_str())
                    << QString::fromUtf8(c.name) << replace;
}
} // namespace

class CTQ_MainAppProjectGoneTest : public QObject
{
    Q_OBJECT

private slots:
    // Changed before the command: the command's start finds the project gone, says so once and
    // closes it; no dialog is shown and nothing is written.
    void aCommandOnAGoneProjectClosesItAndWritesNothing_data() { commandRows(false); }
    void aCommandOnAGoneProjectClosesItAndWritesNothing()
    {
        QFETCH(QString, command);
        QFETCH(bool, replace);
        OpenProgram open;
        QVERIFY(open.ok);
        RunningProgram& program = open.program;
        QVERIFY(changeProject(program, replace));
        const Strings before = FixtureDatabase::allRows(program.database());

        ::command(command).run(program, open.source);
        QCOMPARE(program.messages->texts(),
                 Strings{std::string(replace ? kReplaced : kDeleted) + "\n\n工程已关闭，请重新打开或新建工程。"});
        QVERIFY(program.dialogs.shown.empty());
        QVERIFY(FixtureDatabase::allRows(program.database()) == before);
        expectClosed(program);
    }

    // Changed after the command's start, between the choice of the project and its write (the
    // source chosen, the statistics, the report or the workbook begun): the routine refuses under
    // its write lock, says so once, and the project is closed. Deleted alone, its number gets no
    // row either (a project made next under it would start with them).
    void aProjectGoneDuringTheCommandIsNotWritten_data() { commandRows(true); }
    void aProjectGoneDuringTheCommandIsNotWritten()
    {
        QFETCH(QString, command);
        QFETCH(bool, replace);
        OpenProgram open;
        QVERIFY(open.ok);
        RunningProgram& program = open.program;
        Strings made;
        program.app->Session().beforeProjectWrite = [&] {
            if (!made.empty())
                return;
            QVERIFY(changeProject(program, replace));
            made = FixtureDatabase::allRows(program.database());
        };
        const Command& c = ::command(command);
        c.run(program, open.source);
        QVERIFY2(!made.empty(), "the command reached no write");
        QCOMPARE(program.messages->texts().size(), size_t(1));
        const std::string text = program.messages->texts()[0];
        QVERIFY2(text.find(c.toldDuring) == 0 && text.find(replace ? kReplaced : kDeleted) != std::string::npos,
                 text.c_str());
        QVERIFY(FixtureDatabase::allRows(program.database()) == made);
        expectClosed(program);
    }

    // A table window of the project, opened before another program replaced it: opened again
    // (re-queried), it shows none of the new project's rows, says so once and closes with the
    // project; its commands that write (restore of the standard rows, text import, statistics,
    // workbook) find it gone before their question or dialog and write nothing into the new
    // project.
    void aTableWindowOfAGoneProjectShowsAndWritesNothing_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < std::size(kWindowCommands); ++i)
            QTest::newRow(kWindowCommands[i].name) << int(i);
    }
    void aTableWindowOfAGoneProjectShowsAndWritesNothing()
    {
        QFETCH(int, index);
        const WindowCommand& c = kWindowCommands[index];
        RunningProgram program;
        QVERIFY(openProject(program));
        program.frame()->RunCommand(c.table);
        CChildFrame* child = program.frame()->ActiveChildFrame();
        QVERIFY(child);
        QVERIFY(changeProject(program, true));
        const Strings before = FixtureDatabase::allRows(program.database());
        c.run(program, *child->View());
        QApplication::processEvents();
        QCOMPARE(program.messages->texts(), Strings{std::string(kReplaced) + "\n\n工程已关闭，请重新打开或新建工程。"});
        QVERIFY(program.dialogs.shown.empty());
        QVERIFY(FixtureDatabase::allRows(program.database()) == before);
        expectClosed(program);
    }
};

QTEST_MAIN(CTQ_MainAppProjectGoneTest)
#include "CTQ_MainAppProjectGone_test.moc"
