#pragma once
// A prepared SQLite statement owned in scope: finalised on every path out. Binds DbValue
// parameters and reads columns back as DbValue.

#include "db/DbValue.h"

#include <string>
#include <string_view>
#include <vector>

class CADODataBase;
struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement
{
public:
    // Prepares sql on db; ok() tells whether it worked (the error is then on db: sqlite3_errmsg).
    SqliteStatement(sqlite3* db, const std::string& sql);
    // The same on the connection db, as code above db/ prepares one (a closed one prepares none).
    SqliteStatement(const CADODataBase& db, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // A table or column name as an SQL identifier: in double quotes, inner quotes doubled. Names
    // cannot be bound as parameters, so every name that reaches SQL text goes through here.
    static std::string QuoteIdentifier(std::string_view name);

    bool ok() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt; }
    // Text after the first statement (the statement compiled only the first one).
    const std::string& tail() const { return m_tail; }

    // Binds params to ?1..?n. False when the count does not match or a bind fails.
    bool bind(const std::vector<DbValue>& params);
    // Binds one value to ?position (from 1). False when the bind fails.
    bool bindAt(int position, const DbValue& value);
    int step();
    // Steps once; true when the statement ran to its end (an INSERT, UPDATE or DELETE done).
    bool stepDone();
    void reset();
    int columnCount() const;
    DbValue column(int index) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    std::string m_tail;
};
