/*
 * Converts between A1 texts and 1-based row and column numbers, and compares rectangles of cells.
 * Parsing a range parses each corner as an address, which in turn reads its letters as a column
 * number. Malformed text gives 0 or null.
 */
#include "ooxml/CellAddress.h"

#include <algorithm>

namespace
{
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;
}

std::string CellAddress::ColumnName(int column)
{
    std::string name;
    while (column > 0) {
        // There is no zero digit, hence the minus one: 28 gives 'B' and leaves 1, which gives 'A',
        // so "AB".
        const int digit = (column - 1) % 26;
        name.insert(name.begin(), char('A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

int CellAddress::ColumnNumber(const std::string& letters)
{
    if (letters.empty() || letters.size() > 3)
        return 0;
    int column = 0;
    for (char c : letters) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            return 0;
        column = column * 26 + (c - 'A' + 1);
    }
    return column <= kMaxColumn ? column : 0;
}

std::optional<CellAddress> CellAddress::Parse(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z')))
        ++i;
    const int column = ColumnNumber(text.substr(0, i));
    // Seven digits are enough for the last row, 1048576, and the limit keeps the sum below from
    // overflowing.
    if (column == 0 || i == text.size() || text.size() - i > 7)
        return std::nullopt;
    long row = 0;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9')
            return std::nullopt;
        row = row * 10 + (text[j] - '0');
    }
    if (row < 1 || row > kMaxRow)
        return std::nullopt;
    return CellAddress{int(row), column};
}

std::optional<CellRange> CellRange::Parse(const std::string& text)
{
    const auto colon = text.find(':');
    const auto a = CellAddress::Parse(text.substr(0, colon));
    const auto b = colon == std::string::npos ? a : CellAddress::Parse(text.substr(colon + 1));
    if (!a || !b)
        return std::nullopt;
    // "C9:B5" becomes B5:C9. Overlaps relies on this order.
    return CellRange{{std::min(a->row, b->row), std::min(a->column, b->column)},
                     {std::max(a->row, b->row), std::max(a->column, b->column)}};
}

bool CellRange::Overlaps(const CellRange& other) const
{
    // Corners are inclusive, so ranges sharing a single cell overlap.
    return first.row <= other.last.row && other.first.row <= last.row && first.column <= other.last.column &&
           other.first.column <= last.column;
}
