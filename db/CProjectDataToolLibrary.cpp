// A project's own copy of the library: the template rows (GongChengXuHao -1) of each chosen work
// category are copied with the project's number, so that the project's prices and coefficients
// can be edited while the templates stay as they are. The table editor's restore button uses the
// same copy to put one table back to the template values.

#include "db/CProjectDataTool.h"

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

// Why the last statement on db failed: the translator's Chinese for a failure of the file
// (locked, full, damaged...), else the database's own text. Read from the handle while it holds
// the error (the text the connection keeps adds the statement); a failed commit has been rolled
// back since, and the code the connection kept tells why.
std::string failureReason(const CADODataBase& db)
{
    sqlite3* handle = db.Handle();
    const int code = handle ? sqlite3_errcode(handle) : SQLITE_MISUSE;
    if (handle && code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
        return DbErrorTranslator::Translate(DbErrorTranslator::SqliteMessage(handle));
    return DbErrorTranslator::Translate(DbErrorTranslator::SqliteText(
        int(db.GetLastError()), DbErrorTranslator::Description(db.GetLastErrorString())));
}

enum class CopyOutcome { Copied, NoTemplates, Failed };

// Replaces the target's rows of one category of table with copies of the template rows; copied
// receives the number of rows copied, reason why a copy failed.
CopyOutcome copyTemplateRows(CADODataBase& db, const std::string& table, int category, int target, int& copied,
                             std::string& reason)
{
    copied = 0;
    if (!db.IsOpen()) {
        reason = "数据库未打开。";
        return CopyOutcome::Failed;
    }
    // Mend: the target -1 deleted the templates themselves; an unset target wrote a random project.
    if (target < 0) {
        reason = "没有工程。";
        return CopyOutcome::Failed;
    }
    auto failed = [&]() {
        reason = failureReason(db);
        return CopyOutcome::Failed;
    };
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
    if (!keyWritten) {
        reason = "该表没有工程序号(GongChengXuHao)字段。";
        return CopyOutcome::Failed;
    }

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
        return CopyOutcome::NoTemplates;
    if (!tx.commit())
        return failed();
    copied = inserted;
    return CopyOutcome::Copied;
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
        return Status::Error(failureReason(db));
    for (const Copy& copy : copies) {
        int copied = 0;
        std::string reason;
        const CopyOutcome outcome = copyTemplateRows(db, copy.table, copy.category, target, copied, reason);
        if (outcome == CopyOutcome::Failed)
            return copyFailure(copy.table, reason);
        if (outcome == CopyOutcome::NoTemplates && copy.templatesRequired)
            return copyFailure(copy.table, "标准数据中没有工作类别 " + std::to_string(copy.category) + " 的记录。");
    }
    if (!all.commit())
        return Status::Error(failureReason(db));
    return Status::Ok();
}
} // namespace

int CProjectDataTool::CopyTemplateRows(const std::string& table, int category, CADORecordset* callerRecordset)
{
    int copied = 0;
    std::string reason;
    if (copyTemplateRows(m_session.fee, table, category, m_nTargetProjectNo, copied, reason) != CopyOutcome::Copied)
        return 0;
    if (callerRecordset) {
        for (int i = 0; i < copied && !callerRecordset->IsEof(); ++i)
            callerRecordset->MoveNext();
    }
    return 1;
}

Status CProjectDataTool::InitProjectLibrary(const CategoryFlags& flags)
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
    return copyAll(m_session.fee, copies, m_nTargetProjectNo);
}

Status CProjectDataTool::InitProjectBasePrices(const CategoryFlags& flags)
{
    std::vector<Copy> copies;
    for (int i = 0; i <= kLastCategory; ++i) {
        if (!flags[size_t(i)])
            continue;
        for (const char* table : TableCatalogue::SetupTables(ProjectSetup::BasePrices, i))
            copies.push_back({table, i, false});
    }
    return copyAll(m_session.fee, copies, m_nTargetProjectNo);
}

