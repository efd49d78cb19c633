#pragma once
// Shared pieces of the shell's Qt tests: a fresh fee database as the program's set-up makes it,
// the settings that point the program at it, a reset of the program's state between two starts
// in one test process, and scripted modal dialogs.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace ShellTestSupport
{
// Builds a fresh fee database at path from the schema and seed files (as "tqadmin initdb" does).
// False when a script does not run.
bool CreateFeeDatabase(const std::filesystem::path& path);
// Removes the settings file and the Windows folder of this test process.
void ClearSettings();
// "TQ_KC Data Source" (and "Program Path") in the settings file.
void SetFeeDataSource(const std::filesystem::path& path);
// Every program-wide value back to its start-up state, connections closed.
void ResetProgramState();
// Rows of a query on a database file, as "|"-joined lines.
std::vector<std::string> Rows(const std::filesystem::path& path, const std::string& sql);
// Saves the window as the screen shows it, with the frame the window manager gives it (its
// title), as folder/name (PNG) once it is framed and after a moment for it to be drawn, and prints
// whether it was saved.
// For the picture programs, under a display server.
bool SaveFramed(QWidget* widget, const QString& folder, const QString& name);
// A project (number, code and name; no category) or options made current through an application's
// session, as the project dialog and the options command make them: for the windows that show
// the session's mirrors, tested without a started program.
void PublishProject(int number, const std::string& code, const std::string& name);
void PublishOptions(int cutInSituBeyondLayer, int statSingleHoleFirst, int sptLayerPosition);
}

// Answers modal dialogs from a queue of steps; each step gets the dialog and returns its result.
// With the queue empty a dialog is cancelled.
class ScriptedDialogs
{
public:
    using Step = std::function<int(QDialog&)>;

    void push(Step step) { m_steps.push_back(std::move(step)); }
    int operator()(QDialog& dialog);
    // Dialogs run so far (their window titles).
    std::vector<std::string> shown;
    // Runs while each dialog is up, before its step answers it (a real dialog runs its own event
    // loop there).
    std::function<void()> whileShown;

    // A step that presses OK (accept()) and answers Accepted only when the dialog closed with it;
    // a dialog that stays open is cancelled and answers Rejected.
    template <class D>
    static Step Accept(std::function<void(D&)> fill = {})
    {
        return [fill](QDialog& dialog) {
            auto& d = dynamic_cast<D&>(dialog);
            if (fill)
                fill(d);
            return PressOk(dialog);
        };
    }
    static int PressOk(QDialog& dialog);
    static Step Cancel();

private:
    std::deque<Step> m_steps;
};

class CTQ_MainApp;
class RecordingMessageService;

// One run of the program inside a test case: start() runs the start-up, exit() the exit, and when
// a failed check leaves the case early the destructor runs the exit, so the instance lock, the
// windows and the connections never leak into the next case. Messages are recorded.
class ProgramRun
{
public:
    ProgramRun();
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // InitInstance with the arguments; its answer.
    bool start(const QStringList& args = {});
    // ExitInstance, once; its exit code (0 when the run had ended already).
    int exit();

    std::unique_ptr<RecordingMessageService> messagesOwned;
    RecordingMessageService& messages;
    std::unique_ptr<CTQ_MainApp> appOwned;
    CTQ_MainApp& app;

private:
    bool m_exited = false;
};

namespace ShellTestSupport
{
// Starts the program on a fresh fee database folder/"TQ.db" with clean settings, its messages
// recorded and its modal dialogs answered by dialogs. False when the database or the start-up
// fails.
bool StartProgram(const std::filesystem::path& folder, std::filesystem::path& database,
                  std::unique_ptr<RecordingMessageService>& messages, std::unique_ptr<CTQ_MainApp>& app,
                  ScriptedDialogs& dialogs);
// Ends the program started by StartProgram and resets the program's state.
void StopProgram(std::unique_ptr<CTQ_MainApp>& app);
}
