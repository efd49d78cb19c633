#include "app/CTQ_MainApp.h"

#include "app/AppGlobals.h"
#include "app/CBaseDataView.h"
#include "app/CAboutDialog.h"
#include "app/CAdminLoginDialog.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CProjectInitDialog.h"
#include "app/CMoneyView.h"
#include "app/CSumView.h"
#include "app/CTQ_MainDoc.h"
#include "app/StatisticsCommand.h"
#include "app/ReportEngineHolder.h"
#include "app/TableWindowCommands.h"
#include "app/CommandIds.h"
#include "app/QtDesktopOpener.h"
#include "app/QtFileChooser.h"
#include "app/QtFolderChooser.h"
#include "app/QtProjectChooser.h"
#include "platform/ProcessGuard.h"
#include "db/LibraryLookups.h"
#include "import/InvestigationImport.h"
#include "import/InvestigationSource.h"
#include "export/CStatReportEngine.h"
#include "db/GlobalConnections.h"
#include "db/ProjectCatalogueSql.h"
#include "db/ProjectRecords.h"
#include "db/TableCatalogue.h"
#include "db/TableNameMap.h"
#include "editor/CTQ_MainView.h"
#include "editor/WaitCursor.h"
#include "platform/IMessageService.h"
#include "platform/IniFile.h"
#include "platform/UserFolders.h"
#include "res/AppIcons.h"
#include "platform/ProgramTitle.h"
#include "stats/StatTableRegistry.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLockFile>
#include <QTranslator>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
using Msg = IMessageService;
const char* const kAppTitle = kProgramTitle;

// The instance lock is the user's own: in the runtime folder, else in the user's cache folder,
// else a temporary file whose name carries the user id.
// Mend: without a runtime folder every user shared /tmp/TQ_Main.lock, so another user's program,
// or a lock it left behind that this user may not remove, kept this user's program from starting.
QString instanceLockPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath("TQ_Main.lock");
    const QString cache = QString::fromStdString(UserFolders::cacheFolder().string());
    if (QDir().mkpath(cache))
        return QDir(cache).filePath("TQ_Main.lock");
    return QDir(QDir::tempPath()).filePath(QString("TQ_Main-%1.lock").arg(getuid()));
}

bool isAutomationSwitch(const QString& arg)
{
    QString name = arg;
    while (name.startsWith('-') || name.startsWith('/'))
        name.remove(0, 1);
    return name.compare("Embedding", Qt::CaseInsensitive) == 0 || name.compare("Automation", Qt::CaseInsensitive) == 0;
}
}

CTQ_MainApp::CTQ_MainApp(IMessageService& messages, QObject* parent)
    : QObject(parent), m_messages(messages), m_session(g_Databases[2], &g_EditorDatabase),
      m_folderChooser(std::make_unique<QtFolderChooser>(m_runDialog)),
      m_fileChooser(std::make_unique<QtFileChooser>(m_runDialog)),
      m_projectChooser(std::make_unique<QtProjectChooser>(m_runDialog, messages)),
      m_desktopOpener(std::make_unique<QtDesktopOpener>()),
      m_reportEngine(std::make_unique<ReportEngineHolder>()),
      m_tableCommands(std::make_unique<TableWindowCommands>(*this))
{
    m_session.messages = &m_messages;
}

void CTQ_MainApp::SetCurrentProject(const CProjectInitDialog::ProjectChoice& project)
{
    m_session.projectNo = project.number;
    m_session.projectCode = project.code;
    m_session.projectName = project.name;
    m_session.grade = project.grade;
    m_session.investment = project.investment;
    m_session.categories = project.categories;
    PublishSession();
}

CProjectInitDialog::ProjectChoice CTQ_MainApp::CurrentProject() const
{
    CProjectInitDialog::ProjectChoice project;
    project.number = m_session.projectNo;
    project.code = m_session.projectCode;
    project.name = m_session.projectName;
    project.grade = m_session.grade;
    project.investment = m_session.investment;
    project.categories = m_session.categories;
    return project;
}

void CTQ_MainApp::SetOptions(const StatOptions& options)
{
    m_session.options.cutInSituBeyondLayer = options.cutInSituBeyondLayer;
    m_session.options.statSingleHoleFirst = options.statSingleHoleFirst;
    if (options.sptLayerPosition >= 1 && options.sptLayerPosition <= 3)
        m_session.options.sptLayerPosition = options.sptLayerPosition;
    PublishSession();
}

