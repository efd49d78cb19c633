#include "db/CADODataBase.h"

#include "db/CADORecordset.h"

#include "platform/TextFile.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace
{
const std::string kPassword = "&9.4*7K.!3";

class CADODataBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FixtureDatabase::create(m_dir / "good.db", {FixtureDatabase::fixture("db_typezoo.sql")}));
        ASSERT_TRUE(TextFile::WriteAtomic(m_dir / "garbage.db", std::string(4096, 'x')).ok());
    }
    std::string conn(const std::string& name) const { return FixtureDatabase::connectionString(m_dir / name); }

    TempDir m_dir;
};

TEST_F(CADODataBaseTest, RefusesFilesThatAreNotDatabasesWithoutLeakingThePassword)
{
    struct Case
    {
        const char* file;
        bool opens;
    } cases[] = {{"good.db", true}, {"garbage.db", false}, {"missing.db", false}, {"nofolder/missing.db", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CADODataBase db;
        EXPECT_EQ(db.Open(conn(c.file)), c.opens);
        EXPECT_EQ(db.IsOpen(), c.opens);
        if (c.opens)
            continue;
        std::string error = db.GetLastErrorString();
        EXPECT_EQ(error.rfind("Connection String = ", 0), 0u) << error;
        EXPECT_EQ(error.back(), '\n');
        EXPECT_NE(error.find("CADODataBase Error\n\tCode = "), std::string::npos);
        EXPECT_EQ(error.find(kPassword), std::string::npos) << "password shown: " << error;
        EXPECT_NE(error.find("Password=******"), std::string::npos);
        EXPECT_NE(db.GetLastError(), 0u);
    }
    // A missing file is never created by the attempt.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "missing.db"));
}

TEST_F(CADODataBaseTest, EmptyTextReopensWithTheStoredString)
{
    CADODataBase db;
    ASSERT_TRUE(db.Open(conn("good.db")));
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(db.Open(""));
    EXPECT_EQ(db.DataSourcePath(), (m_dir / "good.db").string());
}

TEST_F(CADODataBaseTest, ASecondOpenWithABadStringLeavesTheObjectClosed)
{
    CADODataBase db;
    ASSERT_TRUE(db.Open(conn("good.db")));
    EXPECT_FALSE(db.Open(conn("garbage.db")));
    EXPECT_FALSE(db.IsOpen());
}

TEST(CADODataBaseParse, DataSourceWithOrWithoutBlankAndMaskedPassword)
{
    EXPECT_EQ(CADODataBase::ParseDataSource("Provider=x;Data Source= /a b/c.db;Jet OLEDB:Database password=p;"),
              "/a b/c.db");
    EXPECT_EQ(CADODataBase::ParseDataSource("Provider=x;data source=/c.db;"), "/c.db");
    EXPECT_EQ(CADODataBase::ParseDataSource("Provider=x;"), "");
    EXPECT_EQ(CADODataBase::MaskPassword("Data Source=/c.db;Jet OLEDB:Database Password=&9.4*7K.!3;"),
              "Data Source=/c.db;Jet OLEDB:Database Password=******;");
}

// Regression: a path holding ";" named another file (the part before the ";"), which was opened
// and changed; quoted values are read whole.
TEST(CADODataBaseParse, QuotedValuesHoldSemicolonsAndQuotes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Provider=x;Data Source=\"/d/semi;colon.db\";Jet OLEDB:Database Password=p;", "/d/semi;colon.db"},
        {"Data Source= \"/d/a \"\"b\"\".db\" ;", "/d/a \"b\".db"},
        {"Data Source='/d/it''s;x.db';", "/d/it's;x.db"},
        {"Data Source=\" /d/blank.db \";", " /d/blank.db "},
        {"Data Source=/d/plain.db", "/d/plain.db"},
        {"Provider=\"a;Data Source=b\";Data Source=/d/real.db;", "/d/real.db"},
    };
    for (const auto& [text, path] : cases)
        EXPECT_EQ(CADODataBase::ParseDataSource(text), path) << text;
    for (const std::string path : {"/d/semi;colon.db", "/d/a\"b.db", "/d/x'y.db", " /d/blank.db", "/d/plain.db"})
        EXPECT_EQ(CADODataBase::ParseDataSource("Data Source=" + CADODataBase::QuoteValue(path) + ";"), path) << path;
    EXPECT_EQ(CADODataBase::QuoteValue("/d/plain.db"), "/d/plain.db");
    EXPECT_EQ(CADODataBase::MaskPassword("Data Source=\"/d/a;b.db\";Jet OLEDB:Database Password=\"se;cret\";"),
              "Data Source=\"/d/a;b.db\";Jet OLEDB:Database Password=******;");
}

