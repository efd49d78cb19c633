#pragma once
// StatisticsCommand: what every statistics command of the shell does before and after the engine
// computes ("全部数据统计", the statistics tab's "生成统计表"): the calculator works on a copy of the
// program's session (the current project and the options in force) with the work categories the
// project's records choose, the tables are computed, and a failure is told once.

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
    // Sets the session's work categories to those the records of its project hold (none when it
    // has no records); the professions flag (entry 15), which the records do not keep, is cleared.
    // A project table that cannot be read is an error that says so, not a project without
    // categories.
    static Status ReadCategories(FeeSession& session);

    // Computes one statistics table of the program's current project (program: the program's
    // session; the command works on a copy with the progress display given, null: none). A
    // failure is shown once (caption "警告"); the table then keeps its rows. A computation that
    // met items it could not price, or priced from an empty price, says so (caption "警告"). True
    // when it was computed.
    static bool ComputeOne(const FeeSession& program, const std::string& tableName, IMessageService& messages,
                           IProgress* progress);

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
    // summary), each whatever the others gave, and returns what each gave; failures are worded as
    // the user reads them (DbErrorTranslator::UserText). A table that failed because another
    // program held the database's write lock for the whole busy timeout ends the run: the tables
    // after it are not computed (kNotComputedWhileBusy) and keep their rows.
    static std::vector<Result> ComputeAll(const FeeSession& program, IProgress* progress);
    // The reason given for the tables a busy database left out.
    static const char* const kNotComputedWhileBusy;
    // The one message that ends "全部数据统计": which tables failed and why (tables that failed for
    // the same reason named together), then which tables hold items that could not be priced or
    // were priced from an empty price. warning is set when any failed or any such item was met.
    static std::string Summary(const std::vector<Result>& results, bool& warning);

    // The lines that name the tables with items not priced or priced from an empty price; empty
    // when there are none.
    static std::string UnpricedText(const std::vector<Result>& results);
};
