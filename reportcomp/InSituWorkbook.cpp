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

// One data line: depth band, the two type descriptions and up to 11 groups (grades Ⅰ to Ⅶ).
struct InSituRecord
{
    std::string key;  // depth band
    std::string name; // the type as shown: the second description, or the first when it is blank
    TransferRecord line;
};

bool ReadYuanWeiData(std::vector<InSituRecord>& records)
{
    std::vector<std::string> lines;
    if (!ReadTransferWithHeader(lines))
        return false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        InSituRecord record;
        if (!ReadRecordLine(lines[i], int(i) + 1, 3, 4, 11, record.line))
            return false;
        record.key = record.line.texts[0];
        const std::string& third = record.line.texts[2];
        record.name = third.find_first_not_of(' ') == std::string::npos ? record.line.texts[1] : third;
        records.push_back(std::move(record));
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
    std::vector<const TransferRecord*> page;
    for (std::size_t i = first; i < last; ++i)
        page.push_back(&records[i].line);
    return WriteGradeTotals(sheet, row, gradeColumn(withMoney, 0, 0), page, withMoney);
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
            for (int g = 0; g < 7; ++g)
                if (!WriteGroup(page, row, gradeColumn(withMoney, g, 0), r.line.groups[std::size_t(g)], withMoney))
                    return false;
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
