#pragma once
// QueryRows: the whole result of one query on the investigation source or the fee database, read
// into memory at once, as the importers walk it (often twice, and after counting it for the
// progress display). Reads go by column name, found without regard to case, and follow the
// import's null rules: a null text reads as "", a null number as 0 or a given value. A column the result does not have reads as null.
//
// A number column (declared INTEGER, DOUBLE, SMALLINT, ...) of a source may hold text, which
// SQLite keeps as it is: blank text reads as null and a number written as text as that number.
// Other text ("deep") is no value: while a ValueCheck is alive (an import step), reading it gives
// null and the check keeps the first such value, named by its table, its row and its column, so
// that the step is refused instead of storing 0 without a word.

#include "db/DbValue.h"

#include <string>
#include <string_view>
#include <vector>

class CADODataBase;

class QueryRows
{
public:
    // The values that reads refused while it is alive; checks nest (the innermost one collects).
    class ValueCheck
    {
    public:
        ValueCheck();
        ~ValueCheck();
        ValueCheck(const ValueCheck&) = delete;
        ValueCheck& operator=(const ValueCheck&) = delete;
        // The first refused value as the user is told of it
        // ("表z_g_TuCeng中ZKBH为ZK1的记录：TCCDSD的值“deep”不是数值"); "" while none.
        const std::string& refusal() const { return m_refusal; }

    private:
        friend class QueryRows;
        std::string m_refusal;
        ValueCheck* m_outer;
    };

    // Runs sql with params bound on db and reads every row. ok() tells whether it worked.
    QueryRows(const CADODataBase& db, const std::string& sql, const std::vector<DbValue>& params = {});
    // No rows, not ok(): what a query that was never run gives.
    QueryRows() = default;

    bool ok() const { return m_ok; }
    // Why the query failed (the database's reason, in Chinese where it is a failure of the file).
    const std::string& error() const { return m_error; }

    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }

    // Index of a column ("ZKBH", or "j.ZKBH" as the query names it); -1 when there is none.
    int column(std::string_view name) const;
    // True when the column is declared with a text type (VARCHAR, TEXT, CHAR, LONGTEXT, MEMO).
    bool isTextColumn(int column) const;

    const DbValue& value(size_t row, int column) const;
    bool isNull(size_t row, int column) const { return value(row, column).isNull(); }
    // The text of a value as stored ("" for null; numbers as their shortest text).
    std::string text(size_t row, int column) const;
    // The text without blanks at either end, as codes are read.
    std::string code(size_t row, int column) const;
    double number(size_t row, int column, double nullValue = 0) const;
    long long integer(size_t row, int column, long long nullValue = 0) const;

private:
    // Keeps the refusal of value (row, column), text in a number column, in the active check;
    // false when it is a value.
    bool refuse(size_t row, int column) const;

    bool m_ok = false;
    std::string m_error;
    std::vector<std::string> m_names;
    std::vector<std::string> m_declaredTypes;
    // Per column: its table (as the database names it) and whether it is declared a number.
    std::vector<std::string> m_tables;
    std::vector<bool> m_numberColumns;
    std::vector<std::vector<DbValue>> m_rows;
};
