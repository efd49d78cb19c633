#pragma once
// The transaction of one statistics routine (a savepoint when a computation is already running):
// what the routine wrote stays only when it reaches Finish(); any other way out rolls it back, so
// the table keeps its old rows, and the routine reports why once.
// Mend: a routine used to stop silently with the old rows deleted and the new ones half written.
//
// Internal to the engine (stats/ only).

#include "db/ScopedTransaction.h"
#include "platform/Status.h"

#include <string>

class CADODataBase;

class RoutineTransaction
{
public:
    // table: the statistics table the routine computes, named in its failure message.
    // readError: where the computation keeps the first value it could not read; Finish fails
    // with it when it is not empty.
    RoutineTransaction(CADODataBase& database, std::string table, const std::string& readError);

    bool IsActive() const { return m_transaction.isActive(); }
    // The routine's failure: which table, that its old rows stay, and why.
    Status Fail(const std::string& detail) const;
    // The same with the connection's last error as the reason.
    Status FailOnDatabase() const;
    // Keeps what the routine wrote, unless a value could not be read (then as Fail).
    Status Finish();
    // Deletes the project's rows of one work category from a statistics table; false with the
    // error kept on the connection.
    bool DeleteRows(const std::string& table, int project, int category);
    // Deletes what one pass of a per-item routine replaces: in the all-holes pass (1) the table's
    // rows (DeleteRows), in every pass the table's g_TJResult sum of the pass and category.
    bool DeletePassRows(const std::string& table, int project, int category, int pass);

private:
    CADODataBase& m_database;
    std::string m_table;
    const std::string& m_readError;
    ScopedTransaction m_transaction;
};
