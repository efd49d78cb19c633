// The small ways into SQLite that db/ gives the rest of the program: the in-memory copy an
// investigation source is read into, the connection that scripts build a database file with, and
// what a connection tells of its transaction and its last failure, and the one prepared insert that
// bulk writes go through.
#include "db/CADODataBase.h"
#include "db/FeeWriter.h"
#include "db/PreparedInsert.h"
#include "db/PrivateCopy.h"
#include "db/QueryRows.h"
#include "db/ScriptDatabase.h"
#include "db/SqliteStatement.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> firstColumn(sqlite3* db, const std::string& sql)
{
    std::vector<std::string> out;
    SqliteStatement statement(db, sql);
    EXPECT_TRUE(statement.ok()) << sql;
    while (statement.ok() && statement.step() == SQLITE_ROW)
        out.push_back(statement.column(0).toText());
    return out;
}

void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

TEST(PrivateCopy, CopiesADatabaseFileWholeAndLeavesTheFileAsItWas)
{
    TempDir dir;
    const auto file = dir / "source.db";
    {
        ScriptDatabase builder;
        writeFile(file, "");
        ASSERT_TRUE(builder.open(file).ok());
        std::size_t at = 0;
        std::string reason;
        ASSERT_TRUE(builder.runScript("CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('一'), ('二');", at, reason))
            << reason;
        ASSERT_TRUE(builder.close());
    }
    const std::string before = readBytes(file);
    PrivateCopy copy;
    ASSERT_TRUE(copy.ok());
    ASSERT_TRUE(copy.copyFile(file).ok());
    EXPECT_TRUE(copy.intact());
    ASSERT_TRUE(copy.execute("DELETE FROM t WHERE a = '一'"));
    EXPECT_EQ(firstColumn(copy.get(), "SELECT a FROM t"), std::vector<std::string>{"二"});
    EXPECT_EQ(readBytes(file), before);

    // Handed over, the copy answers as the file it stands for.
    CADODataBase connection;
    ASSERT_TRUE(connection.OpenPrivateCopy(copy.release(), file.string()));
    EXPECT_FALSE(copy.ok());
    QueryRows rows(connection, "SELECT a FROM t");
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ(rows.size(), 1u);
}

