// Start-up and exit of the program, the table commands and the table windows.

#include "ShellTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CAdminLoginDialog.h"
#include "app/CBaseDataView.h"
#include "app/CChangePasswordDialog.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CTQ_MainApp.h"
#include "app/CommandIds.h"
#include "db/GlobalConnections.h"
#include "db/ProjectCatalogueLists.h"
#include "db/TableNameMap.h"
#include "editor/CBatchEditDialog.h"
#include "editor/CImageButton.h"
#include "editor/CTQ_MainView.h"
#include "editor/RecordsetTableModel.h"
#include "editor/TableGridView.h"
#include "editor/ValueListDelegate.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "support/RecordingMessageService.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <QAction>
#include <QTabWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QProcess>
#include <QToolBar>
#include <QtTest>

#include <fstream>
#include <type_traits>
#include <sqlite3.h>
#include <unistd.h>

using namespace ShellTestSupport;

// The globals that mirror the session are read-only outside the application, which publishes
// its session into them: a test or a command that wrote one instead of setting the session
// (and so ran on another project than the one it meant) no longer builds.
template <class T>
constexpr bool readOnly = std::is_const_v<std::remove_reference_t<T>>;
static_assert(readOnly<decltype(g_nCurProjectNo)> && readOnly<decltype(g_strCurProjectCode)> &&
              readOnly<decltype(g_strCurProjectName)> && readOnly<decltype(g_nProjectGrade)> &&
              readOnly<decltype(g_dProjectInvestment)> && readOnly<decltype(g_bStandardSelected)> &&
              readOnly<decltype(g_bSpecialStandards)> && readOnly<decltype(g_bCutInSituBeyondLayer)> &&
              readOnly<decltype(g_bStatSingleHoleFirst)> && readOnly<decltype(g_nSptLayerPosition)>);

namespace
{
// Makes project `number` the open one, as the project dialog's choice does: its code is
// "P<number>", and its record is made when it has none (a window shows a project's rows only
// while the project is there).
void OpenProjectNumber(CTQ_MainApp& app, int number)
{
    CProjectInitDialog::ProjectChoice project = app.CurrentProject();
    project.number = number;
    project.code = "P" + std::to_string(number);
    QVERIFY(app.Session().fee.Execute("INSERT OR IGNORE INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC) "
                                      "VALUES (?, 0, ?, '测试工程')",
                                      {number, project.code}));
    app.SetCurrentProject(project);
}

// The program with project 4 open and two table windows side by side, 土层表 and 钻孔表; in the
// active 钻孔表, reached with the arrow keys, 5.5 typed in 水位深度, Tab, and `typed` typed in
// 是否垂直孔, whose editor is still open. Then a way out of the window (wayOut), as the user goes.
struct TwoTableWindows
{
    TwoTableWindows(const std::filesystem::path& file, const char* typed) : database(file)
    {
        sqlite3* db = nullptr;
        ok = sqlite3_open(file.string().c_str(), &db) == SQLITE_OK &&
             sqlite3_exec(db,
                          "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao, "
                          "ShuiWeiShenDu) VALUES (0, 4, 1, 'ZK1', 1.2);"
                          "INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuCengBianHao) "
                          "VALUES (0, 4, 1, '1')",
                          nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        run.app.SetDialogRunner([this](QDialog& d) { return dialogs(d); });
        ok = ok && run.start();
        if (!ok)
            return;
        OpenProjectNumber(run.app, 4);
        // A project command has run: the re-imports are offered.
        g_nProjectOpenMode = 2;
        frame = run.app.GetMainFrame();
        frame->ShowWorkspaceBar(true);
        frame->show();
        frame->activateWindow();
        ok = QTest::qWaitForWindowActive(frame);
        frame->RunCommand(CommandId::DataFirst); // 土层表
        layers = frame->ActiveChildFrame();
        frame->RunCommand(CommandId::DataFirst + 1); // 钻孔表
        holes = frame->ActiveChildFrame();
        ok = ok && layers && holes && layers != holes;
        if (!ok)
            return;
        // Side by side, so that a click can reach the other window.
        frame->RunCommand(CommandId::WindowTileVert);
        view = holes->View();
        grid = view->GetGrid();
        model = view->GetModel();
        grid->setFocus(Qt::MouseFocusReason);
        const int depth = model->findField("ShuiWeiShenDu");
        while (grid->currentIndex().column() < depth)
            QTest::keyClick(grid, Qt::Key_Right);
        typeKeys("5.5");
        QTest::keyClick(keyTarget(), Qt::Key_Tab);
        typeKeys(typed);
        refused = model->index(0, model->findField("ShiFouChuiZhi"));
        ok = grid->currentIndex() == refused && QTest::qWaitFor([this] { return editorHasFocus(); });
    }

    // Where the next key goes: the cell's open editor (a drop-down's line edit), else the grid.
    QWidget* keyTarget() const
    {
        QWidget* editor = grid->openEditor();
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            editor = combo->lineEdit();
        return editor ? editor : grid;
    }
    void typeKeys(const char* text) const
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(keyTarget(), *c);
    }
    bool editorHasFocus() const
    {
        QWidget* editor = grid->openEditor();
        QWidget* focus = QApplication::focusWidget();
        return editor && focus && (focus == editor || editor->isAncestorOf(focus));
    }
    QMenu* openMenu() const
    {
        QAction* active = frame->menuBar()->activeAction();
        return active && active->menu() && active->menu()->isVisible() ? active->menu() : nullptr;
    }
    QString cell(const char* field) const { return model->index(0, model->findField(field)).data(Qt::EditRole).toString(); }
    // 水位深度/是否垂直孔 of the row as the database holds it.
    std::vector<std::string> stored() const
    {
        return ShellTestSupport::Rows(database,
                                      "SELECT ShuiWeiShenDu || '/' || ShiFouChuiZhi FROM g_ZuanKong WHERE GongChengXuHao = 4");
    }

