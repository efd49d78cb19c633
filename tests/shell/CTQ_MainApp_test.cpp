// Start-up and exit of the program, the table commands and the table windows.

#include "ShellTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CTQ_MainApp.h"
#include "app/CommandIds.h"
#include "db/GlobalConnections.h"
#include "db/ProjectCatalogueLists.h"
#include "db/TableNameMap.h"
#include "editor/CTQ_MainView.h"
#include "platform/IniFile.h"
#include "support/RecordingMessageService.h"
#include "support/TempDir.h"

#include <QAction>
#include <QTabWidget>
#include <QCheckBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include <fstream>
#include <sqlite3.h>

using namespace ShellTestSupport;

// Each test builds a CTQ_MainApp on a message service that records instead of showing, calls
// InitInstance(), drives the frame by command numbers and ends with ExitInstance(). Results are
// read from windows, recorded messages, ini values and the program's globals. As those globals
// outlive an app object, init() and cleanup() reset them around each test.
class CTQ_MainAppTest : public QObject
{
    Q_OBJECT

private:
    // One directory serves all the tests of the class, so files made by one test can still be
    // there for the next; startFresh() sets up TQ.db again at the same path.
    TempDir m_dir;
    // Kept as a member so that a test can write rows into the file directly before the program
    // starts.
    std::filesystem::path m_database;

    void startFresh()
    {
        ResetProgramState();
        // Has to come before SetFeeDataSource(): clearing the settings also removes the data
        // source, as the first test below relies on.
        ClearSettings();
        m_database = m_dir / "TQ.db";
        QVERIFY(CreateFeeDatabase(m_database));
        SetFeeDataSource(m_database);
    }

    static QString title(QMdiSubWindow* window) { return window->windowTitle(); }

private slots:
    // Qt runs this before each test function and each data row, so a value written to an ini file
    // by one row does not reach the next.
    void init() { startFresh(); }
    // Runs even when a failed check has left a test early, before its own ExitInstance().
    void cleanup() { ResetProgramState(); }

    void missingDataSourceEndsStartUpWithMessage()
    {
        // Takes away the data source that init() has just set, which is the condition under test.
        ClearSettings();
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(!app.InitInstance());
        // Compares the whole list, so a second message after the first would fail as well.
        QCOMPARE(messages.texts(), std::vector<std::string>{"连接概算数据库错误!"});
        QCOMPARE(messages.shown()[0].caption, std::string("TQ_Main"));
        QVERIFY(app.GetMainFrame() == nullptr);
        // ExitInstance() has to cope with a start that failed and made no frame.
        QCOMPARE(app.ExitInstance(), 0);
    }

    void garbageDatabaseEndsAtEditorConnectionWithoutPassword()
    {
        // The inner block closes the stream, so the text is written out to the file before the
        // program opens it.
        const auto garbage = m_dir / "garbage.db";
        {
            std::ofstream out(garbage, std::ios::binary);
            out << "this is not a database file, just some text that is long enough to look like one";
        }
        // Replaces the valid source set by init().
        SetFeeDataSource(garbage);
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(!app.InitInstance());
        // Also guards the access to shown()[0] below.
        QCOMPARE(messages.shown().size(), size_t(1));
        const std::string text = messages.shown()[0].text;
        QVERIFY2(text.find("garbage.db") != std::string::npos, text.c_str());
        // The message may name the file, but the connection password must not get into a text
        // shown to the user.
        QVERIFY2(text.find(g_szDatabasePassword) == std::string::npos, text.c_str());
        QCOMPARE(g_bEditorDatabaseOpen, 0);
        QVERIFY(!g_EditorDatabase.IsOpen());
        app.ExitInstance();
    }

