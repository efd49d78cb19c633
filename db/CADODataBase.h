#pragma once
// The program's connection object: one connection to one database file, kept for the whole run
// (see GlobalConnections.h for the four instances). It never shows a message and never throws:
// a failed Open keeps the error as text and code, returns false, and the caller decides what to
// tell the user.
//
// The connection string keeps the format the program has always written
// ("Provider=...;Data Source=<path>;Jet OLEDB:Database Password=...;"): Data Source names a SQLite
// file, which must exist (a missing file is never created) and must be a database. The password
// is accepted and not used; it is masked in every error text.

#include "db/DbValue.h"
#include "db/SqliteHandle.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CADODataBase
{
public:
    CADODataBase();
    ~CADODataBase();
    CADODataBase(const CADODataBase&) = delete;
    CADODataBase& operator=(const CADODataBase&) = delete;

    // Closes an open connection first; an empty text reopens with the stored connection string.
    // True when the database file was opened and answers as a database; false with the error kept
    // (GetLastErrorString), the object then closed.
    bool Open(const std::string& connectionString = {});
    // As Open, for the program's fee database: any other file (an empty file, another program's
    // database, a file that is no database) is refused before anything is written to it, with one
    // message naming the path. A fee database carries kFeeApplicationId, which initdb writes; one
    // made before that mark is known by its tables.
    bool OpenFeeDatabase(const std::string& connectionString = {});
    // The SQLite application id of every fee database ("TQKC").
    static constexpr int32_t kFeeApplicationId = 0x54514B43;
    bool IsOpen() const;
    void Close();

    // Closes an open connection first, then takes over handle, an open SQLite database that
    // stands for the file dataSource (the investigation import works on a private copy of its
    // source, held in memory, never on the file itself: PrivateCopy). The handle is closed with
    // the connection. Returns false when handle is null.
    bool OpenPrivateCopy(SqliteHandle handle, const std::string& dataSource);

    // "Connection String = <string, password masked>\nCADODataBase Error\n\tCode = ...\n..."
    std::string GetLastErrorString() const { return m_strLastError; }
    uint32_t GetLastError() const { return m_dwLastError; }
    // SQLite's extended result code of the kept error (SQLITE_CONSTRAINT_UNIQUE, SQLITE_CANTOPEN...),
    // which tells what failed where the text is only words; 0 when the kept error is not SQLite's
    // (a recordset's own error kept here) or none was kept.
    int GetSqliteErrorCode() const { return m_nSqliteError; }
    // Its primary code (the low byte: SQLITE_CONSTRAINT, SQLITE_CANTOPEN...); 0 as above.
    int GetSqlitePrimaryErrorCode() const { return m_nSqliteError & 0xff; }

    // Runs one action statement with ? parameters bound to params, in order. False with the error
    // kept in this object's last error. Values are always bound, never pasted into the text.
    bool Execute(const std::string& sql, const std::vector<DbValue>& params = {});

    // How long a statement waits for another connection's write lock before it fails with
    // "database is locked" (5 s unless set). Applies to the open connection and later opens.
    void SetBusyTimeout(int milliseconds);
    // What runs while a statement waits for another connection's lock: called every few tens of
    // milliseconds of the wait, on the thread that runs the statement (the program keeps its
    // window painted with it). It must not use this connection. Empty: the wait only sleeps.
    // Kept for later opens.
    void SetBusyWaitHandler(std::function<void()> handler);
    // How many waits for another connection's lock ran out on this object (each one failed its
    // statement with SQLITE_BUSY), counted since it was made.
    uint64_t BusyWaitsTimedOut() const { return m_busyWaitsTimedOut; }

    // The SQLite handle, for db/'s own classes (the recordset, the transaction guard, QueryRows,
    // FeeWriter) and for the tests; null while closed. Code above db/ passes the connection.
    sqlite3* Handle() const { return m_db; }
    // Whether a transaction (BEGIN or a savepoint) is open on the connection; false while closed.
    bool InTransaction() const;
    // Whether SQLite's last call on the connection failed: a write refused for a reason of the
    // caller's own leaves no error here. False while closed.
    bool LastCallFailed() const;
    // SQLite's last error of the connection as DbErrorTranslator::SqliteMessage words it.
    std::string SqliteMessage() const;
    // The file Data Source named at the last Open (empty before).
    const std::string& DataSourcePath() const { return m_dataSource; }

    // What tells whether the database can have changed. Two stamps of one connection match only
    // when between them it was neither closed nor reopened, changed no row (in any table, its
    // temporary ones too, committed or not), changed no schema (of the database or the temporary
    // one) and no other connection committed to the file. A stamp of a closed connection, or one
    // that could not be read, matches none.
    struct ChangeStamp
    {
        // The opening of the connection (unique in the process); 0 for no stamp.
        uint64_t opening = 0;
        int64_t rowChanges = 0;
        int64_t dataVersion = 0;
        int64_t schemaVersion = 0;
        int64_t tempSchemaVersion = 0;
        bool Matches(const ChangeStamp& other) const;
    };
    ChangeStamp GetChangeStamp() const;
    // Whether the connection holds its database's write lock (a write transaction is open): no
    // other connection can commit until it ends. False while closed.
    bool HoldsWriteLock() const;

    // Keeps an error of this connection (used by Execute and ScopedTransaction): code is SQLite's
    // result code, kept as both GetLastError and GetSqliteErrorCode.
    void ReportError(uint32_t code, const std::string& meaning, const std::string& description);
    // Keeps an error as above with SQLite's result code apart (0 when the error is not SQLite's,
    // as a recordset's own error that is kept on its connection).
    void ReportError(uint32_t code, const std::string& meaning, const std::string& description, int sqliteCode);
    // Keeps SQLite's last error of this connection (in Chinese where it is the file's fault: locked,
    // full, damaged...), followed by " (sql)" when sql is given; "数据库未打开。" while closed.
    void ReportSqliteError(const std::string& sql = {});

    // The Data Source value of a connection string: keys compare without regard to case, the value
    // is trimmed ("Data Source= x;" and "Data Source=x;" both give "x"), a quoted value is taken
    // whole without its quotes ("Data Source=\"a;b.db\";" gives "a;b.db"). Empty when absent.
    static std::string ParseDataSource(const std::string& connectionString);
    // value as a connection string value: as it is, or in double quotes (inner ones doubled) when
    // it holds ";", a quote, or blanks at its ends.
    static std::string QuoteValue(const std::string& value);
    // The connection string with the value of every key that contains "password" replaced by "******".
    static std::string MaskPassword(const std::string& connectionString);

private:
    bool OpenFile(const std::string& connectionString, bool feeDatabaseOnly);
    // SQLite's busy handler of the connection (self: this object): waits in short steps, running
    // the wait handler between them, until the busy timeout has passed.
    static int BusyWait(void* self, int attempt);

    sqlite3* m_db = nullptr;
    std::string m_strConnection;
    std::string m_strLastError;
    uint32_t m_dwLastError = 0;
    // SQLite's extended result code of the kept error; 0 when it is not SQLite's.
    int m_nSqliteError = 0;
    std::string m_dataSource;
    int m_busyTimeoutMs = 5000;
    std::function<void()> m_busyWaitHandler;
    // When the wait for the lock being waited for began.
    std::chrono::steady_clock::time_point m_busyWaitStart;
    uint64_t m_busyWaitsTimedOut = 0;
    // The opening of the open connection (ChangeStamp); 0 while closed.
    uint64_t m_opening = 0;
};
