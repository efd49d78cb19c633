#include "db/CProjectDataTool.h"

#include "db/CADORecordset.h"
#include "db/GlobalConnections.h"
#include "db/ProjectCatalogueLists.h"
#include "db/ProjectCatalogueSql.h"
#include "platform/NumberFormat.h"

CProjectDataTool::CProjectDataTool() = default;
CProjectDataTool::~CProjectDataTool() = default;

int CProjectDataTool::FindTableCommandId(const std::string& title)
{
    using namespace TableCommand;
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
    if (!g_bDatabaseOpen[0])
        return;
    struct Bound
    {
        const char* sql;
        const char* field;
        double* out;
    };
    const Bound bounds[] = {
        {"Select Min(ZKBG) AS ZK_MIN from z_ZuanKong Where GCSY=?", "ZK_MIN", lowest},
        {"Select Max(ZKBG) AS ZK_MAX from z_ZuanKong Where GCSY=?", "ZK_MAX", highest},
    };
    for (const Bound& bound : bounds) {
        CADORecordset rs(&g_Databases[0]);
        if (!rs.Open(bound.sql, CADORecordset::openQuery, {m_nSourceProjectIndex}) || rs.GetRecordCount() == 0)
            return;
        double value = 0.0;
        rs.GetFieldValue(bound.field, value);
        if (bound.out)
            *bound.out = NumberFormat::RoundDecimal(value, 3);
    }
}
