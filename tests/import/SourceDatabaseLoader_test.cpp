/*
 * Runs the loader on sound, foreign and damaged files and checks both of its outcomes: a usable
 * SQLite copy in memory, or a null handle with a message that names the file. Access files are
 * compared with what the mdbtools commands export, SQLite files with the rows put into them.
 * rowsOf() turns query results into texts that can be compared, run() fetches command output, and
 * CapturedStderr shows whether a refusal printed anything. Several tests read the bytes of the
 * source before and after loading, because the source must not change.
 */
#include "import/SourceDatabaseLoader.h"

#include "import/DamagedAccessFile.h"

#include "db/SqliteStatement.h"
#include "support/FileBytes.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Shared by several tests and only read by them; damaged variants are written to a temporary
// folder instead.
const std::filesystem::path kMdb = FixtureDatabase::fixture("mdb/DateTestDatabase.mdb");

using Db = SqliteHandle;

// Every row of a query as "|"-joined texts ("<null>" for null).
std::vector<std::string> rowsOf(sqlite3* db, const std::string& sql)
{
    // A query that cannot be prepared is reported and gives no rows. The loop ends at the first
    // step that is not SQLITE_ROW, so an error on the way shows as a shorter list.
    std::vector<std::string> out;
    SqliteStatement st(db, sql);
    EXPECT_TRUE(st.ok()) << sql << ": " << sqlite3_errmsg(db);
    // EXPECT_TRUE does not leave the function, and ASSERT_TRUE cannot be used in one that returns
    // a value, hence the second check.
    if (!st.ok())
        return out;
    while (st.step() == SQLITE_ROW) {
        std::string line;
        for (int i = 0; i < st.columnCount(); ++i) {
            DbValue v = st.column(i);
            // The separator goes before every column but the first, so empty values still keep
            // their place in the line.
            if (i)
                line += '|';
            line += v.isNull() ? std::string("<null>") : v.toText();
        }
        out.push_back(line);
    }
    return out;
}

// The standard output of a shell command.
std::string run(const std::string& command)
{
    // The exit status of the command is dropped when the pipe closes. A tool that is not installed
    // therefore shows as empty output, which the caller has to check for.
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, n);
    return out;
}

