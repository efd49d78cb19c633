// A project's own copy of the library: the template rows (GongChengXuHao -1) of each chosen work
// category are copied with the project's number, so that the project's prices and coefficients
// can be edited while the templates stay as they are. The table editor's restore button uses the
// same copy to put one table back to the template values.

#include "db/CProjectDataTool.h"

#include "db/CADORecordset.h"
#include "db/GlobalConnections.h"
#include "db/ProjectCatalogueSql.h"
#include "db/ScopedTransaction.h"
#include "platform/IProgress.h"

#include <sqlite3.h>

#include <algorithm>

using namespace ProjectCatalogueSql;

namespace
{
// The field-work library tables of category 0, in the order they are copied.
const char* const kFieldWorkLibrary[] = {
    "u_KanChaLX", "u_QuYangQi", "u_ShenDuHF",  "u_YaLiHF",   "u_TuZhiFZCD", "u_YanShiFZCD",  "u_ZhuanYe",
    "u_QiWenXS",  "u_JieDuan",  "u_FuDongXS",  "u_GaoChengXS", "u_JiShuBL", "u_ZhuanYeTZXS", "u_TiaoZhengSX",
};
// The laboratory library tables of category 1.
const char* const kLaboratoryLibrary[] = {"u_ShiNeiSYXM", "u_JiShuBL"};
// The base-price tables of category 0 and of category 1.
const char* const kFieldWorkPrices[] = {"u_TanJingJJ", "u_ZuanKongJJ", "u_YuanWeiCSJJ", "u_QuYangJJ",
                                        "u_YTKTYYWFJTZXS"};
const char* const kLaboratoryPrices[] = {"u_ShiNeiSYZJJJ", "u_YanYangJGJJ", "u_TuGongSYJJ",
                                         "u_ShuiZhiFXJJ",  "u_YanShiWLFXJJ", "u_YanShiHXFXJJ"};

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

// Remembers the tables whose copy failed, each once.
void noteFailure(std::vector<std::string>& failed, const std::string& table)
{
    if (std::find(failed.begin(), failed.end(), table) == failed.end())
        failed.push_back(table);
}

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : "、") + name;
    return out;
}

enum class CopyOutcome { Copied, NoTemplates, Failed };

// Replaces the target's rows of one category of table with copies of the template rows; copied
// receives the number of rows copied.
CopyOutcome copyTemplateRows(const std::string& table, int category, int target, int& copied)
{
    copied = 0;
    if (!g_bDatabaseOpen[2])
        return CopyOutcome::Failed;
    // Mend: the target -1 deleted the templates themselves; an unset target wrote a random project.
    if (target < 0)
        return CopyOutcome::Failed;
    CADODataBase& db = g_Databases[2];
    const std::string source = QuoteIdentifier(table);

    // The shape of the table: which columns are copied and how.
    // Mend: the copy held at most 100 columns in a fixed array; any number is copied now.
    CADORecordset shape(&db);
    if (!shape.Open("SELECT * FROM " + source + " WHERE GongChengXuHao=-1 AND BiaoZhunXuHao=? LIMIT 0",
                    CADORecordset::openQuery, {category}))
        return CopyOutcome::Failed;
    std::string columns;
    std::string values;
    bool keyWritten = false;
    for (int i = 0; i < shape.GetFieldCount(); ++i) {
        FieldInfoRecord info;
        if (!shape.GetFieldInfo(i, info))
            return CopyOutcome::Failed;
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
        return CopyOutcome::Failed;

    // Mend: without a transaction a category without template rows, or a write failing halfway,
    // left the project with no rows or half of them; now the old rows stay unless the copy is whole.
    ScopedTransaction tx(db);
    if (!tx.isActive())
        return CopyOutcome::Failed;
    if (!db.Execute("DELETE FROM " + source + " WHERE GongChengXuHao = ?1 AND BiaoZhunXuHao = ?2",
                    {target, category}))
        return CopyOutcome::Failed;
    // Rows keep the templates' order, in which the tables are read.
    if (!db.Execute("INSERT INTO " + source + " (" + columns + ") SELECT " + values + " FROM " + source +
                        " WHERE GongChengXuHao = -1 AND BiaoZhunXuHao = ?2 ORDER BY rowid",
                    {target, category}))
        return CopyOutcome::Failed;
    const int inserted = sqlite3_changes(db.Handle());
    if (inserted == 0)
        return CopyOutcome::NoTemplates;
    if (!tx.commit())
        return CopyOutcome::Failed;
    copied = inserted;
    return CopyOutcome::Copied;
}

Status copyFailures(const std::vector<std::string>& failed)
{
    if (failed.empty())
        return Status::Ok();
    return Status::Error("下列表格未能从标准数据生成，原有数据保持不变：" + joined(failed));
}

// One copy of a project set-up. A library table whose standard library has no rows of the
// category (several start empty) leaves the project with none, as the templates have none; only
// a failed copy, or missing templates of a table the project cannot do without, is reported.
struct Copy
{
    const char* table;
    int category;
    bool templatesRequired;
};

// Runs the copies in one transaction, each in a savepoint of its own: a failed copy keeps the
// project's rows of its table and the others go ahead; one commit for all of them instead of one
// per table.
Status copyAll(const std::vector<Copy>& copies, int target)
{
    std::vector<std::string> failed;
    ScopedTransaction all(g_Databases[2]);
    for (const Copy& copy : copies) {
        int copied = 0;
        CopyOutcome outcome = copyTemplateRows(copy.table, copy.category, target, copied);
        if (outcome == CopyOutcome::Failed || (outcome == CopyOutcome::NoTemplates && copy.templatesRequired))
            noteFailure(failed, copy.table);
    }
    if (all.isActive() && !all.commit()) {
        for (const Copy& copy : copies)
            noteFailure(failed, copy.table);
    }
    return copyFailures(failed);
}
} // namespace

