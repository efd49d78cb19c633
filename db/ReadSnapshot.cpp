#include "db/ReadSnapshot.h"

#include "db/CADODataBase.h"

#include <sqlite3.h>

ReadSnapshot::ReadSnapshot(CADODataBase& database) : m_database(database)
{
    sqlite3* h = database.Handle();
    if (!h) {
        database.ReportError(SQLITE_MISUSE, sqlite3_errstr(SQLITE_MISUSE), "数据库未打开。");
        return;
    }
    if (!sqlite3_get_autocommit(h)) {
        m_active = true;
        return;
    }
    // A deferred transaction takes its snapshot at its first read: read at once, so that the
    // view is the one of this moment and not of the caller's first query.
    if (!database.Execute("BEGIN"))
        return;
    m_own = true;
    m_active = database.Execute("SELECT count(*) FROM sqlite_schema");
    if (!m_active) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        m_own = false;
    }
}

ReadSnapshot::~ReadSnapshot()
{
    sqlite3* h = m_database.Handle();
    // Nothing was written through it, so a rollback ends it with no loss; errors are not
    // reported over the caller's.
    if (m_own && h && !sqlite3_get_autocommit(h))
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
}
