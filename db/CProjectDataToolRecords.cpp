// The project records of CProjectDataTool: a project is the set of its g_GongCheng rows, one per
// work category, all with the project's number, code and name; g_GongChengCommon keeps the same
// (project, category) keys.

#include "db/CProjectDataTool.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DbErrorTranslator.h"
#include "db/ProjectCatalogueSql.h"
#include "db/SameProjectCode.h"
#include "db/ScopedTransaction.h"
#include "platform/IMessageService.h"

#include <algorithm>

using namespace ProjectCatalogueSql;

namespace
{
constexpr int kLastCategory = 14;

bool isCategory(int32_t value)
{
    return value >= 0 && value <= kLastCategory;
}

// The values SaveProjectRecords writes on every g_GongCheng row and on the rows it adds.
struct RecordValues
{
    double QiWen;
    double QiShiGaoCheng;
    double ZhongZhiGaoCheng;
    double TouZeE;
};

// Adds a row for each chosen category that the project lacks and deletes the first row of each
// category not chosen. values is null for g_GongChengCommon, whose added rows get only the keys.
// False when a write fails.
bool syncCategories(CADODataBase& db, CADORecordset& rs, const char* table, int number, const CategoryFlags& flags,
                    const RecordValues* values)
{
    for (int i = 0; i <= kLastCategory; ++i) {
        if (!flags[size_t(i)])
            continue;
        std::string code;
        std::string name;
        bool present = false;
        for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
            int32_t category = IntOr(rs, "BiaoZhunXuHao", -1);
            if (values) {
                code = TextOr(rs, "GCBH", "");
                name = TextOr(rs, "GCMC", "");
            }
            if (category == i) {
                present = true;
                break;
            }
        }
        if (present)
            continue;
        // Mend: the project number was written as a 16-bit value, so project 40000 got rows
        // numbered -25536; it is bound whole, as every other writer of project rows does. The
        // walk above never needs the added row again: each category is looked for once. The grade
        // is not written on an added row: the first row's grade stays the project's.
        auto text = [](const std::string& t) { return t.empty() ? DbValue() : DbValue(t); };
        const bool added =
            values ? db.Execute("INSERT INTO g_GongCheng (BiaoZhunXuHao, GongChengXuHao, GCBH, GCMC, QiWen, "
                                "QiShiGaoCheng, ZhongZhiGaoCheng, TouZeE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                {i, number, text(code), text(name), values->QiWen, values->QiShiGaoCheng,
                                 values->ZhongZhiGaoCheng, values->TouZeE})
                   : db.Execute(std::string("INSERT INTO ") + table + " (BiaoZhunXuHao, GongChengXuHao) VALUES (?, ?)",
                                {i, number});
        if (!added)
            return false;
    }
    for (int i = 0; i <= kLastCategory; ++i) {
        if (flags[size_t(i)])
            continue;
        for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
            if (IntOr(rs, "BiaoZhunXuHao", -1) == i) {
                if (!rs.Delete())
                    return false;
                break;
            }
        }
    }
    return true;
}
} // namespace

int CProjectDataTool::LoadProjectNumbers(const std::string& code, int& bFound)
{
    bFound = 0;
    CADORecordset rs(&m_session.fee);
    if (!rs.Open("Select * from g_GongCheng ORDER BY GongChengXuHao")) {
        // The reason stays on the connection, where the callers of -2 look for it.
        m_session.fee.ReportError(rs.GetLastError(), DbErrorTranslator::SqliteCodeMeaning(int(rs.GetLastError())),
                                  DbErrorTranslator::Description(rs.GetLastErrorString()));
        return -2;
    }
    // Mend: an empty table gave -2 ("no project") and rows without a number gave -1, which the New
    // dialog then used as the new project's number; the next number is never below 0.
    int next = 0;
    for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
        if (rs.IsFieldNull("GongChengXuHao"))
            continue;
        int32_t number = IntOr(rs, "GongChengXuHao", -2);
        // Mend: a code equal to a template row's made the template project the user's project.
        if (number < 0)
            continue;
        // Mend: codes were compared with letter case while the project list merges them without,
        // so "p-001" beside "P-001" made a project that could never be opened or deleted.
        if (SameProjectCode(TextOr(rs, "GCBH", ""), code)) {
            bFound = 1;
            return number;
        }
        if (number + 1 > next)
            next = number + 1;
    }
    return next;
}

