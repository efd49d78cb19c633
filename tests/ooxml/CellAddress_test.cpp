// A1 addresses in either case, and column numbers to letters and back.

#include "ooxml/CellAddress.h"

#include <gtest/gtest.h>

TEST(CellAddress, ParsesAddressesInEitherCase)
{
    struct Case
    {
        const char* text;
        int row, column;
    };
    // Letters count in base 26 without a zero: AD is 1*26 + 4 = 30, and XFD is 24*676 + 6*26 + 4 =
    // 16384.
    const Case good[] = {{"A1", 1, 1}, {"a3", 3, 1}, {"s3", 3, 19}, {"AD31", 31, 30}, {"xfd1048576", 1048576, 16384}};
    for (const Case& c : good) {
        const auto at = CellAddress::Parse(c.text);
        ASSERT_TRUE(at) << c.text;
        EXPECT_EQ(at->row, c.row) << c.text;
        EXPECT_EQ(at->column, c.column) << c.text;
    }
    // XFE and row 1048577 lie one past the largest column and row accepted above, and A0 fails
    // because rows start at 1.
    for (const char* bad : {"", "A", "1", "A0", "3A", "XFE1", "A1048577", "A1:B2", "Ä1"})
        EXPECT_FALSE(CellAddress::Parse(bad)) << bad;
}

TEST(CellAddress, ColumnNamesRoundTrip)
{
    const std::pair<int, const char*> cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {16384, "XFD"}};
    for (const auto& [number, name] : cases) {
        EXPECT_EQ(CellAddress::ColumnName(number), name);
        EXPECT_EQ(CellAddress::ColumnNumber(name), number);
    }
}

TEST(CellRange, OrdersCornersAndTellsOverlaps)
{
    // The corners come in reverse order and mixed case. Row 9 is part of the range, so A9:C12
    // shares B9 with it, while B10:B12 merely touches it.
    const auto r = CellRange::Parse("b9:B5");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ToString(), "B5:B9");
    EXPECT_TRUE(r->Overlaps(*CellRange::Parse("A9:C12")));
    EXPECT_FALSE(r->Overlaps(*CellRange::Parse("B10:B12")));
    EXPECT_FALSE(CellRange::Parse("B5:"));
}