// What the process writes to its standard error while it lives (the descriptor itself, so that
// a library's fprintf is caught too).
class CapturedStderr
{
public:
    // Keeps a duplicate of the real standard error, then points descriptor 2 at the file. The
    // capture lasts until text() is called or the object is destroyed.
    explicit CapturedStderr(const std::filesystem::path& file)
        : m_file(file), m_saved(dup(STDERR_FILENO))
    {
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // Text buffered before the capture has to leave for the old target first, or it would end
        // up in the file.
        std::fflush(stderr);
        dup2(fd, STDERR_FILENO);
        // Descriptor 2 now refers to the open file by itself, so this one is no longer needed.
        close(fd);
    }
    ~CapturedStderr() { restore(); }
    std::string text()
    {
        // Restoring comes first because it flushes what is still buffered into the file that is
        // read next.
        restore();
        return readBytes(m_file);
    }

private:
    void restore()
    {
        // -1 marks a finished restore, so the destructor does nothing after text() has already put
        // the descriptor back.
        if (m_saved < 0)
            return;
        // Flushed while descriptor 2 still points at the file; after dup2 the buffered text would
        // go to the real standard error.
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    std::filesystem::path m_file;
    int m_saved;
};

// An empty table list sets no limit. A failed load is recorded but does not stop the caller, so
// the tests assert the handle before they query it.
Db load(const std::filesystem::path& file, const std::vector<std::string>& tables = {})
{
    Db copy;
    Status status = SourceDatabaseLoader::Load(file, copy, tables);
    EXPECT_TRUE(status.ok()) << status.message();
    return copy;
}

TEST(SourceDatabaseLoader, ReadsARealAccessFileAsMdbExportDoes)
{
    ASSERT_EQ(SourceDatabaseLoader::DetectKind(kMdb), SourceDatabaseLoader::Kind::Access);
    const std::string before = readBytes(kMdb);
    Db copy = load(kMdb);
    ASSERT_TRUE(copy);

    // The same file through the command-line tools into a second database: schema and rows.
    std::string quoted = "'";
    // Single quotes make the path one shell argument even when it contains spaces.
    quoted += kMdb.string();
    quoted += "'";
    const std::string tables = run("mdb-tables -1 " + quoted);
    ASSERT_EQ(tables, "DateTest\n") << "mdb-tables (package mdbtools) is needed for this test";
    // The CREATE statements must come before the INSERT statements, since both run as one script.
    // The date format given to mdb-export matches the text the loader stores, such as 2021-12-02
    // 00:00:00.
    const std::string sql = run("mdb-schema " + quoted + " sqlite") +
                            run("mdb-export -I sqlite -D '%Y-%m-%d %H:%M:%S' " + quoted + " DateTest");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    Db reference(raw);
    ASSERT_EQ(sqlite3_exec(reference.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(reference.get());

    EXPECT_EQ(rowsOf(copy.get(), "SELECT name FROM sqlite_master WHERE type='table'"),
              std::vector<std::string>{"DateTest"});
    const std::vector<std::string> ours = rowsOf(copy.get(), "SELECT * FROM DateTest ORDER BY rowid");
    EXPECT_EQ(ours.size(), 6u);
    EXPECT_EQ(ours, rowsOf(reference.get(), "SELECT * FROM DateTest ORDER BY rowid"));
    // A row spelled out here pins the stored format itself, which the comparison of the two copies
    // alone would not do.
    EXPECT_EQ(ours.front(), "1|2021-12-02 00:00:00|2021-12-02 00:00:00|2021-12-02 00:00:00|Hello|Hello");

    // Declared types give the recordset the Access types: long integer, dates, memo, text.
    EXPECT_EQ(rowsOf(copy.get(), "SELECT name, type FROM pragma_table_info('DateTest')"),
              (std::vector<std::string>{"IDCol|INTEGER", "DateTimeCol|DATETIME", "DateCol|DATETIME",
                                        "TimeCol|DATETIME", "LongTextCol|LONGTEXT", "ShortTextCol|VARCHAR(255)"}));
    // Text compares without regard to case, as in Access.
    EXPECT_EQ(rowsOf(copy.get(), "SELECT IDCol FROM DateTest WHERE ShortTextCol = 'HELLO'"),
              std::vector<std::string>{"1"});
    // The file is read, never written.
    EXPECT_EQ(readBytes(kMdb), before);
}

TEST(SourceDatabaseLoader, LimitsAnAccessFileToTheNamedTables)
{
    // Table names match without regard to case, so "datetest" finds DateTest. Names the file does
    // not have are no error: the load succeeds with an empty copy.
    struct Case
    {
        std::vector<std::string> tables;
        size_t count;
    } cases[] = {{{"datetest"}, 1}, {{"version", "x_GongCheng"}, 0}};
    for (const Case& c : cases) {
        Db copy = load(kMdb, c.tables);
        ASSERT_TRUE(copy);
        EXPECT_EQ(rowsOf(copy.get(), "SELECT name FROM sqlite_master WHERE type='table'").size(), c.count);
    }
}

TEST(SourceDatabaseLoader, CopiesASqliteSourceWholeAndLeavesTheFileAlone)
{
    TempDir dir;
    const auto file = dir / "source.db";
    ASSERT_TRUE(FixtureDatabase::create(file, {std::filesystem::path(TQ_SOURCE_DIR) / "schema/source_schema.sql"}));
    // Stored order differs from key order: the copy keeps the stored order.
    ASSERT_TRUE(FixtureDatabase::exec(file, "INSERT INTO z_g_TuCeng (GCSY, ZKBH, TCCDSD) VALUES "
                                            "(1, 'ZK2', 3.5), (1, 'ZK1', 2.0), (1, 'zk1', 1.0);"
                                            "INSERT INTO version VALUES ('QUIRN9.0(工勘版)');"));
    const std::string before = readBytes(file);
    ASSERT_EQ(SourceDatabaseLoader::DetectKind(file), SourceDatabaseLoader::Kind::Sqlite);

    Db copy = load(file);
    ASSERT_TRUE(copy);
    EXPECT_EQ(rowsOf(copy.get(), "SELECT ZKBH, TCCDSD FROM z_g_TuCeng ORDER BY rowid"),
              (std::vector<std::string>{"ZK2|3.5", "ZK1|2", "zk1|1"}));
    EXPECT_EQ(rowsOf(copy.get(), "SELECT version FROM version"), std::vector<std::string>{"QUIRN9.0(工勘版)"});
    // Whatever the import does to its copy stays in memory.
    ASSERT_EQ(sqlite3_exec(copy.get(), "DELETE FROM z_g_TuCeng", nullptr, nullptr, nullptr), SQLITE_OK);
    // The copy is closed before the file is compared, so that a write made on closing would be
    // noticed too.
    copy.reset();
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(FixtureDatabase::column(file, "SELECT count(*) FROM z_g_TuCeng"), std::vector<std::string>{"3"});
}

TEST(SourceDatabaseLoader, RefusesWhatIsNoDatabase)
{
    TempDir dir;
    ASSERT_TRUE(FixtureDatabase::createFromSql(dir / "ok.db", "CREATE TABLE t (a);"));
    {
        std::FILE* f = std::fopen((dir / "text.mdb").c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs("this is no database, whatever its name says", f);
        std::fclose(f);
    }
    std::filesystem::create_directory(dir / "folder.mdb");
    // Each refusal names the file and says what it is; a folder or a device was said not to exist.
    const struct
    {
        std::filesystem::path file;
        const char* why;
    } cases[] = {
        {dir / "text.mdb", "不是可识别的数据库文件"},
        {dir / "missing.mdb", "文件不存在"},
        {dir / "folder.mdb", "这是一个文件夹，不是数据库文件"},
        {"/dev/null", "这不是普通文件(如设备或管道)，不是数据库文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        // Starts null and has to be null after the refusal, so a caller never gets half a copy.
        SqliteHandle raw;
        Status status = SourceDatabaseLoader::Load(c.file, raw);
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(raw, nullptr);
        EXPECT_EQ(status.message(), "读取勘察数据库 " + c.file.string() + " 失败: " + c.why);
    }
}
TEST(SourceDatabaseLoader, RefusesADamagedAccessFileQuietlyInsteadOfCrashingOrHanging)
{
    namespace Damaged = DamagedAccessFile;
    // Stays in scope for the whole test; the endless case expects the one-second limit in its
    // message.
    Damaged::ShortLimits limits;
    TempDir dir;
    const struct Case
    {
        const char* what;
        Damaged::BitFlip flip;
        const char* reason;
    } cases[] = {
        {"a table that counts columns it has not", Damaged::kNoColumns, "表 DateTest 的列定义已损坏"},
        {"libmdb crashes reading rows", Damaged::kCrashInRows, "读取时出错中止"},
        {"libmdb crashes reading the catalogue", Damaged::kCrashInCatalogue, "读取时出错中止"},
        {"libmdb reads the catalogue for ever", Damaged::kEndlessCatalogue, "读取超过 1 秒仍未结束"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir / "损坏.mdb";
        Damaged::write(file, {c.flip});
        // Read after the damage is written, because the damaged bytes are the ones Load must leave
        // alone.
        const std::string before = readBytes(file);
        SqliteHandle raw;
        // Surrounds the load alone: the call to text() right after it gives standard error back
        // before the other checks run.
        CapturedStderr printed(dir / "stderr.txt");
        Status status = SourceDatabaseLoader::Load(file, raw);
        EXPECT_EQ(printed.text(), "");
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(raw, nullptr);
        EXPECT_NE(status.message().find(file.string()), std::string::npos) << status.message();
        EXPECT_NE(status.message().find(c.reason), std::string::npos) << status.message();
        EXPECT_EQ(readBytes(file), before);
    }
    // The loader itself is unharmed: the undamaged file still reads.
    Db copy = load(kMdb);
    ASSERT_TRUE(copy);
    EXPECT_EQ(rowsOf(copy.get(), "SELECT count(*) FROM DateTest"), std::vector<std::string>{"6"});
}

TEST(SourceDatabaseLoader, BitFlippedAccessFilesAreReadOrRefusedByName)
{
    // A bounded, seeded sweep: every variant either reads into a sound copy or is refused with a
    // message that names it; none crashes the test or hangs it.
    namespace Damaged = DamagedAccessFile;
    Damaged::ShortLimits limits;
    TempDir dir;
    // Each variant is made from these undamaged bytes, so flips do not add up from one seed to the
    // next and a failing seed can be repeated alone.
    const std::string bytes = readBytes(kMdb);
    const auto file = dir / "variant.mdb";
    int read = 0, refused = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        Damaged::write(file, Damaged::randomFlips(bytes, seed));
        Db copy;
        Status status = SourceDatabaseLoader::Load(file, copy);
        if (status.ok()) {
            ++read;
            ASSERT_TRUE(copy);
            EXPECT_EQ(rowsOf(copy.get(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        } else {
            ++refused;
            EXPECT_FALSE(copy);
            EXPECT_NE(status.message().find(file.string()), std::string::npos) << status.message();
        }
    }
    // The sweep reaches both ends: most flips touch nothing libmdb reads, some ruin the file.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

TEST(SourceDatabaseLoader, RefusesADamagedSqliteFileInsteadOfCopyingWhatItHides)
{
    const struct Case
    {
        const char* what;
        // Returns false when the damage could not be done, which stops the test instead of letting
        // it run on a sound file.
        std::function<bool(const std::filesystem::path&)> damage;
    } cases[] = {
        // Holes added behind the index's back: a hole query through it finds none of them.
        {"stale index",
         [](const std::filesystem::path& file) {
             return FixtureDatabase::staleIndex(file, "ix_z_ZuanKong",
                                                "INSERT INTO z_ZuanKong (GCSY, ZKBH, ZKSFCY) VALUES "
                                                "(1, 'ZK1', 1), (1, 'ZK2', 1)");
         }},
        {"damaged table page", [](const std::filesystem::path& file) {
             // The row goes in first, while the table can still be written; if that fails, &&
             // skips the damage.
             return FixtureDatabase::exec(file, "INSERT INTO z_g_TuCeng (GCSY, ZKBH) VALUES (1, 'ZK1')") &&
                    FixtureDatabase::damageTable(file, "z_g_TuCeng");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that one kind of damage does not carry over into the
        // next.
        TempDir dir;
        const auto file = dir / "source.db";
        ASSERT_TRUE(FixtureDatabase::create(file, {std::filesystem::path(TQ_SOURCE_DIR) / "schema/source_schema.sql"}));
        ASSERT_TRUE(c.damage(file));
        const std::string before = readBytes(file);
        SqliteHandle raw;
        Status status = SourceDatabaseLoader::Load(file, raw);
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(raw, nullptr);
        EXPECT_NE(status.message().find(file.string()), std::string::npos) << status.message();
        EXPECT_NE(status.message().find("已损坏"), std::string::npos) << status.message();
        EXPECT_EQ(readBytes(file), before);
    }
}
} // namespace
