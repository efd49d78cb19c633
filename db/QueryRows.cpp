/*
 * Runs the query to its end in the constructor and keeps the rows as DbValues, so later reads need
 * neither statement nor connection. As rows come in, text in columns declared as numbers becomes a
 * number or null where it can; what stays text there is what value() later hands to refuse().
 * text(), code(), number() and integer() go through value() and so share its null for absent cells
 * and its refusals. The active check is found through a thread-local pointer, so it acts on reads
 * made by the thread that created it.
 */
#include "db/QueryRows.h"

#include "db/CADODataBase.h"
#include "db/DbErrorTranslator.h"
#include "db/SqliteStatement.h"
#include "platform/AsciiText.h"
#include "platform/NumberFormat.h"

#include <sqlite3.h>

#include <cmath>

namespace
{
// value() returns a reference, so the null it gives needs an object that outlives the call.
const DbValue kNull;

// The check of the import step being run.
thread_local QueryRows::ValueCheck* t_check = nullptr;

// A column declared as a number; dates (kept as text by the Access loader), text and binary
// columns are not.
bool isNumberType(const std::string& declared)
{
    // Tested before the number words, so a declaration with words of both lists is no number. The
    // words are upper-case, as the constructor makes the declared types; an empty declaration
    // matches neither list.
    for (const char* word : {"CHAR", "TEXT", "CLOB", "MEMO", "DATE", "TIME", "BINARY", "BLOB"})
        if (declared.find(word) != std::string::npos)
            return false;
    for (const char* word : {"INT", "REAL", "FLOA", "DOUB", "NUMERIC", "DECIMAL", "SINGLE", "CURRENCY", "MONEY", "BYTE",
                             "BIT"})
        if (declared.find(word) != std::string::npos)
            return true;
    return false;
}
} // namespace

// Puts the new check in front of the active one: with A alive, creating B makes B collect, and the
// end of B puts A back. Checks must therefore end in reverse order of creation, on the thread that
// made them.
QueryRows::ValueCheck::ValueCheck() : m_outer(t_check)
{
    t_check = this;
}

QueryRows::ValueCheck::~ValueCheck()
{
    t_check = m_outer;
}

QueryRows::QueryRows(const CADODataBase& connection, const std::string& sql, const std::vector<DbValue>& params)
{
    sqlite3* db = connection.Handle();
    if (!db) {
        m_error = "勘察数据库没有打开";
        return;
    }
    SqliteStatement statement(db, sql);
    if (!statement.ok() || !statement.bind(params)) {
        m_error = DbErrorTranslator::SqliteMessage(db);
        return;
    }
    const int count = statement.columnCount();
    for (int i = 0; i < count; ++i) {
        m_names.emplace_back(sqlite3_column_name(statement.get(), i));
        // SQLite gives null for an expression; it is kept as "" so that the per-column lists stay
        // in step by index.
        const char* declared = sqlite3_column_decltype(statement.get(), i);
        m_declaredTypes.emplace_back(declared ? AsciiText::toUpper(declared) : "");
        const char* table = sqlite3_column_table_name(statement.get(), i);
        m_tables.emplace_back(table ? table : "");
        m_numberColumns.push_back(isNumberType(m_declaredTypes.back()));
    }
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW) {
        std::vector<DbValue> row;
        row.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            DbValue value = statement.column(i);
            // Text in a number column: blank is no value, a number written as text that number.
            if (m_numberColumns[size_t(i)] && value.type() == DbValue::Type::Text) {
                // A text "12.5" becomes the number 12.5, while "deep" stays text, which is how
                // value() recognises it later.
                double number = 0;
                if (AsciiText::trim(value.text()).empty())
                    value = DbValue();
                else if (NumberFormat::Parse(value.text(), number))
                    value = DbValue(number);
            }
            row.push_back(std::move(value));
        }
        m_rows.push_back(std::move(row));
    }
    // The loop also ends on an error in mid-result. The rows read so far are dropped, so that a
    // caller cannot take a part for the whole.
    if (rc != SQLITE_DONE) {
        m_error = DbErrorTranslator::SqliteMessage(db);
        m_rows.clear();
        return;
    }
    m_ok = true;
}

int QueryRows::column(std::string_view name) const
{
    // The full name is tried first, so a result column whose name has a dot is found as it stands;
    // of equal names the first wins.
    for (size_t i = 0; i < m_names.size(); ++i)
        if (AsciiText::equalsNoCase(m_names[i], name))
            return int(i);
    // "table.column" or "alias.column" as a query names a joined column; a result that names the
    // column plainly answers too.
    const size_t dot = name.find('.');
    // Each call drops one prefix: "a.b.c" is tried whole, then as "b.c", then as "c".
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
    // Bounds come first, so a missing column (-1 from column()) reads as null and is not reported
    // as a refusal.
    if (row >= m_rows.size() || column < 0 || size_t(column) >= m_rows[row].size())
        return kNull;
    const DbValue& v = m_rows[row][size_t(column)];
    // Only text in a number column, while a check is alive, can be refused.
    if (t_check && (v.type() == DbValue::Type::Text || v.type() == DbValue::Type::Blob) &&
        m_numberColumns[size_t(column)] && refuse(row, column))
        return kNull;
    return v;
}

bool QueryRows::refuse(size_t row, int column) const
{
    const DbValue& v = m_rows[row][size_t(column)];
    if (!t_check->m_refusal.empty())
        return true;
    // Mend: such a value was read as 0 and stored without a word (a depth "deep" as 0 m).
    const std::string& table = m_tables[size_t(column)];
    std::string key;
    for (const char* name : {"ZKBH", "QYBH", "GCBH"}) {
        const int k = this->column(name);
        if (k < 0 || m_numberColumns[size_t(k)])
            continue;
        const DbValue& keyValue = m_rows[row][size_t(k)];
        key += (key.empty() ? "" : "、") + std::string(name) + "为" +
               (keyValue.isNull() || keyValue.toText().empty() ? std::string("空") : keyValue.toText());
    }
    // Without a usable key column the row is named by its place, counted from 1.
    const std::string where = key.empty() ? "第" + std::to_string(row + 1) + "条记录" : key + "的记录";
    const std::string shown = v.type() == DbValue::Type::Text ? "“" + v.text() + "”" : std::string("(二进制数据)");
    t_check->m_refusal = (table.empty() ? "查询结果" : "表" + table + "中") + where + "：" + m_names[size_t(column)] + "的值" +
                         shown + "不是数值";
    return true;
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
    // nullValue also stands in for a missing column and for a refused value; the active check's
    // refusal() tells of the latter.
    return v.isNull() ? nullValue : v.toDouble();
}

long long QueryRows::integer(size_t row, int column, long long nullValue) const
{
    const DbValue& v = value(row, column);
    switch (v.type()) {
    case DbValue::Type::Null: return nullValue;
    case DbValue::Type::Integer: return v.integer();
    // A number that came as text is held as a real, so it is rounded here, halves away from zero:
    // 2.5 gives 3 and -2.5 gives -3.
    default: return (long long)std::llround(v.toDouble());
    }
}
