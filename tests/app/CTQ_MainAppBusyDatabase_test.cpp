// Another program holds the fee database's write lock (a long import in tqadmin) while the user
// runs a command of the window that writes: every one keeps the window painted through the wait,
// says once, in Chinese alone, that the database is busy (no connection frame, no statement that
// waited) and changes nothing.

#include "RunningProgram.h"

#include "app/CBaseDataView.h"
#include "app/CChildFrame.h"
#include "app/CMakeTableDialog.h"
#include "app/CommandIds.h"
#include "db/GlobalConnections.h"
#include "editor/CImageButton.h"
#include "editor/CImportDialog.h"
#include "editor/CTQ_MainView.h"
#include "editor/TableGridView.h"
#include "platform/GbkCodec.h"

#include <QCheckBox>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <functional>

namespace
{
// Runs a window-opening command and returns the view of whichever child frame is active
// afterwards, or null when there is none.
CTQ_MainView* openWindow(RunningProgram& program, int command)
{
    program.frame()->RunCommand(command);
    CChildFrame* child = program.frame()->ActiveChildFrame();
    return child ? child->View() : nullptr;
}

// 钻孔表 with its first row chosen, as the arrow keys leave it.
CTQ_MainView* holesWithFirstRow(RunningProgram& program)
{
    CTQ_MainView* view = openWindow(program, CommandId::DataFirst + 1);
    if (view) {
        view->GetGrid()->setFocus();
        // Ctrl+Home only moves the current cell to the top left; selectRow then marks the whole
        // first row, so a command that works on the selection has exactly one row to act on.
        QTest::keyClick(view->GetGrid(), Qt::Key_Home, Qt::ControlModifier);
        view->GetGrid()->selectRow(0);
    }
    return view;
}
} // namespace

class BusyDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    // Each case goes through the same steps: prepare the window, snapshot the rows, lock the file
    // from a second connection, run the command, release the lock, then check the ticks, the
    // messages and the rows.
    void everyCommandThatWritesWaitsWithTheWindowPaintedAndSaysWhyInChineseAlone()
    {
        // Both input files are written once and shared by all cases, so the directory has to
        // outlive the loop.
        TempDir dir;
        const std::filesystem::path source = dir / "勘察.db";
        QVERIFY(RunningProgram::createImportSource(source));
        const std::filesystem::path file = dir / "holes.txt";
        {
            std::string bytes;
            QVERIFY(GbkCodec::fromUtf8("钻孔序号,钻孔编号\n90,ZK90\n", bytes).ok());
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before an import reads it. Binary mode keeps the GBK bytes and the line
            // ends as they are.
            std::ofstream(file, std::ios::binary) << bytes;
        }
        struct Case
        {
            const char* name;
            // Opens what the command needs (before the lock is taken) and returns the command.
            std::function<std::function<void()>(RunningProgram&)> prepare;
            // Questions the command asks before it writes (answered from the script).
            std::size_t questions = 0;
        };
        const Case cases[] = {
            {"全部数据统计",
             [](RunningProgram& p) -> std::function<void()> {
                 return [&p] { p.frame()->RunCommand(CommandId::StatAllTables); };
             }},
            {"数据统计 in 钻孔统计表",
             [](RunningProgram& p) -> std::function<void()> {
                 CTQ_MainView* view = openWindow(p, CommandId::StatFirst + 1);
                 return [view] { view->GetButton(CTQ_MainView::IDC_BUTTON_STATISTICS)->click(); };
             }},
            {"成果表 of 钻孔统计表, computed first",
             [](RunningProgram& p) -> std::function<void()> {
                 CTQ_MainView* view = openWindow(p, CommandId::StatFirst + 1);
                 return [&p, view] {
                     // The answer is queued before the click, because the click returns only after
                     // the dialog has been dealt with.
                     p.dialogs.push(ScriptedDialogs::Accept<CMakeTableDialog>());
                     view->GetButton(CTQ_MainView::IDC_BUTTON_RESULT)->click();
                 };
             }},
            {"导入 in 钻孔表",
             [file](RunningProgram& p) -> std::function<void()> {
                 CTQ_MainView* view = openWindow(p, CommandId::DataFirst + 1);
                 return [&p, view, file] {
                     p.dialogs.push(ScriptedDialogs::Accept<CImportDialog>([file](CImportDialog& d) {
                         d.selectFile(QString::fromStdString(file.string()));
                         d.ColumnNamesCheck()->setChecked(true);
                     }));
                     view->GetButton(CTQ_MainView::IDC_BUTTON_IMPORT)->click();
                 };
             }},
            {"删除 in 钻孔表",
             [](RunningProgram& p) -> std::function<void()> {
                 CTQ_MainView* view = holesWithFirstRow(p);
                 return [&p, view] {
                     p.messages->script({IMessageService::Answer::Ok});
                     QTest::keyClick(view->GetGrid(), Qt::Key_Delete);
                 };
             },
             1},
            {"批量处理 in 钻孔表",
             [](RunningProgram& p) -> std::function<void()> {
                 CTQ_MainView* view = holesWithFirstRow(p);
                 // The column and value are handed over directly, so this case needs no scripted
                 // dialog and counts no question.
                 return [view] { view->ApplyBatchValues({{"是否参与统计", "0"}}); };
             }},
            {"默认 in 钻孔基价表",
             [](RunningProgram& p) -> std::function<void()> {
                 CTQ_MainView* view = openWindow(p, CommandId::UserFirst + 17);
                 return [&p, view] {
                     p.messages->script({IMessageService::Answer::Yes});
                     view->GetButton(CTQ_MainView::IDC_BUTTON_DEFAULT)->click();
                 };
             },
             1},
            {"重新导入全部数据",
             [source](RunningProgram& p) -> std::function<void()> {
                 return [&p, source] {
                     p.answerImportSource(source);
                     p.frame()->BaseDataView()->OnMainMenuReimport(CommandId::ReimportSorvigAll);
                 };
             }},
        };
        const std::string busy = "数据库正被其他程序或窗口写入，等待后仍无法访问。";
        for (const Case& c : cases) {
            // A fresh program for each case keeps windows, scripted answers and changed rows from
            // reaching the next one. The commands hold references to it and therefore run within
            // this iteration.
            RunningProgram program;
            QVERIFY(program.openStatisticsProject());
            QVERIFY(program.installReports());
            const std::function<void()> command = c.prepare(program);
            QVERIFY2(command, c.name);
            // Drops whatever preparing the window reported, so that only the command's own
            // messages are counted.
            program.messages->clear();
            const std::vector<std::string> before = FixtureDatabase::allRows(program.database());

            sqlite3* other = nullptr;
            QCOMPARE(sqlite3_open(program.database().c_str(), &other), SQLITE_OK);
            // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write.
            // Other connections can still read, but their writes find the database busy. Nothing
            // is written here, so the later ROLLBACK leaves the rows untouched.
            QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            // The session and the editor have separate connections, and the cases write through
            // different parts of the program, so both timeouts are shortened. At 1000 instead of
            // 5000 the eight cases finish sooner, yet the wait still leaves time for the timer to
            // fire.
            program.app->Session().fee.SetBusyTimeout(1000);
            g_EditorDatabase.SetBusyTimeout(1000);
            // A timer of the window, due at every turn of its event loop: how often it found the
            // status bar saying why the program waits.
            int ticks = 0;
            const QString waiting = QString::fromUtf8(CMainFrame::kWaitingForDatabaseText);
            QTimer timer;
            QObject::connect(&timer, &QTimer::timeout, [&] {
                // A dialog or message box could also run the event loop, so a tick counts only
                // while the status bar shows the waiting text.
                if (program.frame()->statusBar()->currentMessage() == waiting)
                    ++ticks;
            });
            // With interval 0 the timer fires whenever the event loop turns. The command runs on
            // this same thread, so a wait that blocked without processing events would leave ticks
            // at 0.
            timer.start(0);
            command();
            timer.stop();
            QCOMPARE(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
            program.app->Session().fee.SetBusyTimeout(5000);
            g_EditorDatabase.SetBusyTimeout(5000);

            // The window's events ran inside the wait.
            QVERIFY2(ticks >= 1, c.name);
            const std::vector<std::string> told = program.messages->texts();
            QVERIFY2(told.size() == c.questions + 1, (std::string(c.name) + ": " + std::to_string(told.size())).c_str());
            // Any question comes before the write is tried, so the busy notice is the last text.
            const std::string& text = told.back();
            QVERIFY2(text.find(busy) != std::string::npos, (std::string(c.name) + ": " + text).c_str());
            for (const char* frame : {"Connection String", "CADODataBase", "CADORecordset", "Code =", "BEGIN",
                                      "Provider", "database is locked"})
                QVERIFY2(text.find(frame) == std::string::npos, (std::string(c.name) + ": " + text).c_str());
            // Comparing the rows of the whole database also catches a command that changed some
            // other table before it gave up.
            QVERIFY2(FixtureDatabase::allRows(program.database()) == before, c.name);
        }
    }
};

QTEST_MAIN(BusyDatabaseTest)
#include "CTQ_MainAppBusyDatabase_test.moc"
