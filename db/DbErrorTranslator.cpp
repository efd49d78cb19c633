#include "db/DbErrorTranslator.h"

#include "db/CADODataBase.h"
#include "db/SqliteStatement.h"
#include "db/TableCatalogue.h"
#include "platform/AsciiText.h"
#include "platform/FileErrorText.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unistd.h>
#include <cerrno>
#include <system_error>
#include <utility>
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

// The failures of the database file itself, by SQLite's primary code: a short name and what the
// user is told to do. Each names its cause, so a full disk never reads as a missing project.
struct SqliteFailure
{
    int code;
    const char* meaning;
    const char* advice;
};
constexpr SqliteFailure kSqliteFailures[] = {
    {SQLITE_BUSY, "数据库被占用",
     "数据库正被其他程序或窗口写入，等待后仍无法访问。请稍后重试；如果一直如此，请关闭其他使用该数据库的程序。"},
    {SQLITE_LOCKED, "数据库被占用",
     "数据库正被其他程序或窗口写入，等待后仍无法访问。请稍后重试；如果一直如此，请关闭其他使用该数据库的程序。"},
    {SQLITE_PROTOCOL, "数据库被占用",
     "数据库正被其他程序或窗口写入，等待后仍无法访问。请稍后重试；如果一直如此，请关闭其他使用该数据库的程序。"},
    {SQLITE_FULL, "磁盘已满", "磁盘空间已满，数据无法写入。请清理数据库所在磁盘的空间后重试。"},
    {SQLITE_READONLY, "数据库只读", "数据库文件是只读的，无法写入。请检查该文件及其所在文件夹的写入权限。"},
    {SQLITE_IOERR, "磁盘读写错误", "读写数据库文件时发生磁盘错误。请检查磁盘空间、磁盘和文件是否可用后重试。"},
    {SQLITE_CORRUPT, "数据库已损坏", "数据库文件已损坏，无法读取。请用备份的数据库文件替换它。"},
    {SQLITE_NOTADB, "不是数据库文件", "该文件不是数据库文件，或已损坏。请检查所选的数据库文件。"},
    {SQLITE_CANTOPEN, "无法打开数据库文件", "无法打开数据库文件：文件不存在，或没有访问权限。请检查文件路径和权限。"},
    {SQLITE_PERM, "没有访问权限", "没有访问数据库文件的权限。请检查该文件的权限。"},
    {SQLITE_NOMEM, "内存不足", "内存不足。请关闭其他程序后重试。"},
};

const SqliteFailure* sqliteFailure(int code)
{
    for (const SqliteFailure& failure : kSqliteFailures)
        if (failure.code == (code & 0xff))
            return &failure;
    return nullptr;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The Chinese name of a related table: the two the program's messages have always named, else the
// table's title in the catalogue (the user's, not the standard library's), else its database
// name. The catalogue, not the window's title map, so that tqadmin names a table as the window does.
std::string relatedTableTitle(const std::string& table)
{
    if (table == "g_YuanWeiCS")
        return "原位测试表";
    if (table == "u_TuZhiFZCD")
        return "土质和岩质复杂程度表";
    const TableInfo* info = TableCatalogue::Find(table);
    return info && info->title ? info->title : table;
}
} // namespace