void CTQ_MainApp::PublishSession()
{
    SessionMirrors::Publish(m_session);
}

IFolderChooser& CTQ_MainApp::FolderChooser() const
{
    return *m_folderChooser;
}

IFileChooser& CTQ_MainApp::FileChooser() const
{
    return *m_fileChooser;
}

IProjectChooser& CTQ_MainApp::ProjectChooser() const
{
    return *m_projectChooser;
}

IDesktopOpener& CTQ_MainApp::DesktopOpener() const
{
    return *m_desktopOpener;
}

CStatReportEngine* CTQ_MainApp::ReportEngine() const
{
    return m_reportEngine->Engine();
}

CTQ_MainApp::~CTQ_MainApp()
{
    StopTellingIniLines();
    SetDatabaseWaitHandlers(nullptr);
}

void CTQ_MainApp::StopTellingIniLines()
{
    if (m_bTellsIniLines)
        IniFile::SetMessageService(m_iniMessagesBefore);
    m_bTellsIniLines = false;
}

void CTQ_MainApp::SetDatabaseWaitHandlers(CMainFrame* frame)
{
    // While a command waits for another program's write lock (an import in tqadmin, another
    // program's statistics), the frame stays painted instead of freezing for the whole wait.
    std::function<void()> handler;
    if (frame)
        handler = [frame = QPointer<CMainFrame>(frame)] {
            if (frame)
                frame->WaitForDatabase();
        };
    g_Databases[2].SetBusyWaitHandler(handler);
    g_EditorDatabase.SetBusyWaitHandler(handler);
}

bool CTQ_MainApp::IsFirstInstance()
{
    const QString path = instanceLockPath();
    m_instanceLock = std::make_unique<QLockFile>(path);
    // A lock left by a program that crashed is taken over (its process is gone).
    m_instanceLock->setStaleLockTime(0);
    if (m_instanceLock->tryLock(0))
        return true;
    // A second start ends at once, with no window: a box waiting for a click held up whatever
    // started the program twice. One line on standard error says why.
    qint64 pid = 0;
    QString host, application;
    if (m_instanceLock->error() == QLockFile::LockFailedError) {
        const std::string process =
            m_instanceLock->getLockInfo(&pid, &host, &application) ? " (pid " + std::to_string(pid) + ")" : "";
        std::fprintf(stderr, "TQ_Main: the program is already running%s; this start ends.\n", process.c_str());
    } else {
        m_messages.messageBox("无法建立程序的运行标记文件 " + path.toStdString() +
                                  "，不能确认程序是否已经在运行，程序不能启动。\n请检查该文件夹是否可以写入。",
                              kAppTitle, Msg::Buttons::Ok, Msg::Icon::Error);
    }
    m_instanceLock.reset();
    return false;
}

bool CTQ_MainApp::InitInstance(const QStringList& args)
{
    // A settings line that cannot be read (QUIRN6.INI's options at start-up, any INI file later)
    // is told in a box once, naming the file and the line.
    if (!m_bTellsIniLines)
        m_iniMessagesBefore = IniFile::SetMessageService(&m_messages);
    m_bTellsIniLines = true;
    if (!IsFirstInstance()) {
        g_bSecondInstance = 1;
        return false;
    }
    if (ConnectFeeDatabase() != 1)
        return false;

    InitTableNameMap();
    const std::pair<const char*, std::string*> systemTables[] = {
        {"数据库配置表", &g_strConfigTableName},
        {"数据库字段表", &g_strFieldTableName},
        {"数据库对照表", &g_strLookupTableName},
    };
    for (const auto& [title, target] : systemTables) {
        if (!LookupTableName(title, *target)) {
            m_messages.messageBox(std::string(title) + "打开失败!", kAppTitle, Msg::Buttons::Ok, Msg::Icon::Error);
            return false;
        }
    }
    if (!OpenProjectDatabase())
        return false;

    QApplication::setWindowIcon(AppIcons::Get("128"));
    m_mainFrame = std::make_unique<CMainFrame>();
    if (!m_mainFrame->OnCreate())
        return false;
    m_mainFrame->BaseDataView()->SetApplication(this);
    m_mainFrame->MoneyView()->SetApplication(this);
    m_mainFrame->SumView()->SetApplication(this);
    if (!CBaseDataView::ImportAvailable())
        for (int id : {CommandId::ReimportBremikTable, CommandId::ReimportBremikAll, CommandId::ReimportSorvigTable,
                       CommandId::ReimportSorvigAll})
            m_mainFrame->Action(id)->setToolTip(CBaseDataView::ImportMissingText());
    m_mainFrame->SetCommandHandler([this](int id) { OnCommand(id); });
    m_mainFrame->SetMessageService(&m_messages);
    m_mainFrame->SetEnablingRule([this](int id) { return IsCommandEnabled(id); });
    m_mainFrame->SetOptionsHandler([this](const StatOptions& options) { SetOptions(options); });
    connect(this, &CTQ_MainApp::tablesChanged, m_mainFrame.get(), &CMainFrame::RefreshWorkspaceBar);
    m_session.progress = m_mainFrame.get();
    SetDatabaseWaitHandlers(m_mainFrame.get());
    m_mainFrame->UpdateCommandUI();

    m_bEmbedded = std::any_of(args.begin(), args.end(), isAutomationSwitch);
    if (m_bEmbedded)
        return true;
    m_mainFrame->showMaximized();
    LoadOptions();
    return true;
}

