/*
 * Runs one SQL query to its end in the constructor and keeps the rows, column names and declared
 * types in memory, so the readers here work without SQLite. A caller looks up a column's index by
 * name and passes it with a row number to the typed readers, which all go through value(). That
 * method answers a null for a position outside the result, so the -1 of an unknown column reads as
 * a null.
 */
#include "import/QueryRows.h"

#include "db/SqliteStatement.h"
#include "platform/AsciiText.h"

#include <cmath>

namespace
{
const DbValue kNull;
}

QueryRows::QueryRows(sqlite3* db, const std::string& sql, const std::vector<DbValue>& params)
{
    if (!db) {
        m_error = "勘察数据库没有打开";
        return;
    }
    SqliteStatement statement(db, sql);
    if (!statement.ok() || !statement.bind(params)) {
        m_error = sqlite3_errmsg(db);
        return;
    }
    const int count = statement.columnCount();
    for (int i = 0; i < count; ++i) {
        m_names.emplace_back(sqlite3_column_name(statement.get(), i));
        const char* declared = sqlite3_column_decltype(statement.get(), i);
        // An expression has no declared type; its empty entry keeps this list in step with
        // m_names. Upper case is what isTextColumn searches for.
        m_declaredTypes.emplace_back(declared ? AsciiText::toUpper(declared) : "");
    }
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW) {
        std::vector<DbValue> row;
        row.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            row.push_back(statement.column(i));
        m_rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        m_error = sqlite3_errmsg(db);
        // A step that fails part way drops the rows already read, so no partial result remains.
        m_rows.clear();
        return;
    }
    m_ok = true;
}

int QueryRows::column(std::string_view name) const
{
    for (size_t i = 0; i < m_names.size(); ++i)
        if (AsciiText::equalsNoCase(m_names[i], name))
            return int(i);
    // "table.column" or "alias.column" as a query names a joined column; a result that names the
    // column plainly answers too.
    const size_t dot = name.find('.');
    // Cuts at the first dot and tries again: "h.DEPTH" is looked up as "DEPTH".
    return dot == std::string_view::npos ? -1 : column(name.substr(dot + 1));
}

bool QueryRows::isTextColumn(int column) const
{
    if (column < 0 || size_t(column) >= m_declaredTypes.size())
        return false;
    const std::string& d = m_declaredTypes[size_t(column)];
    for (const char* word : {"CHAR", "TEXT", "CLOB", "MEMO"})
        if (d.find(word) != std::string::npos)
            return true;
    return false;
}

const DbValue& QueryRows::value(size_t row, int column) const
{
    if (row >= m_rows.size() || column < 0 || size_t(column) >= m_rows[row].size())
        return kNull;
    return m_rows[row][size_t(column)];
}

std::string QueryRows::text(size_t row, int column) const
{
    return value(row, column).toText();
}

std::string QueryRows::code(size_t row, int column) const
{
    return std::string(AsciiText::trim(text(row, column), " \t\r\n"));
}

double QueryRows::number(size_t row, int column, double nullValue) const
{
    const DbValue& v = value(row, column);
    return v.isNull() ? nullValue : v.toDouble();
}

long long QueryRows::integer(size_t row, int column, long long nullValue) const
{
    const DbValue& v = value(row, column);
    switch (v.type()) {
    case DbValue::Type::Null: return nullValue;
    case DbValue::Type::Integer: return v.integer();
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    default: return (long long)std::llround(v.toDouble());
    }
}
