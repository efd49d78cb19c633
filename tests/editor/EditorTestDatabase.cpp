/*
 * Builds a throwaway SQLite database and lets tests read and change it beside the program's own
 * connection. The constructor creates the file from the scripts, then opens the wrapper on it,
 * stopping at the first step that fails. Afterwards exec() and column() each open a short-lived
 * connection to the same path, and value() takes its answer from column().
 */
#include "EditorTestDatabase.h"

#include "support/FeeDatabaseFixture.h"

#include <sqlite3.h>


namespace
{
// Closes the handle on every return, a failed open included, since SQLite usually hands back a
// handle even then; closing null does nothing.
struct Connection
{
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};
} // namespace

EditorTestDatabase::EditorTestDatabase(const std::vector<std::string>& fixtures)
{
    if (!m_dir.isValid()) {
        m_error = "no temporary folder";
        return;
    }
    m_path = m_dir.filePath(QStringLiteral("fee.db")).toStdString();
    std::vector<std::string> scripts = {"editor_projects.sql"};
    scripts.insert(scripts.end(), fixtures.begin(), fixtures.end());
    if (!FeeDatabaseFixture::Create(m_path, FeeDatabaseFixture::Content::Configuration, scripts, m_error))
        return;
    const std::string connection = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + m_path + ";Jet OLEDB:Database Password=x;";
    if (!m_database.Open(connection)) {
        m_error = m_database.GetLastErrorString();
        return;
    }
    m_ok = true;
}

bool EditorTestDatabase::exec(const std::string& sql)
{
    Connection c;
    if (sqlite3_open(m_path.c_str(), &c.db) != SQLITE_OK) {
        m_error = sqlite3_errmsg(c.db);
        return false;
    }
    sqlite3_busy_timeout(c.db, 2000);
    char* message = nullptr;
    // sql may hold several statements: the first failure ends the run, and those before it stay
    // written unless sql opened a transaction.
    if (sqlite3_exec(c.db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        m_error = message ? message : "?";
        sqlite3_free(message);
        return false;
    }
    return true;
}

std::vector<std::string> EditorTestDatabase::column(const std::string& sql)
{
    std::vector<std::string> out;
    Connection c;
    if (sqlite3_open_v2(m_path.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return out;
    sqlite3_busy_timeout(c.db, 2000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(c.db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        m_error = sqlite3_errmsg(c.db);
        return out;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        out.push_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    // Must run before c is destroyed, because sqlite3_close refuses to close while a statement is
    // still open.
    sqlite3_finalize(statement);
    return out;
}

std::string EditorTestDatabase::value(const std::string& sql)
{
    std::vector<std::string> values = column(sql);
    return values.empty() ? std::string() : values.front();
}
