#pragma once
// StatisticsCommand: what every statistics command of the shell does before and after the engine
// computes ("全部数据统计", the statistics tab's "生成统计表"): the calculator is given the current
// project, the work categories its records choose and the options in force, the tables are
// computed, and a failure is told once.

#include "platform/Status.h"
#include "stats/CStatCalculator.h"

#include <array>
#include <string>
#include <vector>

class IMessageService;
class IProgress;

class StatisticsCommand
{
public:
    // The session of a statistics command: the program's fee database and the current project
    // (g_nCurProjectNo) with the work categories its records hold, the options of this run and the
    // progress display (null: none). A project table that cannot be read is an error that says
    // so, not a project without categories.
    static Status CurrentSession(FeeSession& session, IProgress* progress);

    // Computes one statistics table of the current project. A failure is shown once (caption
    // "警告"); the table then keeps its rows. A computation that met items it could not price, or
    // priced from an empty price, says so (caption "警告"). True when it was computed.
    static bool ComputeOne(const std::string& tableName, IMessageService& messages, IProgress* progress);

    struct Result
    {
        // Chinese title and database name of the table.
        std::string title;
        std::string tableName;
        bool ok = false;
        // Why it failed; empty when ok.
        std::string message;
        // What the computation could not price: items no price row took, and pieces priced from
        // an empty library price (at 0 yuan).
        long unmatchedItems = 0;
        long emptyPrices = 0;
    };
    // Computes every table of the statistics registry in its order (each per-hole table before its
    // summary), each whatever the others gave, and returns what each gave.
    static std::vector<Result> ComputeAll(IProgress* progress);
    // The one message that ends "全部数据统计": which tables failed and why (tables that failed for
    // the same reason named together), then which tables hold items that could not be priced or
    // were priced from an empty price. warning is set when any failed or any such item was met.
    static std::string Summary(const std::vector<Result>& results, bool& warning);

    // The lines that name the tables with items not priced or priced from an empty price; empty
    // when there are none.
    static std::string UnpricedText(const std::vector<Result>& results);
};
