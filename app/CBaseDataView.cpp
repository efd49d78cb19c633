#include "app/CBaseDataView.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/CTQ_MainApp.h"
#include "db/LibraryLookups.h"
#include "import/InvestigationImport.h"
#include "import/InvestigationSource.h"
#include "db/ProjectCatalogueLists.h"
#include "platform/IMessageService.h"
#include "editor/WaitCursor.h"

#include <QMenu>

namespace
{
using Msg = IMessageService;

// The column caption of the report style and its width.
const char* const kCaption = "基本数据";
constexpr int kColumnWidth = 232;
// The list style of this tab, kept for the whole run.
WorkspaceListView::Style s_style = WorkspaceListView::Style::Report;

bool IsDataTitle(const std::string& title)
{
    for (const CContentItems& item : g_DataTableItems)
        if (item.text == title)
            return true;
    return false;
}

} // namespace

CBaseDataView::CBaseDataView(QWidget* parent) : WorkspaceListView(kCaption, kColumnWidth, s_style, parent)
{
    setObjectName("CBaseDataView");
    std::vector<std::pair<std::string, QString>> rows;
    // Images 219 and 222 to 232; the rows take the first ten.
    const int images[] = {219, 222, 223, 224, 225, 226, 227, 228, 229, 230};
    for (const CContentItems& item : g_DataTableItems)
        rows.emplace_back(item.text, QString::number(images[item.id]));
    SetRows(rows);
}

bool CBaseDataView::ImportAvailable()
{
    // The investigation import offers its source choosers and every importer.
    return true;
}

const char* CBaseDataView::ImportMissingText()
{
    return "从勘察数据导入的功能尚未提供";
}

std::vector<int> CBaseDataView::StyleCommandIds() const
{
    return {IdStyleIcon, IdStyleSmallIcon, IdStyleList, IdStyleReport};
}

void CBaseDataView::AddCommands(QMenu& menu)
{
    const std::pair<int, const char*> commands[] = {
        {IdReimportTable, "从勘察中重新导入数据(&I)"},
        {IdReimportAll, "重新导入所有数据(&A)"},
    };
    for (const auto& [id, text] : commands) {
        QAction* action = AddCommand(menu, text, id, [this, id = id] {
            id == IdReimportTable ? OnReimportTable() : OnReimportAll();
        });
        action->setEnabled(ImportAvailable());
        if (!ImportAvailable())
            action->setToolTip(ImportMissingText());
    }
}

void CBaseDataView::OnDoubleClick()
{
    const std::string title = GetSelectedTableName();
    if (!title.empty())
        OpenTableView(title);
}

std::string CBaseDataView::LookupTableName(const std::string& title) const
{
    return m_pApp && IsDataTitle(title) ? m_pApp->LookupWorkspaceTable(title) : std::string();
}

void CBaseDataView::OpenTableView(const std::string& title)
{
    if (m_pApp && IsDataTitle(title))
        m_pApp->OpenWorkspaceTable(title);
}

bool CBaseDataView::RefuseWithoutProject() const
{
    if (m_pApp && m_pApp->Session().projectNo >= 0)
        return false;
    // Mend: without a project the re-import wrote the investigation rows under project number -2,
    // where no project shows them and the next re-import silently deletes them.
    if (m_pApp)
        m_pApp->Messages().messageBox("没有打开的工程，不能导入数据！\n\n请先新建或打开工程。", "警告",
                                      Msg::Buttons::Ok, Msg::Icon::Warning);
    return true;
}

bool CBaseDataView::ChooseSource(InvestigationSource& source)
{
    SetImportSource(source);
    if (!source.ChooseInvestigationSource())
        return false;
    g_nSourceProjectIndex = source.m_nSourceProjectIndex;
    return true;
}

FeeSession* CBaseDataView::ImportSession() const
{
    return m_pApp ? m_pApp->ImportSession() : nullptr;
}

void CBaseDataView::SetImportSource(InvestigationSource& source) const
{
    // The view's choice: 1 a work folder, 0 a database file.
    if (m_pApp)
        m_pApp->SetImportSource(source, m_nImportSource == 1 ? 0 : 1);
}

void CBaseDataView::RunReimport(FeeSession& session, InvestigationSource& source, const std::string* title)
{
    LibraryLookups lookups(session);
    InvestigationImport importer(session, source, lookups);
    if (m_pApp)
        m_pApp->SetImportTarget(importer);
    WaitCursor wait;
    if (title)
        importer.RunTableImportSequence(*title);
    else
        importer.RunFullImportSequence(true);
}

void CBaseDataView::OnReimportTable()
{
    if (RefuseWithoutProject())
        return;
    FeeSession* session = ImportSession();
    if (!session)
        return;
    InvestigationSource source(*session);
    if (!ChooseSource(source))
        return;
    const std::string title = GetSelectedTableName();
    if (title.empty() || LookupTableName(title).empty())
        return;
    RunReimport(*session, source, &title);
    FinishReimport(title);
}

void CBaseDataView::OnReimportAll()
{
    if (RefuseWithoutProject())
        return;
    FeeSession* session = ImportSession();
    if (!session)
        return;
    InvestigationSource source(*session);
    if (!ChooseSource(source))
        return;
    const std::string title = GetSelectedTableName();
    RunReimport(*session, source, nullptr);
    FinishReimport(title);
}

void CBaseDataView::FinishReimport(const std::string& title)
{
    if (CMainFrame* frame = m_pApp ? m_pApp->GetMainFrame() : nullptr)
        frame->HideProgress();
    // An import refused for a project that is gone said so; the project closes with it.
    if (m_pApp && !m_pApp->CheckCurrentProject(true))
        return;
    // The open windows of the project's data show what was imported (a refused import left the
    // rows as they were, and they are read again as they are).
    if (m_pApp)
        m_pApp->NotifyTablesChanged(CTQ_MainApp::ImportedTables());
    g_bWaitBeforeActivate = 1;
    if (!title.empty())
        OpenTableView(title);
}

void CBaseDataView::OnMainMenuReimport(int commandId)
{
    switch (commandId) {
    case 32892: m_nImportSource = 1; OnReimportTable(); break;
    case 32893: m_nImportSource = 1; OnReimportAll(); break;
    case 32896: m_nImportSource = 0; OnReimportTable(); break;
    case 32897: m_nImportSource = 0; OnReimportAll(); break;
    default: break;
    }
}
