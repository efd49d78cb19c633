// The sampling workbook (fnCreateQY): samplers down, depth bands across; and the laboratory
// workbook (fnCreateShNSY): one row per test item, pages of a fixed number of rows.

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
// Ten bands fill a page's column sets from column D on: with money the tenth set starts at column
// 4 + 4 * 9 = 40 (AN), without money at 4 + 3 * 9 = 31 (AE). The paging and the column arithmetic
// in FillQYSheets both depend on this number matching the template.
constexpr int kBandsPerPage = 10;

using Group = TransferGroup;
using Record = TransferRecord;

// Sums of quantity and amount of group `band` over records [first, last), written in `row`.
bool writeGroupTotals(int sheet, int row, int column, const std::vector<Record>& records, std::size_t first,
                      std::size_t last, std::size_t band, bool withMoney, int amountOffset)
{
    // `band` indexes the groups directly, so each record in the range must have been read with
    // more than `band` groups. An empty range gives zero sums.
    double quantity = 0, amount = 0;
    for (std::size_t i = first; i < last; ++i) {
        quantity += records[i].groups[band].quantity;
        amount += records[i].groups[band].amount;
    }
    return WriteNonZero(sheet, CellAddress{row, column}.ToString(), TotalValue(quantity)) &&
           (!withMoney || WriteNonZero(sheet, CellAddress{row, column + amountOffset}.ToString(), Cents(amount)));
}

bool copyAndName(const std::string& name)
{
    // The workbook is dereferenced unchecked, so this may run only after OpenTemplateCopy has
    // succeeded and before any failure, because AbortAndCleanUp drops the workbook.
    XlsxWorkbook& book = *State().workbook;
    if (Status s = book.CopySheetBefore(1, 1); !s) {
        AbortAndCleanUp(s.message());
        return false;
    }
    // The rename addresses position 1 after the copy has been made; the header and the page
    // filling then work from that same position.
    if (Status s = book.RenameSheet(1, name); !s) {
        AbortAndCleanUp(s.message());
        return false;
    }
    return true;
}

// Pages run through all sampler rows for bands 1 to 10 first, then through the same rows again for
// bands 11 to 20, and so on. Any failed step returns at once, so SaveResult is reached only with
// every page filled.
bool FillQYSheets(const std::vector<std::string>& bands, const std::vector<Record>& records, ReportTemplate which)
{
    const bool withMoney = State().withMoney();
    const TemplateLayout& layout = *TemplateLayoutOf(which);
    // The header goes to sheet 1 only and before MakePages; no later step here writes it to the
    // other pages.
    if (!copyAndName("取样表") || !FillSheetHeader(withMoney ? 5 : 6, 1))
        return false;
    // Mend: more depth bands than the page has column sets, or more samplers than it has
    // rows, go on further pages (bands 11 to 20 on the next set of pages, ...), never past
    // the page's columns or over its total rows.
    const int perPage = layout.dataRowsPerPage();
    // Rounds up, and keeps one page when there are no records. With 30 rows per page, 30 records
    // give (30 + 29) / 30 = 1 page and 31 give 2. The same rounding applies to the bands below.
    const int rowPages = std::max<int>(1, (int(records.size()) + perPage - 1) / perPage);
    const int bandPages = std::max<int>(1, (int(bands.size()) + kBandsPerPage - 1) / kBandsPerPage);
    const int pages = rowPages * bandPages;
    if (!MakePages(pages, PageNames("取样表", pages)))
        return false;
    const int step = withMoney ? 4 : 3;
    for (int page = 1; page <= pages; ++page) {
        // With 2 row pages and 15 bands there are 4 pages: page 3 gives bandPage 2 / 2 = 1 and
        // rowPage 2 % 2 = 0, which is bands 11 to 15 with the first block of samplers.
        const int bandPage = (page - 1) / rowPages;
        const int rowPage = (page - 1) % rowPages;
        const std::size_t firstBand = std::size_t(bandPage) * kBandsPerPage;
        const std::size_t lastBand = std::min(bands.size(), firstBand + kBandsPerPage);
        for (std::size_t k = firstBand; k < lastBand; ++k) {
            // A blank label only leaves the heading cell alone; the band keeps its column set, and
            // its values and totals are still written below.
            if (bands[k].find_first_not_of(' ') == std::string::npos)
                continue;
            // This is a character code for ColumnLetter, 68 being "D": with money the third band
            // of a page gets 68 + 4 * 2 = 76, "L". The cell writes below need a column number
            // instead, hence 68 - 64 = 4 for the same column.
            const int column = 68 + step * int(k - firstBand);
            if (!WriteText(page, ColumnLetter(column) + (withMoney ? "5" : "6"),
                           withMoney ? "取样深度 " + bands[k] : bands[k]))
                return false;
        }
        const std::size_t first = std::size_t(rowPage) * perPage;
        const std::size_t last = std::min(records.size(), first + perPage);
        for (std::size_t i = first; i < last; ++i) {
            const Record& r = records[i];
            const int row = layout.firstDataRow + int(i - first);
            if (!WriteText(page, CellAddress{row, 1}.ToString(), r.texts[0]) ||
                !WriteText(page, CellAddress{row, 2}.ToString(), r.texts[1]) ||
                !WriteText(page, CellAddress{row, 3}.ToString(), r.texts[2] + " " + r.texts[3]))
                return false;
            for (std::size_t k = firstBand; k < lastBand; ++k)
                if (!WriteGroup(page, row, 68 - 64 + step * int(k - firstBand), r.groups[k], withMoney))
                    return false;
        }
        // Merging clears the repeated texts, so it must follow the writing of all rows. It is done
        // page by page, so a run never crosses a page, and the unfilled rows of a short page end
        // it at their first blank cell.
        if (!MergeEqualCells(page, layout.firstDataRow, layout.lastDataRow, "A") ||
            !MergeEqualCells(page, layout.firstDataRow, layout.lastDataRow, "C"))
            return false;
        for (std::size_t k = firstBand; k < lastBand; ++k) {
            const int column = 68 - 64 + step * int(k - firstBand);
            if (!writeGroupTotals(page, layout.pageTotalRow, column, records, first, last, k, withMoney, 3))
                return false;
            // The grand total covers all records but only this page's bands, so it stands on the
            // last row page of each band set: with 2 row pages and 15 bands, page 2 has it for
            // bands 1 to 10 and page 4 for bands 11 to 15.
            if (rowPage == rowPages - 1 &&
                !writeGroupTotals(page, layout.grandTotalRow, column, records, 0, records.size(), k, withMoney, 3))
                return false;
        }
    }
    return SaveResult();
}

