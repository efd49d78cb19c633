/*
 * Checks how a connection opens, fails, waits and reports, against real SQLite files in a
 * temporary folder. Connection strings are taken apart first, since the path found there decides
 * which file is opened. A second, plain SQLite connection plays the other program that holds a
 * lock, and files filled with wrong bytes play damaged ones. Failures are judged by the error text
 * that the connection or recordset keeps after the call, so a test must read it before the next
 * operation.
 */
#include "db/CADODataBase.h"

#include "db/CADORecordset.h"
#include "db/DbErrorTranslator.h"

#include "platform/TextFile.h"
#include "support/FeeDatabaseFixture.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>

namespace
{
// Must be the password that the fixture's connection strings carry, or the search for it in error
// texts would prove nothing.
const std::string kPassword = "&9.4*7K.!3";

class CADODataBaseTest : public ::testing::Test
{
protected:
    // Each test starts with one working database and one file of 4096 "x" bytes, which is long
    // enough to be read but has no SQLite header.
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
        // The two missing files differ in their folder: one could be created by a careless open,
        // the other could not.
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
        // rfind with position 0 looks only at the start, so this is a test for a prefix.
        EXPECT_EQ(error.rfind("Connection String = ", 0), 0u) << error;
        EXPECT_EQ(error.back(), '\n');
        EXPECT_NE(error.find("CADODataBase Error\n\tCode = "), std::string::npos);
        EXPECT_EQ(error.find(kPassword), std::string::npos) << "password shown: " << error;
        // The mask must be there as well: a text that left the connection string out would pass
        // the check above too.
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
    // Close keeps the connection string, and an empty text means that string, not an empty path.
    EXPECT_TRUE(db.Open(""));
    EXPECT_EQ(db.DataSourcePath(), (m_dir / "good.db").string());
}

TEST_F(CADODataBaseTest, ASecondOpenWithABadStringLeavesTheObjectClosed)
{
    CADODataBase db;
    ASSERT_TRUE(db.Open(conn("good.db")));
    // The failed open has already given up good.db, so later statements cannot reach the earlier
    // file by mistake.
    EXPECT_FALSE(db.Open(conn("garbage.db")));
    EXPECT_FALSE(db.IsOpen());
}

TEST(CADODataBaseParse, DataSourceWithOrWithoutBlankAndMaskedPassword)
{
    // The key is found in any letter case, and a blank after "=" is not part of the path.
    EXPECT_EQ(CADODataBase::ParseDataSource("Provider=x;Data Source= /a b/c.db;Jet OLEDB:Database password=p;"),
              "/a b/c.db");
    EXPECT_EQ(CADODataBase::ParseDataSource("Provider=x;data source=/c.db;"), "/c.db");
    // Without the key the path is empty, which is the caller's sign that the string names no file.
    EXPECT_EQ(CADODataBase::ParseDataSource("Provider=x;"), "");
    EXPECT_EQ(CADODataBase::MaskPassword("Data Source=/c.db;Jet OLEDB:Database Password=&9.4*7K.!3;"),
              "Data Source=/c.db;Jet OLEDB:Database Password=******;");
}

// Regression: a path holding ";" named another file (the part before the ";"), which was opened
// and changed; quoted values are read whole.
TEST(CADODataBaseParse, QuotedValuesHoldSemicolonsAndQuotes)
{
    // Inside quotes a doubled quote stands for one, so "it''s" gives "it's", and blanks are kept.
    // In the last case "Data Source=b" lies within the quoted Provider value and must not be taken
    // for the key.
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
    // Whatever QuoteValue writes, ParseDataSource must read back unchanged, including a leading
    // blank, which an unquoted value would lose.
    for (const std::string path : {"/d/semi;colon.db", "/d/a\"b.db", "/d/x'y.db", " /d/blank.db", "/d/plain.db"})
        EXPECT_EQ(CADODataBase::ParseDataSource("Data Source=" + CADODataBase::QuoteValue(path) + ";"), path) << path;
    // Quotes are added only where needed, so ordinary connection strings keep their plain form.
    EXPECT_EQ(CADODataBase::QuoteValue("/d/plain.db"), "/d/plain.db");
    // The mask covers the quoted value to its closing quote; stopping at the ";" inside would
    // leave the rest of the password readable.
    EXPECT_EQ(CADODataBase::MaskPassword("Data Source=\"/d/a;b.db\";Jet OLEDB:Database Password=\"se;cret\";"),
              "Data Source=\"/d/a;b.db\";Jet OLEDB:Database Password=******;");
}

TEST_F(CADODataBaseTest, APathWithASemicolonOpensThatFileAndNoOther)
{
    // "semi" is a database of its own: the old parser opened it for "semi;colon.db".
    ASSERT_TRUE(FixtureDatabase::create(m_dir / "semi", {FixtureDatabase::fixture("db_typezoo.sql")}));
    // t_Only exists in this file alone, so the insert below succeeds only if this file was opened.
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
    // The values are bound to the "?" marks and never become part of the SQL, so the quote and the
    // comma need no escaping.
    EXPECT_TRUE(db.Execute("INSERT INTO t_Hole (GongChengXuHao, ZKBH) VALUES (?, ?)", {DbValue(7), DbValue("Z'K,1")}));
    EXPECT_EQ(FixtureDatabase::column(m_dir / "good.db", "SELECT ZKBH FROM t_Hole WHERE GongChengXuHao=7"),
              std::vector<std::string>{"Z'K,1"});
    // A mistake in the statement keeps SQLite's own text, unlike the lock in the next test.
    EXPECT_FALSE(db.Execute("INSERT INTO t_Nothing VALUES (1)"));
    EXPECT_NE(db.GetLastErrorString().find("no such table: t_Nothing"), std::string::npos);
}

TEST_F(CADODataBaseTest, ALockedDatabaseFailsWithAClearErrorAfterTheBusyTimeout)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / "good.db").c_str(), &other), SQLITE_OK);
    // WAL lets the tested connection open and read while this one holds the only write lock, so it
    // is the delete that meets the lock and not the open.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE; DELETE FROM t_Layer;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);

    CADODataBase db;
    ASSERT_TRUE(db.Open(conn("good.db")));
    // A short bound, since the other connection lets go only after the check and the wait must run
    // out.
    db.SetBusyTimeout(200);
    EXPECT_FALSE(db.Execute("DELETE FROM t_Hole"));
    // The user reads what happened and what to do, not SQLite's English.
    EXPECT_NE(db.GetLastErrorString().find("数据库正被其他程序或窗口写入"), std::string::npos) << db.GetLastErrorString();
    EXPECT_EQ(db.GetLastErrorString().find("database is locked"), std::string::npos) << db.GetLastErrorString();

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same connection works again once the lock is gone, without being reopened.
    EXPECT_TRUE(db.Execute("DELETE FROM t_Hole WHERE GongChengXuHao = 2"));
}
// A wait for another connection's lock runs the wait handler at its start and again between its
// steps (a program keeps its window painted with it): a handler that lets the other connection go
// at its third call ends the wait, the statement done. A wait that runs out counts once; a later
// open keeps the handler.
TEST_F(CADODataBaseTest, AWaitForALockRunsTheWaitHandlerAndCountsWhenItRunsOut)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / "good.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);

    CADODataBase db;
    int calls = 0;
    // Handler and bound are set before the database is open, so Open has to apply them to the new
    // connection.
    db.SetBusyWaitHandler([&] {
        // The first call comes as the wait starts, the second between its steps, and the third
        // ends the other transaction. The delete then goes through with calls at 3 and no wait
        // counted as run out.
        if (++calls == 3)
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    // A bound the test never reaches: the handler ends the wait.
    db.SetBusyTimeout(60000);
    ASSERT_TRUE(db.Open(conn("good.db")));
    EXPECT_TRUE(db.Execute("DELETE FROM t_Hole WHERE GongChengXuHao = 2")) << db.GetLastErrorString();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(db.BusyWaitsTimedOut(), 0u);

    // The lock is taken again and this time held through all the failing statements below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    db.SetBusyWaitHandler([&calls] { ++calls; });
    db.SetBusyTimeout(100);
    // Opening the same object twice shows that Open clears neither the handler nor the count: each
    // round must call the handler again, and the count goes to 1 and then to 2.
    for (int opening = 1; opening <= 2; ++opening) {
        ASSERT_TRUE(db.Open(conn("good.db")));
        calls = 0;
        EXPECT_FALSE(db.Execute("DELETE FROM t_Hole"));
        EXPECT_EQ(db.GetSqlitePrimaryErrorCode(), SQLITE_BUSY);
        EXPECT_GE(calls, 1) << "opening " << opening;
        EXPECT_EQ(db.BusyWaitsTimedOut(), uint64_t(opening));
    }
    // No timeout: no wait, no call.
    db.SetBusyTimeout(0);
    calls = 0;
    EXPECT_FALSE(db.Execute("DELETE FROM t_Hole"));
    EXPECT_EQ(calls, 0);
    // The refused statement still counts although it did not wait: two from the loop and this one
    // make 3.
    EXPECT_EQ(db.BusyWaitsTimedOut(), 3u);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    db.SetBusyTimeout(300);
    EXPECT_TRUE(db.Execute("DELETE FROM t_Hole WHERE GongChengXuHao = 1"));
    // A statement that succeeds leaves the count alone.
    EXPECT_EQ(db.BusyWaitsTimedOut(), 3u);
}

// Failures of the file itself (locked, full, damaged, not a database) reach the kept error in
// Chinese with what to do, through the connection and through a recordset alike; SQLite's English
// texts never do.
TEST_F(CADODataBaseTest, FailuresOfTheFileItselfAreKeptInChineseWithWhatToDo)
{
    // A database whose first pages are intact and whose later pages are overwritten: the schema
    // reads, the tables do not.
    std::string bytes;
    ASSERT_TRUE(TextFile::ReadAll(m_dir / "good.db", bytes));
    // Makes sure that there is content behind the first 4096 bytes to overwrite.
    ASSERT_GT(bytes.size(), 8192u);
    // Exactly as many bytes go in as come out, so the file keeps its length and is damaged, not
    // cut short.
    bytes.replace(4096, bytes.size() - 4096, bytes.size() - 4096, '\x5a');
    ASSERT_TRUE(TextFile::WriteAtomic(m_dir / "damaged.db", bytes).ok());

    // fail brings the failure about and returns the error kept by the object that met it; that
    // text must hold the Chinese part and must not hold the English one.
    struct Case
    {
        const char* name;
        std::function<std::string(CADODataBase&)> fail;
        const char* chinese;
        const char* english;
    } cases[] = {
        {"not a database",
         [&](CADODataBase& db) {
             EXPECT_FALSE(db.Open(conn("garbage.db")));
             return db.GetLastErrorString();
         },
         "该文件不是数据库文件", "file is not a database"},
        {"disk full through the connection",
         [&](CADODataBase& db) {
             EXPECT_TRUE(db.Open(conn("good.db")));
             // SQLite does not set the limit below the present size, so this forbids further
             // growth, and a value of 20000 bytes cannot find room. The limit belongs to this
             // connection, so the next case opens good.db without it.
             EXPECT_TRUE(db.Execute("PRAGMA max_page_count = 1"));
             EXPECT_FALSE(db.Execute("INSERT INTO t_Hole (GongChengXuHao, ZKBH) VALUES (9, ?)",
                                     {DbValue(std::string(20000, 'z'))}));
             return db.GetLastErrorString();
         },
         "磁盘空间已满", "database or disk is full"},
        {"disk full through a recordset",
         [&](CADODataBase& db) {
             EXPECT_TRUE(db.Open(conn("good.db")));
             EXPECT_TRUE(db.Execute("PRAGMA max_page_count = 1"));
             // The same full disk, met on the recordset's way of writing: AddNew and SetFieldValue
             // only gather the values, and the failure comes with Update. The text is read from
             // the recordset, not from the connection.
             CADORecordset rs(&db);
             EXPECT_TRUE(rs.Open("select * from t_Hole"));
             EXPECT_TRUE(rs.AddNew());
             EXPECT_TRUE(rs.SetFieldValue("GongChengXuHao", 9));
             EXPECT_TRUE(rs.SetFieldValue("ZKBH", std::string(20000, 'z')));
             EXPECT_FALSE(rs.Update());
             return rs.GetLastErrorString();
         },
         "磁盘空间已满", "database or disk is full"},
        {"damaged",
         [&](CADODataBase& db) {
             // The damage may show as early as the opening or only when the table is read; either
             // way the kept error must be the same Chinese text.
             if (!db.Open(conn("damaged.db")))
                 return db.GetLastErrorString();
             // The condition makes SQLite read the rows; without one it may clear a table without
             // looking at them.
             EXPECT_FALSE(db.Execute("DELETE FROM t_Hole WHERE ZKBH <> 'x'"));
             return db.GetLastErrorString();
         },
         "数据库文件已损坏", "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CADODataBase db;
        const std::string error = c.fail(db);
        EXPECT_NE(error.find(c.chinese), std::string::npos) << error;
        EXPECT_EQ(error.find(c.english), std::string::npos) << error;
    }
}

// A failure of the data (a constraint, an unknown table) keeps SQLite's text, which the table
// window maps to its own sentences where it knows them.
TEST(CADODataBaseErrors, OnlyFailuresOfTheFileAreTranslated)
{
    // The codes given here can be extended ones: a UNIQUE failure must still be known as a
    // constraint and keep its text, which names the column.
    EXPECT_EQ(DbErrorTranslator::SqliteText(SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: t.a"),
              "UNIQUE constraint failed: t.a");
    EXPECT_EQ(DbErrorTranslator::SqliteText(SQLITE_ERROR, "no such table: t"), "no such table: t");
    // Only the difference from SQLite's text is checked, so the wording of these two can change
    // freely.
    EXPECT_NE(DbErrorTranslator::SqliteText(SQLITE_IOERR_WRITE, "disk I/O error"), "disk I/O error");
    EXPECT_NE(DbErrorTranslator::SqliteText(SQLITE_READONLY, "attempt to write a readonly database"),
              "attempt to write a readonly database");
    EXPECT_EQ(DbErrorTranslator::SqliteCodeMeaning(SQLITE_BUSY), "数据库被占用");
    // A code without a Chinese meaning falls back to SQLite's own description.
    EXPECT_EQ(DbErrorTranslator::SqliteCodeMeaning(SQLITE_CONSTRAINT), sqlite3_errstr(SQLITE_CONSTRAINT));
}

// Only a fee database opens as one: marked by initdb, or made before the mark and known by its
// tables. Any other file is refused with one message naming it and is left as it was: an empty
// file is not made a database.
TEST_F(CADODataBaseTest, OnlyAFeeDatabaseOpensAsOneAndAnyOtherFileIsLeftAsItWas)
{
    using FeeDatabaseFixture::Content;
    ASSERT_TRUE(FeeDatabaseFixture::Create(m_dir / "fee.db", Content::Schema));
    ASSERT_TRUE(FeeDatabaseFixture::Create(m_dir / "unmarked.db", Content::Schema));
    // 0 is what SQLite reports for a file that was never marked, so this one has to be recognised
    // by its tables.
    ASSERT_TRUE(FixtureDatabase::exec(m_dir / "unmarked.db", "PRAGMA application_id = 0"));
    ASSERT_TRUE(FeeDatabaseFixture::Create(m_dir / "foreign.db", Content::Schema));
    // The tables are those of a fee database, but a mark of another kind decides against it: the
    // tables count only where there is no mark.
    ASSERT_TRUE(FixtureDatabase::exec(m_dir / "foreign.db", "PRAGMA application_id = 1234"));
    ASSERT_TRUE(TextFile::WriteAtomic(m_dir / "empty.db", "").ok());
    auto bytesOf = [&](const char* file) {
        std::string bytes;
        EXPECT_TRUE(TextFile::ReadAll(m_dir / file, bytes));
        return bytes;
    };
    // good.db is the telling case: it is a sound SQLite database that plain Open accepts, and it
    // must still be refused here.
    const struct
    {
        const char* file;
        bool opens;
    } cases[] = {{"fee.db", true},   {"unmarked.db", true}, {"empty.db", false},
                 {"good.db", false}, {"garbage.db", false}, {"foreign.db", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Read before the opening, so that any write by the refused attempt shows up in the
        // comparison below.
        const std::string before = bytesOf(c.file);
        CADODataBase db;
        EXPECT_EQ(db.OpenFeeDatabase(conn(c.file)), c.opens) << db.GetLastErrorString();
        if (c.opens)
            continue;
        const std::string error = db.GetLastErrorString();
        EXPECT_NE(error.find("文件 " + (m_dir / c.file).string() + " 不是概算数据库"), std::string::npos) << error;
        EXPECT_EQ(bytesOf(c.file), before);
        // Switching a file to WAL changes its header and can leave this side file, so the check
        // for a fee database has to come before any such setting.
        EXPECT_FALSE(std::filesystem::exists(m_dir / (std::string(c.file) + "-wal")));
    }
}

TEST(CADODataBasePrivateCopy, AnAdoptedInMemoryDatabaseAnswersAsTheFileItStandsFor)
{
    sqlite3* memory = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &memory), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(memory, "CREATE TABLE version (version TEXT); INSERT INTO version VALUES ('9.0');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    CADODataBase db;
    // The connection is handed over in a SqliteHandle, and the test does not close memory itself
    // afterwards. The path is only a label, so no file needs to exist there.
    ASSERT_TRUE(db.OpenPrivateCopy(SqliteHandle(memory), "/data/source.mdb"));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.DataSourcePath(), "/data/source.mdb");
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open("select * from version"));
    std::string edition;
    EXPECT_TRUE(rs.GetFieldValue("version", edition));
    EXPECT_EQ(edition, "9.0");
    // The recordset reads through db, so it is closed before the connection.
    rs.Close();
    db.Close();
    EXPECT_FALSE(db.IsOpen());

    // With no database to take over the call fails, leaves the object closed and names the path it
    // was given in the error.
    EXPECT_FALSE(db.OpenPrivateCopy(nullptr, "/data/other.mdb"));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_NE(db.GetLastErrorString().find("/data/other.mdb"), std::string::npos);
}
} // namespace
