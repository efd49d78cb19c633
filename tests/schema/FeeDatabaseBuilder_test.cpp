// Creating a fresh fee database: the builder of "tqadmin initdb" builds into a temporary file and
// renames it only when complete, refuses an existing file, and is deterministic.

#include "db/CADODataBase.h"
#include "schema/SchemaTestDatabase.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempDir.h"
#include "schema/FeeDatabaseBuilder.h"
#include "tools/tqadmin/InitDbCommand.h"

#include "platform/TextFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace
{
using Result = FeeDatabaseBuilder::Result;
using SchemaTestDatabase::FolderEntries;
using SchemaTestDatabase::MakeSchemaFolder;
namespace fs = std::filesystem;

// Tests the builder both directly and through the command, with each case in its own temporary
// folder. The usual course is to prepare a target or a small schema folder, run Create, and then
// compare the result, the message and the names left in the folder; a file left over from an
// aborted build would show up in that listing. Databases that are created are opened afterwards
// with SqliteConnection and queried. Most cases use the real scripts of the source tree, while the
// failing ones write their own and read them back through the manifest.
void writeFile(const fs::path& path, const std::string& text)
{
    // The ASSERT leaves only this helper, not the test that called it. It also needs the void
    // return type, since a fatal assertion cannot be used in a function that returns a value.
    ASSERT_TRUE(TextFile::WriteAtomic(path, text).ok()) << path;
}

std::vector<SchemaFile> scriptsOf(const fs::path& schema)
{
    std::vector<SchemaFile> files;
    Status s = SchemaFiles::ReadManifest(schema, files);
    EXPECT_TRUE(s.ok()) << s.message();
    return files;
}

// Every row of every table, in rowid order, with its values quoted as SQL literals (so a
// change of type shows as well as a change of value).
std::string dumpRows(const fs::path& path)
{
    SqliteConnection db(path);
    std::string out;
    for (const std::string& table : db.tables()) {
        std::string select;
        // For columns a and b this builds quote(a) || '|' || quote(b). quote() turns a null into
        // the text NULL; a bare null would make the whole concatenated row null and hide its other
        // values.
        for (const std::string& c : db.columnNames(table))
            select += (select.empty() ? "" : " || '|' || ") + std::string("quote(") + c + ")";
        out += "== " + table + "\n";
        for (const std::string& row : db.column("SELECT " + select + " FROM " + table + " ORDER BY rowid"))
            out += row + "\n";
    }
    return out;
}

TEST(FeeDatabaseBuilder, CreatesTheWholeDatabaseAndNothingElse)
{
    TempDir dir;
    fs::path target = dir / "fee.db";
    ASSERT_TRUE(SchemaTestDatabase::Create(target));
    // The folder is listed before the database is opened, so the listing shows what the builder
    // left and nothing a connection might add.
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"fee.db"});
    SqliteConnection db(target);
    EXPECT_EQ(db.tables().size(), 54u);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM u_PeiZhi"), "47");
    // The mark by which the program knows a fee database from any other file.
    EXPECT_EQ(db.scalar("PRAGMA application_id"), std::to_string(CADODataBase::kFeeApplicationId));
}

TEST(FeeDatabaseBuilder, CreatesMissingParentFolders)
{
    TempDir dir;
    fs::path target = dir / "data" / "tq" / "fee.db";
    ASSERT_TRUE(SchemaTestDatabase::Create(target));
    EXPECT_TRUE(fs::is_regular_file(target));
}

TEST(FeeDatabaseBuilder, RefusesAnythingStandingAtTheTarget)
{
    // The dangling link is the subtle case: a check that follows links reports that nothing exists
    // there, yet the name is taken. The builder has to refuse it like the others.
    struct Case
    {
        const char* what;
        void (*make)(const fs::path&);
    } cases[] = {
        {"file", [](const fs::path& p) { writeFile(p, "keep me"); }},
        {"empty file", [](const fs::path& p) { writeFile(p, ""); }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"dangling link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::path target = dir / "fee.db";
        c.make(target);
        // The listing compares names only, so it proves that nothing was added or removed; that
        // the content survives is checked below through the command.
        std::set<std::string> before = FolderEntries(dir.path());
        std::string message;
        EXPECT_EQ(FeeDatabaseBuilder(SchemaTestDatabase::SourceScripts()).Create(target, message), Result::TargetExists);
        EXPECT_NE(message.find("已存在"), std::string::npos) << message;
        EXPECT_EQ(FolderEntries(dir.path()), before);
    }
    TempDir dir;
    writeFile(dir / "fee.db", "keep me");
    std::ostringstream out, err;
    EXPECT_EQ(InitDbCommand::Run({"--schema", (fs::path(TQ_SOURCE_DIR) / "schema").string(), (dir / "fee.db").string()},
                                 out, err),
              InitDbCommand::kTargetExists);
    std::string kept;
    ASSERT_TRUE(TextFile::ReadAll(dir / "fee.db", kept));
    EXPECT_EQ(kept, "keep me");
}

// The program refuses an empty file as its fee database; initdb refuses it too (it never replaces
// a file) but says that it is empty and what to do.
TEST(FeeDatabaseBuilder, AnEmptyFileAtTheTargetIsNamedAsEmpty)
{
    TempDir dir;
    writeFile(dir / "fee.db", "");
    std::ostringstream out, err;
    EXPECT_EQ(InitDbCommand::Run({"--schema", (fs::path(TQ_SOURCE_DIR) / "schema").string(), (dir / "fee.db").string()},
                                 out, err),
              InitDbCommand::kTargetExists);
    EXPECT_NE(err.str().find("文件 " + (dir / "fee.db").string() + " 已存在（空文件），不能覆盖；如不再需要，请先删除它"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(fs::file_size(dir / "fee.db"), 0u);
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"fee.db"});
}

TEST(FeeDatabaseBuilder, FailsCleanlyWhereNoFileCanBeMade)
{
    TempDir dir;
    // A plain file stands where a folder is needed. The first target fails when the database file
    // is to be made in it, the second already when its parent folder "sub" would have to be
    // created.
    writeFile(dir / "plain", "a file, not a folder");
    std::string message;
    EXPECT_EQ(FeeDatabaseBuilder(SchemaTestDatabase::SourceScripts()).Create(dir / "plain" / "fee.db", message),
              Result::Failed);
    EXPECT_NE(message.find("无法创建数据库文件"), std::string::npos) << message;
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"plain"});

    EXPECT_EQ(FeeDatabaseBuilder(SchemaTestDatabase::SourceScripts()).Create(dir / "plain" / "sub" / "fee.db", message),
              Result::Failed);
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"plain"});
}