// The requested rowsPerPage is only a wish: it is held between 1 and the template's data rows,
// which also keeps the page division from dividing by zero.
bool FillShNSYSheets(const std::vector<Record>& records, int rowsPerPage, ReportTemplate which)
{
    const bool withMoney = State().withMoney();
    const TemplateLayout& layout = *TemplateLayoutOf(which);
    if (!copyAndName("室内实验表") || !FillSheetHeader(withMoney ? 5 : 8, 1))
        return false;
    // Mend: the page count follows from the records, so that it never asks for records that
    // are not there, and no page holds more rows than the template has.
    const int perPage = std::clamp(rowsPerPage, 1, layout.dataRowsPerPage());
    const int pages = std::max<int>(1, (int(records.size()) + perPage - 1) / perPage);
    std::vector<std::string> names;
    // A single page keeps the plain name; with several, each gets its number appended, starting at
    // 1.
    for (int p = 1; p <= pages; ++p)
        names.push_back(pages > 1 ? "室内实验表" + std::to_string(p) : std::string("室内实验表"));
    if (!MakePages(pages, names))
        return false;
    // These add up the raw page sums, before TotalValue or Cents is applied, so the grand total
    // does not depend on how the page totals are written.
    double grandQuantity = 0, grandAmount = 0;
    for (int page = 1; page <= pages; ++page) {
        if (!WriteText(page, layout.pageTextCell, PageText(page, pages)))
            return false;
        const std::size_t first = std::size_t(page - 1) * perPage;
        const std::size_t last = std::min(records.size(), first + perPage);
        double quantity = 0, amount = 0;
        for (std::size_t i = first; i < last; ++i) {
            const Record& r = records[i];
            const Group& g = r.groups[0];
            const int row = layout.firstDataRow + int(i - first);
            // Column 3 is passed over: the third text goes to column D and the quantity to E.
            if (!WriteText(page, CellAddress{row, 1}.ToString(), r.texts[0]) ||
                !WriteText(page, CellAddress{row, 2}.ToString(), r.texts[1]) ||
                !WriteText(page, CellAddress{row, 4}.ToString(), r.texts[2]) ||
                !WriteNonZero(page, CellAddress{row, 5}.ToString(), g.quantity))
                return false;
            // The coefficient is written only beside a non-zero amount, while the unit price does
            // not depend on the amount.
            if (withMoney && (!WriteNonZero(page, CellAddress{row, 8}.ToString(), g.unitPrice) ||
                              (g.amount != 0 && !WriteNonZero(page, CellAddress{row, 9}.ToString(), g.coefficient)) ||
                              !WriteNonZero(page, CellAddress{row, 10}.ToString(), g.amount)))
                return false;
            quantity += g.quantity;
            amount += g.amount;
        }
        if (!MergeEqualCells(page, layout.firstDataRow, layout.lastDataRow, "A") ||
            !MergeEqualCells(page, layout.firstDataRow, layout.lastDataRow, "B"))
            return false;
        grandQuantity += quantity;
        grandAmount += amount;
        if (!WriteNonZero(page, CellAddress{layout.pageTotalRow, 5}.ToString(), TotalValue(quantity)) ||
            (withMoney && !WriteNonZero(page, CellAddress{layout.pageTotalRow, 10}.ToString(), Cents(amount))))
            return false;
        // By the last page the running sums include every record, this page's too, since they are
        // raised before this test.
        if (page == pages && (!WriteNonZero(page, CellAddress{layout.grandTotalRow, 5}.ToString(), TotalValue(grandQuantity)) ||
                              (withMoney && !WriteNonZero(page, CellAddress{layout.grandTotalRow, 10}.ToString(), Cents(grandAmount)))))
            return false;
    }
    return SaveResult();
}

