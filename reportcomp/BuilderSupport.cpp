/*
 * Turns transfer-file lines into records and writes them to the page sheets of the workbook held
 * in State(). A builder reads the lines and header, parses data lines into TransferRecords, makes
 * the named pages, then writes groups and totals by row and column. Functions that can fail run
 * AbortAndCleanUp at the point of failure and return false, so a caller only has to stop.
 */
#include "reportcomp/BuilderSupport.h"

#include "ooxml/CellAddress.h"
#include "platform/NumberFormat.h"
#include "reportcomp/PordexState.h"
#include "reportcomp/ReportRoutines.h"

#include <algorithm>
#include <cassert>
#include <cmath>

void ReadHeaderLine(const std::string& line, int minFields)
{
    std::vector<std::string> fields;
    // Fields count from 1, so fields[5] is sure to exist only when minFields is at least 4.
    if (SplitLine(line, fields) <= minFields)
        return;
    PordexState& state = State();
    state.projectName = fields[1];
    state.strGCBH = fields[2];
    state.team = fields[3];
    state.techLead = fields[4];
    state.date = fields[5];
}

bool FieldNumber(const std::string& field, int lineNumber, int fieldNumber, double& out)
{
    if (NumberFormat::Parse(field, out))
        return true;
    AbortAndCleanUp("数据文件第 " + std::to_string(lineNumber) + " 行第 " + std::to_string(fieldNumber) + " 项\"" +
                    field + "\"不是数值");
    return false;
}

int RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives
    // 4.
    return int(std::nearbyint(value));
}

std::string PageText(int page, int pages)
{
    return "第 " + std::to_string(page) + " 页  共 " + std::to_string(pages) + "  页";
}

std::vector<std::string> PageNames(const std::string& base, int pages)
{
    if (pages <= 1)
        return {base};
    std::vector<std::string> names;
    for (int i = 1; i <= pages; ++i)
        names.push_back(base + "(" + std::to_string(i) + ")");
    return names;
}

bool MakePages(int pages, const std::vector<std::string>& names)
{
    XlsxWorkbook& book = *State().workbook;
    // Sheet 1 is both source and insertion point, so the copies are alike and can be named
    // afterwards by position; 3 pages take 2 copies.
    for (int i = 1; i < pages; ++i)
        if (Status s = book.CopySheetBefore(1, 1); !s) {
            AbortAndCleanUp(s.message());
            return false;
        }
    for (int i = 1; i <= pages && i <= int(names.size()); ++i)
        if (Status s = book.RenameSheet(i, names[i - 1]); !s) {
            AbortAndCleanUp(s.message());
            return false;
        }
    return true;
}

bool WriteNonZero(int sheet, const std::string& cell, double value)
{
    // Skipping a zero counts as success, so callers can chain writes with &&.
    if (value == 0)
        return true;
    if (Status s = State().workbook->SetNumber(sheet, cell, value); !s) {
        AbortAndCleanUp(s.message());
        return false;
    }
    return true;
}

bool WriteText(int sheet, const std::string& cell, const std::string& text)
{
    if (Status s = State().workbook->SetText(sheet, cell, text); !s) {
        AbortAndCleanUp(s.message());
        return false;
    }
    return true;
}

double TotalValue(double sum)
{
    return NumberFormat::RoundDecimal(sum, 3);
}

double Cents(double amount)
{
    return NumberFormat::RoundDecimal(amount, 2);
}

bool ReadRecordLine(const std::string& line, int lineNumber, int textCount, int countBase, int maxGroups,
                    TransferRecord& record)
{
    std::vector<std::string> fields;
    const int c = SplitLine(line, fields);
    record.texts.clear();
    // Missing texts become empty strings, so callers may index all textCount entries even on a
    // short line.
    for (int t = 1; t <= textCount; ++t)
        record.texts.push_back(t <= c ? fields[t] : std::string());
    // With textCount 3 and countBase 4, 31 fields give 27 / 4 = 6.75, so 7 groups in fields 4 to
    // 31. A very short line gives zero or less, and the loop below does not run.
    const int groups = RoundHalfEven((c - countBase) / 4.0);
    if (groups > maxGroups) {
        AbortAndCleanUp("数据文件第 " + std::to_string(lineNumber) + " 行的数据组多于 " + std::to_string(maxGroups) +
                        " 个");
        return false;
    }
    // Sized by maxGroups whatever the line holds, so fixed grade indexes stay valid; unused groups
    // keep zeros and coefficient 1.
    record.groups.assign(std::size_t(std::max(maxGroups, 0)), TransferGroup());
    for (int w = 0; w < groups; ++w) {
        double values[4];
        for (int k = 0; k < 4; ++k) {
            const int f = textCount + 1 + 4 * w + k;
            if (f > c) {
                AbortAndCleanUp("数据文件第 " + std::to_string(lineNumber) + " 行的数据项不足");
                return false;
            }
            if (!FieldNumber(fields[f], lineNumber, f, values[k]))
                return false;
        }
        // Mend: the amount is taken to the cent the page prints; with its three decimals a page
        // printed amounts (x.xx5 rounded up) whose sum was not the total printed under them.
        record.groups[std::size_t(w)] = {values[0], values[1], values[2], Cents(values[3])};
    }
    return true;
}

bool ReadTransferWithHeader(std::vector<std::string>& lines)
{
    if (!ReadTransferLines(lines))
        return false;
    // An empty file still succeeds, and the header stays in lines[0], so data starts at index 1.
    if (!lines.empty())
        ReadHeaderLine(lines[0], 4);
    return true;
}

bool WriteGroup(int sheet, int row, int column, const TransferGroup& g, bool withMoney)
{
    if (!WriteNonZero(sheet, CellAddress{row, column}.ToString(), g.quantity))
        return false;
    if (!withMoney)
        return true;
    // An unused group still has coefficient 1, so the amount decides whether it is written;
    // otherwise empty groups would show a 1.
    return WriteNonZero(sheet, CellAddress{row, column + 1}.ToString(), g.unitPrice) &&
           (g.amount == 0 || WriteNonZero(sheet, CellAddress{row, column + 2}.ToString(), g.coefficient)) &&
           WriteNonZero(sheet, CellAddress{row, column + 3}.ToString(), g.amount);
}

bool WriteGradeTotals(int sheet, int row, int firstColumn, const std::vector<const TransferRecord*>& records,
                      bool withMoney)
{
    assert(std::all_of(records.begin(), records.end(),
                       [](const TransferRecord* r) { return r && r->groups.size() >= 7; }));
    for (std::size_t g = 0; g < 7; ++g) {
        double quantity = 0, amount = 0;
        for (const TransferRecord* r : records) {
            quantity += r->groups[g].quantity;
            amount += r->groups[g].amount;
        }
        // With money and firstColumn 4, g = 2 starts at column 12 and its amount goes to column
        // 15.
        const int column = firstColumn + int(g) * (withMoney ? 4 : 1);
        if (!WriteNonZero(sheet, CellAddress{row, column}.ToString(), TotalValue(quantity)) ||
            (withMoney && !WriteNonZero(sheet, CellAddress{row, column + 3}.ToString(), Cents(amount))))
            return false;
    }
    return true;
}