// Run as root too (as CI does): the folder is a read-only mount, or the builder runs as nobody.
TEST(FeeDatabaseBuilder, FailsCleanlyInAFolderItCannotWrite)
{
    TempDir dir;
    fs::create_directory(dir / "locked");
    const fs::path target = dir / "locked" / "fee.db";
    // The scripts are read before the child gives up its rights.
    const FeeDatabaseBuilder builder(SchemaTestDatabase::SourceScripts());
    // The check answers with a text, empty for success, instead of using EXPECT: an assertion that
    // fails in a child process would not reach the result of this test.
    const ReadOnlyFolder::Outcome outcome = ReadOnlyFolder::Run(dir / "locked", [&]() -> std::string {
        std::string message;
        if (builder.Create(target, message) != Result::Failed)
            return "the database was created";
        if (message.find("无法创建数据库文件") == std::string::npos)
            return "message: " + message;
        return {};
    });
    // The skip comes before the outcome is judged, because without a folder that is really
    // read-only the builder has not been put to the test.
    if (outcome.way == ReadOnlyFolder::Way::Unavailable)
        GTEST_SKIP() << outcome.reason;
    EXPECT_EQ("", outcome.failure);
    EXPECT_TRUE(FolderEntries(dir / "locked").empty());
}

TEST(FeeDatabaseBuilder, AFailingScriptLeavesNoDatabase)
{
    // p.k is UNIQUE because SQLite needs a unique key as the target of a reference; the same
    // constraint serves the "key violated" case.
    const std::string schema = "CREATE TABLE p (k SMALLINT NOT NULL UNIQUE);\n"
                               "CREATE TABLE c (k SMALLINT REFERENCES p (k));\n";
    struct Case
    {
        const char* what;
        const char* script;
        const char* expected; // a piece of the message
    } cases[] = {
        {"syntax error", "INSERT INTO p (k) VALUES (1);\n\nINSERT INTO p VALUE (2);\n", "seed.sql 出错（第3行）"},
        {"unknown column", "INSERT INTO p (k) VALUES (1);\nINSERT INTO p (nosuch) VALUES (2);\n", "第2行"},
        {"key violated", "INSERT INTO p (k) VALUES (1);\nINSERT INTO p (k) VALUES (1);\n", "UNIQUE"},
        {"missing parent", "INSERT INTO c (k) VALUES (7);\n", "FOREIGN KEY"},
        {"orphan slipped in with keys off", "PRAGMA foreign_keys = OFF;\nINSERT INTO c (k) VALUES (7);\n", "外键检查不通过"},
        {"transaction left open", "BEGIN;\nINSERT INTO p (k) VALUES (1);\n", "未提交的事务"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // The scripts lie beside "out", not in it, so after the failure that folder must be
        // completely empty, temporary file included.
        fs::path schemaDir = MakeSchemaFolder(dir.path(), {{"schema.sql", schema}, {"seed.sql", c.script}});
        fs::create_directory(dir / "out");
        std::string message;
        EXPECT_EQ(FeeDatabaseBuilder(scriptsOf(schemaDir)).Create(dir / "out" / "fee.db", message), Result::Failed);
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_TRUE(FolderEntries(dir / "out").empty());
    }
}

TEST(FeeDatabaseBuilder, ScriptsMayHoldTheirOwnTransactions)
{
    TempDir dir;
    // SQLite does not nest BEGIN, so b.sql would fail if the builder held a transaction of its own
    // open around the scripts.
    fs::path schemaDir = MakeSchemaFolder(dir.path(), {{"a.sql", "CREATE TABLE t (x SMALLINT);"},
                                                       {"b.sql", "BEGIN; INSERT INTO t VALUES (1); COMMIT;"}});
    std::string message;
    ASSERT_EQ(FeeDatabaseBuilder(scriptsOf(schemaDir)).Create(dir / "fee.db", message), Result::Created) << message;
    SqliteConnection db(dir / "fee.db");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t"), "1");
}

TEST(FeeDatabaseBuilder, TwoDatabasesHoldTheSameRows)
{
    TempDir dir;
    ASSERT_TRUE(SchemaTestDatabase::Create(dir / "a.db"));
    ASSERT_TRUE(SchemaTestDatabase::Create(dir / "b.db"));
    std::string a = dumpRows(dir / "a.db");
    // Guards the comparison that follows: two empty dumps would be equal as well.
    EXPECT_GT(a.size(), 10000u);
    EXPECT_EQ(a, dumpRows(dir / "b.db"));
}

} // namespace
