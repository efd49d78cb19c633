#pragma once
// Test databases: a fresh SQLite file built from SQL scripts (fixtures in tests/fixtures, or the
// fee database schema), and helpers to look at it with raw SQLite beside the wrappers.

#include <filesystem>
#include <string>
#include <vector>

namespace FixtureDatabase
{
// Creates path (which must not exist) and runs each script on it, in order. Fails the current
// test (ADD_FAILURE) with SQLite's message when a script does not run; returns false then.
bool create(const std::filesystem::path& path, const std::vector<std::filesystem::path>& scripts);
// Creates path and runs sql on it.
bool createFromSql(const std::filesystem::path& path, const std::string& sql);
// Runs sql on an existing database file; false (with a test failure) when it fails.
bool exec(const std::filesystem::path& path, const std::string& sql);
// The first column of every row of a query, as text ("" for null), read with raw SQLite.
std::vector<std::string> column(const std::filesystem::path& path, const std::string& sql);
// The whole result of a query as lines of "|"-joined fields, read with raw SQLite.
std::vector<std::string> rows(const std::filesystem::path& path, const std::string& sql);
// The number of rows of every table but skipped (names), as "table|count" in name order.
std::vector<std::string> rowCounts(const std::filesystem::path& path, const std::vector<std::string>& skipped = {});
// Every row of every table, as "table: rowid|fields" with tables in name order and rows in rowid
// order: two dumps are equal exactly when the database holds the same rows under the same rowids.
std::vector<std::string> allRows(const std::filesystem::path& path);
// Overwrites the root page of table in the closed database file at path with bytes no page
// holds, so that reading the table fails as on a damaged disk while the rest of the file reads.
bool damageTable(const std::filesystem::path& path, const std::string& table);
// Runs sql on the closed database file at path while its index does not see it, so that the
// rows sql adds are missing from the index (as after a crash or a program that wrote the table
// without it): queries through the index find fewer rows, the file otherwise reads.
bool staleIndex(const std::filesystem::path& path, const std::string& index, const std::string& sql);
// Rebuilds table in the closed database file at path as a fee database made without the text
// columns' COLLATE NOCASE would hold it: the same columns, constraints and rows, but its texts
// compared exactly (letter case counting).
bool withoutNoCase(const std::filesystem::path& path, const std::string& table);
// A connection string in the format the program writes, naming path.
std::string connectionString(const std::filesystem::path& path);
// The path of a file in tests/fixtures.
std::filesystem::path fixture(const std::string& name);
}
