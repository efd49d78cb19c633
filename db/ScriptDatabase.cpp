/*
 * Runs SQL text straight on one SQLite connection held by m_db. open() must succeed before scripts
 * or queries run; a failing call leaves its reason on the connection, where message() and
 * sqliteText() read it until the next call replaces it.
 */
#include "db/ScriptDatabase.h"

#include "db/DbErrorTranslator.h"

#include <sqlite3.h>

Status ScriptDatabase::open(const std::filesystem::path& file)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    m_db.reset(raw);
    if (rc == SQLITE_OK)
        return Status::Ok();
    // SQLite usually hands out a handle even when opening fails, and the reason lives on it, so it
    // is read before the reset closes it.
    std::string reason = raw ? DbErrorTranslator::SqliteMessage(raw) : DbErrorTranslator::SqliteText(rc, sqlite3_errstr(rc));
    m_db.reset();
    return Status::Error(reason);
}

bool ScriptDatabase::runScript(const std::string& sql, std::size_t& failedAt, std::string& reason)
{
    const char* start = sql.c_str();
    const char* tail = start;
    while (*tail) {
        const char* statementStart = tail;
        sqlite3_stmt* raw = nullptr;
        // Compiles one statement and moves tail past it, which is how the loop advances through
        // the script.
        int rc = sqlite3_prepare_v2(m_db.get(), tail, -1, &raw, &tail);
        SqliteStatementHandle statement(raw);
        if (rc == SQLITE_OK && statement) {
            // Rows are discarded; stepping on is what carries the statement to its end.
            while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            }
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            failedAt = std::size_t(statementStart - start);
            reason = message();
            return false;
        }
        if (!raw && tail == statementStart)
            break; // only blanks or comments were left
    }
    return true;
}

bool ScriptDatabase::queryColumn(const std::string& sql, std::vector<std::string>& out)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        return false;
    SqliteStatementHandle statement(raw);
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    // After an error, the rows read so far stay in out.
    return rc == SQLITE_DONE;
}

bool ScriptDatabase::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db.get());
}

std::string ScriptDatabase::sqliteText() const
{
    return sqlite3_errmsg(m_db.get());
}

std::string ScriptDatabase::message() const
{
    return DbErrorTranslator::SqliteMessage(m_db.get());
}

bool ScriptDatabase::close()
{
    // release() gives up ownership first, so the destructor does not close the handle again. With
    // nothing open this is true, as SQLite accepts a null handle.
    return sqlite3_close(m_db.release()) == SQLITE_OK;
}