TEST(PrivateCopy, RefusesWhatIsNoDatabaseWithSqlitesReason)
{
    TempDir dir;
    const struct Case
    {
        const char* name;
        const char* bytes; // null: no file
        const char* reason;
    } cases[] = {
        {"text.db", "this is no database, whatever its name says", "不是数据库文件"},
        {"missing.db", nullptr, "unable to open database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes)
            writeFile(dir / c.name, c.bytes);
        PrivateCopy copy;
        const Status copied = copy.copyFile(dir / c.name);
        EXPECT_FALSE(copied.ok());
        EXPECT_EQ(copied.message(), c.reason);
        EXPECT_EQ(std::filesystem::exists(dir / c.name), c.bytes != nullptr);
    }
}

TEST(PrivateCopy, PagesCarryTheDatabaseAcrossAndGarbageIsRefused)
{
    PrivateCopy original;
    ASSERT_TRUE(original.execute("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (7);"));
    std::string pages = "K";
    ASSERT_TRUE(original.serializeTo(pages));
    ASSERT_GT(pages.size(), 1u);

    PrivateCopy restored;
    EXPECT_EQ(restored.deserialize(std::string_view(pages).substr(1)), PrivateCopy::Restored::Done);
    EXPECT_TRUE(restored.intact());
    EXPECT_EQ(firstColumn(restored.get(), "SELECT a FROM t"), std::vector<std::string>{"7"});

    PrivateCopy empty;
    EXPECT_EQ(empty.deserialize({}), PrivateCopy::Restored::Done);

    // Pages that are no database are refused, at once or by the check (SQLite reads them lazily).
    PrivateCopy garbage;
    const PrivateCopy::Restored taken = garbage.deserialize(std::string(4096, 'x'));
    EXPECT_TRUE(taken == PrivateCopy::Restored::Refused || !garbage.intact());
}

TEST(ScriptDatabase, NamesWhereTheFailingStatementBeginsAndNeverCreatesAFile)
{
    TempDir dir;
    const auto file = dir / "built.db";
    ScriptDatabase missing;
    EXPECT_FALSE(missing.open(file).ok());
    EXPECT_FALSE(std::filesystem::exists(file));

    writeFile(file, "");
    ScriptDatabase db;
    ASSERT_TRUE(db.open(file).ok());
    const std::string script = "CREATE TABLE t (a INTEGER NOT NULL);\n-- a comment\nINSERT INTO t VALUES (NULL);\n";
    std::size_t at = 0;
    std::string reason;
    EXPECT_FALSE(db.runScript(script, at, reason));
    EXPECT_EQ(at, script.find('\n'));
    EXPECT_NE(reason.find("NOT NULL"), std::string::npos) << reason;

    std::vector<std::string> tables;
    ASSERT_TRUE(db.queryColumn("SELECT name FROM sqlite_master", tables));
    EXPECT_EQ(tables, std::vector<std::string>{"t"});
    EXPECT_TRUE(db.runScript("BEGIN;", at, reason));
    EXPECT_TRUE(db.inTransaction());
    EXPECT_TRUE(db.runScript("COMMIT;  -- only a comment after", at, reason));
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(db.close());
}

TEST(CADODataBaseState, TellsItsTransactionAndWhetherTheLastCallFailed)
{
    CADODataBase closed;
    EXPECT_FALSE(closed.InTransaction());
    EXPECT_FALSE(closed.LastCallFailed());

    CADODataBase db;
    ASSERT_TRUE(db.OpenPrivateCopy(PrivateCopy().release(), "/data/source.mdb"));
    EXPECT_FALSE(db.LastCallFailed());
    ASSERT_TRUE(db.Execute("CREATE TABLE t (a INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(db.Execute("BEGIN"));
    EXPECT_TRUE(db.InTransaction());
    FeeWriter writer(db);
    ASSERT_TRUE(writer.insert("t", {"a"}, {DbValue(1)}).ok());
    EXPECT_FALSE(writer.insert("t", {"a"}, {DbValue(1)}).ok());
    EXPECT_TRUE(db.LastCallFailed());
    EXPECT_NE(db.SqliteMessage().find("UNIQUE"), std::string::npos) << db.SqliteMessage();
    ASSERT_TRUE(db.Execute("COMMIT"));
    EXPECT_FALSE(db.InTransaction());
    EXPECT_FALSE(db.LastCallFailed());
}
TEST(PreparedInsert, RunsOnePreparedStatementPerRowWithTheValuesAsGiven)
{
    CADODataBase closed;
    PreparedInsert none(closed, "t", {"a"});
    EXPECT_FALSE(none.ok());
    EXPECT_FALSE(none.Run(std::vector<DbValue>{DbValue(1)}));

    CADODataBase db;
    ASSERT_TRUE(db.OpenPrivateCopy(PrivateCopy().release(), "/data/source.mdb"));
    ASSERT_TRUE(db.Execute("CREATE TABLE t (a INTEGER PRIMARY KEY, \"b c\" TEXT, d REAL)"));
    // Names go in as given: the caller quotes what is not its own constant.
    PreparedInsert insert(db, "t", {"a", SqliteStatement::QuoteIdentifier("b c"), "d"});
    ASSERT_TRUE(insert.ok());
    EXPECT_EQ(insert.sql(), "INSERT INTO t (a, \"b c\", d) VALUES (?,?,?)");

    EXPECT_TRUE(insert.Run(std::vector<DbValue>{DbValue(1), DbValue(""), DbValue(2.5)}));
    EXPECT_TRUE(insert.Run(std::vector<DbValue>{DbValue(2), DbValue("x"), DbValue()}));
    // A row of another width is refused before anything is bound; a refused row leaves SQLite's
    // reason on the connection, and the statement runs on for the next row.
    EXPECT_FALSE(insert.Run(std::vector<DbValue>{DbValue(3), DbValue("y")}));
    EXPECT_FALSE(insert.Run(std::vector<DbValue>{DbValue(1), DbValue("again"), DbValue(1.0)}));
    EXPECT_NE(db.SqliteMessage().find("UNIQUE"), std::string::npos) << db.SqliteMessage();
    EXPECT_TRUE(insert.Run(std::vector<DbValue>{DbValue(3), DbValue("z"), DbValue(3.0)}));

    // An empty text stays an empty text (FeeWriter::insert makes it null before it runs the row).
    EXPECT_EQ(firstColumn(db.Handle(), "SELECT a || '|' || typeof(\"b c\") || '|' || ifnull(d, 'null') FROM t "
                                       "ORDER BY a"),
              (std::vector<std::string>{"1|text|2.5", "2|text|null", "3|text|3.0"}));
}

} // namespace
