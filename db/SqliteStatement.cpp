/*
 * Wraps one compiled statement through its life: the constructor prepares it, bind() fills its
 * parameters, step() runs it and column() reads the current row. Check ok() first, since a failed
 * prepare leaves m_stmt null. To run it again, call reset() before binding new values.
 */
#include "db/SqliteStatement.h"

#include "db/CADODataBase.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3* db, const std::string& sql)
{
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &m_stmt, &tail) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return;
    }
    if (tail)
        m_tail = tail;
}

SqliteStatement::SqliteStatement(const CADODataBase& db, const std::string& sql) : SqliteStatement(db.Handle(), sql) {}

std::string SqliteStatement::QuoteIdentifier(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        // The name a"b becomes "a""b", so a quote inside cannot end the identifier early.
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

bool SqliteStatement::bind(const std::vector<DbValue>& params)
{
    // The counts must be equal, so a forgotten parameter is refused here instead of running as
    // NULL.
    if (!m_stmt || sqlite3_bind_parameter_count(m_stmt) != int(params.size()))
        return false;
    for (size_t i = 0; i < params.size(); ++i) {
        if (!bindAt(int(i) + 1, params[i]))
            return false;
    }
    return true;
}

bool SqliteStatement::bindAt(int position, const DbValue& v)
{
    // Stays an error if no case below matches.
    int rc = SQLITE_MISUSE;
    switch (v.type()) {
    case DbValue::Type::Null:
        rc = sqlite3_bind_null(m_stmt, position);
        break;
    case DbValue::Type::Integer:
        rc = sqlite3_bind_int64(m_stmt, position, v.integer());
        break;
    case DbValue::Type::Real:
        rc = sqlite3_bind_double(m_stmt, position, v.real());
        break;
    case DbValue::Type::Text:
        // The length is passed, so text may hold zero bytes; SQLITE_TRANSIENT makes SQLite copy
        // it, so v need not outlive the call.
        rc = sqlite3_bind_text(m_stmt, position, v.text().data(), int(v.text().size()), SQLITE_TRANSIENT);
        break;
    case DbValue::Type::Blob:
        rc = sqlite3_bind_blob(m_stmt, position, v.text().data(), int(v.text().size()), SQLITE_TRANSIENT);
        break;
    }
    return rc == SQLITE_OK;
}

int SqliteStatement::step()
{
    return sqlite3_step(m_stmt);
}

bool SqliteStatement::stepDone()
{
    return step() == SQLITE_DONE;
}

void SqliteStatement::reset()
{
    // Rewinds the statement but keeps its bound values. The code returned only repeats the last
    // step's error.
    sqlite3_reset(m_stmt);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

DbValue SqliteStatement::column(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return DbValue(int64_t(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return DbValue(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT:
        return DbValue(std::string(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index)),
                                   size_t(sqlite3_column_bytes(m_stmt, index))));
    case SQLITE_BLOB: {
        // SQLite gives a null pointer for an empty blob, and std::string must not be built from
        // null.
        const char* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
        return DbValue::blob(std::string(p ? p : "", size_t(sqlite3_column_bytes(m_stmt, index))));
    }
    default:
        // SQL NULL becomes the default DbValue.
        return DbValue();
    }
}