    void secondInstanceEndsSilently()
    {
        RecordingMessageService firstMessages;
        // Both apps live in this one process, so the check for a running instance has to work
        // between two objects as well as between two programs.
        CTQ_MainApp first(firstMessages);
        QVERIFY(first.InitInstance());

        RecordingMessageService messages;
        CTQ_MainApp second(messages);
        QVERIFY(!second.InitInstance());
        QVERIFY(messages.shown().empty());
        QCOMPARE(g_bSecondInstance, 1);
        QVERIFY(second.GetMainFrame() == nullptr);
        // Ending the refused instance must leave the lock of the first alone; the checks after it
        // and the third start depend on that.
        second.ExitInstance();

        // The first instance still holds the lock and runs on.
        QVERIFY(first.GetMainFrame() != nullptr);
        first.ExitInstance();
        // The three starts share one set of globals, so the flag raised by the second is put back
        // by hand before the third.
        g_bSecondInstance = 0;

        // Once the first has ended, the next start is the only instance again.
        RecordingMessageService thirdMessages;
        CTQ_MainApp third(thirdMessages);
        // Succeeds only if the first instance gave up its lock in ExitInstance().
        QVERIFY(third.InitInstance());
        third.ExitInstance();
    }

    void startUpShowsMaximisedFrameWithoutProject()
    {
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        // The time is printed for information only; no limit is checked, so a slow machine does
        // not fail the test.
        QElapsedTimer timer;
        timer.start();
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.GetMainFrame();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        qInfo("start-up to shown main frame: %lld ms", static_cast<long long>(timer.elapsed()));
        QVERIFY(messages.shown().empty());
        QVERIFY(frame->isMaximized());
        // -2 stands for no project. Zero would not do, as it is a valid project number and is used
        // as one in the 5,000 row test, and -1 marks the template rows.
        QCOMPARE(g_nCurProjectNo, -2);
        QVERIFY(!frame->WorkspaceBar()->isVisible());
        QCOMPARE(frame->StatusPane(1)->text(), QString());
        QCOMPARE(frame->StatusPane(1)->width(), 0);
        QCOMPARE(frame->StatusPane(2)->width(), 0);
        QCOMPARE(g_strConfigTableName, std::string("u_PeiZhi"));
        // Enabled states are brought up to date by this call, so it has to come before they are
        // read.
        frame->UpdateCommandUI();
        QVERIFY(!frame->Action(CommandId::CloseAllTables)->isEnabled());
        // The standard tables start locked, so their commands are off and of the lock pair only
        // the unlock is offered.
        QVERIFY(!frame->Action(CommandId::StandardFirst)->isEnabled());
        QVERIFY(!frame->Action(CommandId::AdminLock)->isEnabled());
        QVERIFY(frame->Action(CommandId::AdminUnlock)->isEnabled());
        // Menu texts that differ from the table titles, and the workspace tabs.
        QCOMPARE(frame->Action(CommandId::DataFirst)->text(), QString("土层表(T)"));
        QCOMPARE(frame->Action(CommandId::DataFirst + 7)->text(), QString("原位测试明细表1(&W)"));
        // The same offset in the user and the standard group means the same table, here 23 in
        // both, though the menu texts differ.
        QCOMPARE(frame->Action(CommandId::UserFirst + 23)->text(), QString("土工试验基价表"));
        QCOMPARE(frame->Action(CommandId::StandardFirst + 23)->text(), QString("土工试验基价表(&B)"));
        QCOMPARE(frame->Action(CommandId::ViewWorkspace)->text(), QString("工作区(&W)"));
        QCOMPARE(frame->WorkspaceBar()->windowTitle(), QString("工作区"));
        QCOMPARE(frame->WorkspaceTabs()->count(), 3);
        QCOMPARE(frame->WorkspaceTabs()->tabText(0), QString("基本数据"));
        QCOMPARE(frame->WorkspaceTabs()->tabText(1), QString("基价表"));
        QCOMPARE(frame->WorkspaceTabs()->tabText(2), QString("统计"));
        QCOMPARE(app.ExitInstance(), 0);
        // ExitInstance() has to close the connections itself: they are globals and do not go away
        // with the app object.
        QVERIFY(!g_Databases[2].IsOpen());
        QVERIFY(!g_EditorDatabase.IsOpen());
    }

