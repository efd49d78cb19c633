#pragma once
// TableWindowCommands: the program's side of a table window's 数据统计 and 成果表 buttons and
// of its changes to its table, which the application announces to every window. The statistics
// run as the statistics tab runs them (the current project, its categories, the options in force;
// a failure told once); the workbook asks for its heading with the table-generation dialog and is
// produced by a report engine built for it.

#include "editor/ITableCommands.h"

#include "db/FeeSession.h"

#include <optional>
#include <string>

class CTQ_MainApp;
class ReportEngineHolder;

class TableWindowCommands : public ITableCommands
{
public:
    explicit TableWindowCommands(CTQ_MainApp& app) : m_app(app) {}

    bool ComputeStatistics(const std::string& tableName) override;
    void MakeResultTable(const std::string& tableName) override;
    void TablesChanged(const std::vector<std::string>& tables) override;
    void ProjectGone(const std::string& why) override;

    // The workbook of one statistics table of the current project: the heading dialog ("生成表格"),
    // then the export with the heading, on an engine that holder renews for the command's session
    // (which computes the table first when it has no rows: its windows then read it again).
    // Nothing happens when the dialog is cancelled. Shared with the statistics tab.
    static void MakeTable(CTQ_MainApp& app, ReportEngineHolder& holder, const std::string& tableName);
    // The session of a report command: a copy of the application's (the current project, the
    // options in force, the application's messages) with the main frame's progress and the
    // categories the project's records hold. None when the project's records cannot be read,
    // told once after failure (the report's "nothing made" text).
    static std::optional<FeeSession> ReportSession(CTQ_MainApp& app, const std::string& failure);

private:
    CTQ_MainApp& m_app;
};
