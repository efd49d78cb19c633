#pragma once
// A1 cell addresses, letters in either case ("a3" is A3), and column numbers: 1 is "A", 27 "AA",
// 16384 "XFD".

#include <optional>
#include <string>

struct CellAddress
{
    int row = 0;    // 1-based
    int column = 0; // 1-based

    // Null for anything that is not one cell of a sheet ("A0", "XFE1", "3A", "").
    static std::optional<CellAddress> Parse(const std::string& text);
    std::string ToString() const { return ColumnName(column) + std::to_string(row); }

    static std::string ColumnName(int column);
    // 0 for a text that is not 1 to 3 letters naming a column.
    static int ColumnNumber(const std::string& letters);
};

// A rectangle of cells, from its top-left to its bottom-right corner.
struct CellRange
{
    CellAddress first;
    CellAddress last;

    // "B5:B9" or a single cell "B5"; corners in any order are put in order.
    static std::optional<CellRange> Parse(const std::string& text);
    std::string ToString() const { return first.ToString() + ":" + last.ToString(); }
    bool Overlaps(const CellRange& other) const;
    bool operator==(const CellRange& other) const
    {
        return first.row == other.first.row && first.column == other.first.column && last.row == other.last.row &&
               last.column == other.last.column;
    }
};
