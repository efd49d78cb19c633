#pragma once
// Owners of what SQLite hands out: a database handle closed and a statement finalised on every
// path out. The one closer for both, so that no file outside db/ needs <sqlite3.h> to own a
// handle.

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

struct SqliteCloser
{
    void operator()(sqlite3* db) const noexcept;
    void operator()(sqlite3_stmt* statement) const noexcept;
};

using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatementHandle = std::unique_ptr<sqlite3_stmt, SqliteCloser>;
