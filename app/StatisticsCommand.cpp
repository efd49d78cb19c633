#include "app/StatisticsCommand.h"

#include "db/DbErrorTranslator.h"
#include "db/ProjectRecords.h"
#include "platform/AsciiText.h"
#include "platform/IMessageService.h"
#include "stats/CStatCalculator.h"
#include "stats/StatTableRegistry.h"
#include "editor/WaitCursor.h"

#include <algorithm>

namespace
{
// Mend: a failure's reason is shown as the user reads it; the database's own frame
// ("Connection String = ..., Code = 00000005") reached the statistics' messages.
std::string UserText(const Status& status)
{
    return DbErrorTranslator::UserMessage(status.message());
}
} // namespace

const char* const StatisticsCommand::kNotComputedWhileBusy =
    "数据库正被其他程序使用，全部数据统计已停止，这些统计表没有统计。";

Status StatisticsCommand::ReadCategories(FeeSession& session)
{
    // Mend: a project table that cannot be read stops the command with the reason; read as "no
    // categories" it was told as a project without work categories.
    session.categories.fill(0);
    return ProjectRecords(session).ReadProjectStandard(session.projectNo, session.categories);
}

bool StatisticsCommand::ComputeOne(const FeeSession& program, const std::string& tableName, IMessageService& messages,
                                   IProgress* progress)
{
    FeeSession session = program;
    session.progress = progress;
    Status status = ReadCategories(session);
    CStatCalculator calculator(session);
    if (status) {
        WaitCursor wait;
        status = calculator.ComputeTable(tableName);
    }
    if (!status) {
        messages.messageBox(StatTableRegistry::TitleOf(tableName) + "未能统计：\n\n" + UserText(status), "警告",
                            IMessageService::Buttons::Ok, IMessageService::Icon::Warning);
        return false;
    }
    std::vector<Result> unpriced;
    for (const StatUnpricedCount& count : calculator.GetUnpricedCounts())
        unpriced.push_back(
            {StatTableRegistry::TitleOf(count.table), count.table, true, {}, count.unmatchedItems, count.emptyPrices});
    if (!unpriced.empty())
        messages.messageBox(StatTableRegistry::TitleOf(tableName) + "已统计。" + UnpricedText(unpriced), "警告",
                            IMessageService::Buttons::Ok, IMessageService::Icon::Warning);
    return true;
}

std::vector<StatisticsCommand::Result> StatisticsCommand::ComputeAll(const FeeSession& program, IProgress* progress)
{
    FeeSession session = program;
    session.progress = progress;
    const Status ready = ReadCategories(session);
    CStatCalculator calculator(session);
    WaitCursor wait;
    std::vector<Result> results;
    bool busy = false;
    for (const StatTableInfo& table : StatTableRegistry::Tables()) {
        // Mend: a database another program was writing made every table wait the whole busy
        // timeout in turn before it failed; the first table that waited in vain ends the run.
        if (busy) {
            results.push_back({table.title, table.tableName, false, kNotComputedWhileBusy});
            continue;
        }
        const uint64_t timedOut = session.fee.BusyWaitsTimedOut();
        // A session that could not be read fails every table for its reason.
        Status status = ready ? calculator.ComputeTable(table.tableName) : ready;
        busy = !status && session.fee.BusyWaitsTimedOut() != timedOut;
        Result result{table.title, table.tableName, status.ok(), UserText(status)};
        // Only the table's own counts: a summary table that recomputes its per-hole table first
        // meets the per-hole table's items again, and those were counted with it.
        for (const StatUnpricedCount& count : calculator.GetUnpricedCounts()) {
            if (AsciiText::equalsNoCase(count.table, table.tableName)) {
                result.unmatchedItems += count.unmatchedItems;
                result.emptyPrices += count.emptyPrices;
            }
        }
        results.push_back(result);
    }
    return results;
}

std::string StatisticsCommand::Summary(const std::vector<Result>& results, bool& warning)
{
    // Reasons in the order they first occur, each with the tables that failed for it.
    std::vector<std::pair<std::string, std::string>> failures;
    std::size_t computed = 0;
    for (const Result& result : results) {
        if (result.ok) {
            ++computed;
            continue;
        }
        auto it = std::find_if(failures.begin(), failures.end(),
                               [&](const auto& failure) { return failure.first == result.message; });
        if (it == failures.end())
            failures.emplace_back(result.message, result.title);
        else
            it->second += "、" + result.title;
    }
    std::string text;
    if (failures.empty()) {
        text = "全部数据统计完成，" + std::to_string(computed) + "个统计表均已统计。";
    } else {
        text = computed == 0 ? "全部数据统计未能完成，统计表均保持原有数据：\n"
                             : "全部数据统计完成，但以下统计表未能统计（保持原有数据）：\n";
        for (const auto& [reason, tables] : failures)
            text += "\n" + tables + "：\n" + reason + "\n";
        if (computed > 0)
            text += "\n其余" + std::to_string(computed) + "个统计表已统计。";
    }
    const std::string unpriced = UnpricedText(results);
    text += unpriced;
    warning = !failures.empty() || !unpriced.empty();
    return text;
}

std::string StatisticsCommand::UnpricedText(const std::vector<Result>& results)
{
    std::string lines;
    for (const Result& result : results) {
        if (result.unmatchedItems <= 0 && result.emptyPrices <= 0)
            continue;
        std::string counts;
        if (result.unmatchedItems > 0)
            counts = std::to_string(result.unmatchedItems) + "项没有对应的基价";
        if (result.emptyPrices > 0)
            counts += (counts.empty() ? "" : "，") + std::to_string(result.emptyPrices) + "项按空单价（0元）计价";
        lines += "\n" + result.title + "：" + counts;
    }
    return lines.empty() ? lines : "\n\n以下统计表有未能计价的内容，相应费用不足：" + lines;
}