int CProjectDataTool::DeleteProject(int number, IMessageService& messages)
{
    if (number < 0)
        return 1;
    CADORecordset rs(&m_session.fee);
    if (!rs.Open("Delete from g_GongCheng Where GongChengXuHao=?", CADORecordset::openQuery, {number})) {
        messages.messageBox("删除工程失败！", kAppTitle);
        return 0;
    }
    return 1;
}

int CProjectDataTool::DeleteProjectCompletely(int number, IMessageService& messages)
{
    if (number < 0)
        return 1;
    CADODataBase& db = m_session.fee;
    // Mend: deleting only the g_GongCheng rows left the project's data, statistics and library
    // rows behind, and the next new project (numbered highest + 1) inherited them.
    std::string reason;
    auto deleteEverywhere = [&]() {
        CADORecordset tables(&db);
        if (!tables.Open("SELECT m.name AS TableName FROM sqlite_master m, pragma_table_info(m.name) p "
                         "WHERE m.type = 'table' AND p.name = 'GongChengXuHao' COLLATE NOCASE ORDER BY m.name")) {
            reason = tables.GetLastErrorString();
            return false;
        }
        std::vector<std::string> names;
        for (tables.MoveFirst(); !tables.IsEof(); tables.MoveNext())
            names.push_back(TextOr(tables, "TableName", ""));
        tables.Close();

        ScopedTransaction tx(db);
        // Rows of dependent tables may go before or after their parents: the foreign keys are
        // checked at the commit, when all of the project's rows are gone together.
        bool done = tx.isActive() && db.Execute("PRAGMA defer_foreign_keys = ON");
        for (std::size_t i = 0; done && i < names.size(); ++i)
            done = db.Execute("DELETE FROM " + QuoteIdentifier(names[i]) + " WHERE GongChengXuHao = ?", {number});
        if (done && tx.commit())
            return true;
        reason = db.GetLastErrorString();
        return false;
    };
    if (!deleteEverywhere()) {
        // Mend: the bare "删除工程失败！" left a damaged file, a full disk and a locked database
        // alike; the database's reason, in Chinese, says which.
        messages.messageBox("删除工程失败！\n\n" + DbErrorTranslator::Description(reason), kAppTitle);
        return 0;
    }
    return 1;
}

void CProjectDataTool::LoadProjectList(ProjectList& list, CategoryFlags& flags, IMessageService& messages)
{
    CADORecordset rs(&m_session.fee);
    // BiaoZhunXuHao and rowid settle which row of a project comes first.
    if (!rs.Open("Select * from g_GongCheng Where GongChengXuHao<>-1 ORDER BY GongChengXuHao, BiaoZhunXuHao, rowid")) {
        messages.messageBox("打开g_GongCheng失败!", kAppTitle);
        return;
    }
    if (rs.GetRecordCount() == 0)
        return;
    flags.fill(0);
    for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
        std::string code = TrimBlanks(TextOr(rs, "GCBH", ""));
        int32_t number = IntOr(rs, "GongChengXuHao", -1);
        int32_t category = IntOr(rs, "BiaoZhunXuHao", -1);
        std::string name = TrimBlanks(TextOr(rs, "GCMC", ""));
        double temperature = DoubleOr(rs, "QiWen", -1.0);
        double minElevation = DoubleOr(rs, "QiShiGaoCheng", -1.0);
        double maxElevation = DoubleOr(rs, "ZhongZhiGaoCheng", -1.0);
        double investment = DoubleOr(rs, "TouZeE", -1.0);
        int32_t grade = IntOr(rs, "YTDengJi", 0);
        // Mend: a category read from the database indexed the flag array unchecked; 15 is the
        // professions flag and anything beyond wrote past the array.
        if (isCategory(category))
            flags[size_t(category)] = 1;

        if (std::any_of(list.codes.begin(), list.codes.end(),
                        [&](const std::string& listed) { return SameProjectCode(listed, code); }))
            continue;
        list.codes.push_back(code);
        list.names.push_back(name);
        list.numbers.push_back(number);
        list.temperatures.push_back(temperature);
        list.minElevations.push_back(minElevation);
        list.maxElevations.push_back(maxElevation);
        list.investments.push_back(investment);
        list.meanElevations.push_back((minElevation + maxElevation) / 2);
        list.grades.push_back(grade);
    }
}