Status CProjectDataTool::InitNewProject(const NewProjectValues& values, const CategoryFlags& flags, IProgress* status)
{
    CADODataBase& db = m_session.fee;
    // Mend: the library, the project's values and the base prices were written apart and a failed
    // step did not stop the next, so a failure left half a project; now all or nothing.
    ScopedTransaction tx(db);
    if (!tx.isActive())
        return Status::Error(failureReason(db));

    ProgressMeter progress(status);
    progress.text("正在导入一般数据...");
    if (Status library = InitProjectLibrary(flags); !library)
        return library;

    // The dialog's values go into every record of the project, one row per category.
    CADORecordset rs(&db);
    if (!rs.Open("Select * from g_GongCheng Where GongChengXuHao = ?", CADORecordset::openQuery, {m_nTargetProjectNo}))
        return Status::Error("工程信息写入g_GongCheng失败!\n" + failureReason(db));
    for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
        rs.Edit();
        rs.SetFieldValue("GCBH", values.code);
        rs.SetFieldValue("GCMC", values.name);
        rs.SetFieldValue("QiWen", values.temperature);
        rs.SetFieldValue("QiShiGaoCheng", values.minElevation);
        rs.SetFieldValue("ZhongZhiGaoCheng", values.maxElevation);
        rs.SetFieldValue("TouZeE", values.investment);
        // Mend: the chosen grade is stored with the project; it used to be lost.
        rs.SetFieldValue("YTDengJi", int16_t(values.grade));
        if (!rs.Update())
            return Status::Error("工程信息写入g_GongCheng失败!\n" + failureReason(db));
    }
    rs.Close();

    progress.text("正在导入基价数据......");
    if (Status prices = InitProjectBasePrices(flags); !prices)
        return prices;
    if (!tx.commit())
        return Status::Error(failureReason(db));
    return Status::Ok();
}

Status CProjectDataTool::CreateProject(const NewProjectValues& values, const CategoryFlags& flags, bool reinitialise,
                                       IProgress* status, int& number)
{
    number = -2;
    // Mend: with no category the project got no records at all and the answer was Ok; on a
    // re-initialisation its old records were deleted first, so the project was lost.
    if (!AnyCategoryChosen(flags))
        return Status::Error("工程没有选择任何工作类别，不能建立工程。");
    CADODataBase& db = m_session.fee;
    const std::string nothingWritten = reinitialise ? "重新初始化工程失败，没有写入任何数据，工程原有数据保持不变。\n"
                                                    : "新建工程失败，没有写入任何数据。\n";
    // Mend: the number was read before any write and the records deleted and copied apart, so
    // creators running together took the same number and wiped each other's project, a held
    // lock was waited for once per table, and a failure left half a project. Now the creation
    // is one write transaction (BEGIN IMMEDIATE: one wait for another writer) that takes its
    // number inside.
    ScopedTransaction tx(db);
    if (!tx.isActive())
        return Status::Error(nothingWritten + failureReason(db));
    int found = 0;
    const int next = LoadProjectNumbers(values.code, found);
    if (next == -2 && !found)
        return Status::Error("打开g_GongCheng失败!\n" + failureReason(db));
    if (found && !reinitialise)
        return Status::Error("工程" + values.code + "已存在。");
    if (found && !db.Execute("Delete from g_GongCheng Where GongChengXuHao=?", {next}))
        return Status::Error(nothingWritten + "删除工程失败！\n" + failureReason(db));
    const int previousTarget = m_nTargetProjectNo;
    m_nTargetProjectNo = next;
    Status made = InitNewProject(values, flags, status);
    if (made && !tx.commit())
        made = Status::Error(failureReason(db));
    if (!made) {
        m_nTargetProjectNo = previousTarget;
        return Status::Error(nothingWritten + made.message());
    }
    number = next;
    return Status::Ok();
}