int CTQ_MainApp::ConnectFeeDatabase()
{
    if (OpenDatabase(2) == 0) {
        m_messages.messageBox("连接概算数据库错误!", kAppTitle, Msg::Buttons::Ok, Msg::Icon::None);
        return -2;
    }
    return 1;
}

bool CTQ_MainApp::OpenProjectDatabase()
{
    std::string connection;
    BuildFeeConnectionString(connection);
    if (g_EditorDatabase.OpenFeeDatabase(connection)) {
        g_bEditorDatabaseOpen = 1;
        return true;
    }
    // The error text carries the connection string with its password masked.
    m_messages.messageBox(g_EditorDatabase.GetLastErrorString(), kAppTitle, Msg::Buttons::Ok, Msg::Icon::None);
    g_EditorDatabase.Close();
    return false;
}

void CTQ_MainApp::LoadOptions()
{
    SetOptions(StatOptions::ReadFromIni());
}

CMainFrame* CTQ_MainApp::GetMainFrame()
{
    if (!m_pMainFrameCache)
        m_pMainFrameCache = m_mainFrame.get();
    return m_pMainFrameCache;
}

int CTQ_MainApp::ExitInstance()
{
    OnCloseAllTables();
    // The table windows close with the frame; their views give their recordsets back first.
    if (m_mainFrame) {
        m_session.progress = nullptr;
        SetDatabaseWaitHandlers(nullptr);
        m_mainFrame->close();
        m_mainFrame.reset();
    }
    m_pMainFrameCache = nullptr;
    // The report component quits its office work and is released, once, for every engine.
    CStatReportEngine::ReleaseReportComponent();
    CloseDatabases();
    if (g_bEditorDatabaseOpen) {
        g_EditorDatabase.Close();
        g_bEditorDatabaseOpen = 0;
    }
    const bool secondInstance = g_bSecondInstance != 0;
    if (m_instanceLock) {
        m_instanceLock->unlock();
        m_instanceLock.reset();
    }
    StopTellingIniLines();
    if (!secondInstance)
        KillOwnProcess();
    return 0;
}

std::optional<bool> CTQ_MainApp::IsCommandEnabled(int id) const
{
    using namespace CommandId;
    if (IsStandardCommand(id))
        return g_bStandardUnlocked != 0;
    switch (id) {
    case CloseAllTables: return g_nOpenTableCount != 0;
    case AdminLock: return g_bStandardUnlocked == 1;
    // The main menu's re-imports: once a project command has run; one table also once the
    // data tab's list has been clicked (its selection names the table).
    case ReimportBremikTable:
    case ReimportSorvigTable:
    case ReimportBremikAll:
    case ReimportSorvigAll: {
        if (!CBaseDataView::ImportAvailable() || (g_nProjectOpenMode != 1 && g_nProjectOpenMode != 2))
            return false;
        if (id == ReimportBremikAll || id == ReimportSorvigAll)
            return true;
        const CBaseDataView* view = m_mainFrame ? m_mainFrame->BaseDataView() : nullptr;
        return view && view->WasClicked();
    }
    default: return std::nullopt;
    }
}