int CProjectDataTool::CopyTemplateRows(const std::string& table, int category, CADORecordset* callerRecordset)
{
    int copied = 0;
    if (copyTemplateRows(table, category, m_nTargetProjectNo, copied) != CopyOutcome::Copied)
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
        if (i == 1) {
            for (const char* table : kLaboratoryLibrary)
                copies.push_back({table, 1, false});
        }
        if (i == 0) {
            for (const char* table : kFieldWorkLibrary)
                copies.push_back({table, 0, false});
        }
    }
    return copyAll(copies, m_nTargetProjectNo);
}

Status CProjectDataTool::InitProjectBasePrices(const CategoryFlags& flags)
{
    std::vector<Copy> copies;
    for (int i = 0; i <= kLastCategory; ++i) {
        if (!flags[size_t(i)])
            continue;
        if (i == 0) {
            for (const char* table : kFieldWorkPrices)
                copies.push_back({table, 0, false});
        }
        if (i == 1) {
            for (const char* table : kLaboratoryPrices)
                copies.push_back({table, 1, false});
        }
    }
    return copyAll(copies, m_nTargetProjectNo);
}

Status CProjectDataTool::InitNewProject(const NewProjectValues& values, const CategoryFlags& flags, IProgress* status)
{
    std::string problems;
    auto note = [&](const Status& step) {
        if (!step.ok())
            problems += (problems.empty() ? "" : "\n") + step.message();
    };

    if (status)
        status->SetProgressText("正在导入一般数据...");
    note(InitProjectLibrary(flags));

    // The dialog's values go into every record of the project, one row per category.
    auto writeValues = [&]() {
        CADODataBase& db = g_Databases[2];
        ScopedTransaction tx(db);
        if (!tx.isActive())
            return false;
        CADORecordset rs(&db);
        if (!rs.Open("Select * from g_GongCheng Where GongChengXuHao = ?", CADORecordset::openQuery,
                     {m_nTargetProjectNo}))
            return false;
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
                return false;
        }
        return tx.commit();
    };
    if (!writeValues())
        note(Status::Error("工程信息写入g_GongCheng失败!"));

    if (status)
        status->SetProgressText("正在导入基价数据......");
    note(InitProjectBasePrices(flags));

    return problems.empty() ? Status::Ok() : Status::Error(problems);
}

Status CProjectDataTool::CreateProject(const NewProjectValues& values, const CategoryFlags& flags, bool reinitialise,
                                       IProgress* status, int& number)
{
    // Mend: with no category the project got no records at all and the answer was Ok; on a
    // re-initialisation its old records were deleted first, so the project was lost.
    if (!AnyCategoryChosen(flags)) {
        number = -2;
        return Status::Error("工程没有选择任何工作类别，不能建立工程。");
    }
    int found = 0;
    number = LoadProjectNumbers(values.code, found);
    if (number == -2 && !found)
        return Status::Error("打开g_GongCheng失败!\n" + g_Databases[2].GetLastErrorString());
    if (found) {
        if (!reinitialise)
            return Status::Error("工程" + values.code + "已存在。");
        if (!g_Databases[2].Execute("Delete from g_GongCheng Where GongChengXuHao=?", {number}))
            return Status::Error("删除工程失败！\n" + g_Databases[2].GetLastErrorString());
    }
    m_nTargetProjectNo = number;
    return InitNewProject(values, flags, status);
}
