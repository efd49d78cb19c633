#include "app/TableWindowCommands.h"

#include "app/CMainFrame.h"
#include "app/CMakeTableDialog.h"
#include "app/CTQ_MainApp.h"
#include "app/StatisticsCommand.h"
#include "editor/WaitCursor.h"
#include "app/ReportEngineHolder.h"
#include "platform/IMessageService.h"
#include "stats/StatTableRegistry.h"

bool TableWindowCommands::ComputeStatistics(const std::string& tableName)
{
    if (!m_app.CheckCurrentProject())
        return false;
    CMainFrame* frame = m_app.GetMainFrame();
    const bool computed = StatisticsCommand::ComputeOne(m_app.Session(), tableName, m_app.Messages(), frame);
    if (!m_app.CheckCurrentProject(true))
        return false;
    if (computed)
        m_app.NotifyTablesChanged(StatTableRegistry::TablesWrittenBy(tableName));
    return computed;
}

void TableWindowCommands::MakeResultTable(const std::string& tableName)
{
    // The window's engine lives for this one workbook.
    ReportEngineHolder engine;
    MakeTable(m_app, engine, tableName);
}

void TableWindowCommands::ProjectGone(const std::string& why)
{
    // A window of a project closed a moment ago (its command goes on re-reading) says nothing more.
    if (m_app.Session().projectNo >= 0)
        m_app.CloseGoneProject(why);
}

void TableWindowCommands::TablesChanged(const std::vector<std::string>& tables)
{
    m_app.NotifyTablesChanged(tables);
}

std::optional<FeeSession> TableWindowCommands::ReportSession(CTQ_MainApp& app, const std::string& failure)
{
    FeeSession session = app.Session();
    session.progress = app.GetMainFrame();
    session.messages = &app.Messages();
    const Status read = StatisticsCommand::ReadCategories(session);
    // Mend: a project table that cannot be read is told as such; read as "no categories" the report
    // was refused as one of a project without work categories. Without a project the engine says so.
    if (!read && session.projectNo >= 0) {
        app.Messages().messageBox(failure + "\n" + read.message(), "警告", IMessageService::Buttons::Ok,
                                  IMessageService::Icon::Error);
        return std::nullopt;
    }
    return session;
}

void TableWindowCommands::MakeTable(CTQ_MainApp& app, ReportEngineHolder& holder, const std::string& tableName)
{
    if (!app.CheckCurrentProject())
        return;
    CMainFrame* frame = app.GetMainFrame();
    CMakeTableDialog dialog(tableName, app.Messages(), frame);
    if (app.GetDialogRunner()(dialog) != QDialog::Accepted)
        return;
    const std::optional<FeeSession> session = ReportSession(app, "没有生成Excel文件!");
    if (!session)
        return;
    CStatReportEngine& engine = holder.Renew(*session, app.DesktopOpener());
    engine.m_bWithMoney = dialog.WithMoney();
    engine.m_strTechLead = dialog.TechLead();
    engine.m_strTeam = dialog.CrewName();
    engine.m_strDate = CMakeTableDialog::FormatStatDate(dialog.StatDate());
    // The typed name and code head this workbook (and name its output folder) only.
    engine.SetProject(dialog.ProjectCode(), dialog.ProjectName());
    {
        WaitCursor wait;
        engine.GenerateTableExcel(tableName);
    }
    // A table without rows was computed for its workbook.
    if (app.CheckCurrentProject(true))
        app.NotifyTablesChanged(StatTableRegistry::TablesWrittenBy(tableName));
}