void CTQ_MainApp::OnCommand(int id)
{
    using namespace CommandId;
    if (IsDataCommand(id))
        OnOpenBaseTable(id);
    else if (IsStatCommand(id))
        OnOpenStatTable(id);
    else if (IsUserCommand(id))
        OnOpenUserTable(id);
    else if (IsStandardCommand(id)) {
        if (g_bStandardUnlocked != 0)
            OnOpenStandardTable(id);
    } else {
        switch (id) {
        case NewProject: OnNewProject(); break;
        case OpenProject: OnOpenProject(); break;
        case CloseAllTables: OnCloseAllTables(); break;
        case AdminUnlock: OnAdminUnlock(); break;
        case AdminLock: OnAdminLock(); break;
        case AppAbout: OnAppAbout(); break;
        case StatAllTables: OnStatAllTables(); break;
        case FeeReport: OnFeeReport(); break;
        case ReimportBremikTable:
        case ReimportBremikAll:
        case ReimportSorvigTable:
        case ReimportSorvigAll:
            if (m_mainFrame)
                m_mainFrame->BaseDataView()->OnMainMenuReimport(id);
            break;
        default: break;
        }
    }
}

std::string CTQ_MainApp::LookupWorkspaceTable(const std::string& title)
{
    std::string name;
    if (!LookupTableName(title, name))
        m_messages.messageBox(title + "打开失败!", kAppTitle, Msg::Buttons::Ok, Msg::Icon::Error);
    return name;
}

void CTQ_MainApp::OpenWorkspaceTable(const std::string& title)
{
    // As a command of the menus: what was typed in the table windows is stored first.
    if (!GetMainFrame() || !GetMainFrame()->CanLeaveTables())
        return;
    g_CurrentTableName = LookupWorkspaceTable(title);
    g_CurrentTableTitle = title;
    const int id = TableCommand::FindId(title);
    if (CommandId::IsTableCommand(id))
        OnCommand(id);
}

void CTQ_MainApp::OnOpenBaseTable(int id) { OpenTable(id); }
void CTQ_MainApp::OnOpenStatTable(int id) { OpenTable(id); }
void CTQ_MainApp::OnOpenUserTable(int id) { OpenTable(id); }
void CTQ_MainApp::OnOpenStandardTable(int id) { OpenTable(id); }

void CTQ_MainApp::OpenTable(int id)
{
    const std::optional<TableCommand::Entry> table = TableCommand::EntryOf(id);
    if (!table)
        return;
    // The window goes by the command's entry; the globals only mirror it for whoever looks.
    g_bStandardTitles = table->IsStandard() ? 1 : 0;
    g_CurrentTableTitle = table->title;
    if (TableCommand::IsOpen(id)) {
        if (CMainFrame* frame = GetMainFrame())
            frame->ActivateTableWindow(table->title, table->IsStandard());
        return;
    }
    // A project's window opens only on a project that is still there.
    if (!table->IsStandard() && !CheckCurrentProject())
        return;
    CreateTableWindow(*table);
}

void CTQ_MainApp::CreateTableWindow(const TableCommand::Entry& command)
{
    CMainFrame* mainFrame = GetMainFrame();
    if (!mainFrame)
        return;
    auto document = std::make_unique<CTQ_MainDoc>(m_messages, command);
    document->OnNewDocument();
    CTQ_MainView::TableRequest table;
    table.tableName = document->GetTableName();
    table.title = document->GetTitle();
    table.projectNo = m_session.projectNo;
    table.projectCode = m_session.projectCode;
    table.showTemplateRows = command.IsStandard();
    // The system tables' names as start-up looked them up (the request's own before start-up).
    if (!g_strConfigTableName.empty())
        table.configTable = g_strConfigTableName;
    if (!g_strFieldTableName.empty())
        table.fieldTable = g_strFieldTableName;
    // The window keeps the choice itself; the hand-over flag is spent.
    g_bShowTemplateRows = 0;

    auto* frame = new CChildFrame(std::move(document));
    frame->SetMessageService(&m_messages);
    frame->PreCreateWindow();
    // The window reads and writes through the session's editor connection and restores the
    // standard rows on its fee connection (into the window's own project).
    auto* view = new CTQ_MainView(*m_session.editor, m_session);
    view->SetMessageService(&m_messages);
    view->SetCommands(m_tableCommands.get());
    view->SetDialogRunner(m_runDialog);
    view->SetReadOnly(command.IsStandard() && !g_bStandardUnlocked);
    frame->SetView(view);
    // Mend: an open window showed its rows as they were when it was opened, also after a
    // statistics run or an import had replaced them, until its table command was chosen again;
    // every window of a changed table reads it again.
    connect(this, &CTQ_MainApp::tablesChanged, view, &CTQ_MainView::OnTablesChanged);
    mainFrame->MdiArea()->addSubWindow(frame);
    // Mend: only a window that exists is counted; the old count also took failed openings.
    ++g_nOpenTableCount;
    // A project the load found gone has been closed with its windows, this one too.
    if (!view->LoadTable(table) && table.projectNo >= 0 && m_session.projectNo != table.projectNo)
        return;
    frame->showMaximized();
    mainFrame->MdiArea()->setActiveSubWindow(frame);
    mainFrame->UpdateCommandUI();
}

