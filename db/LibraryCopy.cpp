#include "db/LibraryCopy.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DbErrorTranslator.h"
#include "db/ProjectCatalogueSql.h"
#include "db/ScopedTransaction.h"
#include "db/TableCatalogue.h"
#include "platform/ProgressMeter.h"

#include <sqlite3.h>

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

// Replaces the target's rows of one category of table with copies of the template rows; copied
// receives the number of rows copied (0: no template rows, the target's rows stay).
Status copyTemplateRows(CADODataBase& db, const std::string& table, int category, int target, int& copied)
{
    copied = 0;
    if (!db.IsOpen())
        return Status::Error("数据库未打开。");
    // Mend: the target -1 deleted the templates themselves; an unset target wrote a random project.
    if (target < 0)
        return Status::Error("没有工程。");
    auto failed = [&]() { return Status::Error(FailureReason(db)); };
    const std::string source = QuoteIdentifier(table);

    // The shape of the table: which columns are copied and how.
    // Mend: the copy held at most 100 columns in a fixed array; any number is copied now.
    CADORecordset shape(&db);
    if (!shape.Open("SELECT * FROM " + source + " WHERE GongChengXuHao=-1 AND BiaoZhunXuHao=? LIMIT 0",
                    CADORecordset::openQuery, {category}))
        return failed();
    std::string columns;
    std::string values;
    bool keyWritten = false;
    for (int i = 0; i < shape.GetFieldCount(); ++i) {
        FieldInfoRecord info;
        if (!shape.GetFieldInfo(i, info))
            return failed();
        std::string value;
        // Mend: a key column of another type than integer was left to its default, and the copy
        // became nobody's row; the project number is always written.
        if (EqualsNoCase(info.m_strName, "GongChengXuHao")) {
            value = "?1";
            keyWritten = true;
        } else if (!isCopiedType(info.m_nType)) {
            continue;
        } else {
            const std::string column = QuoteIdentifier(info.m_strName);
            // An empty text is written as null, as every text write of the program does.
            value = isTextType(info.m_nType) ? "NULLIF(" + column + ", '')" : column;
        }
        columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(info.m_strName);
        values += (values.empty() ? "" : ", ") + value;
    }
    shape.Close();
    if (!keyWritten)
        return Status::Error("该表没有工程序号(GongChengXuHao)字段。");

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
    for (const Copy& copy : copies) {
        int copied = 0;
        if (Status made = copyTemplateRows(db, copy.table, copy.category, target, copied); !made)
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
    return copyTemplateRows(m_session.fee, table, category, m_session.projectNo, copied);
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
