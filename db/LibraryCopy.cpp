#include "db/LibraryCopy.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DbErrorTranslator.h"
#include "db/ProjectCatalogueSql.h"
#include "db/ScopedTransaction.h"
#include "db/SqliteStatement.h"
#include "db/TableCatalogue.h"
#include "platform/ProgressMeter.h"

#include <sqlite3.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace ProjectCatalogueSql;

namespace
{
constexpr int kLastCategory = 14;

// The column types a copy carries over; the rest get the column's default.
bool isCopiedType(int16_t type)
{
    switch (type) {
    case adSmallInt:
    case adUnsignedTinyInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case 200: // adVarChar
    case adVarWChar:
        return true;
    default:
        return false;
    }
}

bool isTextType(int16_t type)
{
    return type == 200 || type == adVarWChar;
}

// The columns a copy of a table writes and the values it writes into them, from the table's
// shape: the same for every category, so a set-up reads it once per table.
struct CopyColumns
{
    std::string columns;
    std::string values;
};

Status readCopyColumns(CADODataBase& db, const std::string& table, CopyColumns& out)
{
    if (!db.IsOpen())
        return Status::Error("数据库未打开。");
    auto failed = [&]() { return Status::Error(FailureReason(db)); };
    // The columns of the table with their declared types, as a query of all of them reads them.
    // Mend: the copy held at most 100 columns in a fixed array; any number is copied now.
    std::vector<std::pair<std::string, int16_t>> shape;
    SqliteStatement info(db, "PRAGMA table_info(" + QuoteIdentifier(table) + ")");
    if (!info.ok())
        return failed();
    int rc;
    while ((rc = info.step()) == SQLITE_ROW)
        shape.emplace_back(info.column(1).toText(), CADORecordset::DeclaredAdoType(info.column(2).toText()));
    if (rc != SQLITE_DONE)
        return failed();
    if (shape.empty()) {
        // No such table: the query of its rows says so, as every other reading of it does.
        CADORecordset rows(&db);
        if (!rows.Open("SELECT * FROM " + QuoteIdentifier(table) + " LIMIT 0", CADORecordset::openQuery))
            return failed();
    }
    std::string& columns = out.columns;
    std::string& values = out.values;
    columns.clear();
    values.clear();
    bool keyWritten = false;
    for (const auto& [name, type] : shape) {
        std::string value;
        // Mend: a key column of another type than integer was left to its default, and the copy
        // became nobody's row; the project number is always written.
        if (EqualsNoCase(name, "GongChengXuHao")) {
            value = "?1";
            keyWritten = true;
        } else if (!isCopiedType(type)) {
            continue;
        } else {
            const std::string column = QuoteIdentifier(name);
            // An empty text is written as null, as every text write of the program does.
            value = isTextType(type) ? "NULLIF(" + column + ", '')" : column;
        }
        columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(name);
        values += (values.empty() ? "" : ", ") + value;
    }
    if (!keyWritten)
        return Status::Error("该表没有工程序号(GongChengXuHao)字段。");
    return Status::Ok();
}

// Replaces the target's rows of one category of table with copies of the template rows, written
// into copy's columns; copied receives the number of rows copied (0: no template rows, the
// target's rows stay).
Status copyTemplateRows(CADODataBase& db, const std::string& table, const CopyColumns& copy, int category, int target,
                        int& copied)
{
    copied = 0;
    if (!db.IsOpen())
        return Status::Error("数据库未打开。");
    // Mend: the target -1 deleted the templates themselves; an unset target wrote a random project.
    if (target < 0)
        return Status::Error("没有工程。");
    auto failed = [&]() { return Status::Error(FailureReason(db)); };
    const std::string source = QuoteIdentifier(table);
    const std::string& columns = copy.columns;
    const std::string& values = copy.values;

    // Mend: without a transaction a category without template rows, or a write failing halfway,
    // left the project with no rows or half of them; now the old rows stay unless the copy is whole.
    ScopedTransaction tx(db);
    if (!tx.isActive())
        return failed();
    if (!db.Execute("DELETE FROM " + source + " WHERE GongChengXuHao = ?1 AND BiaoZhunXuHao = ?2",
                    {target, category}))
        return failed();
    // Rows keep the templates' order, in which the tables are read.
    if (!db.Execute("INSERT INTO " + source + " (" + columns + ") SELECT " + values + " FROM " + source +
                        " WHERE GongChengXuHao = -1 AND BiaoZhunXuHao = ?2 ORDER BY rowid",
                    {target, category}))
        return failed();
    const int inserted = sqlite3_changes(db.Handle());
    if (inserted == 0)
        return Status::Ok();
    if (!tx.commit())
        return failed();
    copied = inserted;
    return Status::Ok();
}

// One copy of a project set-up. A library table whose standard library has no rows of the
// category (several start empty) leaves the project with none, as the templates have none; only
// a failed copy, or missing templates of a table the project cannot do without, is a failure.
struct Copy
{
    const char* table;
    int category;
    bool templatesRequired;
};

Status copyFailure(const std::string& table, const std::string& reason)
{
    return Status::Error("表格" + table + "未能从标准数据生成：" + reason);
}

// Runs the copies in one transaction (a savepoint of the caller's when there is one).
// Mend: each table was copied on its own and a failed one was passed over, so a full disk or a
// refused row left a project with some tables copied and others not; now the first failure ends
// the set-up and none of its copies stays.
Status copyAll(CADODataBase& db, const std::vector<Copy>& copies, int target)
{
    ScopedTransaction all(db);
    if (!all.isActive())
        return Status::Error(FailureReason(db));
    // Each table's columns are read once, for all its categories.
    std::map<std::string, CopyColumns> columnsOf;
    for (const Copy& copy : copies) {
        int copied = 0;
        auto known = columnsOf.find(copy.table);
        if (known == columnsOf.end()) {
            CopyColumns columns;
            if (target >= 0) {
                if (Status read = readCopyColumns(db, copy.table, columns); !read)
                    return copyFailure(copy.table, read.message());
            }
            known = columnsOf.emplace(copy.table, std::move(columns)).first;
        }
        if (Status made = copyTemplateRows(db, copy.table, known->second, copy.category, target, copied); !made)
            return copyFailure(copy.table, made.message());
        if (copied == 0 && copy.templatesRequired)
            return copyFailure(copy.table, "标准数据中没有工作类别 " + std::to_string(copy.category) + " 的记录。");
    }
    if (!all.commit())
        return Status::Error(FailureReason(db));
    return Status::Ok();
}
} // namespace