void CTQ_MainApp::OnCloseAllTables()
{
    CMainFrame* frame = m_mainFrame.get();
    if (!frame || g_nOpenTableCount <= 0)
        return;
    // A window that holds a value it refused keeps every window open.
    if (!frame->CanLeaveTables())
        return;
    g_bCountOpenTables = 0;
    frame->MdiArea()->closeAllSubWindows();
    g_nOpenTableCount = 0;
    g_bCountOpenTables = 1;
    frame->UpdateCommandUI();
}

void CTQ_MainApp::OnNewProject()
{
    const int savedSource = g_nSourceProjectIndex;
    g_nSourceProjectIndex = -1;
    g_nProjectOpenMode = 1;
    if (!SelectProject()) {
        g_nSourceProjectIndex = savedSource;
        return;
    }
    FinishProjectChoice();
}

void CTQ_MainApp::FinishProjectChoice()
{
    // The dialog created a project (the New command, or Open turned into New when there was no
    // project to open): it imports when its import box was ticked.
    if (g_nProjectOpenMode == 1 && m_bImportTicked)
        ImportIntoNewProject();
    if (CMainFrame* frame = GetMainFrame())
        frame->ShowWorkspaceBar(true);
}

FeeSession* CTQ_MainApp::ImportSession()
{
    if (!CheckCurrentProject())
        return nullptr;
    // The categories as the project's records hold them, not as a dialog last left them; the
    // professions flag, which the records do not keep, stays.
    FeeSession read = m_session;
    if (Status status = StatisticsCommand::ReadCategories(read); !status) {
        m_messages.messageBox(status.message(), ProjectCatalogueSql::kAppTitle, Msg::Buttons::Ok, Msg::Icon::Warning);
        return nullptr;
    }
    std::copy_n(read.categories.begin(), 15, m_session.categories.begin());
    PublishSession();
    return &m_session;
}

void CTQ_MainApp::SetImportSource(InvestigationSource& source, int sourceMode) const
{
    source.m_nSourceMode = sourceMode;
    source.m_nSourceProjectIndex = g_nSourceProjectIndex;
    source.m_pFolderChooser = m_folderChooser.get();
    source.m_pFileChooser = m_fileChooser.get();
    source.m_pProjectChooser = m_projectChooser.get();
}

void CTQ_MainApp::SetImportTarget(InvestigationImport& importer) const
{
    importer.m_nProjectOpenMode = g_nProjectOpenMode;
    importer.m_strCurProjectCode = m_session.projectCode;
    importer.m_strCurProjectName = m_session.projectName;
}

bool CTQ_MainApp::CheckCurrentProject(bool told)
{
    if (m_session.projectNo < 0)
        return true;
    bool gone = false;
    const Status same = ProjectRecords(m_session).CheckSessionProject(&gone);
    if (!gone)
        return true;
    CloseGoneProject(told ? std::string() : same.message());
    return false;
}

void CTQ_MainApp::CloseGoneProject(const std::string& why)
{
    if (!why.empty())
        m_messages.messageBox(why + "\n\n工程已关闭，请重新打开或新建工程。", "警告", Msg::Buttons::Ok,
                              Msg::Icon::Warning);
    if (CMainFrame* frame = GetMainFrame()) {
        frame->DiscardTableEdits();
        g_bCountOpenTables = 0;
        frame->MdiArea()->closeAllSubWindows();
        g_nOpenTableCount = 0;
        g_bCountOpenTables = 1;
    }
    SetCurrentProject(CProjectInitDialog::ProjectChoice{});
    if (CMainFrame* frame = GetMainFrame()) {
        frame->SetStatusPaneText(1, m_session.projectName);
        frame->SetStatusPaneText(2, m_session.projectCode);
        frame->ShowWorkspaceBar(false);
        frame->UpdateCommandUI();
    }
}