// The type must be 1 or 2 but does not affect the template, which depends on money alone. On
// success the template is already open in the state; on false `which` may be unset, so callers
// must return without using it.
bool sampleKind(ReportTemplate money, ReportTemplate plain, ReportTemplate& which)
{
    PordexState& state = State();
    if (state.nZK_TJ_Type != 1 && state.nZK_TJ_Type != 2) {
        AbortAndCleanUp("未知报表类型: nZK_TJ_Type = " + std::to_string(state.nZK_TJ_Type));
        return false;
    }
    which = state.withMoney() ? money : plain;
    return OpenTemplateCopy(which);
}
}

void DoCreateQY()
{
    ReportTemplate which;
    if (!sampleKind(ReportTemplate::QY_M, ReportTemplate::QY, which))
        return;
    std::vector<std::string> lines;
    if (!ReadTransferWithHeader(lines))
        return;
    std::vector<std::string> bands;
    if (lines.size() > 1) {
        std::vector<std::string> fields;
        const int c = SplitLine(lines[1], fields);
        // The last field is never a band: "0-5,5-10," splits into three fields, the third empty,
        // and gives two bands. An empty line gives c = 0, and max(1, c) then keeps the range empty
        // instead of reversed.
        bands.assign(fields.begin() + 1, fields.begin() + std::max(1, c));
    }
    std::vector<Record> records;
    // Data starts at the third line, after the header and the band labels; i + 1 is the line's
    // number counted from 1. The band count is passed on because FillQYSheets reads one group per
    // band from each record.
    for (std::size_t i = 2; i < lines.size(); ++i) {
        Record record;
        if (!ReadRecordLine(lines[i], int(i) + 1, 4, 5, int(bands.size()), record))
            return;
        records.push_back(std::move(record));
    }
    FillQYSheets(bands, records, which);
}

void DoCreateShNSY()
{
    ReportTemplate which;
    if (!sampleKind(ReportTemplate::SHN_M, ReportTemplate::SHN, which))
        return;
    std::vector<std::string> lines;
    if (!ReadTransferWithHeader(lines))
        return;
    // 36 stays in force when the second line is missing, has fewer than two fields or gives a
    // number that is not positive.
    int rowsPerPage = 36;
    if (lines.size() > 1) {
        std::vector<std::string> fields;
        double r = 0;
        if (SplitLine(lines[1], fields) >= 2 && !FieldNumber(fields[2], 2, 2, r))
            return;
        if (r > 0)
            rowsPerPage = int(r);
    }
    std::vector<Record> records;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        Record record;
        if (!ReadRecordLine(lines[i], int(i) + 1, 3, 4, 4, record))
            return;
        records.push_back(std::move(record));
    }
    FillShNSYSheets(records, rowsPerPage, which);
}
