#pragma once
// A spreadsheet package (.xlsx) opened from a template, changed and saved: the operations the
// statistics workbooks need and nothing more. Sheets are taken by position (1 is the first, as
// in the workbook's tab order) or by name; cells by A1 addresses in either letter case.
//
// Cells keep their style when written or cleared, so the look comes from the template. Texts go
// into the shared-string table, numbers are stored as their shortest round-trip text. Formulas
// are never evaluated: the code writes every total as a value.
//
// Every operation returns a Status whose message is a Chinese text for the user; nothing throws.

#include "platform/Status.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class XlsxWorkbook
{
public:
    // What a cell holds, as read.
    struct CellValue
    {
        enum class Kind { Empty, Number, Text, Boolean, Error };
        Kind kind = Kind::Empty;
        // The text as shown for texts, the stored text for numbers ("12", "0.5"), "TRUE"/"FALSE".
        std::string text;
        // The number for numbers and Booleans (1/0); 0 otherwise.
        double number = 0;
    };

    XlsxWorkbook();
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    Status Open(const std::filesystem::path& path);
    // Writes the workbook to path through a temporary file beside it; sheet 1 is the active tab.
    Status Save(const std::filesystem::path& path);

    int SheetCount() const;
    // 1-based position of the sheet of that name (letter case ignored), 0 when there is none.
    int SheetIndex(const std::string& name) const;
    std::string SheetName(int index) const;

    // Copies sheet source and places the copy before sheet before (the copy becomes sheet
    // before; 1 makes it the first). The copy takes the source's cells, styles, merges, page
    // set-up and print area; its name is the source's followed by " (2)", " (3)", ...
    Status CopySheetBefore(int source, int before);
    // A hidden sheet stays in the workbook but is neither shown nor printed: it loses its print
    // area. The first sheet, which a saved workbook shows, cannot be hidden.
    Status SetSheetHidden(int index, bool hidden);
    bool SheetHidden(int index) const;
    // Renames a sheet; refused when the name breaks the rules of CheckSheetName or another sheet
    // has it already. The print area follows the sheet.
    Status RenameSheet(int index, const std::string& name);
    // 1 to 31 characters, none of []:*?/\, not starting or ending with an apostrophe.
    static Status CheckSheetName(const std::string& name);

    Status GetCell(int sheet, const std::string& address, CellValue& out) const;
    // The cell as text (empty for an empty cell).
    Status GetText(int sheet, const std::string& address, std::string& out) const;
    // The cell as a number the way a Val reading gives it: a number as is, a text by its leading
    // number ("12.5m" -> 12.5), anything else 0.
    Status GetNumber(int sheet, const std::string& address, double& out) const;

    // The cell's style index: 0 for the default, -1 when the sheet has no element for the cell.
    int CellStyle(int sheet, const std::string& address) const;

    Status SetNumber(int sheet, const std::string& address, double value);
    Status SetText(int sheet, const std::string& address, const std::string& text);
    // Empties the cell; its style stays.
    Status Clear(int sheet, const std::string& address);

    // Merges a rectangle ("B5:B9"); refused when it overlaps another merged rectangle.
    Status Merge(int sheet, const std::string& range);
    std::vector<std::string> MergedRanges(int sheet) const;
    // The print area of the sheet as written in the workbook ("'钻孔'!$A$1:$AD$31"), or "".
    std::string PrintArea(int sheet) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