    void embeddingSwitchCreatesHiddenFrame()
    {
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        // The switch with which COM starts a program as an automation server. The frame must exist
        // for the commands, but no window may appear.
        QVERIFY(app.InitInstance({"/Embedding"}));
        QVERIFY(app.IsEmbedded());
        QVERIFY(app.GetMainFrame());
        QVERIFY(!app.GetMainFrame()->isVisible());
        app.ExitInstance();
    }

    void optionsAreReadAtStartUp_data()
    {
        // An empty text stands for a key that is missing from the ini file. Of the values tried, 1
        // and 3 are taken as they are, while a missing key, 0, 4 and x all end as 2.
        QTest::addColumn<QString>("bgPos");
        QTest::addColumn<int>("expected");
        QTest::newRow("missing") << QString() << 2;
        QTest::newRow("0") << "0" << 2;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("4") << "4" << 2;
        QTest::newRow("x") << "x" << 2;
    }
    void optionsAreReadAtStartUp()
    {
        QFETCH(QString, bgPos);
        QFETCH(int, expected);
        // Writing an empty value would leave a key in the file, which is not the case the
        // "missing" row is for.
        if (!bgPos.isEmpty())
            QVERIFY(IniFile::WritePrivateProfileString("TQ_KC", "BG_POS", bgPos.toStdString(), "QUIRN6.INI").ok());
        QVERIFY(IniFile::WritePrivateProfileString("TQ_KC", "YW_CUT_MORE", "0", "QUIRN6.INI").ok());
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(app.InitInstance());
        QCOMPARE(g_nSptLayerPosition, expected);
        QCOMPARE(g_bCutInSituBeyondLayer, 0);
        // This test writes no value for this option, so 1 is what a start without a setting gives.
        QCOMPARE(g_bStatSingleHoleFirst, 1);
        app.ExitInstance();
    }

    void sameTableCommandTwiceGivesOneWindow()
    {
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.GetMainFrame();
        frame->RunCommand(CommandId::DataFirst + 1); // 钻孔表
        // The second command has to find the open window and use it again. The window list, the
        // flag and the counter are checked separately, as each could go wrong alone.
        frame->RunCommand(CommandId::DataFirst + 1);
        QCOMPARE(frame->MdiArea()->subWindowList().size(), qsizetype(1));
        QCOMPARE(title(frame->MdiArea()->subWindowList()[0]), QString("钻孔表"));
        // The flag's index is the command's offset from DataFirst, here 1.
        QCOMPARE(g_bTableOpen.data[1], 1);
        QCOMPARE(g_nOpenTableCount, 1);
        QCOMPARE(g_CurrentTableName, std::string("g_ZuanKong"));
        frame->UpdateCommandUI();
        QVERIFY(frame->Action(CommandId::CloseAllTables)->isEnabled());
        app.ExitInstance();
        // No window was closed by hand, so ExitInstance() has to clear the flags of the windows
        // still open.
        QCOMPARE(g_bTableOpen.data[1], 0);
    }

