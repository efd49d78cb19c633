// The open project deleted by another program, or deleted and replaced by a project that took its
// number, while the program has it open: every command that computes, imports, restores or
// reports, and every table window's load, says so once and closes the project; nothing is read
// from or written into the project that has the number now.

#include "RunningProgram.h"

#include "app/CBaseDataView.h"
#include "app/CChildFrame.h"
#include "app/CSumView.h"
#include "app/CommandIds.h"
#include "editor/CImageButton.h"
#include "editor/CTQ_MainView.h"
#include "editor/RecordsetTableModel.h"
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
using Answer = IMessageService::Answer;

// What the user reads of project P1 (number 1) after each change.
const char* const kDeleted = "工程“P1”（工程序号1）已被删除，可能是另一个程序删除了它。";
const char* const kReplaced =
    "工程“P1”（工程序号1）已被删除，它的工程序号已属于另一个工程“XY”，可能是另一个程序删除并新建了工程。";

// Another program deletes project 1 and, with replace, makes project XY under its number, with a
// hole of its own.
bool changeProject(const RunningProgram& program, bool replace)
{
    return AnotherProgram::DeleteProject(program.database(), 1) &&
           (!replace || program.exec("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC) VALUES "
                                     "(1, 0, 'XY', '丙'), (1, 1, 'XY', '丙');"
                                     "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, "
                                     "ZuanKongBianHao) VALUES (0, 1, 1, 'XY-1');"));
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

// One command of the program as the user gives it.
struct Command
{
    const char* name;
    std::function<void(RunningProgram&, const std::filesystem::path& source)> run;
};

void reimport(RunningProgram& program, const std::filesystem::path& source, int id)
{
    program.answerImportSource(source);
    program.frame()->BaseDataView()->OnMainMenuReimport(id);
}

const Command kStatistics[] = {
    {"全部数据统计", [](RunningProgram& p, auto&) { p.frame()->Action(CommandId::StatAllTables)->trigger(); }},
    {"生成统计表", [](RunningProgram& p, auto&) { p.frame()->SumView()->OnMakeStatistics(); }},
};
const Command kImports[] = {
    {"重新导入所有数据", [](RunningProgram& p, auto& s) { reimport(p, s, CommandId::ReimportSorvigAll); }},
    {"重新导入单表数据", [](RunningProgram& p, auto& s) { reimport(p, s, CommandId::ReimportSorvigTable); }},
};
const Command kReports[] = {
    {"Olvenar报告", [](RunningProgram& p, auto&) { p.frame()->Action(CommandId::FeeReport)->trigger(); }},
};
} // namespace

class CTQ_MainAppProjectGoneTest : public QObject
{
    Q_OBJECT

private slots:
    // Changed before the command: the command's start finds the project gone, says so once and
    // closes it; no dialog is shown and nothing is written.
    void aCommandOnAGoneProjectClosesItAndWritesNothing()
    {
        std::vector<Command> commands(std::begin(kStatistics), std::end(kStatistics));
        commands.insert(commands.end(), std::begin(kImports), std::end(kImports));
        commands.insert(commands.end(), std::begin(kReports), std::end(kReports));
        commands.push_back({"生成表格", [](RunningProgram& p, auto&) { p.frame()->SumView()->OnMakeTable(); }});
        commands.push_back({"打开钻孔表", [](RunningProgram& p, auto&) { p.frame()->RunCommand(CommandId::DataFirst + 1); }});
        for (const bool replace : {false, true}) {
            for (const Command& command : commands) {
                const std::string name = std::string(command.name) + (replace ? ", replaced" : ", deleted");
                RunningProgram program;
                QVERIFY2(openProject(program), name.c_str());
                TempDir dir;
                const std::filesystem::path source = dir / "勘察.db";
                QVERIFY(RunningProgram::createImportSource(source));
                QVERIFY(changeProject(program, replace));
                const Strings before = FixtureDatabase::allRows(program.database());

                command.run(program, source);
                QCOMPARE(program.messages->texts(),
                         Strings{std::string(replace ? kReplaced : kDeleted) + "\n\n工程已关闭，请重新打开或新建工程。"});
                QVERIFY2(program.dialogs.shown.empty(), name.c_str());
                QVERIFY2(FixtureDatabase::allRows(program.database()) == before, name.c_str());
                expectClosed(program);
            }
        }
    }

