// The per-hole workbook of boreholes or test pits (fnCreateZK_DK): one page per block of up to
// 23 holes, one row per soil grade and depth band with each hole's quantity.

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
constexpr int kHolesPerPage = 23;

struct PerHoleRecord
{
    std::string band;   // text 1
    std::string symbol; // text 2, the grade symbol
    std::array<double, kHolesPerPage> quantities{};
};

struct PerHoleData
{
    std::vector<std::string> codes;     // all holes, in file order
    std::vector<PerHoleRecord> records; // block k's lines are (k-1)L .. kL-1
};

bool ReadZK_DKData(PerHoleData& data)
{
    PordexState& state = State();
    std::vector<std::string> lines;
    if (!ReadTransferLines(lines))
        return false;
    std::size_t next = 0;
    if (next < lines.size()) {
        std::vector<std::string> fields;
        if (SplitLine(lines[next], fields) > 6) {
            ReadHeaderLine(lines[next], 4);
            double l = 0, b = 0;
            if (!FieldNumber(fields[6], 1, 6, l) || !FieldNumber(fields[7], 1, 7, b))
                return false;
            state.perHoleLines = int(l);
            state.perHoleBlocks = int(b);
        }
        ++next;
    }
    for (int block = 1; block <= state.perHoleBlocks; ++block) {
        std::vector<std::string> fields;
        if (next < lines.size()) {
            const int n = SplitLine(lines[next++], fields);
            for (int i = 1; i < n; ++i)
                data.codes.push_back(fields[i]);
        }
        if (next < lines.size())
            ++next; // the block line: block number, first and last hole; not needed
        for (int l = 0; l < state.perHoleLines; ++l) {
            // Mend: a file shorter than its header says is an error with a message.
            if (next >= lines.size()) {
                AbortAndCleanUp("数据文件的行数少于其第一行所说的 " + std::to_string(state.perHoleLines) + " 行");
                return false;
            }
            const int lineNumber = int(next) + 1;
            const int n = SplitLine(lines[next++], fields);
            PerHoleRecord record;
            record.symbol = n >= 1 ? fields[1] : std::string();
            record.band = n >= 2 ? fields[2] : std::string();
            for (int i = 1; i <= n - 3; ++i) {
                if (fields[i + 2].find_first_not_of(' ') == std::string::npos)
                    continue;
                if (i > kHolesPerPage) {
                    AbortAndCleanUp("数据文件第 " + std::to_string(lineNumber) + " 行的孔数多于 23 个");
                    return false;
                }
                if (!FieldNumber(fields[i + 2], lineNumber, i + 2, record.quantities[i - 1]))
                    return false;
            }
            data.records.push_back(record);
        }
    }
    return true;
}

