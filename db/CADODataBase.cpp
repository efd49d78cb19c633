#include "db/CADODataBase.h"

#include "db/DbErrorTranslator.h"
#include "db/SqliteStatement.h"
#include "platform/AsciiText.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace
{
// One "key=value" piece of a connection string: where its key and value lie, the value unquoted.
struct Piece
{
    std::string key;
    std::string value;
    // Where the value's text begins and ends in the string (quotes included).
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    // Where the piece ends (its ";" or the end of the string).
    std::size_t end = 0;
};

// The pieces of a connection string. A value may be quoted with " or ' (a quote of the same kind
// doubled inside); a quoted value may hold ";" and keeps its blanks. Unquoted values are trimmed.
std::vector<Piece> piecesOf(const std::string& text)
{
    std::vector<Piece> pieces;
    std::size_t pos = 0;
    while (pos < text.size()) {
        Piece piece;
        const std::size_t eq = text.find('=', pos);
        const std::size_t semicolon = text.find(';', pos);
        if (eq == std::string::npos || (semicolon != std::string::npos && semicolon < eq)) {
            // A piece without "=": skipped.
            piece.end = semicolon == std::string::npos ? text.size() : semicolon;
            pos = piece.end + 1;
            continue;
        }
        piece.key = std::string(AsciiText::trim(std::string_view(text).substr(pos, eq - pos)));
        std::size_t v = eq + 1;
        while (v < text.size() && (text[v] == ' ' || text[v] == '\t'))
            ++v;
        piece.valueBegin = v;
        if (v < text.size() && (text[v] == '"' || text[v] == '\'')) {
            const char quote = text[v];
            std::size_t c = v + 1;
            for (; c < text.size(); ++c) {
                if (text[c] != quote)
                    piece.value += text[c];
                else if (c + 1 < text.size() && text[c + 1] == quote)
                    piece.value += text[++c];
                else
                    break;
            }
            piece.valueEnd = std::min(c + 1, text.size());
            const std::size_t after = text.find(';', piece.valueEnd);
            piece.end = after == std::string::npos ? text.size() : after;
        } else {
            piece.end = semicolon == std::string::npos ? text.size() : semicolon;
            piece.valueEnd = piece.end;
            piece.value = std::string(AsciiText::trim(std::string_view(text).substr(v, piece.end - v)));
        }
        pieces.push_back(std::move(piece));
        pos = pieces.back().end + 1;
    }
    return pieces;
}

enum class Content
{
    FeeDatabase,
    OtherFile,
    // The file could not be read (locked, a read error): SQLite's error is on the handle.
    Unreadable,
};

// What the file open on db holds, found by reading only: the application id of a fee database,
// or, in a file made before that mark, the program's main tables.
Content contentOf(sqlite3* db)
{
    auto failure = [db]() {
        return (sqlite3_errcode(db) & 0xff) == SQLITE_NOTADB ? Content::OtherFile : Content::Unreadable;
    };
    SqliteStatement mark(db, "PRAGMA application_id");
    if (!mark.ok() || mark.step() != SQLITE_ROW)
        return failure();
    const double id = mark.column(0).toDouble();
    if (id == CADODataBase::kFeeApplicationId)
        return Content::FeeDatabase;
    // Another program's mark.
    if (id != 0)
        return Content::OtherFile;
    SqliteStatement tables(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                               "lower(name) IN ('g_gongcheng', 'g_tjresult', 'u_peizhi')");
    if (!tables.ok() || tables.step() != SQLITE_ROW)
        return failure();
    return tables.column(0).toDouble() == 3 ? Content::FeeDatabase : Content::OtherFile;
}

// A number for each opening of a connection, never given twice in the process.
uint64_t NextOpening()
{
    static std::atomic<uint64_t> openings{0};
    return ++openings;
}
} // namespace

CADODataBase::CADODataBase() = default;

CADODataBase::~CADODataBase()
{
    Close();
}

std::string CADODataBase::ParseDataSource(const std::string& connectionString)
{
    for (const Piece& piece : piecesOf(connectionString)) {
        if (AsciiText::equalsNoCase(piece.key, "data source"))
            return piece.value;
    }
    return {};
}

std::string CADODataBase::QuoteValue(const std::string& value)
{
    // Mend: a path holding ";" (or a quote, or blanks at its ends) is quoted; unquoted, the part
    // before the ";" named another file, which was then opened and changed.
    const bool plain = value.find_first_of(";\"'") == std::string::npos && AsciiText::trim(value) == value;
    if (plain)
        return value;
    std::string quoted = "\"";
    for (char c : value) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

std::string CADODataBase::MaskPassword(const std::string& connectionString)
{
    std::string out = connectionString;
    // From the last piece back, so the positions of the earlier ones stay valid.
    const std::vector<Piece> pieces = piecesOf(connectionString);
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if (AsciiText::toLower(it->key).find("password") != std::string::npos)
            out.replace(it->valueBegin, it->valueEnd - it->valueBegin, "******");
    }
    return out;
}

