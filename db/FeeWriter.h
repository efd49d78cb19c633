#pragma once
// FeeWriter: how an import step writes the fee database. Action statements run with bound values;
// each kind of insert is prepared once and run per row (a PreparedInsert, through which the
// statistics write their rows too). Texts follow the recordset's rule: an empty text is written as
// null. A failure comes back as a Status carrying SQLite's reason (a refused key or constraint
// included), for the import summary.

#include "db/DbValue.h"
#include "platform/Status.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CADODataBase;
class PreparedInsert;
struct sqlite3;

class FeeWriter
{
public:
    // Writes through db's connection as it is now (a closed one refuses every write).
    explicit FeeWriter(const CADODataBase& db);
    ~FeeWriter();
    FeeWriter(const FeeWriter&) = delete;
    FeeWriter& operator=(const FeeWriter&) = delete;

    Status execute(const std::string& sql, const std::vector<DbValue>& params = {});
    // INSERT INTO table (columns) VALUES (values), values in the order of columns.
    Status insert(const std::string& table, const std::vector<std::string>& columns, std::vector<DbValue> values);

    // A 16-bit sequence or code number checked before it is written: the schema keeps these
    // columns 16-bit, as the program has always read them.
    static Status checkSmallInt(long long value, const std::string& what);

private:
    Status failed(const std::string& sql) const;
    // Finds or prepares the insert into table of columns and makes it the last one.
    Status prepareInsert(const std::string& table, const std::vector<std::string>& columns);

    sqlite3* m_db;
    std::map<std::string, std::unique_ptr<PreparedInsert>> m_inserts;
    // The insert run last with its table and columns: rows of one kind mostly follow each other,
    // and comparing the names is cheaper than forming the key of m_inserts per row.
    std::string m_lastTable;
    std::vector<std::string> m_lastColumns;
    PreparedInsert* m_lastInsert = nullptr;
};
