/*
 * Opens BEGIN IMMEDIATE or, inside a running transaction, a named savepoint; an empty m_savepoint
 * tells commit() and rollback() which of the two they end. m_active holds from a successful begin
 * until the first commit or rollback, so the destructor undoes just what is still pending.
 */
#include "db/ScopedTransaction.h"

#include "db/CADODataBase.h"

#include <sqlite3.h>

#include <atomic>

namespace
{
// Numbers the savepoints, so that a nested one never shares its outer one's name.
std::atomic<unsigned> g_savepointCounter{0};

bool run(CADODataBase& db, const std::string& sql)
{
    return db.Execute(sql);
}
} // namespace

ScopedTransaction::ScopedTransaction(CADODataBase& database) : m_database(database)
{
    sqlite3* h = database.Handle();
    if (!h) {
        database.ReportError(SQLITE_MISUSE, sqlite3_errstr(SQLITE_MISUSE), "数据库未打开。");
        return;
    }
    if (sqlite3_get_autocommit(h)) {
        m_active = run(database, "BEGIN IMMEDIATE");
    } else {
        m_savepoint = "tq_sp" + std::to_string(++g_savepointCounter);
        m_active = run(database, "SAVEPOINT " + m_savepoint);
    }
}

ScopedTransaction::~ScopedTransaction()
{
    if (m_active)
        rollback();
}

bool ScopedTransaction::commit()
{
    if (!m_active)
        return false;
    bool ok = m_savepoint.empty() ? run(m_database, "COMMIT") : run(m_database, "RELEASE " + m_savepoint);
    if (!ok) {
        rollback();
        return false;
    }
    m_active = false;
    return true;
}

void ScopedTransaction::rollback()
{
    if (!m_active)
        return;
    // Cleared first, so the destructor does not roll back again.
    m_active = false;
    sqlite3* h = m_database.Handle();
    if (!h)
        return;
    // Errors here are not reported over the error that caused the rollback.
    if (m_savepoint.empty()) {
        // SQLite ends the transaction by itself on some errors; ROLLBACK would then fail.
        if (!sqlite3_get_autocommit(h))
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        // ROLLBACK TO leaves the savepoint open; RELEASE removes it.
        std::string sql = "ROLLBACK TO " + m_savepoint + "; RELEASE " + m_savepoint;
        sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr);
    }
}
