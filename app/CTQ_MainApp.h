#pragma once
// CTQ_MainApp: the application object. It starts the program (single instance, the two
// connections to the fee database, the table-title map, the main frame, the options), ends it
// (table windows, report component, connections, process guard), and handles the application's
// commands: the table commands of the four ranges, close-all, New and Open project, all
// statistics, the fee report (on an engine it keeps until the next fee report), the
// administrator lock and About. It keeps the open project as the one session its commands work on (Session()).
//
// Every message goes through the IMessageService given at construction, and every modal dialog
// through the dialog runner, so the whole start-up and every command run headless in tests.

#include "app/CProjectInitDialog.h"
#include "app/DialogRunner.h"
#include "db/FeeSession.h"
#include "db/ProjectCatalogueLists.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMainFrame;
class CTQ_MainView;
class InvestigationImport;
class InvestigationSource;
class CStatReportEngine;
class ReportEngineHolder;
class IDesktopOpener;
class IFileChooser;
class IFolderChooser;
class IMessageService;
class IProjectChooser;
class QLockFile;
class TableWindowCommands;

class CTQ_MainApp : public QObject
{
    Q_OBJECT

public:
    explicit CTQ_MainApp(IMessageService& messages, QObject* parent = nullptr);
    ~CTQ_MainApp() override;

    // Qt's own texts (message-box buttons 确定/取消/是/否, the file and folder dialogs: "所有文件",
    // "文件夹", "名称", "体积") in Chinese, from Qt's translation (qtbase_zh_CN) in Qt's folder of
    // translations; false, and English, when it is not installed. Once, before any window.
    static bool InstallQtTranslations();
    // The same from folder (a folder without qtbase_zh_CN: false, nothing installed).
    static bool InstallQtTranslations(const QString& folder);

    // The start-up sequence; false ends the program (ExitInstance still runs). args are the
    // command-line arguments after the program name.
    bool InitInstance(const QStringList& args = {});
    // The exit sequence; returns the exit code (0).
    int ExitInstance();

    // False when another instance of this user's program runs (it holds the instance lock for its
    // whole run, project dialogs included): at once, with one line on standard error and no
    // window. Also false, once a box has said why, when no lock can be made.
    bool IsFirstInstance();
    // 1 when the fee database connection could be set up; -2 (with "连接概算数据库错误!") when
    // its location is not configured.
    int ConnectFeeDatabase();
    // Opens the table editor's connection (g_EditorDatabase); its error text is shown on failure.
    bool OpenProjectDatabase();
    // Reads the three options from QUIRN6.INI [TQ_KC].
    void LoadOptions();
    CMainFrame* GetMainFrame();
    // True when started with the Embedding or Automation switch: the frame exists but is not shown.
    bool IsEmbedded() const { return m_bEmbedded; }

    // Commands.
    void OnCommand(int id);
    // The enabling rule of the menus and toolbar; no answer means enabled.
    std::optional<bool> IsCommandEnabled(int id) const;
    void OnOpenBaseTable(int id);
    void OnOpenStatTable(int id);
    void OnOpenUserTable(int id);
    void OnOpenStandardTable(int id);
    // Closes every table window; none closes while one holds a value it refused.
    void OnCloseAllTables();
    // How the workspace tabs open a table by its title: the title and its table name become the
    // current ones, then the title's table command opens (or activates and re-queries) its window.
    void OpenWorkspaceTable(const std::string& title);
    // The table name of a title from the title map; "%s打开失败!" (stop icon) and "" when missing.
    std::string LookupWorkspaceTable(const std::string& title);
    void OnNewProject();
    // The investigation import of a project just created: the source and project choice, then the
    // whole import behind the wait cursor, then the project's code and name matched to it.
    void ImportIntoNewProject();
    void OnOpenProject();
    // The project dialog; an Open with no project to open turns into New. True when a project was
    // chosen, or when Open was cancelled with a project open; false when New, or Open without a
    // project open, was cancelled, and (with no dialog) while a table window holds a value it
    // refused.
    bool SelectProject();
    // After SelectProject answered true: the import of a created project whose import box was
    // ticked, then the workspace bar.
    void FinishProjectChoice();
    void OnAdminUnlock();
    void OnAdminLock();
    void OnAppAbout();
    // "全部数据统计": the ten statistics tables of the current project in their fixed order, then
    // one summary of what failed and why.
    void OnStatAllTables();
    // "Olvenar报告": the Word fee report of the current project, on an engine built for the
    // command's session (the project, its categories, the options, the main frame's progress) and
    // given the project's code, name, grade and investment. The engine asks and tells the user
    // itself (an existing document, a missing ratio, the open prompt, a failure), once.
    void OnFeeReport();
    // The engine of the last fee report, kept until the next one; null before the first.
    CStatReportEngine* ReportEngine() const;