bool CADODataBase::Open(const std::string& connectionString)
{
    return OpenFile(connectionString, false);
}

bool CADODataBase::OpenFeeDatabase(const std::string& connectionString)
{
    return OpenFile(connectionString, true);
}

bool CADODataBase::OpenFile(const std::string& connectionString, bool feeDatabaseOnly)
{
    if (IsOpen())
        Close();
    if (!connectionString.empty())
        m_strConnection = connectionString;

    m_dataSource = ParseDataSource(m_strConnection);
    if (m_dataSource.empty()) {
        ReportError(SQLITE_CANTOPEN, DbErrorTranslator::SqliteCodeMeaning(SQLITE_CANTOPEN),
                    "连接字符串中没有数据源(Data Source)。");
        return false;
    }

    // One UI thread uses each connection, so SQLite's own locking is left out (NOMUTEX).
    // Without SQLITE_OPEN_CREATE a missing file fails here, as it did with Jet; it is never
    // replaced by a new empty database.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(m_dataSource.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string description =
            db ? DbErrorTranslator::SqliteMessage(db) : DbErrorTranslator::SqliteText(rc, sqlite3_errstr(rc));
        int ext = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        ReportError(uint32_t(ext), DbErrorTranslator::SqliteCodeMeaning(ext),
                    "无法打开数据库文件 " + m_dataSource + ": " + description);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    // The table editor has its own connection to the same file: wait for its write lock.
    sqlite3_busy_handler(db, &CADODataBase::BusyWait, this);

    // Mend: any file was taken for the fee database: an empty one was made an empty database by
    // the setup below, its commands then "succeeded" on it or failed table by table. Checked
    // before the setup, which writes to the file.
    const Content content = feeDatabaseOnly ? contentOf(db) : Content::FeeDatabase;
    if (content != Content::FeeDatabase) {
        const int ext = content == Content::Unreadable ? sqlite3_extended_errcode(db) : SQLITE_NOTADB;
        const std::string description =
            content == Content::Unreadable
                ? "无法打开数据库文件 " + m_dataSource + ": " + DbErrorTranslator::SqliteMessage(db)
                : "文件 " + m_dataSource + " 不是概算数据库（空文件、其他程序的文件或已损坏的文件），不能打开。"
                  "请检查概算数据库文件的路径，或用 tqadmin initdb 创建新的概算数据库。";
        sqlite3_close(db);
        ReportError(uint32_t(ext), content == Content::Unreadable ? DbErrorTranslator::SqliteCodeMeaning(ext) : "不是概算数据库",
                    description);
        return false;
    }

    // SQLite opens any file; only the first statement finds out that it is not a database.
    // Temporary data stays in memory: a write inside a savepoint (a project's library set-up in
    // the creation's transaction, a statistics pass) keeps the pages it changes in a journal of
    // the statement, which otherwise went to a temporary file made, written and removed for every
    // set-up; and a result the program reads whole is sorted where it is held anyway.
    const char* setup = "PRAGMA schema_version; PRAGMA foreign_keys=ON; PRAGMA journal_mode=WAL; "
                        "PRAGMA temp_store=MEMORY;";
    rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        int ext = sqlite3_extended_errcode(db);
        std::string description = DbErrorTranslator::SqliteMessage(db);
        sqlite3_close(db);
        ReportError(uint32_t(ext), DbErrorTranslator::SqliteCodeMeaning(ext), description + " (" + m_dataSource + ")");
        return false;
    }
    m_db = db;
    m_opening = NextOpening();
    return true;
}

bool CADODataBase::OpenPrivateCopy(SqliteHandle handle, const std::string& dataSource)
{
    if (IsOpen())
        Close();
    m_strConnection = "Data Source=" + QuoteValue(dataSource) + ";";
    m_dataSource = dataSource;
    if (!handle) {
        ReportError(SQLITE_CANTOPEN, DbErrorTranslator::SqliteCodeMeaning(SQLITE_CANTOPEN), "无法打开数据库文件 " + dataSource);
        return false;
    }
    sqlite3_extended_result_codes(handle.get(), 1);
    sqlite3_busy_handler(handle.get(), &CADODataBase::BusyWait, this);
    m_db = handle.release();
    m_opening = NextOpening();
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
    m_opening = 0;
}

