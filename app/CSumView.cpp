/*
 * Lists the statistics tables in a workspace tab and passes its commands on to the application.
 * Opening works by title and needs a selected row. Computing and workbook making work by database
 * name and fall back to g_CurrentTableTitle when nothing is selected. SetApplication has to come
 * first, since without an application the commands do nothing.
 */
#include "app/CSumView.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/TableWindowCommands.h"
#include "app/CTQ_MainApp.h"
#include "app/StatisticsCommand.h"
#include "app/ReportEngineHolder.h"
#include "db/ProjectCatalogueLists.h"
#include "platform/AsciiText.h"
#include "stats/StatTableRegistry.h"

#include <QMenu>

namespace
{
const char* const kCaption = "由基本数据、基价数据进行统计";
constexpr int kColumnWidth = 180;
// The list style of this tab, kept for the whole run.
WorkspaceListView::Style s_style = WorkspaceListView::Style::Report;
} // namespace

CSumView::CSumView(QWidget* parent) : WorkspaceListView(kCaption, kColumnWidth, s_style, parent)
{
    setObjectName("CSumView");
    std::vector<std::pair<std::string, QString>> rows;
    for (const CContentItems& item : g_StatTableItems)
        rows.emplace_back(item.text, QString("stat-%1").arg(item.id));
    SetRows(rows);
}

// Defined here because the unique_ptr member needs the complete ReportEngineHolder, which the
// header only declares.
CSumView::~CSumView() = default;

void CSumView::SetApplication(CTQ_MainApp* app)
{
    m_pApp = app;
    m_engine = app ? std::make_unique<ReportEngineHolder>() : nullptr;
}

CStatReportEngine* CSumView::Engine() const
{
    return m_engine ? m_engine->Engine() : nullptr;
}

std::vector<int> CSumView::StyleCommandIds() const
{
    return {IdStyleIcon, IdStyleSmallIcon, IdStyleList, IdStyleReport};
}

void CSumView::AddCommands(QMenu& menu)
{
    AddCommand(menu, "打开(&O)", IdOpen, [this] { OnOpen(); });
    AddCommand(menu, "生成统计表(&C)", IdMakeStatistics, [this] { OnMakeStatistics(); });
    AddCommand(menu, "生成表格(&E)", IdMakeTable, [this] { OnMakeTable(); });
}

bool CSumView::IsStatTitle(const std::string& title)
{
    for (const StatTableInfo& table : StatTableRegistry::Tables())
        if (AsciiText::equalsNoCase(table.title, title))
            return true;
    return false;
}

std::string CSumView::LookupTableName(const std::string& title) const
{
    // The title is tested first because LookupWorkspaceTable shows an error box for a title it
    // cannot find.
    return m_pApp && IsStatTitle(title) ? m_pApp->LookupWorkspaceTable(title) : std::string();
}

void CSumView::OpenStatTable(const std::string& title)
{
    if (m_pApp && IsStatTitle(title))
        m_pApp->OpenWorkspaceTable(title);
}

void CSumView::OnOpen()
{
    const std::string title = GetSelectedTitle();
    if (!title.empty())
        OpenStatTable(title);
}

std::string CSumView::ChosenTableName()
{
    std::string title = GetSelectedTitle();
    if (title.empty()) {
        title = g_CurrentTableTitle;
        // OpenTable stores the title of any table there, standard ones included, so a
        // non-statistics title ends the command quietly.
        if (!IsStatTitle(title))
            return {};
    }
    return LookupTableName(title);
}

void CSumView::OnMakeStatistics()
{
    if (!m_pApp)
        return;
    const std::string name = ChosenTableName();
    if (name.empty())
        return;
    // Also passes with no project open (a negative number); it stops only when the open project is
    // gone.
    if (!m_pApp->CheckCurrentProject())
        return;
    const bool computed = StatisticsCommand::ComputeOne(m_pApp->Session(), name, m_pApp->Messages(), m_pApp->GetMainFrame());
    // True closes a vanished project without another message; its windows are closed too, so
    // nothing is refreshed or opened.
    if (!m_pApp->CheckCurrentProject(true))
        return;
    if (computed)
        m_pApp->NotifyTablesChanged(StatTableRegistry::TablesWrittenBy(name));
    g_bWaitBeforeActivate = 1;
    // Reads the selection again, so a table chosen through g_CurrentTableTitle is computed but not
    // opened here.
    OnOpen();
}

void CSumView::OnMakeTable()
{
    if (!m_pApp || !m_engine)
        return;
    const std::string name = ChosenTableName();
    if (name.empty())
        return;
    TableWindowCommands::MakeTable(*m_pApp, *m_engine, name);
}