std::string DbErrorTranslator::Translate(int sqliteCode, const std::string& description,
                                         const std::string& relatedTable)
{
    switch (sqliteCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return kDuplicateMessage;
    case SQLITE_CONSTRAINT_NOTNULL:
        return kNullKeyMessage;
    case SQLITE_CONSTRAINT_CHECK: {
        // The number columns refuse text and values that are not finite; the check names the column:
        // "CHECK constraint failed: typeof(ShuLiang) IN ('real', 'integer') AND abs(ShuLiang) < 9e999 OR ShuLiang IS NULL"
        // (a database made earlier has "IN ('real', 'integer', 'null') AND abs(ShuLiang) < 9e999").
        static const std::string typeOf = "typeof(";
        const auto check = description.find(typeOf);
        const auto end = check == std::string::npos ? check : description.find(')', check + typeOf.size());
        if (end != std::string::npos) {
            const std::string column = description.substr(check + typeOf.size(), end - check - typeOf.size());
            return "字段“" + column + "”的数据必须是数值（整数字段必须是整数）。\n\n请修改输入的数据。";
        }
        // A price, ratio or coefficient below what the library can mean: "CHECK constraint
        // failed: JiShuBiLi >= 0" (a floating fraction: "FuDongXiShu >= -1").
        std::string column, least;
        if (!LeastValueCheck(description, column, least))
            return description;
        if (least == "0")
            return "字段“" + column + "”的数据不能为负数：价格、比例和系数不能小于 0。\n\n请修改输入的数据。";
        return "字段“" + column + "”的数据不能小于 " + least + "。\n\n请修改输入的数据。";
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        // Mend: every related table is named; SQLite's own text ("FOREIGN KEY constraint failed")
        // would otherwise reach the user in English.
        if (!relatedTable.empty())
            return "由于在“" + relatedTableTitle(relatedTable) +
                   "”中没有相关数据，所以不允许增加或修改当前数据。\n\n请修改输入的数据。";
        return "由于在相关数据表中没有相关数据，所以不允许增加或修改当前数据。\n\n请修改输入的数据。";
    default:
        // A failure of the file (locked, full, damaged) is told as the user reads it, without the
        // statement it stopped: "数据库正被其他程序或窗口写入… (BEGIN IMMEDIATE)".
        return sqliteFailure(sqliteCode) ? UserText(description) : description;
    }
}

std::string DbErrorTranslator::Translate(const std::string& error)
{
    // The old provider's sentences; the one of a duplicate through a data-access layer has advice of
    // its own.
    static const std::string relatedPrefix = "You can't add or change a record because a related record is required in table '";
    if (startsWith(error, kDuplicateText))
        return Translate(SQLITE_CONSTRAINT_UNIQUE, error);
    if (startsWith(error, relatedPrefix) && error.size() > relatedPrefix.size() + 2 &&
        error.compare(error.size() - 2, 2, "'.") == 0)
        return Translate(SQLITE_CONSTRAINT_FOREIGNKEY, error,
                         error.substr(relatedPrefix.size(), error.size() - relatedPrefix.size() - 2));
    if (error == kNullKeyText)
        return Translate(SQLITE_CONSTRAINT_NOTNULL, error);
    if (startsWith(error, kDataAccessDuplicateText))
        return kDataAccessDuplicateMessage;
    // SQLite's own constraint sentences, in a text that comes without its code: "UNIQUE constraint
    // failed: t.a, t.b", "NOT NULL constraint failed: t.a", "FOREIGN KEY constraint failed".
    if (error.find("UNIQUE constraint failed") != std::string::npos ||
        error.find("PRIMARY KEY constraint failed") != std::string::npos)
        return Translate(SQLITE_CONSTRAINT_UNIQUE, error);
    if (error.find("NOT NULL constraint failed") != std::string::npos)
        return Translate(SQLITE_CONSTRAINT_NOTNULL, error);
    if (const auto check = error.find("CHECK constraint failed: typeof("); check != std::string::npos &&
                                                                           error.find(')', check) != std::string::npos)
        return Translate(SQLITE_CONSTRAINT_CHECK, error.substr(check));
    if (std::string column, least; LeastValueCheck(error, column, least))
        return Translate(SQLITE_CONSTRAINT_CHECK, error);
    if (error.find("FOREIGN KEY constraint failed") != std::string::npos)
        return Translate(SQLITE_CONSTRAINT_FOREIGNKEY, error);
    return error;
}

bool DbErrorTranslator::LeastValueCheck(const std::string& text, std::string& column, std::string& least)
{
    static const std::string failed = "CHECK constraint failed: ";
    const auto at = text.find(failed);
    if (at == std::string::npos)
        return false;
    const auto start = at + failed.size();
    auto end = start;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
        ++end;
    static const std::string atLeast = " >= ";
    if (end == start || text.compare(end, atLeast.size(), atLeast) != 0)
        return false;
    auto number = end + atLeast.size();
    const auto numberStart = number;
    if (number < text.size() && text[number] == '-')
        ++number;
    const auto digits = number;
    while (number < text.size() && std::isdigit(static_cast<unsigned char>(text[number])))
        ++number;
    if (number == digits)
        return false;
    column = text.substr(start, end - start);
    least = text.substr(numberStart, number - numberStart);
    return true;
}

std::string DbErrorTranslator::TranslateRefusal(CADODataBase* database, const std::string& table, int sqliteCode,
                                                const std::string& description,
                                                const std::vector<std::string>& columns,
                                                const std::vector<DbValue>& row)
{
    std::string related;
    if (sqliteCode == SQLITE_CONSTRAINT_FOREIGNKEY && database && !columns.empty())
        related = MissingRelatedTable(*database, table, columns, row);
    return Translate(sqliteCode, description, related);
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
        valueOf[AsciiText::toLower(columns[i])] = &row[i];

    SqliteStatement keys(db, "SELECT id, seq, \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?) ORDER BY id, seq");
    if (!keys.ok() || !keys.bind({DbValue(table)}))
        return {};

    struct ForeignKey
    {
        std::string parent;
        std::vector<std::string> from;
        std::vector<std::string> to;
    };
    std::map<int, ForeignKey> foreignKeys;
    while (keys.step() == SQLITE_ROW) {
        ForeignKey& key = foreignKeys[int(keys.column(0).toDouble())];
        auto text = [&](int column) { return keys.column(column).toText(); };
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
            auto it = valueOf.find(AsciiText::toLower(from));
            // A null key column satisfies a foreign key in SQLite.
            if (it == valueOf.end() || it->second->isNull()) {
                complete = false;
                break;
            }
            values.push_back(it->second);
        }
        if (!complete)
            continue;
        std::string sql = "SELECT 1 FROM " + SqliteStatement::QuoteIdentifier(key.parent) + " WHERE ";
        for (size_t i = 0; i < key.to.size(); ++i) {
            if (i > 0)
                sql += " AND ";
            sql += SqliteStatement::QuoteIdentifier(key.to[i]) + " = ?";
        }
        SqliteStatement probe(db, sql + " LIMIT 1");
        std::vector<DbValue> params;
        for (const DbValue* value : values)
            params.push_back(*value);
        if (!probe.ok() || !probe.bind(params))
            continue;
        if (probe.step() != SQLITE_ROW)
            return key.parent;
    }
    return {};
}

