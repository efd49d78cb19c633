// The borehole and test-pit summary workbook (fnCreateZK): one row per depth band and price,
// the seven soil grades across, from the transfer file of the summary export.

#include "ooxml/CellAddress.h"
#include "reportcomp/BuilderSupport.h"
#include "reportcomp/PordexState.h"
#include "reportcomp/ReportBodies.h"
#include "reportcomp/ReportRoutines.h"
#include "reportcomp/SheetRoutines.h"
#include "reportcomp/TemplateLayout.h"

#include <algorithm>
#include <array>
#include <optional>

namespace
{
// One data line: the depth band and up to 11 groups of quantity, unit price, coefficient and
// amount (the first seven are the grades Ⅰ to Ⅶ).
struct SummaryRecord
{
    std::string key;
    std::array<std::array<double, 4>, 11> groups{};
};

bool ReadZKData(std::vector<SummaryRecord>& records)
{
    std::vector<std::string> lines;
    if (!ReadTransferLines(lines))
        return false;
    if (!lines.empty())
        ReadHeaderLine(lines[0], 4);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int lineNumber = int(i) + 1;
        std::vector<std::string> fields;
        const int n = SplitLine(lines[i], fields);
        SummaryRecord record;
        record.key = n >= 1 ? fields[1] : std::string();
        const int groups = RoundHalfEven((n - 1) / 4.0);
        if (groups > 11) {
            AbortAndCleanUp("数据文件第 " + std::to_string(lineNumber) + " 行的数据组多于 11 个");
            return false;
        }
        for (int g = 0; g < groups; ++g)
            for (int k = 0; k < 4; ++k) {
                const int f = 4 * g + 2 + k;
                if (f > n) {
                    AbortAndCleanUp("数据文件第 " + std::to_string(lineNumber) + " 行的数据项不足");
                    return false;
                }
                if (!FieldNumber(fields[f], lineNumber, f, record.groups[g][k]))
                    return false;
            }
        records.push_back(record);
    }
    return true;
}

// Column of grade g (0..6), part k (0 quantity .. 3 amount).
std::string gradeColumn(bool withMoney, int g, int k)
{
    return ColumnLetter(withMoney ? 67 + 4 * g + k : 67 + g);
}

bool WriteZKRecord(int row, int sheet, const SummaryRecord& record, bool withMoney)
{
    if (!WriteText(sheet, CellAddress{row, 1}.ToString(), record.key))
        return false;
    for (int g = 0; g < 7; ++g) {
        const auto& v = record.groups[g];
        const std::string r = std::to_string(row);
        if (!WriteNonZero(sheet, gradeColumn(withMoney, g, 0) + r, v[0]))
            return false;
        if (!withMoney)
            continue;
        if (!WriteNonZero(sheet, gradeColumn(true, g, 1) + r, v[1]) ||
            (v[3] != 0 && !WriteNonZero(sheet, gradeColumn(true, g, 2) + r, v[2])) ||
            !WriteNonZero(sheet, gradeColumn(true, g, 3) + r, v[3]))
            return false;
    }
    return true;
}

// Quantities (and with money amounts) of each grade added up over records [first, last).
bool WriteZKTotals(int sheet, int row, const std::vector<SummaryRecord>& records, std::size_t first, std::size_t last,
                   bool withMoney)
{
    for (int g = 0; g < 7; ++g)
        for (int k : {0, 3}) {
            if (k == 3 && !withMoney)
                continue;
            double sum = 0;
            for (std::size_t i = first; i < last; ++i)
                sum += records[i].groups[g][k];
            if (!WriteNonZero(sheet, gradeColumn(withMoney, g, k) + std::to_string(row), TotalValue(sum)))
                return false;
        }
    return true;
}

bool FillZKSheets(const std::vector<SummaryRecord>& records, ReportTemplate which)
{
    PordexState& state = State();
    const TemplateLayout& layout = *TemplateLayoutOf(which);
    const bool withMoney = state.withMoney();
    const std::string name = state.nZK_TJ_Type == 1 ? "钻孔" : "探井";
    if (Status s = state.workbook->CopySheetBefore(1, 1); !s) {
        AbortAndCleanUp(s.message());
        return false;
    }
    if (Status s = state.workbook->RenameSheet(1, name); !s) {
        AbortAndCleanUp(s.message());
        return false;
    }
    if (!FillSheetHeader(withMoney ? 2 : 3, 1))
        return false;
    // Mend: lines beyond the page's rows go on further pages instead of over the total rows.
    const int perPage = layout.dataRowsPerPage();
    const int pages = std::max<int>(1, (int(records.size()) + perPage - 1) / perPage);
    if (!MakePages(pages, PageNames(name, pages)))
        return false;
    for (int p = 1; p <= pages; ++p) {
        const std::size_t first = std::size_t(p - 1) * perPage;
        const std::size_t last = std::min(records.size(), first + perPage);
        // The header's page text gets its page count, and each page its own number.
        if (withMoney && !WriteText(p, layout.pageTextCell, PageText(p, pages)))
            return false;
        for (std::size_t i = first; i < last; ++i)
            if (!WriteZKRecord(layout.firstDataRow + int(i - first), p, records[i], withMoney))
                return false;
        if (!WriteZKTotals(p, layout.pageTotalRow, records, first, last, withMoney))
            return false;
        if (p == pages && !WriteZKTotals(p, layout.grandTotalRow, records, 0, records.size(), withMoney))
            return false;
        if (withMoney && !ClearZeroCells(p, "C", layout.pageTotalRow, "AD", layout.grandTotalRow))
            return false;
    }
    return SaveResult();
}
}

void DoCreateZK()
{
    PordexState& state = State();
    std::optional<ReportTemplate> which;
    if (state.nZK_TJ_Type == 1)
        which = state.withMoney() ? ReportTemplate::ZK_M : ReportTemplate::ZK;
    else if (state.nZK_TJ_Type == 2)
        which = state.withMoney() ? ReportTemplate::TJ_M : ReportTemplate::TJ;
    if (!which) {
        AbortAndCleanUp("未知报表类型: nZK_TJ_Type = " + std::to_string(state.nZK_TJ_Type));
        return;
    }
    if (!OpenTemplateCopy(*which))
        return;
    std::vector<SummaryRecord> records;
    // Mend: a reader that failed stops the report; it used to go on and add messages.
    if (!ReadZKData(records))
        return;
    FillZKSheets(records, *which);
}