// Why the last statement on db failed: the translator's Chinese for a failure of the file
// (locked, full, damaged...), else the database's own text. Read from the handle while it holds
// the error (the text the connection keeps adds the statement); a failed commit has been rolled
// back since, and the code the connection kept tells why.
std::string FailureReason(const CADODataBase& db)
{
    sqlite3* handle = db.Handle();
    const int code = handle ? sqlite3_errcode(handle) : SQLITE_MISUSE;
    if (handle && code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
        return DbErrorTranslator::Translate(sqlite3_extended_errcode(handle), DbErrorTranslator::SqliteMessage(handle));
    const int kept = db.GetSqliteErrorCode();
    return DbErrorTranslator::Translate(
        kept, DbErrorTranslator::SqliteText(kept, DbErrorTranslator::Description(db.GetLastErrorString())));
}

Status LibraryCopy::CopyTemplateRows(const std::string& table, int category, int& copied)
{
    copied = 0;
    CopyColumns columns;
    if (m_session.projectNo >= 0) {
        if (Status read = readCopyColumns(m_session.fee, table, columns); !read)
            return read;
    }
    return copyTemplateRows(m_session.fee, table, columns, category, m_session.projectNo, copied);
}

Status LibraryCopy::InitProjectLibrary(const CategoryFlags& flags)
{
    std::vector<Copy> copies;
    for (int i = 0; i <= kLastCategory; ++i) {
        if (!flags[size_t(i)])
            continue;
        // Without its g_GongCheng row a category of the project does not exist.
        copies.push_back({"g_GongCheng", i, true});
        copies.push_back({"g_GongChengCommon", i, false});
        for (const char* table : TableCatalogue::SetupTables(ProjectSetup::Library, i))
            copies.push_back({table, i, false});
    }
    return copyAll(m_session.fee, copies, m_session.projectNo);
}

Status LibraryCopy::InitProjectBasePrices(const CategoryFlags& flags)
{
    std::vector<Copy> copies;
    for (int i = 0; i <= kLastCategory; ++i) {
        if (!flags[size_t(i)])
            continue;
        for (const char* table : TableCatalogue::SetupTables(ProjectSetup::BasePrices, i))
            copies.push_back({table, i, false});
    }
    return copyAll(m_session.fee, copies, m_session.projectNo);
}