bool FillZK_DKSheets(const PerHoleData& data, ReportTemplate which)
{
    PordexState& state = State();
    const TemplateLayout& layout = *TemplateLayoutOf(which);
    XlsxWorkbook& book = *state.workbook;
    if (Status s = book.CopySheetBefore(1, 1); !s) {
        AbortAndCleanUp(s.message());
        return false;
    }
    if (Status s = book.RenameSheet(1, "单孔统计表"); !s) {
        AbortAndCleanUp(s.message());
        return false;
    }
    if (!FillSheetHeader(4, 1))
        return false;

    // Mend: a block with more lines than a page holds goes on over further pages of the same
    // holes, instead of writing over the total rows.
    const int blocks = std::max(1, state.perHoleBlocks);
    const int lines = std::max(0, state.perHoleLines);
    const int perPage = layout.dataRowsPerPage();
    const int partsPerBlock = std::max(1, (lines + perPage - 1) / perPage);
    const int pages = blocks * partsPerBlock;
    std::vector<std::string> names;
    for (int i = 1; i <= pages; ++i)
        names.push_back("单孔统计表(" + std::to_string(i) + ")");
    if (!MakePages(pages, names))
        return false;

    const int firstColumn = CellAddress::ColumnNumber(layout.firstValueColumn); // D
    const int totalColumn = CellAddress::ColumnNumber(layout.lastValueColumn);  // AA
    double grand = 0;
    // Mend: the last page's 总计 row gives each hole column its own hole's total over all pages
    // of its block; adding up the page totals by column position used to add in the holes that
    // stood in that column on earlier pages, and filled the empty columns of the last page.
    std::vector<double> holeTotals(kHolesPerPage, 0.0);
    for (int page = 1; page <= pages; ++page) {
        const int block = (page - 1) / partsPerBlock;
        const int part = (page - 1) % partsPerBlock;
        if (!WriteText(page, layout.pageTextCell, PageText(page, pages)))
            return false;
        for (int h = 0; h < kHolesPerPage; ++h) {
            const std::size_t hole = std::size_t(block) * kHolesPerPage + h;
            if (hole < data.codes.size() && !WriteText(page, CellAddress{5, firstColumn + h}.ToString(), data.codes[hole]))
                return false;
        }
        std::vector<double> pageTotals(std::size_t(totalColumn - firstColumn + 1), 0.0);
        if (part == 0)
            std::fill(holeTotals.begin(), holeTotals.end(), 0.0);
        const std::size_t first = std::size_t(block) * lines + std::size_t(part) * perPage;
        const std::size_t last = std::min(std::size_t(block) * lines + lines, first + perPage);
        for (std::size_t i = first; i < last && i < data.records.size(); ++i) {
            const PerHoleRecord& record = data.records[i];
            const int row = layout.firstDataRow + int(i - first);
            if (!WriteText(page, CellAddress{row, 1}.ToString(), record.symbol) ||
                !WriteText(page, CellAddress{row, 3}.ToString(), record.band))
                return false;
            double rowTotal = 0;
            for (int h = 0; h < kHolesPerPage; ++h) {
                if (!WriteNonZero(page, CellAddress{row, firstColumn + h}.ToString(), record.quantities[h]))
                    return false;
                rowTotal += record.quantities[h];
                pageTotals[std::size_t(h)] += record.quantities[h];
            }
            // Totals are written as values: the template holds no formulas.
            if (!WriteNonZero(page, CellAddress{row, totalColumn}.ToString(), TotalValue(rowTotal)))
                return false;
            pageTotals.back() += rowTotal;
        }
        if (!MergeEqualCells(page, layout.firstDataRow, layout.lastDataRow, "A"))
            return false;
        for (std::size_t c = 0; c < pageTotals.size(); ++c)
            if (!WriteNonZero(page, CellAddress{layout.pageTotalRow, firstColumn + int(c)}.ToString(),
                              TotalValue(pageTotals[c])))
                return false;
        for (int h = 0; h < kHolesPerPage; ++h)
            holeTotals[std::size_t(h)] += pageTotals[std::size_t(h)];
        grand += pageTotals.back();
        // The last page's total row: each hole of this page its own total, and in the total
        // column the sum of every page's totals.
        if (page == pages) {
            for (int h = 0; h < kHolesPerPage; ++h)
                if (!WriteNonZero(page, CellAddress{layout.grandTotalRow, firstColumn + h}.ToString(),
                                  TotalValue(holeTotals[std::size_t(h)])))
                    return false;
            if (!WriteNonZero(page, CellAddress{layout.grandTotalRow, totalColumn}.ToString(), TotalValue(grand)))
                return false;
        }
    }
    return SaveResult();
}
}

void DoCreateZK_DK()
{
    PordexState& state = State();
    if (state.withMoney()) {
        // Mend: said plainly; the template was simply not opened and a later step failed.
        AbortAndCleanUp("单孔统计表不含概算内容，请选择\"仅统计工作量\"。");
        return;
    }
    if (state.nZK_TJ_Type != 1 && state.nZK_TJ_Type != 2) {
        AbortAndCleanUp("未知报表类型: nZK_TJ_Type = " + std::to_string(state.nZK_TJ_Type));
        return;
    }
    const ReportTemplate which = state.nZK_TJ_Type == 1 ? ReportTemplate::ZK_DK : ReportTemplate::TJ_DK;
    if (!OpenTemplateCopy(which))
        return;
    PerHoleData data;
    if (!ReadZK_DKData(data))
        return;
    FillZK_DKSheets(data, which);
}
