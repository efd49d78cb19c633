#include "stats/StatTableRegistry.h"

#include "db/TableCatalogue.h"
#include "platform/AsciiText.h"
#include "stats/CStatCalculator.h"

#include <cassert>
#include <vector>

namespace
{
// What is the engine's own of each table; its title and work category are the table catalogue's.
struct Routine
{
    const char* tableName;
    const char* itemColumn;
    int passCount;
    Status (*compute)(CStatCalculator& calculator, int pass);
};

const Routine kRoutines[] = {
    {"g_ZuanKongDKTJ", "ZuanKongXuHao", 2, [](CStatCalculator& c, int pass) { return c.StatZuanKongDK(pass); }},
    {"g_ZuanKongTJ", nullptr, 1, [](CStatCalculator& c, int) { return c.StatZuanKong(); }},
    {"g_TanJingDKTJ", "TanJingXuHao", 2, [](CStatCalculator& c, int pass) { return c.StatTanJingDK(pass); }},
    {"g_TanJingTJ", nullptr, 1, [](CStatCalculator& c, int) { return c.StatTanJing(); }},
    {"g_QuYangTJ", "QuYangQiXuHao", 2, [](CStatCalculator& c, int pass) { return c.StatQuYang(pass); }},
    {"g_ShiNeiSYTJ", "ShiNeiXiangMuXuHao", 2, [](CStatCalculator& c, int pass) { return c.StatShiNeiSY(pass); }},
    // Standard penetration has no routine of its own: the count engine, one pass per call.
    {"g_BiaoGuanTJ", "LeiXingXuHao", 2,
     [](CStatCalculator& c, int pass) { return c.StatInSituByCount(pass, "标准贯入试验", ""); }},
    // The cone and vane routines run their sub-kinds and both passes themselves.
    {"g_DongTanTJ", "LeiXingXuHao", 1, [](CStatCalculator& c, int) { return c.StatDongTan(); }},
    {"g_JingTanTJ", "LeiXingXuHao", 1, [](CStatCalculator& c, int) { return c.StatJingTan(); }},
    {"g_ShiZiBanTJ", "LeiXingXuHao", 1, [](CStatCalculator& c, int) { return c.StatShiZiBan(); }},
};

std::vector<StatTableInfo> buildTables()
{
    std::vector<StatTableInfo> tables;
    for (const Routine& routine : kRoutines) {
        const TableInfo* table = TableCatalogue::Find(routine.tableName);
        assert(table && table->title && "every statistics table is in the catalogue");
        tables.push_back(
            {routine.tableName, table->title, table->category, routine.itemColumn, routine.passCount, routine.compute});
    }
    return tables;
}

const std::vector<StatTableInfo>& tables()
{
    static const std::vector<StatTableInfo> built = buildTables();
    return built;
}
} // namespace

std::span<const StatTableInfo> StatTableRegistry::Tables()
{
    return tables();
}

const StatTableInfo* StatTableRegistry::Find(std::string_view tableName)
{
    for (const StatTableInfo& table : tables())
        if (AsciiText::equalsNoCase(tableName, table.tableName))
            return &table;
    return nullptr;
}

std::vector<std::string> StatTableRegistry::TablesWrittenBy(std::string_view tableName)
{
    const StatTableInfo* table = Find(tableName);
    if (!table)
        return {};
    std::vector<std::string> written;
    // A summary (no item column) reads the per-hole table computed just before it, which it may
    // compute again (ALL_TJ_DK, or no rows yet).
    if (!table->itemColumn && table != tables().data())
        written.push_back((table - 1)->tableName);
    written.push_back(table->tableName);
    written.push_back("g_TJResult");
    return written;
}

std::string StatTableRegistry::TitleOf(std::string_view tableName)
{
    const StatTableInfo* table = Find(tableName);
    return table ? std::string(table->title) : std::string(tableName);
}

const StatTableInfo* StatTableRegistry::FindByTitle(std::string_view title)
{
    for (const StatTableInfo& table : tables())
        if (title == table.title)
            return &table;
    return nullptr;
}

const StatTableInfo* StatTableRegistry::FindByNameOrTitle(std::string_view nameOrTitle)
{
    const StatTableInfo* byName = Find(nameOrTitle);
    return byName ? byName : FindByTitle(nameOrTitle);
}
