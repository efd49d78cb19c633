#include "db/ProjectRecords.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DbErrorTranslator.h"
#include "db/LibraryCopy.h"
#include "db/ProjectCatalogueSql.h"
#include "db/QueryRows.h"
#include "db/RecordsetReads.h"
#include "db/SameProjectCode.h"
#include "db/ScopedTransaction.h"
#include "platform/ProgressMeter.h"
#include "platform/ReportFolders.h"

#include <algorithm>

using namespace ProjectCatalogueSql;
using namespace RecordsetReads;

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
Status syncCategories(CADODataBase& db, CADORecordset& rs, const char* table, int number, const CategoryFlags& flags,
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
            return Status::Error(FailureReason(db));
    }
    for (int i = 0; i <= kLastCategory; ++i) {
        if (flags[size_t(i)])
            continue;
        for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
            if (IntOr(rs, "BiaoZhunXuHao", -1) == i) {
                if (!rs.Delete())
                    return Status::Error(FailureReason(db));
                break;
            }
        }
    }
    return Status::Ok();
}
} // namespace

Status ProjectRecords::LoadProjectNumbers(const std::string& code, int& number, bool& found)
{
    found = false;
    number = -2;
    CADORecordset rs(&m_session.fee);
    if (!rs.Open("Select * from g_GongCheng ORDER BY GongChengXuHao")) {
        // The reason stays on the connection, where the callers of -2 look for it.
        m_session.fee.ReportError(rs.GetLastError(), DbErrorTranslator::SqliteCodeMeaning(int(rs.GetLastError())),
                                  DbErrorTranslator::Description(rs.GetLastErrorString()), rs.GetSqliteErrorCode());
        return Status::Error("打开g_GongCheng失败!\n" + FailureReason(m_session.fee));
    }
    // Mend: an empty table gave -2 ("no project") and rows without a number gave -1, which the New
    // dialog then used as the new project's number; the next number is never below 0.
    int next = 0;
    for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
        if (rs.IsFieldNull("GongChengXuHao"))
            continue;
        const int32_t rowNumber = IntOr(rs, "GongChengXuHao", -2);
        // Mend: a code equal to a template row's made the template project the user's project.
        if (rowNumber < 0)
            continue;
        // Mend: codes were compared with letter case while the project list merges them without,
        // so "p-001" beside "P-001" made a project that could never be opened or deleted.
        if (SameProjectCode(TextOr(rs, "GCBH", ""), code)) {
            found = true;
            number = rowNumber;
            return Status::Ok();
        }
        if (rowNumber + 1 > next)
            next = rowNumber + 1;
    }
    number = next;
    return Status::Ok();
}

Status ProjectRecords::DeleteProject(int number)
{
    if (number < 0)
        return Status::Ok();
    CADORecordset rs(&m_session.fee);
    if (!rs.Open("Delete from g_GongCheng Where GongChengXuHao=?", CADORecordset::openQuery, {number}))
        return Status::Error("删除工程失败！");
    return Status::Ok();
}

Status ProjectRecords::DeleteProjectCompletely(int number)
{
    if (number < 0)
        return Status::Ok();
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
    // Mend: the bare "删除工程失败！" left a damaged file, a full disk and a locked database
    // alike; the database's reason, in Chinese, says which.
    if (!deleteEverywhere())
        return Status::Error("删除工程失败！\n\n" + DbErrorTranslator::Description(reason));
    return Status::Ok();
}

Status ProjectRecords::LoadProjectList(ProjectList& list, CategoryFlags& flags)
{
    CADORecordset rs(&m_session.fee);
    // BiaoZhunXuHao and rowid settle which row of a project comes first.
    if (!rs.Open("Select * from g_GongCheng Where GongChengXuHao<>-1 ORDER BY GongChengXuHao, BiaoZhunXuHao, rowid"))
        return Status::Error("打开g_GongCheng失败!");
    if (rs.GetRecordCount() == 0)
        return Status::Ok();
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
    return Status::Ok();
}

Status ProjectRecords::SaveProjectRecords(int number, double QiWen, double QiShiGaoCheng, double ZhongZhiGaoCheng,
                                          double TouZeE, int YTDengJi, const CategoryFlags& flags)
{
    CADODataBase& db = m_session.fee;
    auto failed = [&db] { return Status::Error("保存工程信息失败!\n" + FailureReason(db)); };
    // Mend: a failed write stopped the save halfway without a word; now all of it or nothing.
    ScopedTransaction tx(db);
    if (!tx.isActive())
        return failed();
    CADORecordset rs(&db);
    if (!rs.Open("Select * from g_GongCheng Where GongChengXuHao=? ORDER BY GongChengXuHao, rowid",
                 CADORecordset::openQuery, {number}))
        return failed();
    if (rs.GetRecordCount() == 0)
        return Status::Ok();
    for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
        rs.Edit();
        rs.SetFieldValue("QiWen", QiWen);
        rs.SetFieldValue("QiShiGaoCheng", QiShiGaoCheng);
        rs.SetFieldValue("ZhongZhiGaoCheng", ZhongZhiGaoCheng);
        rs.SetFieldValue("TouZeE", TouZeE);
        rs.SetFieldValue("YTDengJi", int16_t(YTDengJi));
        if (!rs.Update())
            return failed();
    }
    const RecordValues values{QiWen, QiShiGaoCheng, ZhongZhiGaoCheng, TouZeE};
    if (Status synced = syncCategories(db, rs, "g_GongCheng", number, flags, &values); !synced)
        return Status::Error("保存工程信息失败!\n" + synced.message());
    rs.Close();

    CADORecordset common(&db);
    if (!common.Open("Select * from g_GongChengCommon Where GongChengXuHao=? ORDER BY GongChengXuHao, rowid",
                     CADORecordset::openQuery, {number}))
        return failed();
    if (common.GetRecordCount() > 0) {
        if (Status synced = syncCategories(db, common, "g_GongChengCommon", number, flags, nullptr); !synced)
            return Status::Error("保存工程信息失败!\n" + synced.message());
    }
    if (!tx.commit())
        return failed();
    return Status::Ok();
}

