/*
 * Builds, reads and deliberately damages SQLite test databases, working through short-lived
 * connections that are closed before a helper returns. Reads go through query, which joins columns
 * into text lines, and scripts through runScript; a failure is recorded with GoogleTest and also
 * shows as false or a short result. The helpers that alter one table or index first look it up in
 * sqlite_master and change the file only when exactly one entry matches.
 */
#include "support/FixtureDatabase.h"

#include "db/CADODataBase.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

namespace
{
struct Db
{
    sqlite3* db = nullptr;
    // sqlite3_open_v2 usually leaves a handle even when it fails, so this also frees one that
    // never opened; closing null does nothing. Statements must be finalized first, or
    // sqlite3_close refuses with SQLITE_BUSY.
    ~Db() { sqlite3_close(db); }
};

// A fixture's connection waits for a program under test that is still writing or closing its
// connection (a WAL database is briefly locked while the last connection checkpoints), so that a
// check made right after a process ends does not read nothing on a busy machine.
bool open(const std::filesystem::path& path, int flags, Db& d)
{
    if (sqlite3_open_v2(path.c_str(), &d.db, flags, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(d.db, 10000);
    return true;
}

bool runScript(sqlite3* db, const std::string& sql, const std::string& what)
{
    char* err = nullptr;
    // sqlite3_exec stops at the first failing statement; earlier ones stay in effect unless the
    // script opened a transaction, which closing the connection rolls back.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << what << ": " << (err ? err : "?");
        sqlite3_free(err);
        return false;
    }
    return true;
}

std::vector<std::string> query(const std::filesystem::path& path, const std::string& sql, bool allColumns)
{
    std::vector<std::string> out;
    Db d;
    if (!open(path, SQLITE_OPEN_READONLY, d)) {
        ADD_FAILURE() << "cannot open " << path;
        return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(d.db);
        return out;
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(st)) == SQLITE_ROW) {
        std::string line;
        int n = allColumns ? sqlite3_column_count(st) : 1;
        for (int i = 0; i < n; ++i) {
            if (i)
                line += '|';
            // NULL and empty text both become an empty field: the row (1, NULL, 'a') reads "1||a".
            const unsigned char* t = sqlite3_column_text(st, i);
            line += t ? reinterpret_cast<const char*>(t) : "";
        }
        out.push_back(line);
    }
    // A read that stops early must not pass for fewer rows.
    if (step != SQLITE_DONE)
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(d.db);
    sqlite3_finalize(st);
    return out;
}
} // namespace

namespace FixtureDatabase
{
bool create(const std::filesystem::path& path, const std::vector<std::filesystem::path>& scripts)
{
    // SQLITE_OPEN_CREATE would open an existing file and run the scripts on top of its data.
    if (std::filesystem::exists(path)) {
        ADD_FAILURE() << path << " exists already";
        return false;
    }
    Db d;
    if (!open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, d)) {
        ADD_FAILURE() << "cannot create " << path;
        return false;
    }
    for (const auto& script : scripts) {
        std::string sql;
        if (!TextFile::ReadAll(script, sql)) {
            ADD_FAILURE() << "cannot read " << script;
            return false;
        }
        if (!runScript(d.db, sql, script.string()))
            return false;
    }
    return true;
}

bool createFromSql(const std::filesystem::path& path, const std::string& sql)
{
    Db d;
    if (!open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, d)) {
        ADD_FAILURE() << "cannot create " << path;
        return false;
    }
    return runScript(d.db, sql, "fixture SQL");
}

bool exec(const std::filesystem::path& path, const std::string& sql)
{
    Db d;
    // Without SQLITE_OPEN_CREATE a wrong path fails here instead of making an empty database.
    if (!open(path, SQLITE_OPEN_READWRITE, d)) {
        ADD_FAILURE() << "cannot open " << path;
        return false;
    }
    return runScript(d.db, sql, sql);
}

std::vector<std::string> column(const std::filesystem::path& path, const std::string& sql)
{
    return query(path, sql, false);
}

std::vector<std::string> rows(const std::filesystem::path& path, const std::string& sql)
{
    return query(path, sql, true);
}

