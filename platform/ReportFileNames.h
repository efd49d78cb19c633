#pragma once
// The report templates and their result files, one table for the program (which tests for and
// opens results) and the report component (which fills them). A result is "Res" followed by
// the template's file name: "TQTJ_ZK_M.xlsx" gives "ResTQTJ_ZK_M.xlsx".

#include <span>
#include <string>

enum class ReportTemplate {
    ZK, ZK_M, TJ, TJ_M,                 // borehole and test-pit summary workbooks
    ZK_DK, TJ_DK,                       // per-hole workbooks (no with-money form)
    QY, QY_M, SHN, SHN_M,               // sampling and laboratory workbooks
    BG, BG_M, DT, DT_M, JT, JT_M, SHZB, SHZB_M, // in-situ workbooks
    Report,                             // the fee report document
};

struct ReportTemplateInfo
{
    ReportTemplate id;
    // File name in the template folder ("TQTJ_ZK.xlsx", "TQ_Report.docx").
    const char* fileName;
    // Title as the fee report lists produced workbooks ("钻孔统计表").
    const char* title;
};

// All nineteen, in the order the fee report lists produced workbooks.
std::span<const ReportTemplateInfo> AllReportTemplates();
const ReportTemplateInfo& ReportTemplateOf(ReportTemplate id);
inline std::string TemplateFileName(ReportTemplate id) { return ReportTemplateOf(id).fileName; }
inline std::string ResultFileName(ReportTemplate id) { return std::string("Res") + ReportTemplateOf(id).fileName; }