    // How modal dialogs are run (exec unless a test sets another).
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    const DialogRunner& GetDialogRunner() const { return m_runDialog; }
    IMessageService& Messages() const { return m_messages; }
    // The choosers the core asks the user through (import source, work folder, project list) and
    // the opener of produced files; their dialogs run through the dialog runner.
    IFolderChooser& FolderChooser() const;
    IFileChooser& FileChooser() const;
    IProjectChooser& ProjectChooser() const;
    IDesktopOpener& DesktopOpener() const;
    // The open project, kept for the whole run: the fee and editor connections, the investigation
    // source while it is open and its edition, the current project (number, code, name, grade,
    // investment, categories), the options in force, the application's message service and the
    // main frame's progress. Commands work on it, or on a copy with another message or progress
    // service or the categories read from the project's records; they change the project and the
    // options only through SetCurrentProject and SetOptions, the categories also through
    // ImportSession. Opening the investigation source sets its source and edition.
    FeeSession& Session() { return m_session; }
    const FeeSession& Session() const { return m_session; }
    // Makes a project current (number -2: none): its number, code, name, grade, investment and
    // categories (entry 15 the professions flag); the import fields of project are not used.
    void SetCurrentProject(const CProjectInitDialog::ProjectChoice& project);
    // The current project as SetCurrentProject takes it.
    CProjectInitDialog::ProjectChoice CurrentProject() const;
    // Puts options in force (BG_POS only when it is 1, 2 or 3; otherwise it stays).
    void SetOptions(const StatOptions& options);
    // The session of an import into the current project: the application's own, its categories
    // first read again from the project's records (the professions flag stays). Null when the
    // project table cannot be read: that is shown once, and the command stops there rather than
    // go on without categories and be refused a second time.
    FeeSession* ImportSession();
    // How an import into the current project chooses its source: sourceMode 0 a work folder, any
    // other value a database file; the investigation project chosen last and the choosers.
    void SetImportSource(InvestigationSource& source, int sourceMode) const;
    // What an import writes into besides the session's project: the open mode and the project's
    // code and name (which the import of a new project may change to the investigation project's).
    void SetImportTarget(InvestigationImport& importer) const;

    // Whether the current project is still the one opened, its number and code: another program
    // may have deleted it, or deleted it and made a project that took its number. A command that
    // computes, imports, restores or reports asks at its start, and again (told: the command's
    // routine has said it) at its end. When the project is gone the user is told so, once, and it
    // is closed (CloseGoneProject). True while it is there, when no project is open, and when the
    // project table cannot be read (the command meets that error itself).
    bool CheckCurrentProject(bool told = false);
    // Closes a current project that another program deleted or replaced, after telling why (when
    // not empty) and that it was closed: the table windows close without writing the row being
    // edited (it would go to whatever project has the number now), no project is open, the
    // status panes are emptied and the workspace bar hidden.
    void CloseGoneProject(const std::string& why);
    // Rows of these tables (database names) have changed: a statistics run, an import, a restore
    // of the standard rows, a batch edit. Emits tablesChanged, on which every open table window of
    // one of them reads its rows again and the workspace bar refreshes.
    void NotifyTablesChanged(const std::vector<std::string>& tables);
    // The tables an import into the current project writes: the project data and its record.
    static std::vector<std::string> ImportedTables();

    // What the last New project dialog chose for the investigation import.
    int m_bImportTicked = 0;
    int m_nImportSource = 0;

signals:
    // The one notification of changed tables (NotifyTablesChanged) that the table windows and
    // the main frame's workspace bar listen to.
    void tablesChanged(const QStringList& tables);

private:
    // A table command: activates (and re-queries) the open window of its table, else opens one.
    void OpenTable(int id);
    // Makes the dialog's project the current one: the session (and its mirrors), the status panes,
    // the table windows closed.
    void CommitProject(const CProjectInitDialog::ProjectChoice& choice, bool created);
    // The open windows of the standard library (their template rows).
    std::vector<CTQ_MainView*> StandardWindows() const;
    // A new table window for the command: its document, frame and view, the table loaded.
    void CreateTableWindow(const TableCommand::Entry& command);
    // Writes the session's project and options into the globals that mirror them
    // (g_nCurProjectNo, g_strCurProjectCode, ..., the option globals): the one place that does.
    void PublishSession();
    // Gives the INI reader's warnings of unreadable lines back to whoever had them before start-up.
    void StopTellingIniLines();
    // What the fee connections run while they wait for another program's lock: the frame's
    // WaitForDatabase (null frame: nothing).
    static void SetDatabaseWaitHandlers(CMainFrame* frame);

    IMessageService& m_messages;
    FeeSession m_session;
    DialogRunner m_runDialog = RunDialogModal;
    std::unique_ptr<IFolderChooser> m_folderChooser;
    std::unique_ptr<IFileChooser> m_fileChooser;
    std::unique_ptr<IProjectChooser> m_projectChooser;
    std::unique_ptr<IDesktopOpener> m_desktopOpener;
    std::unique_ptr<ReportEngineHolder> m_reportEngine;
    // What the table windows' statistics and workbook buttons ask of the program.
    std::unique_ptr<TableWindowCommands> m_tableCommands;
    std::unique_ptr<QLockFile> m_instanceLock;
    std::unique_ptr<CMainFrame> m_mainFrame;
    CMainFrame* m_pMainFrameCache = nullptr;
    bool m_bEmbedded = false;
    // From start-up to exit the INI reader tells the program's messages of unreadable lines.
    bool m_bTellsIniLines = false;
    IMessageService* m_iniMessagesBefore = nullptr;
};