    // One way out: "close program", "close window", "command" (a command run as its menu entry
    // runs it), "alt" (Alt alone, or Alt+command's key, then Esc until the cell has the keys
    // again), "menu" (Alt+F, then the command chosen with Enter), "batch" (the window's button
    // clicked), "ctrl+tab", "click" (in the other window's grid), "workspace" (土层表 double-clicked
    // in the 基本数据 tab). ok turns false when a step could not be taken.
    void wayOut(const QString& path, int command)
    {
        if (path == "close program") {
            ok = !frame->close();
        } else if (path == "close window") {
            ok = !holes->close();
        } else if (path == "command") {
            frame->RunCommand(command);
        } else if (path == "alt") {
            if (command == 0) {
                QTest::keyPress(keyTarget(), Qt::Key_Alt, Qt::AltModifier);
                QTest::keyRelease(frame->menuBar(), Qt::Key_Alt, Qt::NoModifier);
            } else {
                QTest::keyClick(keyTarget(), Qt::Key(command), Qt::AltModifier);
                ok = QTest::qWaitFor([this] { return openMenu() != nullptr; });
            }
            // Nothing is asked while the menus are open; Esc goes back to the cell.
            ok = ok && run.messages.texts().empty();
            for (int press = 0; press < 3 && !editorHasFocus(); ++press) {
                QWidget* menu = QApplication::activePopupWidget();
                QTest::keyClick(menu ? menu : QApplication::focusWidget(), Qt::Key_Escape);
            }
        } else if (path == "menu") {
            QTest::keyClick(keyTarget(), Qt::Key_F, Qt::AltModifier);
            ok = QTest::qWaitFor([this] { return openMenu() != nullptr; });
            QMenu* file = openMenu();
            QAction* chosen = frame->Action(command);
            ok = ok && chosen && file->actions().contains(chosen);
            if (!ok)
                return;
            // Offered whether or not a loader for the source's files is at hand.
            chosen->setEnabled(true);
            file->setActiveAction(chosen);
            QTest::keyClick(file, Qt::Key_Return);
            ok = QTest::qWaitFor([this] { return openMenu() == nullptr; });
        } else if (path == "batch") {
            QTest::mouseClick(view->GetButton(CTQ_MainView::IDC_BUTTON_BATCH), Qt::LeftButton);
        } else if (path == "ctrl+tab") {
            QTest::keyPress(keyTarget(), Qt::Key_Control, Qt::ControlModifier);
            QTest::keyClick(keyTarget(), Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control, Qt::NoModifier);
        } else if (path == "click") {
            TableGridView* other = layers->View()->GetGrid();
            QTest::mouseClick(other->viewport(), Qt::LeftButton, {},
                              other->visualRect(other->model()->index(0, other->firstVisibleColumn())).center());
        } else if (path == "workspace") {
            QListWidget* list = frame->BaseDataView()->List();
            QListWidgetItem* item = list->findItems(QStringLiteral("土层表"), Qt::MatchContains).value(0);
            ok = item != nullptr;
            if (!ok)
                return;
            const QPoint at = list->visualItemRect(item).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        QApplication::processEvents();
        // The offscreen platform activates a closed menu late and never gives the main window its
        // activation back, as a window system does.
        if (!frame->isActiveWindow()) {
            frame->activateWindow();
            ok = ok && QTest::qWaitForWindowActive(frame);
        }
    }

    std::filesystem::path database;
    ProgramRun run;
    ScriptedDialogs dialogs;
    bool ok = false;
    CMainFrame* frame = nullptr;
    CChildFrame* layers = nullptr;
    CChildFrame* holes = nullptr;
    CTQ_MainView* view = nullptr;
    TableGridView* grid = nullptr;
    RecordsetTableModel* model = nullptr;
    // 是否垂直孔 of the row.
    QModelIndex refused;
};
} // namespace

class CTQ_MainAppTest : public QObject
{
    Q_OBJECT

private:
    TempDir m_dir;
    std::filesystem::path m_database;

    void startFresh()
    {
        ResetProgramState();
        ClearSettings();
        m_database = m_dir / "TQ.db";
        QVERIFY(CreateFeeDatabase(m_database));
        SetFeeDataSource(m_database);
    }

    static QString title(QMdiSubWindow* window) { return window->windowTitle(); }

private slots:
    void init() { startFresh(); }
    void cleanup() { ResetProgramState(); }

    void missingDataSourceEndsStartUpWithMessage()
    {
        ClearSettings();
        ProgramRun run;
        RecordingMessageService& messages = run.messages;
        CTQ_MainApp& app = run.app;
        QVERIFY(!run.start());
        QCOMPARE(messages.texts(), std::vector<std::string>{"连接概算数据库错误!"});
        QCOMPARE(messages.shown()[0].caption, std::string("Olvenar"));
        QVERIFY(app.GetMainFrame() == nullptr);
        QCOMPARE(run.exit(), 0);
    }

    void garbageDatabaseEndsAtEditorConnectionWithoutPassword()
    {
        const auto garbage = m_dir / "garbage.db";
        {
            std::ofstream out(garbage, std::ios::binary);
            out << "this is not a database file, just some text that is long enough to look like one";
        }
        SetFeeDataSource(garbage);
        ProgramRun run;
        RecordingMessageService& messages = run.messages;
        QVERIFY(!run.start());
        QCOMPARE(messages.shown().size(), size_t(1));
        const std::string text = messages.shown()[0].text;
        QVERIFY2(text.find("garbage.db") != std::string::npos, text.c_str());
        QVERIFY2(text.find(g_szDatabasePassword) == std::string::npos, text.c_str());
        QCOMPARE(g_bEditorDatabaseOpen, 0);
        QVERIFY(!g_EditorDatabase.IsOpen());
        run.exit();
    }

