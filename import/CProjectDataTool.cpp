#include "import/CProjectDataTool.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DbErrorTranslator.h"
#include "platform/IMessageService.h"
#include "db/ProjectCatalogueLists.h"
#include "db/ProjectCatalogueSql.h"
#include "platform/NumberFormat.h"

#include <cmath>

CProjectDataTool::CProjectDataTool(FeeSession& session)
    : m_bStandardSelected(session.categories), m_bCutInSituBeyondLayer(session.options.cutInSituBeyondLayer),
      m_pMessages(session.messages), m_pMainFrame(session.progress), m_nTargetProjectNo(session.projectNo),
      m_session(session), m_records(session), m_library(session), m_lookups(session)
{
}
CProjectDataTool::~CProjectDataTool() = default;

namespace
{
// The int 0/1 of the dialogs' project commands: a failure is shown once, in the program's caption.
int shownOnce(const Status& done, IMessageService& messages)
{
    if (done)
        return 1;
    messages.messageBox(done.message(), ProjectCatalogueSql::kAppTitle);
    return 0;
}
} // namespace

CADODataBase& CProjectDataTool::SourceDatabase() const
{
    if (m_session.source)
        return *m_session.source;
    static CADODataBase closed;
    return closed;
}

int CProjectDataTool::FindTableCommandId(const std::string& title)
{
    return TableCommand::FindId(title);
}

std::string CProjectDataTool::GetTableTitle(int commandId)
{
    return TableCommand::Title(commandId);
}

int CProjectDataTool::IsTableOpen(int commandId)
{
    return TableCommand::IsOpen(commandId);
}

// ---- Project records ----

int CProjectDataTool::LoadProjectNumbers(const std::string& code, int& bFound)
{
    int number = -2;
    bool found = false;
    const Status read = m_records.LoadProjectNumbers(code, number, found);
    bFound = found ? 1 : 0;
    return read ? number : -2;
}

int CProjectDataTool::DeleteProject(int number, IMessageService& messages)
{
    return shownOnce(m_records.DeleteProject(number), messages);
}

int CProjectDataTool::DeleteProjectCompletely(int number, IMessageService& messages)
{
    return shownOnce(m_records.DeleteProjectCompletely(number), messages);
}

void CProjectDataTool::LoadProjectList(ProjectList& list, CategoryFlags& flags, IMessageService& messages)
{
    shownOnce(m_records.LoadProjectList(list, flags), messages);
}

bool CProjectDataTool::SaveProjectRecords(int number, double QiWen, double QiShiGaoCheng, double ZhongZhiGaoCheng,
                                          double TouZeE, int YTDengJi, const CategoryFlags& flags)
{
    return m_records.SaveProjectRecords(number, QiWen, QiShiGaoCheng, ZhongZhiGaoCheng, TouZeE, YTDengJi, flags).ok();
}

void CProjectDataTool::GetProjectStandard(int number, CategoryFlags& flags)
{
    // Mend: a project table that could not be read was passed over in silence, so a damaged file
    // read as a project without work categories; flags still stay as they were.
    if (Status read = m_records.ReadProjectStandard(number, flags); !read && m_session.messages)
        m_session.messages->messageBox(read.message(), ProjectCatalogueSql::kAppTitle, IMessageService::Buttons::Ok,
                                       IMessageService::Icon::Warning);
}

Status CProjectDataTool::ReadProjectStandard(int number, CategoryFlags& flags)
{
    return m_records.ReadProjectStandard(number, flags);
}

std::string CProjectDataTool::ProjectTableReadError(const std::string& lastError)
{
    return ProjectRecords::ProjectTableReadError(lastError);
}

Status CProjectDataTool::InitNewProject(const NewProjectValues& values, const CategoryFlags& flags, IProgress* status)
{
    return m_records.InitNewProject(values, flags, status);
}

