// What a table window keeps in the database: its layout row, the field captions, the column
// widths written back, and nothing read or written through a table name that is no plain name.

#include "db/TableLayoutStore.h"

#include "db/CADODataBase.h"
#include "support/FeeDatabaseFixture.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets a fresh fixture object, so a width written by one test is not seen by the next.
class TableLayoutStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file must exist before m_db opens it. A failed ASSERT in SetUp also keeps the test
        // body from running.
        ASSERT_TRUE(FeeDatabaseFixture::Create(m_path, FeeDatabaseFixture::Content::Configuration));
        ASSERT_TRUE(m_db.Open(FixtureDatabase::connectionString(m_path))) << m_db.GetLastErrorString();
    }

    // Members are built in this order, so m_path can use m_dir. They are destroyed in reverse, so
    // m_db goes before the directory it has a file in.
    TempDir m_dir;
    std::filesystem::path m_path = m_dir / "fee.db";
    CADODataBase m_db;
};

TEST_F(TableLayoutStoreTest, ReadsTheLayoutRowAndTheCaptions)
{
    const TableLayoutStore::Layout layout = TableLayoutStore::ReadLayout(m_db, "u_PeiZhi", "g_TuCeng");
    EXPECT_EQ(layout.hidden, "GongChengXuHao|BiaoZhunXuHao");
    EXPECT_EQ(layout.order, "TuCengLeiXingXuHao");
    EXPECT_EQ(layout.widths, "48|40|90|52|60|84|84|84|72|52|");
    // A table without a layout row gives empty widths, not a failure.
    EXPECT_EQ(TableLayoutStore::ReadLayout(m_db, "u_PeiZhi", "g_NoSuchTable").widths, "");

    std::unordered_map<std::string, std::string> captions;
    ASSERT_TRUE(TableLayoutStore::ReadCaptions(m_db, "g_ZiDuan", 0, captions));
    EXPECT_EQ(captions["BiaoZhunXuHao"], "工作类别");
    // The map still holds the captions read above, so the empty check after this call proves that
    // a refused name also clears the output.
    EXPECT_FALSE(TableLayoutStore::ReadCaptions(m_db, "g_ZiDuan; DROP TABLE g_ZiDuan", 0, captions));
    EXPECT_TRUE(captions.empty());
}

TEST_F(TableLayoutStoreTest, WidthsAreWrittenOnlyIntoAnExistingRow)
{
    // Starts non-empty so that the check below shows a successful save resets it.
    std::string error = "stale";
    ASSERT_TRUE(TableLayoutStore::SaveWidths(m_db, "u_PeiZhi", "g_TuCeng", "50|50|", error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(FixtureDatabase::column(m_path, "SELECT KuanDu FROM u_PeiZhi WHERE FangAn=-1 AND BiaoMing='g_TuCeng'"),
              std::vector<std::string>{"50|50|"});
    // With no row to update the result is false but the error stays empty, which tells this case
    // from a database error.
    EXPECT_FALSE(TableLayoutStore::SaveWidths(m_db, "u_PeiZhi", "g_NoSuchTable", "50|", error));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(TableLayoutStore::SaveWidths(m_db, "u_PeiZhi x", "g_TuCeng", "50|", error));
}

TEST_F(TableLayoutStoreTest, ColumnNamesInTableOrder)
{
    const std::vector<std::string> names = TableLayoutStore::ColumnNames(m_db, "u_PeiZhi");
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "FangAn");
    EXPECT_EQ(names[1], "BiaoMing");
    // This text would still be valid SQL after "SELECT * FROM", so the empty result comes from
    // refusing the name.
    EXPECT_TRUE(TableLayoutStore::ColumnNames(m_db, "u_PeiZhi WHERE 1").empty());
}
} // namespace