    void closeAllTablesClearsEveryFlag()
    {
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(app.InitInstance());
        // Without the unlock the standard command below opens nothing, and the count of four would
        // be three.
        g_bStandardUnlocked = 1;
        CMainFrame* frame = app.GetMainFrame();
        frame->RunCommand(CommandId::DataFirst);
        frame->RunCommand(CommandId::StatFirst + 1);
        frame->RunCommand(CommandId::UserFirst + 17);     // 钻孔基价表
        frame->RunCommand(CommandId::StandardFirst + 17); // 标准钻孔基价表
        QCOMPARE(frame->MdiArea()->subWindowList().size(), qsizetype(4));
        QCOMPARE(g_nOpenTableCount, 4);
        QCOMPARE(g_bTableOpen.standard[17], 1);
        frame->RunCommand(CommandId::CloseAllTables);
        QCOMPARE(frame->MdiArea()->subWindowList().size(), qsizetype(0));
        QCOMPARE(g_nOpenTableCount, 0);
        // Value-initialised, so all its flags are 0. Comparing the four groups whole also finds a
        // flag set for a table that was not opened here.
        const TableOpenFlags none{};
        QVERIFY(g_bTableOpen.data == none.data && g_bTableOpen.stat == none.stat && g_bTableOpen.user == none.user &&
                g_bTableOpen.standard == none.standard);
        frame->UpdateCommandUI();
        QVERIFY(!frame->Action(CommandId::CloseAllTables)->isEnabled());
        app.ExitInstance();
    }

    void standardAndUserWindowOfOneTableStayApart()
    {
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(app.InitInstance());
        g_bStandardUnlocked = 1;
        CMainFrame* frame = app.GetMainFrame();
        frame->RunCommand(CommandId::StandardFirst + 17);
        frame->RunCommand(CommandId::UserFirst + 17);
        // The user window is active at this point, so this checks that the command finds the
        // standard window again rather than the user window of the same table.
        frame->RunCommand(CommandId::StandardFirst + 17); // activates the standard window
        QCOMPARE(frame->MdiArea()->subWindowList().size(), qsizetype(2));
        auto* active = frame->ActiveChildFrame();
        QVERIFY(active);
        QCOMPARE(active->windowTitle(), QString("标准钻孔基价表"));
        // The standard window keeps showing the template rows after its re-query.
        QVERIFY(active->View()->GetTableRequest().showTemplateRows);
        // The choice of template rows is stored in the window's own request. The global must not
        // stay set, or it could affect tables opened later.
        QCOMPARE(g_bShowTemplateRows, 0);
        app.ExitInstance();
    }

    void infoCommandsToggleTheActiveViewsPanes()
    {
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.GetMainFrame();
        // No table window is open yet, so a command that acts on the active view has nothing to
        // work on and must be disabled.
        frame->UpdateCommandUI();
        QVERIFY(!frame->Action(CommandId::ViewTableInfo)->isEnabled());
        // Set before the table is opened, because the request checked below takes its project
        // number from this global.
        g_nCurProjectNo = 4;
        frame->RunCommand(CommandId::DataFirst + 9); // 室内试验表
        CChildFrame* child = frame->ActiveChildFrame();
        QVERIFY(child);
        QCOMPARE(child->View()->GetTableRequest().projectNo, 4);
        QCOMPARE(child->View()->GetTableRequest().tableName, std::string("g_ShiNeiSY"));
        frame->UpdateCommandUI();
        QVERIFY(frame->Action(CommandId::ViewTableInfo)->isChecked());
        frame->RunCommand(CommandId::ViewTableInfo);
        QVERIFY(!child->ShowTableInfo());
        QVERIFY(!child->View()->GetShowTableInfo());
        // Read without another UpdateCommandUI(), so the toggle command has to refresh the check
        // mark itself.
        QVERIFY(!frame->Action(CommandId::ViewTableInfo)->isChecked());
        frame->RunCommand(CommandId::LookupInfoToggle);
        QVERIFY(!child->View()->GetShowLookupInfo());
        // The two panes are switched independently: toggling the lookup information must not bring
        // the table information back.
        QVERIFY(child->View()->GetShowTableInfo() == false);
        frame->RunCommand(CommandId::FileClose);
        QCOMPARE(frame->MdiArea()->subWindowList().size(), qsizetype(0));
        QCOMPARE(g_nOpenTableCount, 0);
        QCOMPARE(g_bTableOpen.data[9], 0);
        app.ExitInstance();
    }

