#include "stats/StatTableRegistry.h"

#include "platform/AsciiText.h"
#include "stats/CStatCalculator.h"

namespace
{
const StatTableInfo kTables[] = {
    {"g_ZuanKongDKTJ", "钻孔单孔统计表", 0, "ZuanKongXuHao", 2,
     [](CStatCalculator& c, int pass) { return c.StatZuanKongDK(pass); }},
    {"g_ZuanKongTJ", "钻孔统计表", 0, nullptr, 1, [](CStatCalculator& c, int) { return c.StatZuanKong(); }},
    {"g_TanJingDKTJ", "探井单孔统计表", 0, "TanJingXuHao", 2,
     [](CStatCalculator& c, int pass) { return c.StatTanJingDK(pass); }},
    {"g_TanJingTJ", "探井统计表", 0, nullptr, 1, [](CStatCalculator& c, int) { return c.StatTanJing(); }},
    {"g_QuYangTJ", "取样统计表", 0, "QuYangQiXuHao", 2, [](CStatCalculator& c, int pass) { return c.StatQuYang(pass); }},
    {"g_ShiNeiSYTJ", "室内试验统计表", 1, "ShiNeiXiangMuXuHao", 2,
     [](CStatCalculator& c, int pass) { return c.StatShiNeiSY(pass); }},
    // Standard penetration has no routine of its own: the count engine, one pass per call.
    {"g_BiaoGuanTJ", "标贯统计表", 0, "LeiXingXuHao", 2,
     [](CStatCalculator& c, int pass) { return c.StatInSituByCount(pass, "标准贯入试验", ""); }},
    // The cone and vane routines run their sub-kinds and both passes themselves.
    {"g_DongTanTJ", "动探统计表", 0, "LeiXingXuHao", 1, [](CStatCalculator& c, int) { return c.StatDongTan(); }},
    {"g_JingTanTJ", "静探统计表", 0, "LeiXingXuHao", 1, [](CStatCalculator& c, int) { return c.StatJingTan(); }},
    {"g_ShiZiBanTJ", "十字板剪切统计表", 0, "LeiXingXuHao", 1, [](CStatCalculator& c, int) { return c.StatShiZiBan(); }},
};
} // namespace

std::span<const StatTableInfo> StatTableRegistry::Tables()
{
    return kTables;
}

const StatTableInfo* StatTableRegistry::Find(std::string_view tableName)
{
    for (const StatTableInfo& table : kTables)
        if (AsciiText::equalsNoCase(tableName, table.tableName))
            return &table;
    return nullptr;
}

std::string StatTableRegistry::TitleOf(std::string_view tableName)
{
    const StatTableInfo* table = Find(tableName);
    return table ? std::string(table->title) : std::string(tableName);
}

const StatTableInfo* StatTableRegistry::FindByTitle(std::string_view title)
{
    for (const StatTableInfo& table : kTables)
        if (title == table.title)
            return &table;
    return nullptr;
}