Status CProjectDataTool::CreateProject(const NewProjectValues& values, const CategoryFlags& flags, bool reinitialise,
                                       IProgress* status, int& number)
{
    return m_records.CreateProject(values, flags, reinitialise, status, number);
}

// ---- Library rows ----

int CProjectDataTool::CopyTemplateRows(const std::string& table, int category, CADORecordset* callerRecordset)
{
    int copied = 0;
    if (!m_library.CopyTemplateRows(table, category, copied) || copied == 0)
        return 0;
    if (callerRecordset) {
        for (int i = 0; i < copied && !callerRecordset->IsEof(); ++i)
            callerRecordset->MoveNext();
    }
    return 1;
}

Status CProjectDataTool::InitProjectLibrary(const CategoryFlags& flags)
{
    return m_library.InitProjectLibrary(flags);
}

Status CProjectDataTool::InitProjectBasePrices(const CategoryFlags& flags)
{
    return m_library.InitProjectBasePrices(flags);
}

// ---- Look-ups and renumbering ----

int CProjectDataTool::FindLabTestItem(const std::string& d1, const std::string& d2, int32_t project, int category)
{
    return m_lookups.FindLabTestItem(d1, d2, project, category);
}

int CProjectDataTool::FindInvestigationType(const std::string& d1, const std::string& d2, int32_t project,
                                            int category)
{
    return m_lookups.FindInvestigationType(d1, d2, project, category);
}

bool CProjectDataTool::RenumberColumn(const std::string& table, const std::string& column, const std::string& orderBy)
{
    return m_lookups.RenumberColumn(table, column, orderBy).ok();
}

bool CProjectDataTool::RenumberColumnByGroup(const std::string& table, const std::string& groupColumn,
                                             const std::string& orderColumn, const std::string& numberColumn)
{
    return m_lookups.RenumberColumnByGroup(table, groupColumn, orderColumn, numberColumn).ok();
}

int CProjectDataTool::FindInStringArray(const std::string& text, const std::vector<std::string>& array, int& index)
{
    index = -1;
    for (size_t i = 0; i < array.size(); ++i) {
        if (ProjectCatalogueSql::EqualsNoCase(array[i], text)) {
            index = int(i);
            return 1;
        }
    }
    return 0;
}

void CProjectDataTool::GetCollarElevationRange(double* lowest, double* highest)
{
    double low = 0, high = 0;
    if (!ReadCollarElevationRange(low, high))
        return;
    if (lowest)
        *lowest = low;
    if (highest)
        *highest = high;
}

Status CProjectDataTool::ReadCollarElevationRange(double& lowest, double& highest)
{
    if (!m_session.source || !m_session.source->IsOpen())
        return Status::Error("勘察数据库没有打开");
    CADORecordset rs(m_session.source);
    if (!rs.Open("Select Min(ZKBG) AS ZK_MIN, Max(ZKBG) AS ZK_MAX from z_ZuanKong Where GCSY=?",
                 CADORecordset::openQuery, {m_nSourceProjectIndex}) ||
        rs.GetRecordCount() == 0)
        return Status::Error("无法读取勘察数据库的钻孔表(z_ZuanKong)：" + DbErrorTranslator::Description(rs.GetLastErrorString()));
    // Mend: an elevation that was text or not finite was written as 0 or inf into the project.
    // A number column holds numbers; text sorts after them, so Max finds it.
    double bounds[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const DbValue value = rs.GetValue(i);
        if (value.type() == DbValue::Type::Null)
            continue;
        const bool number = value.type() == DbValue::Type::Integer || value.type() == DbValue::Type::Real;
        if (!number || !std::isfinite(value.toDouble()))
            return Status::Error("勘察数据库钻孔表(z_ZuanKong)中孔口高程(ZKBG)的值" +
                                 (number ? value.toText() + "不是有限的数值" : "“" + value.toText() + "”不是数值"));
        bounds[i] = NumberFormat::RoundDecimal(value.toDouble(), 3);
    }
    lowest = bounds[0];
    highest = bounds[1];
    return Status::Ok();
}