void CTQ_MainApp::ImportIntoNewProject()
{
    CMainFrame* frame = GetMainFrame();
    FeeSession* session = ImportSession();
    if (!session)
        return;
    InvestigationSource source(*session);
    SetImportSource(source, m_nImportSource);
    // The choice runs with the normal cursor; the import behind the wait cursor.
    if (g_nProjectOpenMode != 1 || !source.ChooseInvestigationSource())
        return;
    g_nSourceProjectIndex = source.m_nSourceProjectIndex;
    LibraryLookups lookups(*session);
    InvestigationImport importer(*session, source, lookups);
    SetImportTarget(importer);
    bool imported = false;
    {
        WaitCursor wait;
        imported = importer.RunFullImportSequence() == 0;
    }
    if (frame)
        frame->HideProgress();
    // A refused import changed nothing.
    if (imported)
        NotifyTablesChanged(ImportedTables());
    // Mend: after a refused import the renaming question still came and wrote the project
    // record, which the refusal had just promised to leave as it was.
    if (!imported) {
        CheckCurrentProject(true);
        return;
    }
    importer.MatchProjectToInvestigation();
    CProjectInitDialog::ProjectChoice project = CurrentProject();
    project.code = importer.m_strCurProjectCode;
    project.name = importer.m_strCurProjectName;
    SetCurrentProject(project);
    if (frame) {
        frame->SetStatusPaneText(1, m_session.projectName);
        frame->SetStatusPaneText(2, m_session.projectCode);
    }
    CheckCurrentProject(true);
}

void CTQ_MainApp::OnOpenProject()
{
    const int savedSource = g_nSourceProjectIndex;
    g_nSourceProjectIndex = -1;
    g_nProjectOpenMode = 2;
    if (!SelectProject()) {
        g_nSourceProjectIndex = savedSource;
        return;
    }
    // Mend: with no project to open the dialog turns into New and offers the import box, but a
    // ticked box imported nothing.
    FinishProjectChoice();
}

bool CTQ_MainApp::SelectProject()
{
    // The table windows close with the project: one that holds a value it refused keeps the
    // project, before the dialog makes or opens another.
    if (CMainFrame* frame = GetMainFrame(); frame && !frame->CanLeaveTables())
        return false;
    for (;;) {
        const int savedSource = g_nSourceProjectIndex;
        g_nSourceProjectIndex = -1;
        const auto mode = g_nProjectOpenMode == 2 ? CProjectInitDialog::OpenMode : CProjectInitDialog::NewMode;
        CProjectInitDialog dialog(mode, m_messages, m_session, GetMainFrame());
        dialog.m_strProjectCode = "工程编号1";
        dialog.m_strProjectName = "工程名称1";
        const CProjectInitDialog::Outcome outcome = dialog.Run(m_runDialog);
        if (outcome == CProjectInitDialog::Outcome::Chosen) {
            CommitProject(dialog.Choice(), mode == CProjectInitDialog::NewMode);
            return true;
        }
        g_nSourceProjectIndex = savedSource;
        // An Open with no project to open turns into New; no project is open meanwhile.
        if (outcome == CProjectInitDialog::Outcome::NoProjectToOpen) {
            g_nProjectOpenMode = 1;
            // The project that was open is gone from the table: none is open now.
            CProjectInitDialog::ProjectChoice none = CurrentProject();
            none.number = -2;
            SetCurrentProject(none);
            continue;
        }
        if ((mode == CProjectInitDialog::NewMode && g_nSourceProjectIndex == -1) || m_session.projectNo == -2)
            return false;
        return true;
    }
}

void CTQ_MainApp::CommitProject(const CProjectInitDialog::ProjectChoice& choice, bool created)
{
    // The dialog's project becomes the current one here, once the dialog has created or opened it.
    SetCurrentProject(choice);
    if (CMainFrame* frame = GetMainFrame()) {
        frame->SetStatusPaneText(1, m_session.projectName);
        frame->SetStatusPaneText(2, m_session.projectCode);
    }
    OnCloseAllTables();
    if (created) {
        m_bImportTicked = choice.importTicked;
        m_nImportSource = choice.importSource;
    }
}