std::string DbErrorTranslator::UserText(const std::string& message)
{
    std::string text = message;
    // The kept errors' frames: the description is what the user needs.
    for (const char* opener : {"Connection String = ", "Query = "}) {
        for (size_t start = text.find(opener); start != std::string::npos; start = text.find(opener, start)) {
            static const std::string marker = "\tDescription = ";
            const size_t description = text.find(marker, start);
            if (description == std::string::npos) {
                start += 1;
                continue;
            }
            const size_t from = description + marker.size();
            size_t end = text.find('\n', from);
            end = end == std::string::npos ? text.size() : end;
            const std::string kept = text.substr(from, end - from);
            text.replace(start, end - start, kept);
            start += kept.size();
        }
    }
    // SQLite's sentences of a failure of the file, in the same Chinese as SqliteText.
    static const std::pair<const char*, int> kSqliteSentences[] = {
        {"database disk image is malformed", SQLITE_CORRUPT}, {"unable to open database file", SQLITE_CANTOPEN},
        {"file is not a database", SQLITE_NOTADB},           {"database or disk is full", SQLITE_FULL},
        {"attempt to write a readonly database", SQLITE_READONLY}, {"disk I/O error", SQLITE_IOERR},
        {"database table is locked", SQLITE_LOCKED},          {"database is locked", SQLITE_BUSY},
        {"out of memory", SQLITE_NOMEM},
    };
    auto replaceAll = [&text](const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    for (const auto& [english, code] : kSqliteSentences)
        replaceAll(english, SqliteText(code, english));
    // Sentences of the data: a table or column the query names that is not there, a constraint.
    auto replaceNamed = [&text](const std::string& prefix, const std::string& before, const std::string& after) {
        for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
            const size_t from = at + prefix.size();
            size_t end = from;
            while (end < text.size() && text[end] != '\n' && text[end] != ' ' && text[end] != ')' && text[end] != ',')
                ++end;
            const std::string name = text.substr(from, end - from);
            const std::string chinese = before + name + after;
            text.replace(at, end - at, chinese);
        }
    };
    replaceNamed("no such table: ", "数据库中没有数据表", "");
    replaceNamed("no such column: ", "数据表中没有字段", "");
    for (const char* constraint : {"UNIQUE constraint failed", "PRIMARY KEY constraint failed", "NOT NULL constraint failed",
                                   "CHECK constraint failed", "FOREIGN KEY constraint failed"}) {
        for (size_t at = text.find(constraint); at != std::string::npos; at = text.find(constraint, at + 1)) {
            size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end;
            // The table editor's first sentence: what it adds is advice for a row typed in.
            std::string chinese = Translate(text.substr(at, end - at));
            chinese = chinese.substr(0, chinese.find('\n'));
            text.replace(at, end - at, chinese);
        }
    }
    replaceAll("not an error", "数据库没有给出原因");
    // A statement that a kept error names after its reason, "(DELETE FROM ...)": the reason is
    // what the user reads.
    for (size_t line = 0; line < text.size();) {
        size_t end = text.find('\n', line);
        end = end == std::string::npos ? text.size() : end;
        if (end > line && text[end - 1] == ')') {
            for (size_t open = text.find(" (", line); open != std::string::npos && open < end;
                 open = text.find(" (", open + 1)) {
                size_t wordEnd = open + 2;
                while (wordEnd < end && std::isalpha(static_cast<unsigned char>(text[wordEnd])))
                    ++wordEnd;
                const std::string word = AsciiText::toUpper(text.substr(open + 2, wordEnd - open - 2));
                static const char* const kStatements[] = {"SELECT", "DELETE", "INSERT", "UPDATE", "CREATE", "DROP",
                                                          "PRAGMA", "ALTER",  "WITH",   "BEGIN",  "COMMIT", "SAVEPOINT",
                                                          "RELEASE", "ROLLBACK"};
                if (std::find(std::begin(kStatements), std::end(kStatements), word) != std::end(kStatements)) {
                    text.erase(open, end - open);
                    end = open;
                    break;
                }
            }
        }
        line = end + 1;
    }
    // The system's sentences (std::error_code and strerror texts).
    for (int error : {ENOENT, ENOTDIR, EISDIR, EROFS, ENOSPC, EACCES, EPERM, EEXIST, EIO, ENAMETOOLONG, ENOTEMPTY, EXDEV,
                      EBUSY, EMFILE, ENFILE}) {
        replaceAll(std::generic_category().message(error), SystemErrorText(error));
    }
    return text;
}

