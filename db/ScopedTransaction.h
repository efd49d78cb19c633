#pragma once
// A transaction that is rolled back unless commit() is reached. Outside a transaction it begins
// one (BEGIN IMMEDIATE, so a second connection cannot slip a write in between); inside one it
// opens a savepoint, so routines nest. The destructor never throws.
//
//     ScopedTransaction tx(db);
//     ... delete the old rows, insert the new ones ...
//     return tx.commit();          // any early return leaves the old rows

#include <string>

class CADODataBase;

class ScopedTransaction
{
public:
    explicit ScopedTransaction(CADODataBase& database);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    // False when the transaction could not be begun (the error is kept on the connection).
    bool isActive() const { return m_active; }
    // Makes the changes permanent (or releases the savepoint into the outer transaction). False
    // with the error kept on the connection when that fails; everything is then rolled back.
    [[nodiscard]] bool commit();
    // Undoes the changes now; commit() is then refused.
    void rollback();

private:
    CADODataBase& m_database;
    std::string m_savepoint;
    bool m_active = false;
};
