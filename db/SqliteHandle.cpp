/*
 * Releases handles through SQLite; sqlite3_close refuses while a statement is still open.
 */
#include "db/SqliteHandle.h"

#include <sqlite3.h>

void SqliteCloser::operator()(sqlite3* db) const noexcept
{
    sqlite3_close(db);
}

void SqliteCloser::operator()(sqlite3_stmt* statement) const noexcept
{
    sqlite3_finalize(statement);
}
