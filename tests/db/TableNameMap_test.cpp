/*
 * Checks the lookup from a table's Chinese title to its database name. Both tests call
 * InitTableNameMap first, because the map and the current table name are globals that it sets up.
 */
#include "db/TableNameMap.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
TEST(TableNameMap, HoldsTheSeventySevenTitles)
{
    InitTableNameMap();
    EXPECT_EQ(g_TableNameByTitle.size(), 77u);
    std::set<std::string> tables;
    for (const auto& [title, table] : g_TableNameByTitle)
        tables.insert(table);
    // The set drops repeats: 77 titles lead to 27 + 20 + 3 = 50 tables, since a title and its 标准
    // form can share one, as both 浮动系数 titles below do.
    EXPECT_EQ(tables.size(), 50u); // 27 library, 20 project and statistics, 3 system tables
    EXPECT_EQ(g_CurrentTableName, "g_TuCeng");

    struct Case
    {
        const char* title;
        const char* table;
    } cases[] = {{"浮动系数表", "u_FuDongXS"},       {"标准浮动系数表", "u_FuDongXS"},
                 {"岩石化学分析基价表", "u_YanShiHXFXJJ"}, {"标准岩石化学分析基价表", "u_YanShiHXFXJJ"},
                 {"原位测试明细表一", "g_YuanWeiMX1"},   {"原位测试明细表二", "g_YuanWeiMX2"},
                 {"室内试验统计表", "g_ShiNeiSYTJ"},     {"数据库配置表", "u_PeiZhi"},
                 {"数据库字段表", "g_ZiDuan"},           {"数据库对照表", "g_DuiZhao"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::string table;
        EXPECT_TRUE(LookupTableName(c.title, table));
        EXPECT_EQ(table, c.table);
    }
}

TEST(TableNameMap, TitlesCompareExactly)
{
    InitTableNameMap();
    // One variable serves all five lookups, so its final value shows that no failed lookup wrote
    // to it.
    std::string table = "unchanged";
    // Menu texts are not titles, and blanks count.
    for (const char* title : {" 钻孔表", "钻孔表 ", "原位测试明细表1(&W)", "标准土层表", ""}) {
        SCOPED_TRACE(title);
        EXPECT_FALSE(LookupTableName(title, table));
    }
    EXPECT_EQ(table, "unchanged");
}
} // namespace
