#pragma once
// PreparedInsert: one INSERT of a table's columns, prepared once and run once per row with the
// row's values bound in the order of the columns. Every bulk insert of rows goes through it: the
// import's writer (FeeWriter::insert, one per kind of row) and the statistics rows
// (CStatCalculator::AppendStatRows); each caller reports a failure in its own words from the
// connection's error, and sql() names the statement.
//   PreparedInsert("g_ZuanKongTJ", {"GongChengXuHao", "ShuLiang"}) prepares
//   INSERT INTO g_ZuanKongTJ (GongChengXuHao, ShuLiang) VALUES (?,?)

#include "db/DbValue.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class CADODataBase;
class SqliteStatement;
struct sqlite3;

class PreparedInsert
{
public:
    // Prepares the insert on db (null: nothing is prepared). table and columns are put into the
    // statement as given: a caller quotes a name that is not its own constant
    // (SqliteStatement::QuoteIdentifier). ok() tells whether it was prepared; the reason is then
    // on the connection.
    PreparedInsert(sqlite3* db, const std::string& table, const std::vector<std::string>& columns);
    PreparedInsert(const CADODataBase& db, const std::string& table, const std::vector<std::string>& columns);
    ~PreparedInsert();
    PreparedInsert(const PreparedInsert&) = delete;
    PreparedInsert& operator=(const PreparedInsert&) = delete;

    bool ok() const;
    // The statement's text, for messages.
    const std::string& sql() const { return m_sql; }

    // Inserts one row: values, one per column in order, are bound as they are (an empty text
    // stays an empty text). False when the insert is not prepared, the count of values is not the
    // count of columns, or SQLite refuses the row; the reason is then on the connection.
    bool Run(std::span<const DbValue> values);

private:
    std::string m_sql;
    std::unique_ptr<SqliteStatement> m_statement;
    int m_columnCount;
};