bool CProjectDataTool::SaveProjectRecords(int number, double QiWen, double QiShiGaoCheng, double ZhongZhiGaoCheng,
                                          double TouZeE, int YTDengJi, const CategoryFlags& flags)
{
    CADODataBase& db = m_session.fee;
    // Mend: a failed write stopped the save halfway without a word; now all of it or nothing.
    ScopedTransaction tx(db);
    if (!tx.isActive())
        return false;
    CADORecordset rs(&db);
    if (!rs.Open("Select * from g_GongCheng Where GongChengXuHao=? ORDER BY GongChengXuHao, rowid",
                 CADORecordset::openQuery, {number}))
        return false;
    if (rs.GetRecordCount() == 0)
        return true;
    for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
        rs.Edit();
        rs.SetFieldValue("QiWen", QiWen);
        rs.SetFieldValue("QiShiGaoCheng", QiShiGaoCheng);
        rs.SetFieldValue("ZhongZhiGaoCheng", ZhongZhiGaoCheng);
        rs.SetFieldValue("TouZeE", TouZeE);
        rs.SetFieldValue("YTDengJi", int16_t(YTDengJi));
        if (!rs.Update())
            return false;
    }
    const RecordValues values{QiWen, QiShiGaoCheng, ZhongZhiGaoCheng, TouZeE};
    if (!syncCategories(db, rs, "g_GongCheng", number, flags, &values))
        return false;
    rs.Close();

    CADORecordset common(&db);
    if (!common.Open("Select * from g_GongChengCommon Where GongChengXuHao=? ORDER BY GongChengXuHao, rowid",
                     CADORecordset::openQuery, {number}))
        return false;
    if (common.GetRecordCount() > 0 && !syncCategories(db, common, "g_GongChengCommon", number, flags, nullptr))
        return false;
    return tx.commit();
}

void CProjectDataTool::GetProjectStandard(int number, CategoryFlags& flags)
{
    // Mend: a project table that could not be read was passed over in silence, so a damaged file
    // read as a project without work categories; flags still stay as they were.
    if (Status read = ReadProjectStandard(number, flags); !read && m_session.messages)
        m_session.messages->messageBox(read.message(), kAppTitle, IMessageService::Buttons::Ok,
                                       IMessageService::Icon::Warning);
}

Status CProjectDataTool::ReadProjectStandard(int number, CategoryFlags& flags)
{
    CADORecordset rs(&m_session.fee);
    if (!rs.Open("Select * from g_GongCheng Where GongChengXuHao=? ORDER BY GongChengXuHao",
                 CADORecordset::openQuery, {number}))
        return Status::Error(ProjectTableReadError(rs.GetLastErrorString()));
    if (rs.GetRecordCount() == 0)
        return Status::Ok();
    flags.fill(0);
    for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
        int32_t category = IntOr(rs, "BiaoZhunXuHao", -1);
        // Mend: as in LoadProjectList, only 0 to 14 are categories.
        if (isCategory(category))
            flags[size_t(category)] = 1;
    }
    return Status::Ok();
}

std::string CProjectDataTool::ProjectTableReadError(const std::string& lastError)
{
    return "读取工程记录(g_GongCheng)失败！\n" + DbErrorTranslator::Description(lastError);
}
