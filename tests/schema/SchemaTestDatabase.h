#pragma once
// Helpers of the fee database tests: a fresh database built from the scripts of the source
// tree, a small raw-SQLite reader, and the tables behind the table windows.

#include "schema/SchemaFiles.h"

#include <filesystem>
#include <set>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace SchemaTestDatabase
{
// The scripts of the source tree's schema folder, in manifest order.
std::vector<SchemaFile> SourceScripts();

// Builds a fresh fee database at path from SourceScripts(); fails the test (and returns
// false) when the build fails.
bool Create(const std::filesystem::path& path);

// The names in dir (not below it).
std::set<std::string> FolderEntries(const std::filesystem::path& dir);

// A folder "schema" in dir holding the given scripts (name, text), listed in the manifest in this
// order; fails the test when a file cannot be written.
std::filesystem::path MakeSchemaFolder(const std::filesystem::path& dir,
                                       const std::vector<std::pair<std::string, std::string>>& scripts);

// The 47 tables behind the table windows: 10 project data, 10 statistics and 27 library
// tables, from the title lists and the title map.
std::vector<std::string> WindowTables();

struct Column
{
    std::string name;
    std::string declaredType; // upper case, as declared
    std::string defaultValue; // as declared, "" when none
    bool notNull = false;
};
} // namespace SchemaTestDatabase

// A read-write connection with foreign keys on; every failure fails the current test.
class SqliteConnection
{
public:
    explicit SqliteConnection(const std::filesystem::path& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return m_db; }
    // Runs sql; false with the error in lastError() when it fails (no test failure).
    bool tryExec(const std::string& sql);
    // Runs sql; a failure fails the test.
    void exec(const std::string& sql);
    // Every row as its columns' texts ("" for null); "NULL" marks null when markNull is set.
    std::vector<std::vector<std::string>> rows(const std::string& sql, bool markNull = false);
    // The first column of every row.
    std::vector<std::string> column(const std::string& sql);
    // The first column of the first row ("" when none).
    std::string scalar(const std::string& sql);
    // All tables of the database, by name.
    std::vector<std::string> tables();
    std::vector<SchemaTestDatabase::Column> columns(const std::string& table);
    std::vector<std::string> columnNames(const std::string& table);
    const std::string& lastError() const { return m_lastError; }

private:
    sqlite3* m_db = nullptr;
    std::string m_lastError;
};
