// The row query of a table window: only plain names and the table's own columns reach the SQL.

#include "db/TableQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Accepted text is rebuilt, not passed through: " [shunxuhao]  asc " loses its brackets and
// blanks, takes the spelling in the column list and an upper-case direction, and becomes
// "ShunXuHao ASC". One bad item refuses the whole text, as the empty one after the comma in
// "ShunXuHao,".
TEST(TableQuery, SortTextMustListTheTablesColumns)
{
    const std::vector<std::string> columns = {"GongChengXuHao", "ShunXuHao", "TuShiHuaFen", "TuShiLeiBie"};
    struct Case
    {
        const char* text;
        bool ok;
        const char* orderBy;
    } cases[] = {
        {"ShunXuHao", true, "ShunXuHao"},
        {"TuShiHuaFen DESC,TuShiLeiBie,ShunXuHao", true, "TuShiHuaFen DESC, TuShiLeiBie, ShunXuHao"},
        {" [shunxuhao]  asc ", true, "ShunXuHao ASC"},
        {"\"TuShiLeiBie\" desc", true, "TuShiLeiBie DESC"},
        {"", false, ""},
        {"KongHao", false, ""},
        {"ShunXuHao,", false, ""},
        {"ShunXuHao; DROP TABLE u_PeiZhi", false, ""},
        {"ShunXuHao DESC DESC", false, ""},
        {"(SELECT 1)", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset for each case, so a refusal must itself clear the output.
        std::string orderBy = "stale";
        EXPECT_EQ(TableQuery::CheckOrderBy(c.text, columns, orderBy), c.ok);
        EXPECT_EQ(orderBy, c.orderBy);
    }
    // An empty order means no ORDER BY here, though CheckOrderBy refuses empty text. The project
    // number stays a bound parameter and is never part of the SQL text.
    EXPECT_EQ(TableQuery::RowQuery("g_ZuanKong", ""), "SELECT * FROM g_ZuanKong WHERE GongChengXuHao = ?");
    EXPECT_EQ(TableQuery::RowQuery("g_ZuanKong", "ZuanKongXuHao"),
              "SELECT * FROM g_ZuanKong WHERE GongChengXuHao = ? ORDER BY ZuanKongXuHao");
    EXPECT_TRUE(TableQuery::IsPlainIdentifier("u_PeiZhi"));
    EXPECT_FALSE(TableQuery::IsPlainIdentifier("g_ZuanKong; DROP"));
    // Letters and digits alone are not enough: a name cannot start with a digit.
    EXPECT_FALSE(TableQuery::IsPlainIdentifier("1abc"));
    EXPECT_FALSE(TableQuery::IsPlainIdentifier(""));
}
} // namespace