    void titleMissingFromTheMapIsReported()
    {
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(app.InitInstance());
        // Removes one title from the map that leads from window titles to table names, so the
        // command for the test pit table cannot find its table.
        g_TableNameByTitle.erase("探井表");
        app.GetMainFrame()->RunCommand(CommandId::DataFirst + 2);
        QVERIFY(!messages.texts().empty());
        // Only the first message is compared, because the view may add one of its own after it.
        QCOMPARE(messages.texts()[0], std::string("探井表打开失败!"));
        QCOMPARE(messages.shown()[0].icon, IMessageService::Icon::Error);
        // The window still opens; its view reports its own load failure.
        QCOMPARE(app.GetMainFrame()->MdiArea()->subWindowList().size(), qsizetype(1));
        app.ExitInstance();
    }

    void standardCommandsNeedTheUnlock()
    {
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.GetMainFrame();
        // g_bStandardUnlocked is left as it is after start-up. The command goes straight to the
        // app, past any disabled menu entry, so the refusal has to come from the command handling.
        app.OnCommand(CommandId::StandardFirst);
        QCOMPARE(frame->MdiArea()->subWindowList().size(), qsizetype(0));
        app.ExitInstance();
    }

    void childWindowSizeIsStoredAndReused()
    {
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.GetMainFrame();
        frame->RunCommand(CommandId::DataFirst);
        QMdiSubWindow* window = frame->MdiArea()->subWindowList()[0];
        // The size has to belong to a normal window; resizing a maximised one would not give a
        // size worth keeping.
        window->showNormal();
        window->resize(640, 480);
        // Read while the window is still open, so the size has to be stored on resizing and not
        // only on closing.
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_CHILDSIZE", "CX", "", "QUIRN.INI"), std::string("640"));
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_CHILDSIZE", "CY", "", "QUIRN.INI"), std::string("480"));
        window->showMinimized();
        // A minimised window is only a small title bar. Storing that size would make the next
        // table open far too small, so 640 has to stay.
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_CHILDSIZE", "CX", "", "QUIRN.INI"), std::string("640"));
        frame->RunCommand(CommandId::DataFirst + 2);
        auto* second = qobject_cast<CChildFrame*>(frame->MdiArea()->activeSubWindow());
        QVERIFY(second);
        second->showNormal();
        // A window of another table gets the size, so it is shared by all table windows and not
        // kept for each.
        QCOMPARE(second->size(), QSize(640, 480));
        app.ExitInstance();
    }

