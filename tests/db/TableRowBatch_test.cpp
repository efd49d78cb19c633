// Deleting chosen rows and writing the batch values into them: all rows or none.

#include "db/TableRowBatch.h"

#include "db/CADODataBase.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
using Texts = std::vector<std::string>;

class TableRowBatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FixtureDatabase::create(m_dir / "fee.db", {std::string(TQ_SOURCE_DIR) + "/schema/fee_schema.sql"}));
        // rowids 1, 2, 3
        exec("INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao, ShuiLeiXing) "
             "VALUES (0, 1, 1, 'ZK1', 0), (0, 1, 2, 'ZK2', 0), (0, 1, 3, 'ZK3', 0)");
        ASSERT_TRUE(m_db.Open(FixtureDatabase::connectionString(m_dir / "fee.db")));
    }
    Texts holes()
    {
        return FixtureDatabase::rows(m_dir / "fee.db",
                                     "SELECT ZuanKongBianHao, ShuiLeiXing, ChangDiMiaoShu FROM g_ZuanKong ORDER BY rowid");
    }
    void exec(const std::string& sql) { ASSERT_TRUE(FixtureDatabase::exec(m_dir / "fee.db", sql)); }

    TempDir m_dir;
    CADODataBase m_db;
};
} // namespace

TEST_F(TableRowBatchTest, DeletesTheChosenRowsOnly)
{
    const TableRowBatch::Result result = TableRowBatch::DeleteRows(m_db, "g_ZuanKong", {3, 1});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.rows, 2);
    EXPECT_EQ(holes(), (Texts{"ZK2|0|"}));
}

TEST_F(TableRowBatchTest, ARefusedDeleteKeepsEveryRow)
{
    exec("CREATE TRIGGER keep BEFORE DELETE ON g_ZuanKong WHEN OLD.ZuanKongBianHao = 'ZK1' "
         "BEGIN SELECT RAISE(ABORT, 'ZK1 is kept'); END");
    // ZK3 goes first, then ZK1 is refused: ZK3 must come back.
    const TableRowBatch::Result result = TableRowBatch::DeleteRows(m_db, "g_ZuanKong", {3, 1});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedIndex, 1);
    EXPECT_NE(result.error.find("ZK1 is kept"), std::string::npos) << result.error;
    EXPECT_EQ(holes().size(), 3u);
}

TEST_F(TableRowBatchTest, WritesTheValuesIntoTheChosenRowsOnly)
{
    const TableRowBatch::Result result =
        TableRowBatch::SetValues(m_db, "g_ZuanKong", {1, 3}, {{"ShuiLeiXing", "2"}, {"ChangDiMiaoShu", "滑坡"}});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.rows, 2);
    EXPECT_EQ(holes(), (Texts{"ZK1|2|滑坡", "ZK2|0|", "ZK3|2|滑坡"}));
}

TEST_F(TableRowBatchTest, ARefusedRowLeavesEveryRowAsItWas)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;
        const char* error;
    };
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON g_ZuanKong WHEN NEW.ZuanKongBianHao = 'ZK3' AND NEW.ShuiLeiXing = 4 "
         "BEGIN SELECT RAISE(ABORT, 'no water on ZK3'); END");
    const Case cases[] = {
        {"refused by the database", {{"ShuiLeiXing", "4"}}, "no water on ZK3"},
        {"text for a number", {{"ChangDiMiaoShu", "x"}, {"ShuiLeiXing", "abc"}}, "abc"},
    };
    const Texts before = holes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableRowBatch::Result result = TableRowBatch::SetValues(m_db, "g_ZuanKong", {1, 3}, c.values);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        EXPECT_EQ(holes(), before);
    }
}

// A change of a table's rows reaches the tables whose foreign keys follow it: their windows must
// read them again too.
TEST_F(TableRowBatchTest, FollowingTablesAreThoseWhoseKeysFollowAChange)
{
    const struct
    {
        const char* table;
        Texts following;
    } cases[] = {
        {"g_ZuanKong", {"g_ZuanKongMX"}},
        {"G_TANJING", {"g_TanJingMX"}},
        {"g_YuanWeiCS", {"g_YuanWeiMX1"}},
        {"g_ZuanKongMX", {}},
        {"u_ZuanKongJJ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableRowBatch::FollowingTables(m_db, c.table), c.following) << c.table;

    // A table that follows a following table is found too, each once; a key that only refuses
    // (no action) is not followed.
    exec("CREATE TABLE t_Segment (Hole INTEGER, Layer INTEGER, FOREIGN KEY (Hole, Layer) REFERENCES "
         "g_ZuanKongMX (ZuanKongXuHao, CengXuHao) ON DELETE CASCADE)");
    exec("CREATE TABLE t_Note (Hole INTEGER REFERENCES g_ZuanKong (ZuanKongXuHao))");
    exec("CREATE TABLE t_Mark (Hole INTEGER REFERENCES g_ZuanKong (ZuanKongXuHao) ON DELETE SET NULL, "
         "Layer INTEGER REFERENCES g_ZuanKongMX (CengXuHao) ON UPDATE CASCADE)");
    EXPECT_EQ(TableRowBatch::FollowingTables(m_db, "g_ZuanKong"), (Texts{"g_ZuanKongMX", "t_Mark", "t_Segment"}));
}

// A single row's update moves other rows only through keys that follow the updated columns on
// update: a hole's new number moves its detail rows, its new water depth moves nothing.
TEST_F(TableRowBatchTest, FollowingTablesOfAnUpdateAreThoseWhoseKeysFollowItsColumns)
{
    const struct
    {
        const char* table;
        Texts columns;
        Texts following;
    } cases[] = {
        {"g_ZuanKong", {"ZuanKongXuHao"}, {"g_ZuanKongMX"}},
        {"g_ZuanKong", {"ShuiWeiShenDu", "zuankongxuhao"}, {"g_ZuanKongMX"}},
        {"g_ZuanKong", {"GongChengXuHao", "ZuanKongXuHao"}, {"g_ZuanKongMX"}},
        {"g_ZuanKong", {"ShuiWeiShenDu", "ZuanKongBianHao"}, {}},
        {"g_ZuanKong", {}, {}},
        {"g_TanJing", {"TanJingXuHao"}, {"g_TanJingMX"}},
        {"g_YuanWeiCS", {"YuanWeiXuHao"}, {"g_YuanWeiMX1"}},
        {"g_YuanWeiCS", {"XuHao"}, {}},
        {"g_ZuanKongMX", {"ZuanKongXuHao"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableRowBatch::FollowingTables(m_db, c.table, c.columns), c.following) << c.table;

    // A key followed only on delete is not moved by an update; what follows a moved table is.
    exec("CREATE TABLE t_Gone (Hole INTEGER REFERENCES g_ZuanKong (ZuanKongXuHao) ON DELETE CASCADE)");
    exec("CREATE TABLE t_Segment (Hole INTEGER, Layer INTEGER, FOREIGN KEY (Hole, Layer) REFERENCES "
         "g_ZuanKongMX (ZuanKongXuHao, CengXuHao) ON DELETE CASCADE)");
    EXPECT_EQ(TableRowBatch::FollowingTables(m_db, "g_ZuanKong", {"ZuanKongXuHao"}),
              (Texts{"g_ZuanKongMX", "t_Segment"}));
}
