/*
 * Tries a guard that begins a transaction when built, keeps the changes once commit() is called
 * and otherwise undoes them when its scope ends. Two tests delete from t_Hole through m_db and
 * count what is left in the file through holes(); the third gives the guard a connection that was
 * not opened.
 */
#include "db/ScopedTransaction.h"

#include "db/CADODataBase.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
class ScopedTransactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FixtureDatabase::create(m_dir / "t.db", {FixtureDatabase::fixture("db_typezoo.sql")}));
        ASSERT_TRUE(m_db.Open(FixtureDatabase::connectionString(m_dir / "t.db")));
    }
    std::string holes() { return FixtureDatabase::rows(m_dir / "t.db", "SELECT count(*) FROM t_Hole").at(0); }

    // Members are destroyed in reverse order, so the connection goes before the directory that
    // holds its file.
    TempDir m_dir;
    CADODataBase m_db;
};

TEST_F(ScopedTransactionTest, AnEarlyReturnKeepsTheOldRows)
{
    {
        ScopedTransaction tx(m_db);
        ASSERT_TRUE(tx.isActive());
        ASSERT_TRUE(m_db.Execute("DELETE FROM t_Hole"));
        // no commit
    }
    EXPECT_EQ(holes(), "4");
    {
        ScopedTransaction tx(m_db);
        ASSERT_TRUE(m_db.Execute("DELETE FROM t_Hole WHERE GongChengXuHao = 2"));
        EXPECT_TRUE(tx.commit());
    }
    EXPECT_EQ(holes(), "3");
}

TEST_F(ScopedTransactionTest, NestedRoutinesRollBackOnlyTheirOwnPart)
{
    // Of 4 rows the outer delete leaves 3, the first inner block is undone back to 3, and the
    // second leaves 2.
    ScopedTransaction outer(m_db);
    ASSERT_TRUE(m_db.Execute("DELETE FROM t_Hole WHERE ZKBH = 'ZK3'"));
    {
        ScopedTransaction inner(m_db);
        ASSERT_TRUE(inner.isActive());
        ASSERT_TRUE(m_db.Execute("DELETE FROM t_Hole"));
    }
    {
        ScopedTransaction inner(m_db);
        ASSERT_TRUE(m_db.Execute("DELETE FROM t_Hole WHERE GongChengXuHao = 2"));
        EXPECT_TRUE(inner.commit());
    }
    EXPECT_TRUE(outer.commit());
    EXPECT_EQ(holes(), "2");
}

TEST_F(ScopedTransactionTest, AClosedConnectionCannotBegin)
{
    CADODataBase closed;
    ScopedTransaction tx(closed);
    EXPECT_FALSE(tx.isActive());
    EXPECT_FALSE(tx.commit());
}
} // namespace