    void optionsCommandWritesTheIni()
    {
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.GetMainFrame();
        // The options dialog is modal: answer it as soon as it shows.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QString("选项"));
            const auto boxes = dialog->findChildren<QCheckBox*>();
            // Clearing all the boxes makes both "0" values below the result of this dialog,
            // whatever the boxes showed before.
            for (QCheckBox* box : boxes)
                box->setChecked(false);
            // The button is found by its label, and this choice is expected in the ini file as 3.
            for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
                if (radio->text() == "标贯试验结束深度")
                    radio->setChecked(true);
            dialog->accept();
        });
        frame->RunCommand(CommandId::Options);
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_KC", "YW_CUT_MORE", "", "QUIRN6.INI"), std::string("0"));
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_KC", "ALL_TJ_DK", "", "QUIRN6.INI"), std::string("0"));
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_KC", "BG_POS", "", "QUIRN6.INI"), std::string("3"));
        // The new choices apply at once, without a restart, so the globals have to change together
        // with the file.
        QCOMPARE(g_nSptLayerPosition, 3);
        QCOMPARE(g_bCutInSituBeyondLayer, 0);

        // Closes the second dialog without accepting it.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        // 7 is a value the dialog does not offer. If cancelling still saved, it would be
        // overwritten, so finding 7 afterwards proves that nothing was written.
        QVERIFY(IniFile::WritePrivateProfileString("TQ_KC", "BG_POS", "7", "QUIRN6.INI").ok());
        frame->RunCommand(CommandId::Options);
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_KC", "BG_POS", "", "QUIRN6.INI"), std::string("7"));
        app.ExitInstance();
    }

    // Measured, not asserted: the time to open the widest table window on 5,000 rows of a project.
    void tableWindowOfFiveThousandRows()
    {
        sqlite3* db = nullptr;
        // The rows are put in through a separate connection before the program starts, and it is
        // closed again before the program opens the file.
        QCOMPARE(sqlite3_open(m_database.c_str(), &db), SQLITE_OK);
        // Each recursive query counts i from 1 to 5000. The holes are named ZK1 to ZK5000 with
        // water depths from 0.01 to 50, and each gets one layer from 0 down to i x 0.1, so hole
        // 5000 ends at 500.
        const char* fill =
            "Insert into g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC) Values (0, 0, 'P1', '一号');"
            "With Recursive n(i) As (Select 1 Union All Select i + 1 From n Where i < 5000) "
            "Insert into g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao, ShuiWeiShenDu, "
            "ChangDiMiaoShu) Select 0, 0, i, 'ZK' || i, i * 0.01, '场地' || i From n;"
            "With Recursive n(i) As (Select 1 Union All Select i + 1 From n Where i < 5000) "
            "Insert into g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, "
            "JieShuShenDu, TuCengLeiXingXuHao) Select 0, 0, i, 1, 0, i * 0.1, 1 From n;";
        QCOMPARE(sqlite3_exec(db, fill, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(app.InitInstance());
        // Has to follow InitInstance(), which leaves the number at -2, and precede the commands,
        // so that the windows ask for the rows of project 0.
        g_nCurProjectNo = 0;
        CMainFrame* frame = app.GetMainFrame();
        for (int id : {CommandId::DataFirst + 1, CommandId::DataFirst + 5}) {
            QElapsedTimer timer;
            timer.start();
            frame->RunCommand(id);
            auto* child = frame->ActiveChildFrame();
            QVERIFY(child && child->View());
            // Layout and painting wait in the event queue after the command; handling them here
            // makes them part of the measured time.
            QCoreApplication::processEvents();
            qInfo("table window %s on 5000 rows: %lld ms", qPrintable(child->windowTitle()),
                  static_cast<long long>(timer.elapsed()));
            QCOMPARE(child->View()->GetModel() != nullptr, true);
        }
        QVERIFY(messages.shown().empty());
        app.ExitInstance();
    }

    void progressOperationsShowAndHideTheBar()
    {
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.GetMainFrame();
        frame->ShowProgress();
        frame->SetProgressText("正在导入一般数据...");
        frame->LayoutProgressBar();
        // The range goes before the position, as a QProgressBar ignores a value outside its range.
        frame->SetProgressRange(0, 10);
        frame->SetProgressPos(4);
        // A child widget counts as visible only when its window is shown, so this relies on the
        // frame that InitInstance() has opened.
        QVERIFY(frame->ProgressBar()->isVisible());
        QCOMPARE(frame->ProgressBar()->value(), 4);
        QCOMPARE(frame->ProgressTextLabel()->text(), QString("正在导入一般数据..."));
        frame->HideProgress();
        QVERIFY(!frame->ProgressBar()->isVisible());
        QVERIFY(!frame->ProgressTextLabel()->isVisible());

        frame->SetStatusPaneText(1, "短");
        const int shortWidth = frame->StatusPane(1)->width();
        frame->SetStatusPaneText(1, "一个很长很长的工程名称");
        // The pane's width has to follow its text. Only the order of the widths is compared,
        // because the pixels depend on the font.
        QVERIFY(frame->StatusPane(1)->width() > shortWidth);
        app.ExitInstance();
    }
};

// Creates the one QApplication of the process. The CTQ_MainApp objects run inside it, which is why
// a test can hold two at once or start several in turn.
QTEST_MAIN(CTQ_MainAppTest)
#include "CTQ_MainApp_test.moc"