std::string DbErrorTranslator::UserMessage(const std::string& message)
{
    std::string text = UserText(message);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::string DbErrorTranslator::SqliteText(int code, const std::string& english)
{
    const SqliteFailure* failure = sqliteFailure(code);
    return failure ? failure->advice : english;
}

std::string DbErrorTranslator::SqliteMessage(sqlite3* handle)
{
    if (!handle)
        return "数据库未打开。";
    const int code = sqlite3_extended_errcode(handle);
    const int primary = code & 0xff;
    const int system = sqlite3_system_errno(handle);
    // A file that cannot be opened, read or written: the system's reason says which advice holds.
    // A read-only place or a full disk may show as a failure to lock or to map the shared memory
    // of the journal, whose own advice (close the other program) would send the user astray.
    const bool ofTheFile = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
                           primary == SQLITE_FULL || primary == SQLITE_PERM;
    const bool ofTheJournal = primary == SQLITE_BUSY || primary == SQLITE_PROTOCOL || primary == SQLITE_NOMEM;
    if ((ofTheFile || ofTheJournal) && system == EROFS)
        return SqliteText(SQLITE_READONLY, {}) + "（" + SystemErrorText(system) + "）";
    if ((ofTheFile || ofTheJournal) && (system == ENOSPC
#if defined(EDQUOT)
                                        || system == EDQUOT
#endif
                                        ))
        return SqliteText(SQLITE_FULL, {});
    if (ofTheFile && (system == EACCES || system == EPERM))
        return SqliteText(SQLITE_READONLY, {}) + "（" + SystemErrorText(system) + "）";
    // The journal's files beside a database in a read-only folder cannot be made: SQLite names
    // the missing file, not the folder that cannot take it.
    if (ofTheFile || ofTheJournal) {
        const char* file = sqlite3_db_filename(handle, "main");
        std::error_code ignored;
        if (file && *file && std::filesystem::exists(file, ignored)) {
            const std::filesystem::path folder = std::filesystem::path(file).parent_path();
            const int denied = ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0 ? 0 : errno;
            if (denied == EROFS || denied == EACCES)
                return SqliteText(SQLITE_READONLY, {}) + "（" + SystemErrorText(denied) + "）";
        }
    }
    if (primary == SQLITE_CANTOPEN && (system == ENOTDIR || system == ENOENT))
        return "无法打开数据库文件：" + SystemErrorText(system) + "。请检查文件路径。";
    return SqliteText(code, sqlite3_errmsg(handle));
}

std::string DbErrorTranslator::SqliteCodeMeaning(int code)
{
    const SqliteFailure* failure = sqliteFailure(code);
    return failure ? failure->meaning : sqlite3_errstr(code);
}
