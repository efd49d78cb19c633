/*
 * Supplies the fee database tests with scripts, databases and table names, and reads the results
 * through the SQLite C API. The queries of SqliteConnection build on each other: scalar takes from
 * column, and column and columns take from rows. A failing query is therefore recorded in rows as
 * a non-fatal test failure, and its callers go on with the rows read so far. Statements without
 * results go through tryExec, which leaves its error text in m_lastError.
 */
#include "schema/SchemaTestDatabase.h"

#include "db/ProjectCatalogueLists.h"
#include "db/TableNameMap.h"
#include "platform/TextFile.h"
#include "support/FeeDatabaseFixture.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

namespace SchemaTestDatabase
{
std::vector<SchemaFile> SourceScripts()
{
    std::vector<SchemaFile> files;
    Status s = SchemaFiles::ReadManifest(std::filesystem::path(TQ_SOURCE_DIR) / "schema", files);
    // ASSERT_TRUE works only in void functions, so the test goes on with files as ReadManifest
    // left it.
    EXPECT_TRUE(s.ok()) << s.message();
    return files;
}

bool Create(const std::filesystem::path& path)
{
    return FeeDatabaseFixture::Create(path, FeeDatabaseFixture::Content::Full);
}

std::set<std::string> FolderEntries(const std::filesystem::path& dir)
{
    std::set<std::string> out;
    // Does not descend into subfolders, but lists their names; throws when dir cannot be opened.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.insert(e.path().filename().string());
    return out;
}

std::filesystem::path MakeSchemaFolder(const std::filesystem::path& dir,
                                       const std::vector<std::pair<std::string, std::string>>& scripts)
{
    const std::filesystem::path schema = dir / "schema";
    auto write = [](const std::filesystem::path& path, const std::string& text) {
        EXPECT_TRUE(TextFile::WriteAtomic(path, text).ok()) << path;
    };
    std::string manifest;
    for (const auto& [name, sql] : scripts) {
        write(schema / name, sql);
        manifest += name + "\n";
    }
    write(schema / "manifest.txt", manifest);
    return schema;
}

std::vector<std::string> WindowTables()
{
    InitTableNameMap();
    std::vector<std::string> out;
    auto add = [&out](const auto& items) {
        for (const CContentItems& item : items) {
            std::string table;
            EXPECT_TRUE(LookupTableName(item.text, table)) << item.text;
            // A table reached by several titles is kept once, at its first place; a set would lose
            // that order.
            if (std::find(out.begin(), out.end(), table) == out.end())
                out.push_back(table);
        }
    };
    add(g_DataTableItems);
    add(g_StatTableItems);
    add(g_UserTableItems);
    add(g_StandardTableItems);
    return out;
}
} // namespace SchemaTestDatabase

SqliteConnection::SqliteConnection(const std::filesystem::path& path)
{
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database.
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(m_db);
    // SQLite keeps this setting per connection, so it has to be made on each one.
    exec("PRAGMA foreign_keys = ON");
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_close(m_db);
}

bool SqliteConnection::tryExec(const std::string& sql)
{
    char* err = nullptr;
    // sql may hold several statements; execution stops at the first error, and earlier ones are
    // not undone unless a transaction is rolled back.
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        m_lastError = err ? err : "?";
        // The message is allocated by SQLite, so it is copied first and then released with its own
        // function.
        sqlite3_free(err);
        return false;
    }
    m_lastError.clear();
    return true;
}

void SqliteConnection::exec(const std::string& sql)
{
    EXPECT_TRUE(tryExec(sql)) << sql << ": " << m_lastError;
}

std::vector<std::vector<std::string>> SqliteConnection::rows(const std::string& sql, bool markNull)
{
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* st = nullptr;
    // Only the first statement in sql is compiled; text after it is ignored.
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
        return out;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            // The text is copied because SQLite's pointer ends with the next step. Without
            // markNull, null and "" look the same.
            row.emplace_back(t ? reinterpret_cast<const char*>(t) : (markNull ? "NULL" : ""));
        }
        out.push_back(std::move(row));
    }
    // The loop also ends on an error such as a busy database; only SQLITE_DONE means that all rows
    // were read.
    if (rc != SQLITE_DONE)
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
    sqlite3_finalize(st);
    return out;
}

std::vector<std::string> SqliteConnection::column(const std::string& sql)
{
    std::vector<std::string> out;
    for (auto& row : rows(sql))
        out.push_back(row.empty() ? "" : row.front());
    return out;
}

std::string SqliteConnection::scalar(const std::string& sql)
{
    std::vector<std::string> c = column(sql);
    return c.empty() ? "" : c.front();
}

std::vector<std::string> SqliteConnection::tables()
{
    return column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
}

std::vector<SchemaTestDatabase::Column> SqliteConnection::columns(const std::string& table)
{
    std::vector<SchemaTestDatabase::Column> out;
    // Each row is cid, name, type, notnull, default, pk. An unknown table gives no rows and no
    // error, so the result is empty.
    for (auto& row : rows("PRAGMA table_info(" + table + ")")) {
        SchemaTestDatabase::Column c;
        c.name = row[1];
        c.declaredType = row[2];
        std::transform(c.declaredType.begin(), c.declaredType.end(), c.declaredType.begin(),
                       [](unsigned char ch) { return std::toupper(ch); });
        c.notNull = row[3] == "1";
        // SQLite returns the default as SQL text, so DEFAULT 'x' keeps its quotes.
        c.defaultValue = row[4];
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<std::string> SqliteConnection::columnNames(const std::string& table)
{
    std::vector<std::string> out;
    for (auto& c : columns(table))
        out.push_back(c.name);
    return out;
}
