#include "db/CADODataBase.h"

#include "db/SqliteStatement.h"
#include "platform/AsciiText.h"

#include <sqlite3.h>

#include <cstdio>

namespace
{
std::string trim(const std::string& s)
{
    return std::string(AsciiText::trim(s));
}

std::string lower(const std::string& s)
{
    return AsciiText::toLower(s);
}
} // namespace

CADODataBase::CADODataBase() = default;

CADODataBase::~CADODataBase()
{
    Close();
}

std::string CADODataBase::ParseDataSource(const std::string& connectionString)
{
    size_t pos = 0;
    while (pos <= connectionString.size()) {
        size_t end = connectionString.find(';', pos);
        if (end == std::string::npos)
            end = connectionString.size();
        std::string piece = connectionString.substr(pos, end - pos);
        size_t eq = piece.find('=');
        if (eq != std::string::npos && lower(trim(piece.substr(0, eq))) == "data source")
            return trim(piece.substr(eq + 1));
        pos = end + 1;
    }
    return {};
}

std::string CADODataBase::MaskPassword(const std::string& connectionString)
{
    std::string out;
    size_t pos = 0;
    while (pos < connectionString.size()) {
        size_t end = connectionString.find(';', pos);
        bool last = end == std::string::npos;
        if (last)
            end = connectionString.size();
        std::string piece = connectionString.substr(pos, end - pos);
        size_t eq = piece.find('=');
        if (eq != std::string::npos && lower(piece.substr(0, eq)).find("password") != std::string::npos)
            piece = piece.substr(0, eq + 1) + "******";
        out += piece;
        if (!last)
            out += ';';
        pos = end + 1;
    }
    return out;
}

bool CADODataBase::Open(const std::string& connectionString)
{
    if (IsOpen())
        Close();
    if (!connectionString.empty())
        m_strConnection = connectionString;

    m_dataSource = ParseDataSource(m_strConnection);
    if (m_dataSource.empty()) {
        ReportError(SQLITE_CANTOPEN, sqlite3_errstr(SQLITE_CANTOPEN), "连接字符串中没有数据源(Data Source)。");
        return false;
    }

    // One UI thread uses each connection, so SQLite's own locking is left out (NOMUTEX).
    // Without SQLITE_OPEN_CREATE a missing file fails here, as it did with Jet; it is never
    // replaced by a new empty database.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(m_dataSource.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string description = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        int ext = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        ReportError(uint32_t(ext), sqlite3_errstr(ext), "无法打开数据库文件 " + m_dataSource + ": " + description);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    // The table editor has its own connection to the same file: wait for its write lock.
    sqlite3_busy_timeout(db, m_busyTimeoutMs);

    // SQLite opens any file; only the first statement finds out that it is not a database.
    const char* setup = "PRAGMA schema_version; PRAGMA foreign_keys=ON; PRAGMA journal_mode=WAL;";
    rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        int ext = sqlite3_extended_errcode(db);
        std::string description = sqlite3_errmsg(db);
        sqlite3_close(db);
        ReportError(uint32_t(ext), sqlite3_errstr(ext), description + " (" + m_dataSource + ")");
        return false;
    }
    m_db = db;
    return true;
}

bool CADODataBase::OpenPrivateCopy(sqlite3* handle, const std::string& dataSource)
{
    if (IsOpen())
        Close();
    m_strConnection = "Data Source=" + dataSource + ";";
    m_dataSource = dataSource;
    if (!handle) {
        ReportError(SQLITE_CANTOPEN, sqlite3_errstr(SQLITE_CANTOPEN), "无法打开数据库文件 " + dataSource);
        return false;
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, m_busyTimeoutMs);
    m_db = handle;
    return true;
}

bool CADODataBase::IsOpen() const
{
    return m_db != nullptr;
}

void CADODataBase::Close()
{
    if (!m_db)
        return;
    // Statements are finalised by their owners; close_v2 defers the close until they are.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool CADODataBase::Execute(const std::string& sql, const std::vector<DbValue>& params)
{
    if (!m_db) {
        ReportError(SQLITE_MISUSE, sqlite3_errstr(SQLITE_MISUSE), "数据库未打开。");
        return false;
    }
    SqliteStatement st(m_db, sql);
    if (!st.ok() || !st.bind(params)) {
        ReportError(uint32_t(sqlite3_extended_errcode(m_db)), sqlite3_errstr(sqlite3_extended_errcode(m_db)),
                    sqlite3_errmsg(m_db) + std::string(" (") + sql + ")");
        return false;
    }
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        int ext = sqlite3_extended_errcode(m_db);
        ReportError(uint32_t(ext), sqlite3_errstr(ext), sqlite3_errmsg(m_db) + std::string(" (") + sql + ")");
        return false;
    }
    return true;
}

void CADODataBase::SetBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

void CADODataBase::ReportError(uint32_t code, const std::string& meaning, const std::string& description)
{
    char head[64];
    std::snprintf(head, sizeof head, "%08lx", static_cast<unsigned long>(code));
    m_strLastError = "Connection String = " + MaskPassword(m_strConnection) + "\n" + "CADODataBase Error\n\tCode = " +
                     head + "\n\tCode meaning = " + meaning + "\n\tSource = SQLite\n\tDescription = " + description +
                     "\n";
    m_dwLastError = code;
}