std::vector<CTQ_MainView*> CTQ_MainApp::StandardWindows() const
{
    std::vector<CTQ_MainView*> views;
    if (m_mainFrame)
        for (QMdiSubWindow* window : m_mainFrame->MdiArea()->subWindowList())
            if (auto* child = qobject_cast<CChildFrame*>(window))
                if (CTQ_MainView* view = child->View(); view && view->GetTableRequest().showTemplateRows)
                    views.push_back(view);
    return views;
}

void CTQ_MainApp::OnAdminUnlock()
{
    CAdminLoginDialog dialog(m_session.fee, m_messages, GetMainFrame());
    dialog.SetDialogRunner(m_runDialog);
    m_runDialog(dialog);
    if (g_bStandardUnlocked)
        for (CTQ_MainView* view : StandardWindows())
            view->SetReadOnly(false);
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdateCommandUI();
}

void CTQ_MainApp::OnAdminLock()
{
    // Mend: an open standard window stayed editable after the lock, and what was typed in it went
    // into the standard rows. The windows stay open, read-only until the next unlock; what is
    // being typed in one is written first, and a value it refuses keeps the library unlocked
    // with the cell in edit.
    const std::vector<CTQ_MainView*> views = StandardWindows();
    for (CTQ_MainView* view : views)
        if (!view->CanLeaveTable())
            return;
    g_bStandardUnlocked = 0;
    for (CTQ_MainView* view : views)
        view->SetReadOnly(true);
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdateCommandUI();
}

void CTQ_MainApp::OnAppAbout()
{
    CAboutDialog dialog(GetMainFrame());
    m_runDialog(dialog);
}

bool CTQ_MainApp::InstallQtTranslations()
{
    return InstallQtTranslations(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool CTQ_MainApp::InstallQtTranslations(const QString& folder)
{
    auto* texts = new QTranslator(QCoreApplication::instance());
    if (!texts->load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_", folder)) {
        delete texts;
        return false;
    }
    return QCoreApplication::installTranslator(texts);
}

void CTQ_MainApp::NotifyTablesChanged(const std::vector<std::string>& tables)
{
    QStringList names;
    for (const std::string& table : tables)
        names << QString::fromStdString(table);
    emit tablesChanged(names);
}

std::vector<std::string> CTQ_MainApp::ImportedTables()
{
    std::vector<std::string> tables;
    for (const TableInfo* table : TableCatalogue::Group(TableGroup::ProjectData))
        tables.push_back(table->name);
    tables.push_back("g_GongCheng");
    return tables;
}

void CTQ_MainApp::OnStatAllTables()
{
    if (!CheckCurrentProject())
        return;
    const auto results = StatisticsCommand::ComputeAll(m_session, GetMainFrame());
    // The tables show their new rows behind the summary (a table that failed kept its rows).
    std::vector<std::string> computed;
    for (const StatTableInfo& table : StatTableRegistry::Tables())
        computed.push_back(table.tableName);
    computed.push_back("g_TJResult");
    NotifyTablesChanged(computed);
    bool warning = false;
    const std::string summary = StatisticsCommand::Summary(results, warning);
    m_messages.messageBox(summary, warning ? "警告" : "信息", Msg::Buttons::Ok,
                          warning ? Msg::Icon::Warning : Msg::Icon::Information);
    CheckCurrentProject(true);
}

void CTQ_MainApp::OnFeeReport()
{
    if (!CheckCurrentProject())
        return;
    const std::optional<FeeSession> session = TableWindowCommands::ReportSession(*this, "没有生成勘察报告!");
    if (!session)
        return;
    CStatReportEngine& engine = m_reportEngine->Renew(*session, *m_desktopOpener);
    engine.m_bWithMoney = 0;
    engine.SetProject(m_session.projectCode, m_session.projectName);
    // The professions flag is the dialog's choice, which the records do not keep.
    engine.SetFeeContext(m_session.grade, m_session.investment, m_session.categories[15]);
    {
        WaitCursor wait;
        engine.CreateWordReport();
    }
    CheckCurrentProject(true);
}
