// The administrator password's row: stored trimmed (empty as null, so the default applies again),
// replaced in one transaction, and the default whenever nothing can be read.

#include "db/AdminPasswordStore.h"

#include "db/CADODataBase.h"
#include "support/FeeDatabaseFixture.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
// Opens a database that holds only the schema content. storedRow reads the file by its path, apart
// from Load, so a test can tell what is stored from what Load makes of it.
class AdminPasswordStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FeeDatabaseFixture::Create(m_path, FeeDatabaseFixture::Content::Schema));
        ASSERT_TRUE(m_db.Open(FixtureDatabase::connectionString(m_path))) << m_db.GetLastErrorString();
    }
    std::vector<std::string> storedRow() const
    {
        // A null comes back as "<null>", which keeps it apart from an empty text and from a
        // missing row, which gives an empty list.
        return FixtureDatabase::column(m_path,
                                       "Select ifnull(BiaoZhunMiaoShu, '<null>') from x_BiaoZhun Where BiaoZhunXuHao=-3");
    }

    TempDir m_dir;
    std::filesystem::path m_path = m_dir / "fee.db";
    CADODataBase m_db;
};

TEST_F(AdminPasswordStoreTest, SavesTrimmedAndAnEmptyPasswordAsNull)
{
    // Nothing is saved yet, so Load hands back its third argument.
    EXPECT_EQ(AdminPasswordStore::Load(m_db, -3, "k7w2qp"), "k7w2qp");
    ASSERT_TRUE(AdminPasswordStore::Save(m_db, -3, "  neu9 ").ok());
    EXPECT_EQ(storedRow(), std::vector<std::string>{"neu9"});
    EXPECT_EQ(AdminPasswordStore::Load(m_db, -3, "k7w2qp"), "neu9");
    // Blanks alone trim to nothing and are stored as null, which Load again answers with its third
    // argument.
    ASSERT_TRUE(AdminPasswordStore::Save(m_db, -3, "   ").ok());
    EXPECT_EQ(storedRow(), std::vector<std::string>{"<null>"});
    EXPECT_EQ(AdminPasswordStore::Load(m_db, -3, "k7w2qp"), "k7w2qp");
}

TEST_F(AdminPasswordStoreTest, FailedSaveKeepsTheStoredPassword)
{
    ASSERT_TRUE(AdminPasswordStore::Save(m_db, -3, "neu9").ok());
    // A trigger makes every insert of the password row fail, after its delete has run.
    ASSERT_TRUE(m_db.Execute("Create Trigger refuse Before Insert On x_BiaoZhun When New.BiaoZhunXuHao=-3 "
                             "Begin Select Raise(Abort, 'refused'); End"));
    // Abort undoes only the failing insert and leaves a transaction open, so the earlier delete is
    // taken back only if Save rolls the whole transaction back.
    const Status saved = AdminPasswordStore::Save(m_db, -3, "other");
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(storedRow(), std::vector<std::string>{"neu9"});
    EXPECT_EQ(AdminPasswordStore::Load(m_db, -3, "k7w2qp"), "neu9");
}

TEST_F(AdminPasswordStoreTest, MissingTableGivesTheDefault)
{
    // Here the query itself fails, where the other tests have a missing row or a null in it.
    ASSERT_TRUE(m_db.Execute("Drop Table x_BiaoZhun"));
    EXPECT_EQ(AdminPasswordStore::Load(m_db, -3, "k7w2qp"), "k7w2qp");
}
} // namespace
