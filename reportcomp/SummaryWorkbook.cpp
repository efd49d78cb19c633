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
// One data line: the depth band (text 1) and up to 11 groups, the first seven the grades
// Ⅰ to Ⅶ.
using SummaryRecord = TransferRecord;

bool ReadZKData(std::vector<SummaryRecord>& records)
{
    std::vector<std::string> lines;
    if (!ReadTransferWithHeader(lines))
        return false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        SummaryRecord record;
        if (!ReadRecordLine(lines[i], int(i) + 1, 1, 1, 11, record))
            return false;
        records.push_back(std::move(record));
    }
    return true;
}

// Column number of grade g (0..6), part k (0 quantity .. 3 amount).
int gradeColumn(bool withMoney, int g, int k)
{
    return withMoney ? 3 + 4 * g + k : 3 + g;
}

bool WriteZKRecord(int row, int sheet, const SummaryRecord& record, bool withMoney)
{
    if (!WriteText(sheet, CellAddress{row, 1}.ToString(), record.texts[0]))
        return false;
    for (int g = 0; g < 7; ++g)
        if (!WriteGroup(sheet, row, gradeColumn(withMoney, g, 0), record.groups[std::size_t(g)], withMoney))
            return false;
    return true;
}

bool WriteZKTotals(int sheet, int row, const std::vector<SummaryRecord>& records, std::size_t first, std::size_t last,
                   bool withMoney)
{
    std::vector<const TransferRecord*> page;
    for (std::size_t i = first; i < last; ++i)
        page.push_back(&records[i]);
    return WriteGradeTotals(sheet, row, gradeColumn(withMoney, 0, 0), page, withMoney);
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
