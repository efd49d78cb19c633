// The statistics registry against the rest of the program: every statistics title of the
// workspace tab has one entry, the title map leads from its title to its table, its item column
// is a column of that table, and the all-statistics order puts each per-hole table before its
// summary.

#include "stats/StatTableRegistry.h"

#include "db/ProjectCatalogueLists.h"
#include "db/TableNameMap.h"
#include "support/FeeDatabaseFixture.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
TEST(StatTableRegistry, HasOneEntryPerStatisticsTitleAndTheTitleMapAgrees)
{
    InitTableNameMap();
    ASSERT_EQ(StatTableRegistry::Tables().size(), g_StatTableItems.size());
    for (const CContentItems& item : g_StatTableItems) {
        SCOPED_TRACE(item.text);
        const StatTableInfo* entry = StatTableRegistry::FindByTitle(item.text);
        ASSERT_NE(entry, nullptr);
        std::string table;
        ASSERT_TRUE(LookupTableName(item.text, table));
        EXPECT_EQ(table, entry->tableName);
        EXPECT_EQ(StatTableRegistry::Find(table), entry);
    }
}

TEST(StatTableRegistry, FindsNamesWithoutRegardToCaseAndNothingElse)
{
    ASSERT_NE(StatTableRegistry::Find("G_ZUANKONGDKTJ"), nullptr);
    EXPECT_STREQ(StatTableRegistry::Find("G_ZUANKONGDKTJ")->tableName, "g_ZuanKongDKTJ");
    for (const char* name : {"", "g_ZuanKong", "g_ZuanKongDKTJ ", "g_TJResult", "钻孔单孔统计表"})
        EXPECT_EQ(StatTableRegistry::Find(name), nullptr) << name;
    EXPECT_EQ(StatTableRegistry::FindByTitle("钻孔表"), nullptr);
}

TEST(StatTableRegistry, ItemColumnsAndPassesFitTheSchema)
{
    TempDir dir;
    const auto path = dir / "fee.db";
    ASSERT_TRUE(FeeDatabaseFixture::Create(path, FeeDatabaseFixture::Content::Schema));
    for (const StatTableInfo& entry : StatTableRegistry::Tables()) {
        SCOPED_TRACE(entry.tableName);
        const auto columns =
            FixtureDatabase::column(path, std::string("SELECT name FROM pragma_table_info('") + entry.tableName + "')");
        ASSERT_FALSE(columns.empty());
        if (entry.itemColumn) {
            EXPECT_NE(std::find(columns.begin(), columns.end(), entry.itemColumn), columns.end());
        }
        EXPECT_TRUE(entry.passCount == 1 || entry.passCount == 2);
        EXPECT_TRUE(entry.category == 0 || entry.category == 1);
    }
}

TEST(StatTableRegistry, PerHoleTablesComeBeforeTheirSummaries)
{
    const auto tables = StatTableRegistry::Tables();
    auto position = [&](const char* name) {
        return std::find_if(tables.begin(), tables.end(),
                            [&](const StatTableInfo& t) { return std::string(t.tableName) == name; }) -
               tables.begin();
    };
    EXPECT_LT(position("g_ZuanKongDKTJ"), position("g_ZuanKongTJ"));
    EXPECT_LT(position("g_TanJingDKTJ"), position("g_TanJingTJ"));
}
} // namespace

namespace
{
// Whoever shows a table learns what a computation may have changed: a summary's per-hole table
// too, which it computes again first.
TEST(StatTableRegistry, TablesWrittenByAComputationIncludeTheSummarysPerHoleTable)
{
    using Names = std::vector<std::string>;
    const struct
    {
        const char* table;
        Names written;
    } cases[] = {
        {"g_ZuanKongTJ", {"g_ZuanKongDKTJ", "g_ZuanKongTJ", "g_TJResult"}},
        {"G_TANJINGTJ", {"g_TanJingDKTJ", "g_TanJingTJ", "g_TJResult"}},
        {"g_ZuanKongDKTJ", {"g_ZuanKongDKTJ", "g_TJResult"}},
        {"g_ShiZiBanTJ", {"g_ShiZiBanTJ", "g_TJResult"}},
        {"g_ZuanKong", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatTableRegistry::TablesWrittenBy(c.table), c.written) << c.table;
}
} // namespace
