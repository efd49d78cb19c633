#include "app/TableWindowCommands.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/CMakeTableDialog.h"
#include "app/CTQ_MainApp.h"
#include "app/StatisticsCommand.h"
#include "editor/WaitCursor.h"
#include "export/CStatReportEngine.h"

bool TableWindowCommands::ComputeStatistics(const std::string& tableName)
{
    CMainFrame* frame = m_app.GetMainFrame();
    const bool computed = StatisticsCommand::ComputeOne(tableName, m_app.Messages(), frame);
    RefreshWorkspace();
    return computed;
}

void TableWindowCommands::MakeResultTable(const std::string& tableName)
{
    // The window's engine lives for this one workbook.
    CStatReportEngine engine(m_app.Messages(), m_app.DesktopOpener());
    MakeTable(m_app, engine, tableName);
}

void TableWindowCommands::RefreshWorkspace()
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->RefreshWorkspaceBar();
}

void TableWindowCommands::MakeTable(CTQ_MainApp& app, CStatReportEngine& engine, const std::string& tableName)
{
    CMainFrame* frame = app.GetMainFrame();
    CMakeTableDialog dialog(tableName, app.Messages(), frame);
    if (app.GetDialogRunner()(dialog) != QDialog::Accepted)
        return;
    if (frame)
        frame->RefreshWorkspaceBar();
    engine.m_bWithMoney = dialog.WithMoney();
    engine.m_strTechLead = dialog.TechLead();
    engine.m_strTeam = dialog.CrewName();
    engine.m_strDate = CMakeTableDialog::FormatStatDate(dialog.StatDate());
    engine.m_nProjectNo = g_nCurProjectNo;
    engine.m_pMainFrame = frame;
    // The typed name and code head this workbook (and name its output folder) only.
    engine.SetProject(dialog.ProjectCode(), dialog.ProjectName());
    engine.SetStandardSelected(StatisticsCommand::CurrentCategories());
    engine.SetStatOptions(StatisticsCommand::CurrentOptions());
    WaitCursor wait;
    engine.GenerateTableExcel(tableName);
}