Status ProjectRecords::ReadProjectStandard(int number, CategoryFlags& flags)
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

Status ProjectRecords::CheckProjectUnchanged(CADODataBase& connection, int number, const std::string& code, bool* gone)
{
    if (gone)
        *gone = false;
    const QueryRows rows(connection, "Select GCBH from g_GongCheng Where GongChengXuHao=? ORDER BY BiaoZhunXuHao, rowid",
                         {number});
    if (!rows.ok())
        return Status::Error(ProjectTableReadError(rows.error()));
    // Rows of one project whose codes differ (a database of the old program) still name it by
    // any of them; a project that took the number has none of the old code.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (SameProjectCode(rows.text(i, 0), code))
            return Status::Ok();
    if (gone)
        *gone = true;
    return Status::Error(ProjectGoneText(number, code, rows.empty() ? std::string() : TrimBlanks(rows.text(0, 0))));
}

Status ProjectRecords::CheckSessionProject(bool* gone) const
{
    return CheckProjectUnchanged(m_session.fee, m_session.projectNo, m_session.projectCode, gone);
}

std::string ProjectRecords::ProjectGoneText(int number, const std::string& code, const std::string& replacement)
{
    const std::string project = "工程“" + code + "”（工程序号" + std::to_string(number) + "）";
    if (replacement.empty())
        return project + "已被删除，可能是另一个程序删除了它。";
    return project + "已被删除，它的工程序号已属于另一个工程“" + replacement + "”，可能是另一个程序删除并新建了工程。";
}

void ProjectRecords::BeforeProjectWrite(const FeeSession& session, const CADODataBase& connection)
{
    if (session.beforeProjectWrite && !connection.InTransaction())
        session.beforeProjectWrite();
}

std::string ProjectRecords::ProjectTableReadError(const std::string& lastError)
{
    return "读取工程记录(g_GongCheng)失败！\n" + DbErrorTranslator::Description(lastError);
}

Status ProjectRecords::InitNewProject(const NewProjectValues& values, const CategoryFlags& flags, IProgress* status)
{
    CADODataBase& db = m_session.fee;
    // Mend: the library, the project's values and the base prices were written apart and a failed
    // step did not stop the next, so a failure left half a project; now all or nothing.
    ScopedTransaction tx(db);
    if (!tx.isActive())
        return Status::Error(FailureReason(db));

    ProgressMeter progress(status);
    progress.text("正在导入一般数据...");
    LibraryCopy library(m_session);
    if (Status copied = library.InitProjectLibrary(flags); !copied)
        return copied;

    // The dialog's values go into every record of the project, one row per category.
    CADORecordset rs(&db);
    if (!rs.Open("Select * from g_GongCheng Where GongChengXuHao = ?", CADORecordset::openQuery, {m_session.projectNo}))
        return Status::Error("工程信息写入g_GongCheng失败!\n" + FailureReason(db));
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
            return Status::Error("工程信息写入g_GongCheng失败!\n" + FailureReason(db));
    }
    rs.Close();

    progress.text("正在导入基价数据......");
    if (Status prices = library.InitProjectBasePrices(flags); !prices)
        return prices;
    if (!tx.commit())
        return Status::Error(FailureReason(db));
    return Status::Ok();
}

Status ProjectRecords::CreateProject(const NewProjectValues& values, const CategoryFlags& flags, bool reinitialise,
                                     IProgress* status, int& number)
{
    number = -2;
    // Mend: with no category the project got no records at all and the answer was Ok; on a
    // re-initialisation its old records were deleted first, so the project was lost.
    if (!AnyCategoryChosen(flags))
        return Status::Error("工程没有选择任何工作类别，不能建立工程。");
    // Mend: a code that no report can take as its folder name ("a/b", "..", a character GBK
    // cannot hold) made a project whose every report was then refused.
    if (Status usable = ReportFolders::CheckProjectCode(values.code); !usable)
        return usable;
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
        return Status::Error(nothingWritten + FailureReason(db));
    int next = -2;
    bool found = false;
    if (Status read = LoadProjectNumbers(values.code, next, found); !read)
        return read;
    if (found && !reinitialise)
        return Status::Error("工程" + values.code + "已存在。");
    if (found && !db.Execute("Delete from g_GongCheng Where GongChengXuHao=?", {next}))
        return Status::Error(nothingWritten + "删除工程失败！\n" + FailureReason(db));
    const int previousTarget = m_session.projectNo;
    m_session.projectNo = next;
    Status made = InitNewProject(values, flags, status);
    if (made && !tx.commit())
        made = Status::Error(FailureReason(db));
    if (!made) {
        m_session.projectNo = previousTarget;
        return Status::Error(nothingWritten + made.message());
    }
    number = next;
    return Status::Ok();
}
