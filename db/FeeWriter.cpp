/*
 * Runs an import's writes on the SQLite handle taken at construction and turns each refusal into a
 * Status. execute prepares its statement anew on every call, while insert keeps one PreparedInsert
 * per table and column list. Both report through failed, which reads the handle's last error, so
 * it has to run before another call on that handle replaces it.
 */
#include "db/FeeWriter.h"

#include "db/CADODataBase.h"
#include "db/DbErrorTranslator.h"
#include "db/PreparedInsert.h"
#include "db/SqliteStatement.h"
#include "platform/AsciiText.h"

#include <sqlite3.h>

#include <sstream>

FeeWriter::FeeWriter(const CADODataBase& db) : m_db(db.Handle()) {}

// Defined here because destroying the map needs the complete PreparedInsert, which the header only
// declares.
FeeWriter::~FeeWriter() = default;

namespace
{
// The table a statement writes: the word after DELETE FROM, INSERT INTO or UPDATE.
std::string tableOf(const std::string& sql)
{
    std::istringstream words(sql);
    std::string word, previous;
    while (words >> word) {
        // Tests the word before the current one: in "DELETE FROM t WHERE", t is returned when
        // previous is "FROM".
        const std::string lower = AsciiText::toLower(previous);
        if (lower == "from" || lower == "into" || lower == "update")
            return word;
        previous = word;
    }
    return {};
}
} // namespace

Status FeeWriter::failed(const std::string& sql) const
{
    std::string reason = m_db ? DbErrorTranslator::SqliteMessage(m_db) : "概算数据库没有打开";
    // Mend: the statement itself followed the reason; the user is told which table.
    const std::string table = tableOf(sql);
    return Status::Error((table.empty() ? std::string("数据库拒绝了操作: ") : "数据库拒绝了对表" + table + "的操作: ") +
                         DbErrorTranslator::UserText(reason));
}

Status FeeWriter::execute(const std::string& sql, const std::vector<DbValue>& params)
{
    if (!m_db)
        return failed(sql);
    SqliteStatement statement(m_db, sql);
    if (!statement.ok() || !statement.bind(params))
        return failed(sql);
    int rc;
    // Rows the statement returns are dropped; stepping goes on because only SQLITE_DONE shows that
    // it ran to its end.
    while ((rc = statement.step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE ? Status::Ok() : failed(sql);
}

Status FeeWriter::insert(const std::string& table, const std::vector<std::string>& columns, std::vector<DbValue> values)
{
    if (!m_lastInsert || table != m_lastTable || columns != m_lastColumns) {
        if (Status s = prepareInsert(table, columns); !s)
            return s;
    }
    for (DbValue& v : values)
        if (v.type() == DbValue::Type::Text && v.text().empty())
            v = DbValue();
    if (!m_lastInsert->Run(values))
        return failed("INSERT INTO " + table);
    return Status::Ok();
}

Status FeeWriter::prepareInsert(const std::string& table, const std::vector<std::string>& columns)
{
    // Cleared first, so that after a failed preparation the next insert comes back here whatever
    // its table.
    m_lastInsert = nullptr;
    // Column order is part of the key ("t,a,b" differs from "t,b,a"), since values are matched to
    // columns by position.
    std::string key = table;
    for (const std::string& c : columns)
        key += "," + c;
    auto found = m_inserts.find(key);
    if (found == m_inserts.end()) {
        std::vector<std::string> quoted;
        quoted.reserve(columns.size());
        for (const std::string& c : columns)
            quoted.push_back(SqliteStatement::QuoteIdentifier(c));
        auto statement = std::make_unique<PreparedInsert>(m_db, SqliteStatement::QuoteIdentifier(table), quoted);
        // A statement that failed to prepare is not stored, so a later insert of the same kind
        // tries again.
        if (!statement->ok())
            return failed(statement->sql());
        found = m_inserts.emplace(key, std::move(statement)).first;
    }
    m_lastTable = table;
    m_lastColumns = columns;
    // The pointer stays good while the map grows: the map owns the statement through a unique_ptr
    // and no entry is removed.
    m_lastInsert = found->second.get();
    return Status::Ok();
}

Status FeeWriter::checkSmallInt(long long value, const std::string& what)
{
    if (value >= -32768 && value <= 32767)
        return Status::Ok();
    return Status::Error(what + " " + std::to_string(value) + " 超出了允许的范围 (-32768 到 32767)");
}