std::vector<std::string> rowCounts(const std::filesystem::path& path, const std::vector<std::string>& skipped)
{
    // One query for all tables: "SELECT 'a|' || (SELECT count(*) FROM "a") UNION ALL ...".
    std::string sql;
    for (const std::string& table : column(path, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        if (std::find(skipped.begin(), skipped.end(), table) != skipped.end())
            continue;
        // SQL builds the whole line itself, such as "a|3" for a table a with three rows, so
        // reading one column is enough.
        sql += (sql.empty() ? "SELECT '" : " UNION ALL SELECT '") + table + "|' || (SELECT count(*) FROM \"" + table +
               "\")";
    }
    return sql.empty() ? std::vector<std::string>{} : column(path, sql);
}

std::vector<std::string> allRows(const std::filesystem::path& path)
{
    std::vector<std::string> all;
    // The rowid leads each line and sets the order, so two snapshots compare line by line, and a
    // row inserted again under another rowid shows as a change. A table declared WITHOUT ROWID
    // would fail the query.
    for (const std::string& table : column(path, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        for (const std::string& row : rows(path, "SELECT rowid, * FROM \"" + table + "\" ORDER BY rowid"))
            all.push_back(table + ": " + row);
    return all;
}

bool damageTable(const std::filesystem::path& path, const std::string& table)
{
    const std::vector<std::string> pageSize = column(path, "PRAGMA page_size");
    const std::vector<std::string> root = column(path, "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'");
    if (pageSize.size() != 1 || root.size() != 1) {
        ADD_FAILURE() << "no table " << table << " in " << path;
        return false;
    }
    std::string bytes;
    if (!TextFile::ReadAll(path, bytes)) {
        ADD_FAILURE() << "cannot read " << path;
        return false;
    }
    const std::size_t size = std::stoul(pageSize[0]);
    // SQLite numbers pages from 1: with 4096-byte pages, root page 3 starts at (3 - 1) × 4096 =
    // 8192.
    const std::size_t offset = (std::stoul(root[0]) - 1) * size;
    if (offset + size > bytes.size()) {
        ADD_FAILURE() << "page beyond the end of " << path;
        return false;
    }
    // The length stays the same, so the other pages keep their offsets. 0x5a is no valid b-tree
    // page type, so SQLite reports corruption when it reads the table, while the schema on page 1
    // stays readable.
    bytes.replace(offset, size, size, '\x5a');
    if (!TextFile::WriteAtomic(path, bytes).ok()) {
        ADD_FAILURE() << "cannot write " << path;
        return false;
    }
    return true;
}

bool withoutNoCase(const std::filesystem::path& path, const std::string& table)
{
    const std::vector<std::string> definition =
        column(path, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'");
    if (definition.size() != 1) {
        ADD_FAILURE() << "no table " << table << " in " << path;
        return false;
    }
    std::string created = definition[0];
    const std::string collation = " COLLATE NOCASE";
    // The search starts over from the front after each erase until none is left; the match is
    // case-sensitive and needs the leading space.
    for (std::size_t at; (at = created.find(collation)) != std::string::npos;)
        created.erase(at, collation.size());
    // The stored definition names the original table, so the old one must move aside before it
    // runs. SELECT * fits because the column order is unchanged. If a statement fails, COMMIT is
    // not reached and closing the connection undoes the rename.
    return exec(path, "BEGIN; ALTER TABLE " + table + " RENAME TO old_table; " + created + "; INSERT INTO " + table +
                          " SELECT * FROM old_table; DROP TABLE old_table; COMMIT;");
}

bool staleIndex(const std::filesystem::path& path, const std::string& index, const std::string& sql)
{
    const std::vector<std::string> definition =
        column(path, "SELECT sql FROM sqlite_master WHERE type = 'index' AND name = '" + index + "'");
    if (definition.size() != 1) {
        ADD_FAILURE() << "no index " << index << " in " << path;
        return false;
    }
    // For a while the index is declared to hold no row at all, so the rows sql adds stay out of it.
    auto declare = [&](const std::string& text) {
        Db d;
        sqlite3_stmt* st = nullptr;
        bool done = open(path, SQLITE_OPEN_READWRITE, d) && runScript(d.db, "PRAGMA writable_schema=ON", "schema") &&
                    sqlite3_prepare_v2(d.db, "UPDATE sqlite_master SET sql = ?1 WHERE name = ?2", -1, &st, nullptr) ==
                        SQLITE_OK;
        if (done) {
            sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, index.c_str(), -1, SQLITE_TRANSIENT);
            done = sqlite3_step(st) == SQLITE_DONE;
        }
        if (!done)
            ADD_FAILURE() << "cannot change index " << index << ": " << (d.db ? sqlite3_errmsg(d.db) : "?");
        sqlite3_finalize(st);
        return done;
    };
    // Each step uses a new connection, which parses the schema afresh: the added rows must meet
    // the WHERE 0 index, and later readers the full one. Restoring the text does not rebuild the
    // index, so a lookup through it misses those rows. The index must come from a CREATE INDEX
    // without a WHERE of its own.
    return declare(definition[0] + " WHERE 0") && exec(path, sql) && declare(definition[0]);
}

std::string connectionString(const std::filesystem::path& path)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=false;Data Source=" +
           CADODataBase::QuoteValue(path.string()) + ";Jet OLEDB:Database Password=&9.4*7K.!3;";
}

std::filesystem::path fixture(const std::string& name)
{
    return std::filesystem::path(TQ_FIXTURE_DIR) / name;
}
} // namespace FixtureDatabase