    // A file that is no fee database ends the start-up with one message naming it (it used to be
    // made an empty database, and the program failed later table by table); nothing is written
    // to it. A fee database made before initdb marked its files starts as before.
    void onlyAFeeDatabaseStartsTheProgram_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sql"); // run on a new file or, with "TQ.db", on the fee database
        QTest::addColumn<bool>("starts");
        QTest::newRow("empty file") << "empty.db" << QString() << false;
        QTest::newRow("another program's database") << "other.db" << "CREATE TABLE t_Other (x INTEGER);" << false;
        QTest::newRow("fee database without the mark") << "TQ.db" << "PRAGMA application_id = 0;" << true;
    }
    void onlyAFeeDatabaseStartsTheProgram()
    {
        QFETCH(QString, file);
        QFETCH(QString, sql);
        QFETCH(bool, starts);
        const auto path = m_dir / file.toStdString();
        if (file != "TQ.db")
            std::ofstream(path, std::ios::binary).close();
        if (!sql.isEmpty()) {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        const auto size = std::filesystem::file_size(path);
        SetFeeDataSource(path);
        ProgramRun run;
        QCOMPARE(run.start(), starts);
        if (starts) {
            QVERIFY(run.messages.shown().empty());
            QCOMPARE(Rows(path, "PRAGMA application_id"), std::vector<std::string>{"0"});
        } else {
            QCOMPARE(run.messages.shown().size(), size_t(1));
            const std::string text = run.messages.shown()[0].text;
            QVERIFY2(text.find("文件 " + path.string() + " 不是概算数据库") != std::string::npos, text.c_str());
            QVERIFY(!g_Databases[2].IsOpen());
            QVERIFY(!g_EditorDatabase.IsOpen());
            QCOMPARE(std::filesystem::file_size(path), size);
        }
        run.exit();
    }

    // A second start ends at once and shows nothing: a box waiting for a click held up whatever
    // had started the program twice.
    void secondInstanceEndsAtOnceWithoutABox()
    {
        ProgramRun firstRun;
        CTQ_MainApp& first = firstRun.app;
        QVERIFY(firstRun.start());

        ProgramRun secondRun;
        RecordingMessageService& messages = secondRun.messages;
        CTQ_MainApp& second = secondRun.app;
        QVERIFY(!secondRun.start());
        QVERIFY(messages.shown().empty());
        QCOMPARE(g_bSecondInstance, 1);
        QVERIFY(second.GetMainFrame() == nullptr);
        secondRun.exit();

        // The first instance still holds the lock and runs on.
        QVERIFY(first.GetMainFrame() != nullptr);
        firstRun.exit();
        g_bSecondInstance = 0;

        // Once the first has ended, the next start is the only instance again.
        ProgramRun thirdRun;
        QVERIFY(thirdRun.start());
        thirdRun.exit();
    }

    // The program started a second time, as a launcher starts it: it ends by itself with exit code
    // 0 and one line on standard error, whatever the launcher does with its windows.
    void secondStartOfTheProgramEndsByItself()
    {
        startFresh();
        ProgramRun firstRun;
        QVERIFY(firstRun.start());
        QProcess second;
        second.setProgram(TQ_MAIN_EXECUTABLE);
        second.setStandardInputFile(QProcess::nullDevice());
        second.start();
        // Not a measure of speed: a start that waits for a click never ends, this bounds the wait.
        const bool ended = second.waitForFinished(120000);
        if (!ended) {
            second.kill();
            second.waitForFinished();
        }
        QVERIFY2(ended, "the second start waited instead of ending");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        const QString said = QString::fromLocal8Bit(second.readAllStandardError());
        QVERIFY2(said.contains("already running"), qPrintable(said));
        QVERIFY(firstRun.app.GetMainFrame() != nullptr);
        firstRun.exit();
    }

    // Issue 25: without a runtime folder the lock was /tmp/TQ_Main.lock, shared by every user, so
    // a lock held there by another user's program ended this one at once. The lock is now the
    // user's own: the cache folder, else a temporary file named with the user id.
    void instanceLockIsPerUserWithoutARuntimeFolder()
    {
        TempDir dir;
        ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
        ScopedEnv tmp("TMPDIR", dir.path().string());
        // The shared name, held by a live program (this test stands in for another user's).
        QLockFile shared(QString::fromStdString((dir.path() / "TQ_Main.lock").string()));
        QVERIFY(shared.tryLock(0));

        struct Case
        {
            std::filesystem::path cacheHome;
            std::filesystem::path lock;
        };
        // A cache "folder" that is a file cannot hold the lock: the name with the user id then does.
        std::ofstream(dir.path() / "file").put('x');
        const Case cases[] = {
            {dir.path() / "cache", dir.path() / "cache" / "Varnholt" / "TQ_Main.lock"},
            {dir.path() / "file", dir.path() / ("TQ_Main-" + std::to_string(getuid()) + ".lock")},
        };
        for (const Case& c : cases) {
            ScopedEnv cache("XDG_CACHE_HOME", c.cacheHome.string());
            ProgramRun run;
            QVERIFY2(run.start(), c.lock.c_str());
            QVERIFY(run.messages.shown().empty());
            QVERIFY2(std::filesystem::exists(c.lock), c.lock.c_str());
            run.exit();
        }
    }

    void startUpShowsMaximisedFrameWithoutProject()
    {
        ProgramRun run;
        RecordingMessageService& messages = run.messages;
        CTQ_MainApp& app = run.app;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(run.start());
        CMainFrame* frame = app.GetMainFrame();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        qInfo("start-up to shown main frame: %lld ms", static_cast<long long>(timer.elapsed()));
        QVERIFY(messages.shown().empty());
        QVERIFY(frame->isMaximized());
        QCOMPARE(g_nCurProjectNo, -2);
        QVERIFY(!frame->WorkspaceBar()->isVisible());
        QCOMPARE(frame->StatusPane(1)->text(), QString());
        QCOMPARE(frame->StatusPane(1)->width(), 0);
        QCOMPARE(frame->StatusPane(2)->width(), 0);
        QCOMPARE(g_strConfigTableName, std::string("u_PeiZhi"));
        frame->UpdateCommandUI();
        QVERIFY(!frame->Action(CommandId::CloseAllTables)->isEnabled());
        QVERIFY(!frame->Action(CommandId::StandardFirst)->isEnabled());
        QVERIFY(!frame->Action(CommandId::AdminLock)->isEnabled());
        QVERIFY(frame->Action(CommandId::AdminUnlock)->isEnabled());
        // Menu texts that differ from the table titles, and the workspace tabs.
        QCOMPARE(frame->Action(CommandId::DataFirst)->text(), QString("土层表(T)"));
        QCOMPARE(frame->Action(CommandId::DataFirst + 7)->text(), QString("原位测试明细表1(&W)"));
        QCOMPARE(frame->Action(CommandId::UserFirst + 23)->text(), QString("土工试验基价表"));
        QCOMPARE(frame->Action(CommandId::StandardFirst + 23)->text(), QString("土工试验基价表(&B)"));
        QCOMPARE(frame->Action(CommandId::ViewWorkspace)->text(), QString("工作区(&W)"));
        QCOMPARE(frame->WorkspaceBar()->windowTitle(), QString("工作区"));
        QCOMPARE(frame->WorkspaceTabs()->count(), 3);
        QCOMPARE(frame->WorkspaceTabs()->tabText(0), QString("基本数据"));
        QCOMPARE(frame->WorkspaceTabs()->tabText(1), QString("基价表"));
        QCOMPARE(frame->WorkspaceTabs()->tabText(2), QString("统计"));
        QCOMPARE(run.exit(), 0);
        QVERIFY(!g_Databases[2].IsOpen());
        QVERIFY(!g_EditorDatabase.IsOpen());
    }

    // The pointer on a command in the open menu puts the command's prompt in the status bar.
    void statisticsMenuCommandsPromptInTheStatusBar_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("全部数据统计") << int(CommandId::StatAllTables) << "统计全部数据";
        // Regression: the fee report's command had no prompt.
        QTest::newRow("Olvenar报告") << int(CommandId::FeeReport) << "Olvenar报告";
    }
    void statisticsMenuCommandsPromptInTheStatusBar()
    {
        QFETCH(int, id);
        QFETCH(QString, prompt);
        ProgramRun run;
        QVERIFY(run.start());
        CMainFrame* frame = run.app.GetMainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QAction* command = frame->Action(id);
        QMenu* menu = nullptr;
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu() && top->menu()->actions().contains(command))
                menu = top->menu();
        QVERIFY(menu);
        QCOMPARE(menu->title(), QString("数据统计(&S)"));
        menu->popup(frame->mapToGlobal(QPoint(40, 40)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::mouseMove(menu, menu->actionGeometry(command).center());
        QTRY_COMPARE(frame->statusBar()->currentMessage(), prompt);
        menu->close();
        QCOMPARE(run.exit(), 0);
    }

    void embeddingSwitchCreatesHiddenFrame()
    {
        ProgramRun run;
        CTQ_MainApp& app = run.app;
        QVERIFY(run.start({"/Embedding"}));
        QVERIFY(app.IsEmbedded());
        QVERIFY(app.GetMainFrame());
        QVERIFY(!app.GetMainFrame()->isVisible());
        run.exit();
    }

    void optionsAreReadAtStartUp_data()
    {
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
        if (!bgPos.isEmpty())
            QVERIFY(IniFile::WritePrivateProfileString("TQ_KC", "BG_POS", bgPos.toStdString(), "QUIRN6.INI").ok());
        QVERIFY(IniFile::WritePrivateProfileString("TQ_KC", "YW_CUT_MORE", "0", "QUIRN6.INI").ok());
        ProgramRun run;
        QVERIFY(run.start());
        QCOMPARE(g_nSptLayerPosition, expected);
        QCOMPARE(g_bCutInSituBeyondLayer, 0);
        QCOMPARE(g_bStatSingleHoleFirst, 1);
        run.exit();
    }

    // QUIRN6.INI as the user saved it: in GBK as the program writes it, in UTF-8 as an editor saves
    // it (a UTF-8 comment used to make the whole file unreadable: every option fell back to its
    // default), and with a line that reads in neither, which one box names once. The options
    // command writes the file back in its own encoding, the damaged line as it was.
    void optionsAreReadAsTheUserSavedThem_data()
    {
        // "; 选项" in GBK, and bytes that neither GBK nor UTF-8 reads.
        const QByteArray gbkComment("; \xD1\xA1\xCF\xEE\r\n");
        const QByteArray damaged("ShGDB=\xFF\xFE\r\n");
        const QByteArray options("[TQ_KC]\r\nYW_CUT_MORE=0\r\nALL_TJ_DK=0\r\nBG_POS=3\r\n");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("damagedLine"); // 0: none
        QTest::newRow("GBK") << gbkComment + options << 0;
        // A comment an editor saved in UTF-8; its bytes are no GBK text either (as some UTF-8
        // Chinese happens to be), so the old reading refused the whole file.
        const QByteArray utf8Comment("; 选项（不截断）\r\n");
        QTest::newRow("UTF-8") << utf8Comment + options << 0;
        QTest::newRow("UTF-8 with a byte order mark") << QByteArray("\xEF\xBB\xBF") + utf8Comment + options << 0;
        QTest::newRow("GBK, damaged") << gbkComment + damaged + options << 2;
        QTest::newRow("UTF-8, damaged") << utf8Comment + options + damaged << 6;
    }
    void optionsAreReadAsTheUserSavedThem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, damagedLine);
        const std::filesystem::path ini = IniFile::resolve("QUIRN6.INI");
        QVERIFY(TextFile::WriteAtomic(ini, bytes.toStdString()).ok());
        ProgramRun run;
        QVERIFY(run.start());
        QCOMPARE(g_bCutInSituBeyondLayer, 0);
        QCOMPARE(g_bStatSingleHoleFirst, 0);
        QCOMPARE(g_nSptLayerPosition, 3);
        std::vector<std::string> told;
        if (damagedLine)
            told.push_back("设置文件的第 " + std::to_string(damagedLine) +
                           " 行无法读取（既不是 UTF-8 也不是 GBK 编码的文字），已略过这一行，其余的设置照常使用。\n文件：" +
                           ini.string());
        QCOMPARE(run.messages.texts(), told);

