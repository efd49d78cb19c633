/*
 * Converts between table command ids and table titles through four title lists, looks up a table's
 * open flag, searches text lists, and reads the range of hole elevations from the investigation
 * source. The session given to the constructor supplies the source connection, messages, progress,
 * options and target project. The elevation reading also depends on m_nSourceProjectIndex, which
 * the constructor does not take from the session, so it must be set beforehand.
 */
#include "db/CProjectDataTool.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DbErrorTranslator.h"
#include "db/ProjectCatalogueLists.h"
#include "db/ProjectCatalogueSql.h"
#include "platform/NumberFormat.h"

#include <cmath>

CProjectDataTool::CProjectDataTool(FeeSession& session)
    : m_bStandardSelected(session.categories), m_bCutInSituBeyondLayer(session.options.cutInSituBeyondLayer),
      m_pMessages(session.messages), m_pMainFrame(session.progress), m_nTargetProjectNo(session.projectNo),
      m_session(session)
{
}
CProjectDataTool::~CProjectDataTool() = default;

CADODataBase& CProjectDataTool::SourceDatabase() const
{
    if (m_session.source)
        return *m_session.source;
    // One default-constructed object serves every call without a source, so callers get a valid
    // reference and need no null test.
    static CADODataBase closed;
    return closed;
}

int CProjectDataTool::FindTableCommandId(const std::string& title)
{
    using namespace TableCommand;
    // The id stored in the entry forms the command, while GetTableTitle indexes by position; the
    // two are inverse only while each entry's id equals its place in its list.
    for (const CContentItems& item : g_DataTableItems)
        if (item.text == title)
            return DataFirst + item.id;
    for (const CContentItems& item : g_StatTableItems)
        if (item.text == title)
            return StatFirst + item.id;
    for (const CContentItems& item : g_UserTableItems)
        if (item.text == title)
            return UserFirst + item.id;
    for (const CContentItems& item : g_StandardTableItems)
        if (item.text == title)
            return StandardFirst + item.id;
    return NotFound;
}

std::string CProjectDataTool::GetTableTitle(int commandId)
{
    using namespace TableCommand;
    // The upper bound is exclusive, and the index below is unchecked, so each Count must not
    // exceed the length of its list.
    if (commandId >= DataFirst && commandId < DataFirst + DataCount)
        return g_DataTableItems[size_t(commandId - DataFirst)].text;
    if (commandId >= StatFirst && commandId < StatFirst + StatCount)
        return g_StatTableItems[size_t(commandId - StatFirst)].text;
    if (commandId >= UserFirst && commandId < UserFirst + UserCount)
        return g_UserTableItems[size_t(commandId - UserFirst)].text;
    if (commandId >= StandardFirst && commandId < StandardFirst + StandardCount)
        return g_StandardTableItems[size_t(commandId - StandardFirst)].text;
    return {};
}

int CProjectDataTool::IsTableOpen(int commandId)
{
    // An id outside the ranges counts as open, so that no caller opens a window for it.
    const int* flag = TableOpenFlag(commandId);
    return flag ? *flag : 1;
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
    // The reason for a failure is dropped here; a caller that has to report it needs
    // ReadCollarElevationRange. Either pointer may be null when that bound is not wanted.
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
    // An aggregate without GROUP BY returns one row even when no hole matches, so a project
    // without holes gives two nulls and the range 0 to 0, not an error.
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
        // Rounded to three decimals, 12.34567 becomes 12.346.
        bounds[i] = NumberFormat::RoundDecimal(value.toDouble(), 3);
    }
    // Assigned only after both bounds pass, so a bad maximum leaves the caller's lowest value
    // untouched too.
    lowest = bounds[0];
    highest = bounds[1];
    return Status::Ok();
}
