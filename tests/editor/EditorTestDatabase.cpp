#include "EditorTestDatabase.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>

namespace
{
struct Connection
{
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};
} // namespace

EditorTestDatabase::EditorTestDatabase(const std::vector<std::string>& extraScripts)
{
    if (!m_dir.isValid()) {
        m_error = "no temporary folder";
        return;
    }
    m_path = m_dir.filePath(QStringLiteral("fee.db")).toStdString();
    std::vector<std::string> scripts = {"schema/fee_schema.sql", "schema/seed_config.sql"};
    scripts.insert(scripts.end(), extraScripts.begin(), extraScripts.end());
    for (const std::string& script : scripts) {
        if (!runFile(script))
            return;
    }
    const std::string connection = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + m_path + ";Jet OLEDB:Database Password=x;";
    if (!m_database.Open(connection)) {
        m_error = m_database.GetLastErrorString();
        return;
    }
    m_ok = true;
}

bool EditorTestDatabase::runFile(const std::string& relativePath)
{
    std::ifstream in(std::string(TQ_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
    if (!in) {
        m_error = "cannot read " + relativePath;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // One transaction per script: a fresh file for every test, so no fsync per statement.
    if (!exec("PRAGMA synchronous = OFF; BEGIN;\n" + text.str() + "\n;COMMIT;")) {
        m_error = relativePath + ": " + m_error;
        return false;
    }
    return true;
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
    sqlite3_finalize(statement);
    return out;
}

std::string EditorTestDatabase::value(const std::string& sql)
{
    std::vector<std::string> values = column(sql);
    return values.empty() ? std::string() : values.front();
}
