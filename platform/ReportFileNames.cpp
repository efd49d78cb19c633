/*
 * Holds the fixed table that ties each report template to its file name and title, and looks rows
 * up by id; the rows are constants that live as long as the program, so the span, references and
 * text pointers handed out stay valid.
 */
#include "platform/ReportFileNames.h"

#include <array>

namespace
{
// Order: the fee report's list of produced workbooks, then the report itself.
constexpr std::array<ReportTemplateInfo, 19> kTemplates = {{
    {ReportTemplate::ZK_M, "TQTJ_ZK_M.xlsx", "钻孔工作量及概算表"},
    {ReportTemplate::ZK, "TQTJ_ZK.xlsx", "钻孔工作量表"},
    {ReportTemplate::TJ_M, "TQTJ_TJ_M.xlsx", "探井工作量及概算表"},
    {ReportTemplate::TJ, "TQTJ_TJ.xlsx", "探井工作量表"},
    {ReportTemplate::ZK_DK, "TQTJ_ZK_DK.xlsx", "钻孔单孔工作量表"},
    {ReportTemplate::TJ_DK, "TQTJ_TJ_DK.xlsx", "探井单孔工作量表"},
    {ReportTemplate::QY_M, "TQTJ_QY_M.xlsx", "取样工作量及概算表"},
    {ReportTemplate::QY, "TQTJ_QY.xlsx", "取样工作量表"},
    {ReportTemplate::SHN_M, "TQTJ_SHN_M.xlsx", "室内试验工作量及概算表"},
    {ReportTemplate::SHN, "TQTJ_SHN.xlsx", "室内试验工作量表"},
    {ReportTemplate::BG_M, "TQTJ_BG_M.xlsx", "标贯工作量及概算表"},
    {ReportTemplate::BG, "TQTJ_BG.xlsx", "标贯工作量表"},
    {ReportTemplate::DT_M, "TQTJ_DT_M.xlsx", "动探工作量及概算表"},
    {ReportTemplate::DT, "TQTJ_DT.xlsx", "动探工作量表"},
    {ReportTemplate::JT_M, "TQTJ_JT_M.xlsx", "静探工作量及概算表"},
    {ReportTemplate::JT, "TQTJ_JT.xlsx", "静探工作量表"},
    {ReportTemplate::SHZB_M, "TQTJ_SHZB_M.xlsx", "十字板剪切工作量及概算表"},
    {ReportTemplate::SHZB, "TQTJ_SHZB.xlsx", "十字板剪切工作量表"},
    {ReportTemplate::Report, "TQ_Report.docx", "勘察收费报告"},
}};
}

std::span<const ReportTemplateInfo> AllReportTemplates()
{
    return kTemplates;
}

const ReportTemplateInfo& ReportTemplateOf(ReportTemplate id)
{
    // Searched by id because the rows are not in enum order: ZK is the first enumerator but the
    // second row.
    for (const ReportTemplateInfo& info : kTemplates)
        if (info.id == id)
            return info;
    // An id without a row gets the last one, the fee report, so that row must stay at the end.
    return kTemplates.back();
}