        // The options dialog reads the file again and tells nothing new; OK writes the middle radio.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
                if (radio->text().startsWith("标贯试验中间深度"))
                    radio->setChecked(true);
            dialog->accept();
        });
        run.app.GetMainFrame()->RunCommand(CommandId::Options);
        QCOMPARE(run.messages.texts(), told);
        QCOMPARE(g_nSptLayerPosition, 2);
        std::string after;
        QVERIFY(TextFile::ReadAll(ini, after));
        QCOMPARE(QByteArray::fromStdString(after), QByteArray(bytes).replace("BG_POS=3", "BG_POS=2"));
        run.exit();
    }

    // No button shows a bare placeholder: the program, the toolbar, the workspace tabs, a table
    // window's buttons and the small dialogs with image buttons all have their images.
    void everyButtonShowsAnImage()
    {
        ProgramRun run;
        CTQ_MainApp& app = run.app;
        QVERIFY(run.start());
        CMainFrame* frame = app.GetMainFrame();
        QVERIFY(!QApplication::windowIcon().isNull());
        int buttons = 0;
        for (QAction* action : frame->ToolBar()->actions()) {
            if (action->isSeparator())
                continue;
            QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
            ++buttons;
        }
        QCOMPARE(buttons, 7);
        for (int tab = 0; tab < frame->WorkspaceTabs()->count(); ++tab)
            QVERIFY(!frame->WorkspaceTabs()->tabIcon(tab).isNull());

        const auto imagesOf = [](QWidget& widget) {
            QStringList bare;
            const auto imageButtons = widget.findChildren<CImageButton*>();
            for (CImageButton* button : imageButtons)
                if (button->CurrentImage().isNull())
                    bare << (button->text().isEmpty() ? button->objectName() : button->text());
            return std::make_pair(imageButtons.size(), bare);
        };
        frame->RunCommand(CommandId::DataFirst + 1);
        QMdiSubWindow* window = frame->MdiArea()->activeSubWindow();
        QVERIFY(window);
        const auto [tableButtons, bareTable] = imagesOf(*window);
        QCOMPARE(tableButtons, qsizetype(6));
        QCOMPARE(bareTable, QStringList());
        CBatchEditDialog batch;
        const auto [batchButtons, bareBatch] = imagesOf(batch);
        QCOMPARE(batchButtons, qsizetype(2));
        QCOMPARE(bareBatch, QStringList());
        CAdminLoginDialog login(g_Databases[2], run.messages);
        QCOMPARE(imagesOf(login).second, QStringList());
        QVERIFY(imagesOf(login).first > 0);
        CChangePasswordDialog change(run.messages);
        QCOMPARE(imagesOf(change).second, QStringList());
        QVERIFY(imagesOf(change).first > 0);
        run.exit();
    }

    void sameTableCommandTwiceGivesOneWindow()
    {
        ProgramRun run;
        CTQ_MainApp& app = run.app;
        QVERIFY(run.start());
        CMainFrame* frame = app.GetMainFrame();
        frame->RunCommand(CommandId::DataFirst + 1); // 钻孔表
        frame->RunCommand(CommandId::DataFirst + 1);
        QCOMPARE(frame->MdiArea()->subWindowList().size(), qsizetype(1));
        QCOMPARE(title(frame->MdiArea()->subWindowList()[0]), QString("钻孔表"));
        QCOMPARE(g_bTableOpen.data[1], 1);
        QCOMPARE(g_nOpenTableCount, 1);
        QCOMPARE(g_CurrentTableName, std::string("g_ZuanKong"));
        frame->UpdateCommandUI();
        QVERIFY(frame->Action(CommandId::CloseAllTables)->isEnabled());
        run.exit();
        QCOMPARE(g_bTableOpen.data[1], 0);
    }

    void closeAllTablesClearsEveryFlag()
    {
        ProgramRun run;
        CTQ_MainApp& app = run.app;
        QVERIFY(run.start());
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
        const TableOpenFlags none{};
        QVERIFY(g_bTableOpen.data == none.data && g_bTableOpen.stat == none.stat && g_bTableOpen.user == none.user &&
                g_bTableOpen.standard == none.standard);
        frame->UpdateCommandUI();
        QVERIFY(!frame->Action(CommandId::CloseAllTables)->isEnabled());
        run.exit();
    }

    // The globals of the table being shown follow the window the user goes back to.
    void activatedWindowIsTheCurrentTable()
    {
        ProgramRun run;
        QVERIFY(run.start());
        CMainFrame* frame = run.app.GetMainFrame();
        frame->RunCommand(CommandId::DataFirst + 1); // 钻孔表
        frame->RunCommand(CommandId::StatFirst + 1); // 钻孔统计表
        QCOMPARE(g_CurrentTableName, std::string("g_ZuanKongTJ"));
        frame->RunCommand(CommandId::DataFirst + 1);
        QCOMPARE(frame->ActiveChildFrame()->windowTitle(), QString("钻孔表"));
        QCOMPARE(g_CurrentTableName, std::string("g_ZuanKong"));
        QCOMPARE(g_CurrentTableTitle, std::string("钻孔表"));
        run.exit();
    }

    void standardAndUserWindowOfOneTableStayApart()
    {
        ProgramRun run;
        CTQ_MainApp& app = run.app;
        QVERIFY(run.start());
        g_bStandardUnlocked = 1;
        CMainFrame* frame = app.GetMainFrame();
        frame->RunCommand(CommandId::StandardFirst + 17);
        frame->RunCommand(CommandId::UserFirst + 17);
        frame->RunCommand(CommandId::StandardFirst + 17); // activates the standard window
        QCOMPARE(frame->MdiArea()->subWindowList().size(), qsizetype(2));
        auto* active = frame->ActiveChildFrame();
        QVERIFY(active);
        QCOMPARE(active->windowTitle(), QString("标准钻孔基价表"));
        // The standard window keeps showing the template rows after its re-query.
        QVERIFY(active->View()->GetTableRequest().showTemplateRows);
        QCOMPARE(g_bShowTemplateRows, 0);
        run.exit();
    }

    void leavingATableWindowStoresItsRowEdit()
    {
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(app.InitInstance());
        OpenProjectNumber(app, 4);
        CMainFrame* frame = app.GetMainFrame();
        frame->RunCommand(CommandId::DataFirst + 1); // 钻孔表
        CChildFrame* holes = frame->ActiveChildFrame();
        QVERIFY(holes);
        RecordsetTableModel* model = holes->View()->GetModel();
        const int row = model->appendRow();
        QVERIFY(row >= 0);
        QVERIFY(model->setData(model->index(row, model->findField("ZuanKongXuHao")), QStringLiteral("7")));
        QVERIFY(model->setData(model->index(row, model->findField("ZuanKongBianHao")), QStringLiteral("ZK7")));
        // Another table window becomes active: the hole is stored, not left waiting in the first.
        frame->RunCommand(CommandId::DataFirst + 2); // 探井表
        QVERIFY(frame->ActiveChildFrame() != holes);
        QVERIFY(!model->hasPendingEdit());
        QCOMPARE(Rows(m_database, "SELECT ZuanKongBianHao FROM g_ZuanKong WHERE GongChengXuHao = 4"),
                 std::vector<std::string>{"ZK7"});
        QVERIFY(messages.shown().empty());
        app.ExitInstance();
    }

    // Regression: 5.5 typed in 水位深度, Tab, "ZK99X" typed in 是否垂直孔, then a way out of the
    // window: the message came and the program ended, the other window came, the menu never
    // opened or the re-import's chooser opened, and the typed text was lost. Every way out stops
    // at the refused value and keeps it in edit in its cell; a menu opened with Alt asks nothing
    // until one of its commands is chosen.
    void refusedValueStaysOnEveryWayOut_data()
    {
        using namespace CommandId;
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("told"); // the refusal's message comes
        // The ways that close the window.
        QTest::newRow("program (Alt+F4)") << "close program" << 0 << true;
        QTest::newRow("退出") << "command" << int(AppExit) << true;
        QTest::newRow("window's close box") << "close window" << 0 << true;
        QTest::newRow("关闭当前表格") << "command" << int(FileClose) << true;
        QTest::newRow("关闭所有表格") << "command" << int(CloseAllTables) << true;
        QTest::newRow("新建工程") << "command" << int(NewProject) << true;
        QTest::newRow("打开工程") << "command" << int(OpenProject) << true;
        // The menus opened with Alt, and a command chosen in one.
        QTest::newRow("Alt") << "alt" << 0 << false;
        QTest::newRow("Alt+F") << "alt" << int(Qt::Key_F) << false;
        QTest::newRow("Alt+W") << "alt" << int(Qt::Key_W) << false;
        QTest::newRow("Alt+F, 从Sorvig重新导入所有数据") << "menu" << int(ReimportSorvigAll) << true;
        // The commands that act on the tables.
        QTest::newRow("从Bremik重新导入单表数据") << "command" << int(ReimportBremikTable) << true;
        QTest::newRow("从Bremik重新导入所有数据") << "command" << int(ReimportBremikAll) << true;
        QTest::newRow("从Sorvig重新导入单表数据") << "command" << int(ReimportSorvigTable) << true;
        QTest::newRow("从Sorvig重新导入所有数据") << "command" << int(ReimportSorvigAll) << true;
        QTest::newRow("全部数据统计") << "command" << int(StatAllTables) << true;
        QTest::newRow("Olvenar报告") << "command" << int(FeeReport) << true;
        QTest::newRow("the window's 批量处理") << "batch" << 0 << true;
        // The ways to another table window.
        QTest::newRow("Ctrl+Tab") << "ctrl+tab" << 0 << true;
        QTest::newRow("click in the other window") << "click" << 0 << true;
        QTest::newRow("土层表 (its command)") << "command" << int(DataFirst) << true;
        QTest::newRow("土层表 (the workspace tab)") << "workspace" << 0 << true;
    }
    void refusedValueStaysOnEveryWayOut()
    {
        QFETCH(QString, path);
        QFETCH(int, command);
        QFETCH(bool, told);
        TwoTableWindows w(m_database, "ZK99X");
        QVERIFY(w.ok);
        w.wayOut(path, command);
        QVERIFY(w.ok);

        if (told)
            QCOMPARE(w.run.messages.texts(), std::vector<std::string>{"“是否垂直孔”的数据必须是数值。"});
        else
            QVERIFY(w.run.messages.texts().empty());
        QVERIFY(w.dialogs.shown.empty());
        QVERIFY(w.frame->isVisible());
        QCOMPARE(w.frame->MdiArea()->subWindowList().size(), qsizetype(2));
        QCOMPARE(w.frame->ActiveChildFrame(), w.holes);
        QCOMPARE(g_nOpenTableCount, 2);
        // The refused cell is current and in edit with the text as typed, and takes the next keys.
        QVERIFY(w.grid->openEditor());
        QCOMPARE(w.grid->currentIndex(), w.refused);
        QCOMPARE(ValueListDelegate::EditorText(w.grid->openEditor()), QStringLiteral("ZK99X"));
        QTRY_VERIFY(w.editorHasFocus());
        QCOMPARE(w.cell("ShuiWeiShenDu"), QStringLiteral("5.5"));
        QCOMPARE(w.stored(), std::vector<std::string>{"1.2/1"});

        // Corrected, the window closes and the row is written.
        QTest::keyClick(w.keyTarget(), Qt::Key_A, Qt::ControlModifier);
        w.typeKeys("0");
        QVERIFY(w.holes->close());
        QCOMPARE(w.stored(), std::vector<std::string>{"5.5/0"});
        QCOMPARE(w.run.messages.shown().size(), size_t(told ? 1 : 0));
        w.run.exit();
    }

    // The same ways out with values the table takes: the row is written and the way goes on (the
    // other window comes, the re-import asks for its source), with no message.
    void takenValueIsWrittenOnTheWayOut_data()
    {
        using namespace CommandId;
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("active"); // the active window's title afterwards
        QTest::addColumn<bool>("chooser");   // the re-import's source chooser came
        QTest::newRow("Alt+F, 从Sorvig重新导入所有数据") << "menu" << int(ReimportSorvigAll) << "钻孔表" << true;
        QTest::newRow("从Bremik重新导入单表数据") << "command" << int(ReimportBremikTable) << "钻孔表" << true;
        QTest::newRow("Ctrl+Tab") << "ctrl+tab" << 0 << "土层表" << false;
        QTest::newRow("click in the other window") << "click" << 0 << "土层表" << false;
        QTest::newRow("土层表 (its command)") << "command" << int(DataFirst) << "土层表" << false;
        QTest::newRow("土层表 (the workspace tab)") << "workspace" << 0 << "土层表" << false;
    }
    void takenValueIsWrittenOnTheWayOut()
    {
        QFETCH(QString, path);
        QFETCH(int, command);
        QFETCH(QString, active);
        QFETCH(bool, chooser);
        TwoTableWindows w(m_database, "0");
        QVERIFY(w.ok);
        w.wayOut(path, command);
        QVERIFY(w.ok);
        QVERIFY(w.run.messages.texts().empty());
        QCOMPARE(!w.dialogs.shown.empty(), chooser);
        QCOMPARE(w.frame->ActiveChildFrame()->windowTitle(), active);
        QVERIFY(!w.grid->openEditor());
        QCOMPARE(w.stored(), std::vector<std::string>{"5.5/0"});
        w.run.exit();
    }

    void statisticsWindowsHaveTheProgramsCommands()
    {
        RecordingMessageService messages;
        CTQ_MainApp app(messages);
        QVERIFY(app.InitInstance());
        OpenProjectNumber(app, 4);
        CMainFrame* frame = app.GetMainFrame();
        frame->RunCommand(CommandId::StatFirst);
        CChildFrame* child = frame->ActiveChildFrame();
        QVERIFY(child);
        QVERIFY(child->View()->GetButton(CTQ_MainView::IDC_BUTTON_STATISTICS)->isEnabled());
        QVERIFY(child->View()->GetButton(CTQ_MainView::IDC_BUTTON_RESULT)->isEnabled());
        app.ExitInstance();
    }

    void infoCommandsToggleTheActiveViewsPanes()
    {
        ProgramRun run;
        CTQ_MainApp& app = run.app;
        QVERIFY(run.start());
        CMainFrame* frame = app.GetMainFrame();
        frame->UpdateCommandUI();
        QVERIFY(!frame->Action(CommandId::ViewTableInfo)->isEnabled());
        OpenProjectNumber(app, 4);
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
        QVERIFY(!frame->Action(CommandId::ViewTableInfo)->isChecked());
        frame->RunCommand(CommandId::LookupInfoToggle);
        QVERIFY(!child->View()->GetShowLookupInfo());
        QVERIFY(child->View()->GetShowTableInfo() == false);
        frame->RunCommand(CommandId::FileClose);
        QCOMPARE(frame->MdiArea()->subWindowList().size(), qsizetype(0));
        QCOMPARE(g_nOpenTableCount, 0);
        QCOMPARE(g_bTableOpen.data[9], 0);
        run.exit();
    }

    void titleMissingFromTheMapIsReported()
    {
        ProgramRun run;
        RecordingMessageService& messages = run.messages;
        CTQ_MainApp& app = run.app;
        QVERIFY(run.start());
        g_TableNameByTitle.erase("探井表");
        app.GetMainFrame()->RunCommand(CommandId::DataFirst + 2);
        QVERIFY(!messages.texts().empty());
        QCOMPARE(messages.texts()[0], std::string("探井表打开失败!"));
        QCOMPARE(messages.shown()[0].icon, IMessageService::Icon::Error);
        // The window still opens; its view reports its own load failure.
        QCOMPARE(app.GetMainFrame()->MdiArea()->subWindowList().size(), qsizetype(1));
        run.exit();
    }

    void standardCommandsNeedTheUnlock()
    {
        ProgramRun run;
        CTQ_MainApp& app = run.app;
        QVERIFY(run.start());
        CMainFrame* frame = app.GetMainFrame();
        app.OnCommand(CommandId::StandardFirst);
        QCOMPARE(frame->MdiArea()->subWindowList().size(), qsizetype(0));
        run.exit();
    }

    void childWindowSizeIsStoredAndReused()
    {
        ProgramRun run;
        CTQ_MainApp& app = run.app;
        QVERIFY(run.start());
        CMainFrame* frame = app.GetMainFrame();
        frame->RunCommand(CommandId::DataFirst);
        QMdiSubWindow* window = frame->MdiArea()->subWindowList()[0];
        window->showNormal();
        window->resize(640, 480);
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_CHILDSIZE", "CX", "", "QUIRN.INI"), std::string("640"));
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_CHILDSIZE", "CY", "", "QUIRN.INI"), std::string("480"));
        window->showMinimized();
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_CHILDSIZE", "CX", "", "QUIRN.INI"), std::string("640"));
        frame->RunCommand(CommandId::DataFirst + 2);
        auto* second = qobject_cast<CChildFrame*>(frame->MdiArea()->activeSubWindow());
        QVERIFY(second);
        second->showNormal();
        QCOMPARE(second->size(), QSize(640, 480));
        run.exit();
    }

    void optionsCommandWritesTheIni()
    {
        ProgramRun run;
        CTQ_MainApp& app = run.app;
        QVERIFY(run.start());
        CMainFrame* frame = app.GetMainFrame();
        // The options dialog is modal: answer it as soon as it shows.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QString("选项"));
            const auto boxes = dialog->findChildren<QCheckBox*>();
            for (QCheckBox* box : boxes)
                box->setChecked(false);
            for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
                if (radio->text() == "标贯试验结束深度")
                    radio->setChecked(true);
            dialog->accept();
        });
        frame->RunCommand(CommandId::Options);
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_KC", "YW_CUT_MORE", "", "QUIRN6.INI"), std::string("0"));
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_KC", "ALL_TJ_DK", "", "QUIRN6.INI"), std::string("0"));
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_KC", "BG_POS", "", "QUIRN6.INI"), std::string("3"));
        QCOMPARE(g_nSptLayerPosition, 3);
        QCOMPARE(g_bCutInSituBeyondLayer, 0);

        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        QVERIFY(IniFile::WritePrivateProfileString("TQ_KC", "BG_POS", "7", "QUIRN6.INI").ok());
        frame->RunCommand(CommandId::Options);
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_KC", "BG_POS", "", "QUIRN6.INI"), std::string("7"));
        run.exit();
    }

    void aRunLeftEarlyStillEndsTheProgram()
    {
        // A case that leaves early (as a failed check does) still ends its run.
        auto leaveEarly = [] {
            ProgramRun run;
            if (!run.start())
                return false;
            run.app.GetMainFrame()->RunCommand(CommandId::DataFirst);
            return true;
        };
        QVERIFY(leaveEarly());
        QCOMPARE(g_nOpenTableCount, 0);
        ProgramRun next;
        QVERIFY(next.start());
        QVERIFY(next.messages.shown().empty());
    }

    void settingsThatCannotBeWrittenAreReportedOnce()
    {
        // Both INI files are folders here, so every write to them fails.
        std::filesystem::create_directories(std::filesystem::path(IniFile::windowsDirectory()) / "QUIRN.INI");
        std::filesystem::create_directories(std::filesystem::path(IniFile::windowsDirectory()) / "QUIRN6.INI");
        ProgramRun run;
        QVERIFY(run.start());
        CMainFrame* frame = run.app.GetMainFrame();
        frame->RunCommand(CommandId::DataFirst);
        QMdiSubWindow* window = frame->MdiArea()->subWindowList()[0];
        window->showNormal();
        window->resize(640, 480);
        window->resize(600, 400);
        QCOMPARE(run.messages.shown().size(), size_t(1));
        QVERIFY(run.messages.texts()[0].find("QUIRN.INI") != std::string::npos);

        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                box->setChecked(false);
            dialog->accept();
        });
        frame->RunCommand(CommandId::Options);
        // The choice holds for this run all the same.
        QCOMPARE(g_bCutInSituBeyondLayer, 0);
        QCOMPARE(run.messages.shown().size(), size_t(2));
        QVERIFY(run.messages.texts()[1].find("选项无法保存到QUIRN6.INI") != std::string::npos);
        QCOMPARE(run.messages.shown()[1].caption, std::string("警告"));
    }

    void progressOperationsShowAndHideTheBar()
    {
        ProgramRun run;
        CTQ_MainApp& app = run.app;
        QVERIFY(run.start());
        CMainFrame* frame = app.GetMainFrame();
        frame->ShowProgress();
        frame->SetProgressText("正在导入一般数据...");
        frame->LayoutProgressBar();
        frame->SetProgressRange(0, 10);
        frame->SetProgressPos(4);
        QVERIFY(frame->ProgressBar()->isVisible());
        QCOMPARE(frame->ProgressBar()->value(), 4);
        QCOMPARE(frame->ProgressTextLabel()->text(), QString("正在导入一般数据..."));
        // Hidden when the work returns to the event loop, and so when the window is next painted.
        frame->HideProgress();
        QTRY_VERIFY(!frame->ProgressBar()->isVisible());
        QVERIFY(!frame->ProgressTextLabel()->isVisible());

        frame->SetStatusPaneText(1, "短");
        const int shortWidth = frame->StatusPane(1)->width();
        frame->SetStatusPaneText(1, "一个很长很长的工程名称");
        QVERIFY(frame->StatusPane(1)->width() > shortWidth);
        run.exit();
    }
};

QTEST_MAIN(CTQ_MainAppTest)
#include "CTQ_MainApp_test.moc"
