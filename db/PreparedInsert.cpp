/*
 * Builds an INSERT with one parameter mark per column, prepares it in the constructor and runs it
 * again for each row. A failed preparation shows in ok() and as false from Run.
 */
#include "db/PreparedInsert.h"

#include "db/CADODataBase.h"
#include "db/SqliteStatement.h"

#include <sqlite3.h>

namespace
{
std::string insertSql(const std::string& table, const std::vector<std::string>& columns)
{
    std::string sql = "INSERT INTO " + table + " (";
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? ", " : "") + columns[i];
        marks += i ? ",?" : "?";
    }
    return sql + ") VALUES (" + marks + ")";
}
} // namespace

PreparedInsert::PreparedInsert(sqlite3* db, const std::string& table, const std::vector<std::string>& columns)
    : m_sql(insertSql(table, columns)), m_columnCount(int(columns.size()))
{
    if (db)
        m_statement = std::make_unique<SqliteStatement>(db, m_sql);
}

PreparedInsert::PreparedInsert(const CADODataBase& db, const std::string& table, const std::vector<std::string>& columns)
    : PreparedInsert(db.Handle(), table, columns)
{
}

PreparedInsert::~PreparedInsert() = default;

bool PreparedInsert::ok() const
{
    return m_statement && m_statement->ok();
}

bool PreparedInsert::Run(std::span<const DbValue> values)
{
    // A row of the wrong length is refused before binding, as its values would not pair with the
    // columns.
    if (!ok() || int(values.size()) != m_columnCount)
        return false;
    SqliteStatement& statement = *m_statement;
    // Comes before the binding: SQLite refuses new values on a statement that was stepped and not
    // reset.
    statement.reset();
    // SQLite counts parameters from 1, so values[0] goes to mark 1.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!statement.bindAt(int(i) + 1, values[i]))
            return false;
    return statement.step() == SQLITE_DONE;
}