TEST_F(CADODataBaseTest, APathWithASemicolonOpensThatFileAndNoOther)
{
    // "semi" is a database of its own: the old parser opened it for "semi;colon.db".
    ASSERT_TRUE(FixtureDatabase::create(m_dir / "semi", {FixtureDatabase::fixture("db_typezoo.sql")}));
    ASSERT_TRUE(FixtureDatabase::createFromSql(m_dir / "semi;colon.db", "CREATE TABLE t_Only (x INTEGER);"));
    CADODataBase db;
    ASSERT_TRUE(db.Open(conn("semi;colon.db"))) << db.GetLastErrorString();
    EXPECT_EQ(db.DataSourcePath(), (m_dir / "semi;colon.db").string());
    EXPECT_TRUE(db.Execute("INSERT INTO t_Only VALUES (1)"));
}

TEST_F(CADODataBaseTest, ExecuteBindsValuesWithQuotesAndCommas)
{
    CADODataBase db;
    ASSERT_TRUE(db.Open(conn("good.db")));
    EXPECT_TRUE(db.Execute("INSERT INTO t_Hole (GongChengXuHao, ZKBH) VALUES (?, ?)", {DbValue(7), DbValue("Z'K,1")}));
    EXPECT_EQ(FixtureDatabase::column(m_dir / "good.db", "SELECT ZKBH FROM t_Hole WHERE GongChengXuHao=7"),
              std::vector<std::string>{"Z'K,1"});
    EXPECT_FALSE(db.Execute("INSERT INTO t_Nothing VALUES (1)"));
    EXPECT_NE(db.GetLastErrorString().find("no such table: t_Nothing"), std::string::npos);
}

TEST_F(CADODataBaseTest, ALockedDatabaseFailsWithAClearErrorAfterTheBusyTimeout)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / "good.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE; DELETE FROM t_Layer;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);

    CADODataBase db;
    ASSERT_TRUE(db.Open(conn("good.db")));
    db.SetBusyTimeout(200);
    EXPECT_FALSE(db.Execute("DELETE FROM t_Hole"));
    EXPECT_NE(db.GetLastErrorString().find("database is locked"), std::string::npos) << db.GetLastErrorString();

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(db.Execute("DELETE FROM t_Hole WHERE GongChengXuHao = 2"));
}
TEST(CADODataBasePrivateCopy, AnAdoptedInMemoryDatabaseAnswersAsTheFileItStandsFor)
{
    sqlite3* memory = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &memory), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(memory, "CREATE TABLE version (version TEXT); INSERT INTO version VALUES ('9.0');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    CADODataBase db;
    ASSERT_TRUE(db.OpenPrivateCopy(memory, "/data/source.mdb"));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.DataSourcePath(), "/data/source.mdb");
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open("select * from version"));
    std::string edition;
    EXPECT_TRUE(rs.GetFieldValue("version", edition));
    EXPECT_EQ(edition, "9.0");
    rs.Close();
    db.Close();
    EXPECT_FALSE(db.IsOpen());

    EXPECT_FALSE(db.OpenPrivateCopy(nullptr, "/data/other.mdb"));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_NE(db.GetLastErrorString().find("/data/other.mdb"), std::string::npos);
}
} // namespace