bool CADODataBase::Execute(const std::string& sql, const std::vector<DbValue>& params)
{
    if (!m_db) {
        ReportError(SQLITE_MISUSE, sqlite3_errstr(SQLITE_MISUSE), "数据库未打开。");
        return false;
    }
    SqliteStatement st(m_db, sql);
    bool ok = st.ok() && st.bind(params);
    if (ok) {
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
        }
        ok = rc == SQLITE_DONE;
    }
    if (!ok) {
        ReportSqliteError(sql);
        return false;
    }
    return true;
}

bool CADODataBase::ChangeStamp::Matches(const ChangeStamp& other) const
{
    return opening != 0 && opening == other.opening && rowChanges == other.rowChanges &&
           dataVersion == other.dataVersion && schemaVersion == other.schemaVersion &&
           tempSchemaVersion == other.tempSchemaVersion;
}

CADODataBase::ChangeStamp CADODataBase::GetChangeStamp() const
{
    ChangeStamp stamp;
    if (!m_db)
        return stamp;
    // data_version moves with every commit of another connection; the schema versions with every
    // change of a schema, which the row count does not see.
    int64_t values[3] = {0, 0, 0};
    const char* const pragmas[3] = {"PRAGMA main.data_version", "PRAGMA main.schema_version",
                                    "PRAGMA temp.schema_version"};
    for (int i = 0; i < 3; ++i) {
        SqliteStatement statement(m_db, pragmas[i]);
        if (!statement.ok() || statement.step() != SQLITE_ROW)
            return stamp;
        values[i] = sqlite3_column_int64(statement.get(), 0);
    }
    stamp.rowChanges = sqlite3_total_changes64(m_db);
    stamp.dataVersion = values[0];
    stamp.schemaVersion = values[1];
    stamp.tempSchemaVersion = values[2];
    stamp.opening = m_opening;
    return stamp;
}

bool CADODataBase::HoldsWriteLock() const
{
    return m_db && sqlite3_txn_state(m_db, "main") == SQLITE_TXN_WRITE;
}

bool CADODataBase::InTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

bool CADODataBase::LastCallFailed() const
{
    return m_db && sqlite3_errcode(m_db) != SQLITE_OK;
}

std::string CADODataBase::SqliteMessage() const
{
    return DbErrorTranslator::SqliteMessage(m_db);
}

void CADODataBase::SetBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    if (m_db)
        sqlite3_busy_handler(m_db, &CADODataBase::BusyWait, this);
}

void CADODataBase::SetBusyWaitHandler(std::function<void()> handler)
{
    m_busyWaitHandler = std::move(handler);
}

int CADODataBase::BusyWait(void* self, int attempt)
{
    // Mend: the wait slept in SQLite for up to the whole timeout at a time; a program that waits
    // on its window's thread showed a frozen window, 5 s for every statement that waited. The wait
    // now goes in short steps with the wait handler between them.
    auto& database = *static_cast<CADODataBase*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0)
        database.m_busyWaitStart = now;
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - database.m_busyWaitStart).count();
    if (waited >= database.m_busyTimeoutMs) {
        ++database.m_busyWaitsTimedOut;
        return 0;
    }
    if (database.m_busyWaitHandler)
        database.m_busyWaitHandler();
    // Short steps first (most locks are let go at once), then at most 50 ms, so the wait
    // handler runs often enough to keep a window painted; never past the timeout.
    static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50};
    const int step = attempt < int(std::size(kSteps)) ? kSteps[attempt] : 50;
    const auto left = database.m_busyTimeoutMs - std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::steady_clock::now() - database.m_busyWaitStart)
                                                     .count();
    if (left > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(step, left)));
    return 1;
}

void CADODataBase::ReportError(uint32_t code, const std::string& meaning, const std::string& description)
{
    ReportError(code, meaning, description, int(code));
}

void CADODataBase::ReportError(uint32_t code, const std::string& meaning, const std::string& description,
                               int sqliteCode)
{
    char head[64];
    std::snprintf(head, sizeof head, "%08lx", static_cast<unsigned long>(code));
    m_strLastError = "Connection String = " + MaskPassword(m_strConnection) + "\n" + "CADODataBase Error\n\tCode = " +
                     head + "\n\tCode meaning = " + meaning + "\n\tSource = SQLite\n\tDescription = " + description +
                     "\n";
    m_dwLastError = code;
    m_nSqliteError = sqliteCode;
}

void CADODataBase::ReportSqliteError(const std::string& sql)
{
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_MISUSE;
    ReportError(uint32_t(code), DbErrorTranslator::SqliteCodeMeaning(code),
                DbErrorTranslator::SqliteMessage(m_db) + (sql.empty() ? std::string() : " (" + sql + ")"));
}