    // Changed after the command's start, between the choice of the project and its write (the
    // source chosen, the statistics or the report begun): the routine refuses under its write
    // lock, says so once, and the project is closed.
    void aProjectGoneDuringTheCommandIsNotWritten()
    {
        struct Case
        {
            Command command;
            const char* told; // the start of the one message
        };
        std::vector<Case> cases;
        for (const Command& c : kStatistics)
            cases.push_back({c, std::string(c.name) == "全部数据统计" ? "全部数据统计未能完成，统计表均保持原有数据"
                                                                    : "钻孔统计表未能统计"});
        for (const Command& c : kImports)
            cases.push_back({c, "导入勘察数据失败，没有写入任何数据"});
        for (const Command& c : kReports)
            cases.push_back({c, "没有生成勘察报告!"});
        for (const Case& c : cases) {
            RunningProgram program;
            QVERIFY2(openProject(program), c.command.name);
            TempDir dir;
            const std::filesystem::path source = dir / "勘察.db";
            QVERIFY(RunningProgram::createImportSource(source));
            Strings made;
            program.app->Session().beforeProjectWrite = [&] {
                if (!made.empty())
                    return;
                QVERIFY(changeProject(program, true));
                made = FixtureDatabase::allRows(program.database());
            };
            c.command.run(program, source);
            QVERIFY2(!made.empty(), c.command.name);
            QCOMPARE(program.messages->texts().size(), size_t(1));
            const std::string text = program.messages->texts()[0];
            QVERIFY2(text.find(c.told) == 0 && text.find(kReplaced) != std::string::npos, text.c_str());
            QVERIFY2(FixtureDatabase::allRows(program.database()) == made, c.command.name);
            expectClosed(program);
        }
    }

    // A table window of the project, opened before another program replaced it: opened again
    // (re-queried), it shows none of the new project's rows, says so once and closes with the
    // project; its restore of the standard rows writes nothing into the new project.
    void aTableWindowOfAGoneProjectShowsAndWritesNothing()
    {
        const struct
        {
            const char* name;
            int table;
            std::function<void(RunningProgram&, CTQ_MainView&)> run;
        } cases[] = {
            {"activated", CommandId::DataFirst + 1,
             [](RunningProgram& p, CTQ_MainView&) { p.frame()->RunCommand(CommandId::DataFirst + 1); }},
            {"restore", CommandId::UserFirst + 17,
             [](RunningProgram& p, CTQ_MainView& view) {
                 p.messages->script({Answer::Yes}); // overwrite the base prices
                 view.GetButton(CTQ_MainView::IDC_BUTTON_DEFAULT)->click();
             }},
            {"statistics button", CommandId::StatFirst + 1,
             [](RunningProgram&, CTQ_MainView& view) {
                 view.GetButton(CTQ_MainView::IDC_BUTTON_STATISTICS)->click();
             }},
        };
        for (const auto& c : cases) {
            RunningProgram program;
            QVERIFY2(openProject(program), c.name);
            program.frame()->RunCommand(c.table);
            CChildFrame* child = program.frame()->ActiveChildFrame();
            QVERIFY2(child, c.name);
            QVERIFY(changeProject(program, true));
            const Strings before = FixtureDatabase::allRows(program.database());
            c.run(program, *child->View());
            QApplication::processEvents();
            const Strings told = program.messages->texts();
            const std::string last = told.empty() ? std::string() : told.back();
            QVERIFY2(last == std::string(kReplaced) + "\n\n工程已关闭，请重新打开或新建工程。", last.c_str());
            // The restore asked its question first; nothing else was said.
            QCOMPARE(told.size(), size_t(std::string(c.name) == "restore" ? 2 : 1));
            QVERIFY2(FixtureDatabase::allRows(program.database()) == before, c.name);
            expectClosed(program);
        }
    }
};

QTEST_MAIN(CTQ_MainAppProjectGoneTest)
#include "CTQ_MainAppProjectGone_test.moc"
