// The in-situ test workbook (fnCreateYuanWei) of one kind: standard penetration, dynamic cone
// penetration, static cone penetration or vane shear; one row per depth band and type, the
// seven soil grades across.

#include "ooxml/CellAddress.h"
#include "reportcomp/BuilderSupport.h"
#include "reportcomp/PordexState.h"
#include "reportcomp/ReportBodies.h"
#include "reportcomp/ReportRoutines.h"
#include "reportcomp/SheetRoutines.h"
#include "reportcomp/TemplateLayout.h"

#include <algorithm>
#include <array>

namespace
{
struct InSituKind
{
    ReportTemplate plain;
    ReportTemplate money;
    const char* sheetName;
};

constexpr InSituKind kKinds[] = {
    {ReportTemplate::BG, ReportTemplate::BG_M, "标贯"},
    {ReportTemplate::DT, ReportTemplate::DT_M, "动探"},
    {ReportTemplate::JT, ReportTemplate::JT_M, "静探"},
    {ReportTemplate::SHZB, ReportTemplate::SHZB_M, "十字板"},
};

struct InSituRecord
{
    std::string key;  // depth band
    std::string name; // the type as shown
    std::array<std::array<double, 4>, 11> groups{};
};

bool ReadYuanWeiData(std::vector<InSituRecord>& records)
{
    std::vector<std::string> lines;
    if (!ReadTransferLines(lines))
        return false;
    if (!lines.empty())
        ReadHeaderLine(lines[0], 4);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int lineNumber = int(i) + 1;
        std::vector<std::string> fields;
        const int c = SplitLine(lines[i], fields);
        InSituRecord record;
        record.key = c >= 1 ? fields[1] : std::string();
        const std::string second = c >= 2 ? fields[2] : std::string();
        const std::string third = c >= 3 ? fields[3] : std::string();
        record.name = third.find_first_not_of(' ') == std::string::npos ? second : third;
        const int groups = RoundHalfEven((c - 4) / 4.0);
        if (groups > 11) {
            AbortAndCleanUp("数据文件第 " + std::to_string(lineNumber) + " 行的数据组多于 11 个");
            return false;
        }
        for (int g = 1; g <= groups; ++g)
            for (int k = 0; k < 4; ++k) {
                const int f = 4 * g + k;
                if (f > c) {
                    AbortAndCleanUp("数据文件第 " + std::to_string(lineNumber) + " 行的数据项不足");
                    return false;
                }
                if (!FieldNumber(fields[f], lineNumber, f, record.groups[g - 1][k]))
                    return false;
            }
        records.push_back(record);
    }
    return true;
}

// Column number of grade g (0..6), part k (0 quantity .. 3 amount).
int gradeColumn(bool withMoney, int g, int k)
{
    return withMoney ? 4 + 4 * g + k : 4 + g;
}

bool writeTotals(int sheet, int row, const std::vector<InSituRecord>& records, std::size_t first, std::size_t last,
                 bool withMoney)
{
    for (int g = 0; g < 7; ++g)
        for (int k : {0, 3}) {
            if (k == 3 && !withMoney)
                continue;
            double sum = 0;
            for (std::size_t i = first; i < last; ++i)
                sum += records[i].groups[g][k];
            if (!WriteNonZero(sheet, CellAddress{row, gradeColumn(withMoney, g, k)}.ToString(), TotalValue(sum)))
                return false;
        }
    return true;
}

bool FillYuanWeiSheets(const std::vector<InSituRecord>& records, const InSituKind& kind, ReportTemplate which)
{
    PordexState& state = State();
    const bool withMoney = state.withMoney();
    const TemplateLayout& layout = *TemplateLayoutOf(which);
    XlsxWorkbook& book = *state.workbook;
    if (Status s = book.CopySheetBefore(1, 1); !s) {
        AbortAndCleanUp(s.message());
        return false;
    }
    if (Status s = book.RenameSheet(1, kind.sheetName); !s) {
        AbortAndCleanUp(s.message());
        return false;
    }
    if (!FillSheetHeader(withMoney ? 9 : 3, 1))
        return false;
    // Mend: lines beyond the page's rows go on further pages instead of over the total rows.
    const int perPage = layout.dataRowsPerPage();
    const int pages = std::max<int>(1, (int(records.size()) + perPage - 1) / perPage);
    if (!MakePages(pages, PageNames(kind.sheetName, pages)))
        return false;
    for (int page = 1; page <= pages; ++page) {
        const std::size_t first = std::size_t(page - 1) * perPage;
        const std::size_t last = std::min(records.size(), first + perPage);
        for (std::size_t i = first; i < last; ++i) {
            const InSituRecord& r = records[i];
            const int row = layout.firstDataRow + int(i - first);
            if (!WriteText(page, CellAddress{row, 1}.ToString(), r.key) ||
                !WriteText(page, CellAddress{row, 3}.ToString(), r.name))
                return false;
            for (int g = 0; g < 7; ++g) {
                const auto& v = r.groups[g];
                if (!WriteNonZero(page, CellAddress{row, gradeColumn(withMoney, g, 0)}.ToString(), v[0]))
                    return false;
                if (withMoney &&
                    (!WriteNonZero(page, CellAddress{row, gradeColumn(true, g, 1)}.ToString(), v[1]) ||
                     (v[3] != 0 && !WriteNonZero(page, CellAddress{row, gradeColumn(true, g, 2)}.ToString(), v[2])) ||
                     !WriteNonZero(page, CellAddress{row, gradeColumn(true, g, 3)}.ToString(), v[3])))
                    return false;
            }
        }
        if (!MergeEqualCells(page, layout.firstDataRow, layout.lastDataRow, "C"))
            return false;
        if (!writeTotals(page, layout.pageTotalRow, records, first, last, withMoney))
            return false;
        if (page == pages && !writeTotals(page, layout.grandTotalRow, records, 0, records.size(), withMoney))
            return false;
    }
    return SaveResult();
}
}

void DoCreateYuanWei()
{
    PordexState& state = State();
    if (state.nYuanWeiLX < 1 || state.nYuanWeiLX > 4) {
        // Mend: said plainly instead of failing later on a template without a name.
        AbortAndCleanUp("未知原位测试类型: nYuanWeiLX = " + std::to_string(state.nYuanWeiLX));
        return;
    }
    const InSituKind& kind = kKinds[state.nYuanWeiLX - 1];
    const ReportTemplate which = state.withMoney() ? kind.money : kind.plain;
    if (!OpenTemplateCopy(which))
        return;
    std::vector<InSituRecord> records;
    if (!ReadYuanWeiData(records))
        return;
    FillYuanWeiSheets(records, kind, which);
}
