/*
 * Computes the requested statistics tables of one project in turn and reports after each what
 * could not be priced. The arguments are first expanded into a list of table names and checked as
 * a whole, so one bad name stops the command before the database is opened. The session receives
 * the project's number and category flags before the calculator is built from it. The first table
 * that fails ends the run.
 */
#include "tools/tqadmin/StatsCommand.h"

#include "db/GlobalConnections.h"
#include "tools/tqadmin/ConsoleProgress.h"
#include "tools/tqadmin/FeeDatabaseSession.h"
#include "platform/AsciiText.h"
#include "stats/CStatCalculator.h"
#include "stats/StatTableRegistry.h"

#include <charconv>
#include <ostream>

const char* StatsCommand::Usage()
{
    return "tqadmin stats 数据库文件 工程序号或工程编号 统计表...|all\n"
           "    统计表: 表名或标题，如 g_ZuanKongTJ 或 钻孔统计表";
}

int StatsCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() < 3) {
        err << "用法: " << Usage() << "\n";
        return kUsage;
    }
    std::vector<std::string> tables;
    // The size check above makes the offset of 2 valid; it skips the database and the project.
    // "all" is expanded where it stands and duplicates are kept, so "g_ZuanKongTJ all" computes
    // that table twice.
    for (auto arg = args.begin() + 2; arg != args.end(); ++arg) {
        if (AsciiText::equalsNoCase(*arg, "all"))
            for (const StatTableInfo& known : StatTableRegistry::Tables())
                tables.emplace_back(known.tableName);
        else if (const StatTableInfo* named = StatTableRegistry::FindByNameOrTitle(*arg))
            // Mend: the usage named a statistics table by what the program calls it, but only its
            // name in the database was taken; its title (钻孔统计表) is taken too.
            tables.emplace_back(named->tableName);
        else
            tables.push_back(*arg);
    }
    // A name the registry does not find is in the list as typed, so the message can quote it.
    for (const std::string& table : tables) {
        if (!CStatCalculator::IsStatisticsTable(table)) {
            err << "未知的统计表: " << table << "\n用法: " << Usage() << "\n统计表:";
            for (const StatTableInfo& known : StatTableRegistry::Tables())
                err << " " << known.tableName << "（" << known.title << "）";
            err << "\n";
            return kUsage;
        }
    }

    FeeDatabaseSession database(args[0]);
    if (!database.isOpen()) {
        err << "连接概算数据库错误!\n" << g_Databases[2].GetLastErrorString() << "\n";
        return kFailed;
    }

    ConsoleProgress progress(out);
    FeeSession session = FeeDatabaseSession::Session(nullptr, &progress);
    int project = -2;
    CategoryFlags flags{};
    // FindProject is given err for its reason, so nothing is added here.
    if (!FeeDatabaseSession::FindProject(session, args[1], project, flags, err))
        return kFailed;
    session.projectNo = project;
    session.categories = flags;
    CStatCalculator calculator(session);
    for (const std::string& table : tables) {
        Status status = calculator.ComputeTable(table);
        // Returning here keeps the line below for tables that were really computed.
        if (!status) {
            err << status.message() << "\n";
            return kFailed;
        }
        out << "已统计 " << table << "\n";
        // The rows stand as computed; the user learns what they leave out.
        for (const StatUnpricedCount& count : calculator.GetUnpricedCounts()) {
            // The two counts are independent: one source table can produce both lines, one or
            // none. Neither changes the exit code.
            if (count.unmatchedItems > 0)
                out << "  " << count.table << ": " << count.unmatchedItems << " 项没有匹配的单价，未计费\n";
            if (count.emptyPrices > 0)
                out << "  " << count.table << ": " << count.emptyPrices << " 项的单价为空，按 0 计费\n";
        }
    }
    return kDone;
}
