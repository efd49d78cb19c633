/*
 * Runs the program repeatedly inside one test process. StartProgram resets the program-wide state,
 * clears the settings, builds the database and records its path, and only then constructs the
 * application and calls InitInstance; the dialog runner it installs hands dialogs to the
 * ScriptedDialogs queue. StopProgram exits, destroys the application and resets again, because the
 * globals outlive it. ProgramRun covers just start and exit and leaves database and settings to
 * its caller. Rows reads the database file through a connection of its own.
 */
#include "ShellTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CTQ_MainApp.h"
#include "support/FeeDatabaseFixture.h"
#include "support/RecordingMessageService.h"
#include "db/GlobalConnections.h"
#include "db/ProjectCatalogueLists.h"
#include "db/TableNameMap.h"
#include "platform/IniFile.h"
#include "platform/RegistryStore.h"

#include <QDir>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <sqlite3.h>

#include <cstdio>

namespace ShellTestSupport
{
bool CreateFeeDatabase(const std::filesystem::path& path)
{
    // The error code is ignored: a file that is not there yet is no failure.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::string error;
    if (FeeDatabaseFixture::Create(path, FeeDatabaseFixture::Content::Full, {}, error))
        return true;
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return false;
}

void ClearSettings()
{
    std::error_code ec;
    std::filesystem::remove(RegistryStore::defaultPath(), ec);
    std::filesystem::remove_all(IniFile::windowsDirectory(), ec);
}

void SetFeeDataSource(const std::filesystem::path& path)
{
    // The program path is the database's folder: for /tmp/a/TQ.db it becomes /tmp/a.
    RegistryStore store;
    (void)store.SetValue("Software\\Varnholt\\ZUVEK", "TQ_KC Data Source", path.string());
    (void)store.SetValue("Software\\Varnholt\\ZUVEK", "Program Path", path.parent_path().string());
}

void ResetProgramState()
{
    CloseDatabases();
    g_EditorDatabase.Close();
    g_bEditorDatabaseOpen = 0;
    g_bTableOpen = TableOpenFlags{};
    g_TableNameByTitle.clear();
    g_CurrentTableName = "g_TuCeng";
    ResetAppGlobals();
}

// The application lives only inside this call and is never started; what SetCurrentProject
// publishes stays behind for the windows under test.
void PublishProject(int number, const std::string& code, const std::string& name)
{
    RecordingMessageService messages;
    CTQ_MainApp app(messages);
    CProjectInitDialog::ProjectChoice project;
    project.number = number;
    project.code = code;
    project.name = name;
    app.SetCurrentProject(project);
}

void PublishOptions(int cutInSituBeyondLayer, int statSingleHoleFirst, int sptLayerPosition)
{
    RecordingMessageService messages;
    CTQ_MainApp app(messages);
    app.SetOptions({cutInSituBeyondLayer, statSingleHoleFirst, sptLayerPosition});
}

bool SaveFramed(QWidget* widget, const QString& folder, const QString& name)
{
    // A window shown a moment ago may not be framed yet (the window manager takes its time when
    // the one before has just closed): up to 3 s for its frame.
    if (widget->isWindow() && QTest::qWaitForWindowExposed(widget))
        for (int waited = 0; waited < 3000 && widget->frameGeometry() == widget->geometry(); waited += 100)
            QTest::qWait(100);
    QTest::qWait(300);
    const QRect frame = widget->frameGeometry();
    QScreen* screen = widget->screen();
    // Grabs the area from the screen, since the widget's own grab() would leave out the window
    // manager's frame. Whatever covers the window at that moment is in the picture too.
    const bool saved = screen && screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                                     .save(QDir(folder).filePath(name), "PNG");
    std::printf("%s %s\n", qPrintable(name), saved ? "saved" : "NOT SAVED");
    return saved;
}

// A row (1, NULL, 'a') gives "1||a", so NULL and empty text look alike. A failed open or a bad
// query gives an empty list, the same as no rows.
std::vector<std::string> Rows(const std::filesystem::path& path, const std::string& sql)
{
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite normally hands out a handle even when opening fails, and it has to be closed as
        // well.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string line;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (i)
                    line += '|';
                const unsigned char* t = sqlite3_column_text(st, i);
                line += t ? reinterpret_cast<const char*>(t) : "";
            }
            out.push_back(line);
        }
    } else {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
    }
    // The statement goes first, since sqlite3_close refuses a connection with open statements;
    // after a failed prepare st is null and this does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}
}

int ScriptedDialogs::operator()(QDialog& dialog)
{
    shown.push_back(dialog.windowTitle().toStdString());
    if (whileShown)
        whileShown();
    if (m_steps.empty())
        return Cancel()(dialog);
    // The step leaves the queue before it runs, so a dialog opened from inside it gets the next
    // step and not the same one again.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    return step(dialog);
}

int ScriptedDialogs::PressOk(QDialog& dialog)
{
    // -1 is neither Accepted (1) nor Rejected (0), so finding it after accept() means the dialog
    // refused to close, for example over invalid input.
    dialog.setResult(-1);
    dialog.accept();
    if (dialog.result() == -1) {
        dialog.reject();
        return QDialog::Rejected;
    }
    return dialog.result();
}

ScriptedDialogs::Step ScriptedDialogs::Cancel()
{
    return [](QDialog& dialog) {
        dialog.reject();
        return int(QDialog::Rejected);
    };
}

namespace ShellTestSupport
{
bool StartProgram(const std::filesystem::path& folder, std::filesystem::path& database,
                  std::unique_ptr<RecordingMessageService>& messages, std::unique_ptr<CTQ_MainApp>& app,
                  ScriptedDialogs& dialogs)
{
    ResetProgramState();
    ClearSettings();
    database = folder / "TQ.db";
    if (!CreateFeeDatabase(database))
        return false;
    SetFeeDataSource(database);
    messages = std::make_unique<RecordingMessageService>();
    app = std::make_unique<CTQ_MainApp>(*messages);
    // Drops steps, recorded titles and the whileShown hook from before, so steps must be pushed
    // after this call; dialogs during start-up are cancelled.
    dialogs = ScriptedDialogs();
    // Holds dialogs by reference, so the caller's object must outlive the application.
    app->SetDialogRunner([&dialogs](QDialog& d) { return dialogs(d); });
    return app->InitInstance();
}

void StopProgram(std::unique_ptr<CTQ_MainApp>& app)
{
    // app is null when the database could not be built; the state is still reset below.
    if (app)
        app->ExitInstance();
    app.reset();
    ResetProgramState();
}
}

ProgramRun::ProgramRun()
    : messagesOwned(std::make_unique<RecordingMessageService>()), messages(*messagesOwned),
      appOwned(std::make_unique<CTQ_MainApp>(messages)), app(*appOwned)
{
}

ProgramRun::~ProgramRun()
{
    exit();
}

bool ProgramRun::start(const QStringList& args)
{
    // Lets the same object run the program again after exit().
    m_exited = false;
    return app.InitInstance(args);
}

int ProgramRun::exit()
{
    if (m_exited)
        return 0;
    // Set before the call, so an exit() reached from within ExitInstance returns 0 and does not
    // run it twice.
    m_exited = true;
    return app.ExitInstance();
}
