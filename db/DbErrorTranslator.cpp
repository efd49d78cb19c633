#include "db/DbErrorTranslator.h"

#include "db/CADODataBase.h"
#include "db/TableNameMap.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

namespace
{
const char* const kDuplicateText =
    "The changes you requested to the table were not successful because they would create duplicate values in the "
    "index, primary key, or relationship.  Change the data in the field or fields that contain duplicate data, "
    "remove the index, or redefine the ind";
const char* const kDataAccessDuplicateText =
    "Data access error, The changes you requested to the table were not successful because they would create "
    "duplicate values in the index, primary key, or relationship.  Change the data in the field or fields that "
    "contain duplicate data, remove the index, ";
const char* const kNullKeyText = "Index or primary key can't contain a Null value.";

const char* const kDuplicateMessage = "当前记录存在着重复数据, 当前数据表不允许存在重复的数据。\n\n请修改输入的数据。";
const char* const kDataAccessDuplicateMessage =
    "当前记录存在着重复数据, 当前数据表不允许存在重复的数据。\n\n请修改或删除输入的记录。";
const char* const kNullKeyMessage =
    "当前记录中与其他数据表相关联的数据有空值,\n这些数据不允许为空值。\n\n请参考提示信息, 修改输入的数据。";

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string quoteIdentifier(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

struct StatementDeleter
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement prepare(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

void bind(sqlite3_stmt* statement, int index, const DbValue& value)
{
    switch (value.type()) {
    case DbValue::Type::Null: sqlite3_bind_null(statement, index); break;
    case DbValue::Type::Integer: sqlite3_bind_int64(statement, index, value.integer()); break;
    case DbValue::Type::Real: sqlite3_bind_double(statement, index, value.real()); break;
    case DbValue::Type::Text:
        sqlite3_bind_text(statement, index, value.text().c_str(), int(value.text().size()), SQLITE_TRANSIENT);
        break;
    case DbValue::Type::Blob:
        sqlite3_bind_blob(statement, index, value.text().data(), int(value.text().size()), SQLITE_TRANSIENT);
        break;
    }
}

// The Chinese name of a related table: the two the program's messages have always named, else the
// table's title (the user's, not the standard library's), else its database name.
std::string relatedTableTitle(const std::string& table)
{
    if (table == "g_YuanWeiCS")
        return "原位测试表";
    if (table == "u_TuZhiFZCD")
        return "土质和岩质复杂程度表";
    std::string found;
    for (const auto& [title, name] : g_TableNameByTitle) {
        if (name == table && (found.empty() || found.rfind("标准", 0) == 0))
            found = title;
    }
    return found.empty() ? table : found;
}
} // namespace

std::string DbErrorTranslator::Translate(const std::string& error)
{
    static const std::string relatedPrefix = "You can't add or change a record because a related record is required in table '";
    if (startsWith(error, kDuplicateText))
        return kDuplicateMessage;
    if (startsWith(error, relatedPrefix) && error.size() > relatedPrefix.size() + 2 &&
        error.compare(error.size() - 2, 2, "'.") == 0) {
        const std::string table = error.substr(relatedPrefix.size(), error.size() - relatedPrefix.size() - 2);
        // Mend: every related table is named; SQLite's own text ("FOREIGN KEY constraint failed")
        // would otherwise reach the user in English.
        const std::string title = relatedTableTitle(table);
        return "由于在“" + title + "”中没有相关数据，所以不允许增加或修改当前数据。\n\n请修改输入的数据。";
    }
    if (error == kNullKeyText)
        return kNullKeyMessage;
    if (startsWith(error, kDataAccessDuplicateText))
        return kDataAccessDuplicateMessage;
    // SQLite's own constraint messages: "UNIQUE constraint failed: t.a, t.b",
    // "NOT NULL constraint failed: t.a", "FOREIGN KEY constraint failed".
    if (error.find("UNIQUE constraint failed") != std::string::npos ||
        error.find("PRIMARY KEY constraint failed") != std::string::npos)
        return kDuplicateMessage;
    if (error.find("NOT NULL constraint failed") != std::string::npos)
        return kNullKeyMessage;
    // Only when the related table could not be found (MissingRelatedTable names it otherwise).
    if (error.find("FOREIGN KEY constraint failed") != std::string::npos)
        return "由于在相关数据表中没有相关数据，所以不允许增加或修改当前数据。\n\n请修改输入的数据。";
    return error;
}

std::string DbErrorTranslator::Description(const std::string& lastError)
{
    static const std::string marker = "\tDescription = ";
    const std::string::size_type pos = lastError.rfind(marker);
    if (pos == std::string::npos)
        return lastError;
    std::string description = lastError.substr(pos + marker.size());
    while (!description.empty() && (description.back() == '\n' || description.back() == '\r'))
        description.pop_back();
    return description;
}

std::string DbErrorTranslator::MissingRelatedTable(CADODataBase& database, const std::string& table,
                                                   const std::vector<std::string>& columns,
                                                   const std::vector<DbValue>& row)
{
    sqlite3* db = database.Handle();
    if (!db)
        return {};
    std::map<std::string, const DbValue*> valueOf;
    for (size_t i = 0; i < columns.size() && i < row.size(); ++i)
        valueOf[lower(columns[i])] = &row[i];

    Statement keys = prepare(db, "SELECT id, seq, \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?) ORDER BY id, seq");
    if (!keys)
        return {};
    sqlite3_bind_text(keys.get(), 1, table.c_str(), int(table.size()), SQLITE_TRANSIENT);

    struct ForeignKey
    {
        std::string parent;
        std::vector<std::string> from;
        std::vector<std::string> to;
    };
    std::map<int, ForeignKey> foreignKeys;
    while (sqlite3_step(keys.get()) == SQLITE_ROW) {
        ForeignKey& key = foreignKeys[sqlite3_column_int(keys.get(), 0)];
        auto text = [&](int column) {
            const unsigned char* t = sqlite3_column_text(keys.get(), column);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        key.parent = text(2);
        key.from.push_back(text(3));
        key.to.push_back(text(4));
    }

    for (const auto& [id, key] : foreignKeys) {
        std::vector<const DbValue*> values;
        bool complete = true;
        if (std::find(key.to.begin(), key.to.end(), std::string()) != key.to.end())
            continue;
        for (const std::string& from : key.from) {
            auto it = valueOf.find(lower(from));
            // A null key column satisfies a foreign key in SQLite.
            if (it == valueOf.end() || it->second->isNull()) {
                complete = false;
                break;
            }
            values.push_back(it->second);
        }
        if (!complete)
            continue;
        std::string sql = "SELECT 1 FROM " + quoteIdentifier(key.parent) + " WHERE ";
        for (size_t i = 0; i < key.to.size(); ++i) {
            if (i > 0)
                sql += " AND ";
            sql += quoteIdentifier(key.to[i]) + " = ?";
        }
        Statement probe = prepare(db, sql + " LIMIT 1");
        if (!probe)
            continue;
        for (size_t i = 0; i < values.size(); ++i)
            bind(probe.get(), int(i) + 1, *values[i]);
        if (sqlite3_step(probe.get()) != SQLITE_ROW)
            return key.parent;
    }
    return {};
}

std::string DbErrorTranslator::RelatedRecordRequiredText(const std::string& relatedTable)
{
    return "You can't add or change a record because a related record is required in table '" + relatedTable + "'.";
}
