// The per-hole workbook: one page per block of 23 holes with its codes and page text, equal
// grade symbols merged, row totals and the last page's grand totals written as values, further
// pages for blocks longer than a page.

#include "ComponentFixture.h"

#include "ooxml/CellAddress.h"
#include "platform/NumberFormat.h"
#include "reportcomp/PordexState.h"
#include "reportcomp/ReportBodies.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class PerHoleWorkbookTest : public ComponentFixture
{
protected:
    void SetUp() override
    {
        State().strGCBH = "GC-7";
        State().nZK_TJ_Type = 1;
    }
};

// A transfer file of `blocks` blocks of `holes` holes each (codes ZK<n>) and `lines` lines per
// block; hole h of every line has the quantity h (1, 2, 3, ...), so a line's total is known.
std::string perHoleFile(int blocks, int holes, int lines)
{
    std::string text = "综合楼,GC-7,一队,王工,2024年 3月 5日," + std::to_string(lines) + "," + std::to_string(blocks) + "\n";
    for (int b = 0; b < blocks; ++b) {
        for (int h = 1; h <= holes; ++h)
            text += "ZK" + std::to_string(b * holes + h) + ",";
        text += "\n" + std::to_string(b + 1) + ",1," + std::to_string(holes) + "\n";
        for (int l = 0; l < lines; ++l) {
            text += l < 2 ? "Ⅰ," : "Ⅱ,";
            text += std::to_string(l) + ".0≤D,";
            for (int h = 1; h <= holes; ++h)
                text += std::to_string(h) + ".00,";
            text += "\n";
        }
    }
    return text;
}
}

TEST_F(PerHoleWorkbookTest, BlocksBecomePagesWithCodesMergesAndTotals)
{
    writeTransfer(perHoleFile(3, 23, 3));
    ASSERT_TRUE(run(&DoCreateZK_DK)) << State().lastError;
    XlsxWorkbook book;
    ASSERT_TRUE(book.Open(resultPath("GC-7", "ResTQTJ_ZK_DK.xlsx")).ok());
    ASSERT_EQ(book.SheetCount(), 4);
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(book.SheetName(p), "单孔统计表(" + std::to_string(p) + ")");
        EXPECT_EQ(cell(book, p, "V3"), "第 " + std::to_string(p) + " 页  共 3  页");
        EXPECT_EQ(cell(book, p, "J3"), "工程编号:GC-7");
        EXPECT_EQ(cell(book, p, "D5"), "ZK" + std::to_string((p - 1) * 23 + 1));
        EXPECT_EQ(cell(book, p, "Z5"), "ZK" + std::to_string(p * 23));
        EXPECT_EQ(cell(book, p, "A7"), "Ⅰ");
        EXPECT_EQ(cell(book, p, "A8"), "");
        EXPECT_EQ(cell(book, p, "A9"), "Ⅱ");
        EXPECT_EQ(cell(book, p, "C9"), "2.0≤D");
        EXPECT_EQ(cell(book, p, "E7"), "2");
        // Row total: 1 + 2 + ... + 23 = 276; page total of hole 5: 3 lines × 5 = 15.
        EXPECT_EQ(cell(book, p, "AA7"), "276");
        EXPECT_EQ(cell(book, p, "H44"), "15");
        EXPECT_EQ(cell(book, p, "AA44"), "828");
    }
    EXPECT_EQ(book.MergedRanges(1).back(), "A7:A8");
    EXPECT_EQ(cell(book, 1, "AA45"), "");
    // The last page's total column adds up the page totals of all pages: 3 × 828 = 2484; column
    // H holds ZK51, whose own total is 3 × 5.
    EXPECT_EQ(cell(book, 3, "AA45"), "2484");
    EXPECT_EQ(cell(book, 3, "H45"), "15");
}

// The 总计 row of the last page: each hole column its own hole's total (over every page of its
// block), nothing under the empty columns, and the sum of all holes in the total column. Hole n
// has the quantity n / 10 on every line, so its own total is lines × n / 10.
TEST_F(PerHoleWorkbookTest, TheLastPageTotalsEachHoleByItself)
{
    struct Case
    {
        const char* name;
        int holes;
        int lines;
        int pages;
    };
    const Case cases[] = {
        {"50 holes on three pages", 50, 2, 3},
        {"one page", 5, 3, 1},
        {"25 holes, blocks longer than a page", 25, 40, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int blocks = (c.holes + 22) / 23;
        std::string text = "综合楼,GC-7,一队,王工,2024年 3月 5日," + std::to_string(c.lines) + "," +
                           std::to_string(blocks) + "\n";
        for (int b = 0; b < blocks; ++b) {
            const int first = b * 23 + 1, last = std::min(c.holes, first + 22);
            for (int n = first; n <= last; ++n)
                text += "TJ" + std::to_string(n) + ",";
            text += "\n" + std::to_string(b + 1) + "," + std::to_string(first) + "," + std::to_string(last) + "\n";
            for (int l = 0; l < c.lines; ++l) {
                text += "Ⅰ," + std::to_string(l) + ".0≤D,";
                for (int n = first; n <= last; ++n)
                    text += NumberFormat::Fixed(n / 10.0, 1) + ",";
                text += "\n";
            }
        }
        writeTransfer(text);
        ASSERT_TRUE(run(&DoCreateZK_DK)) << State().lastError;
        XlsxWorkbook book;
        ASSERT_TRUE(book.Open(resultPath("GC-7", "ResTQTJ_ZK_DK.xlsx")).ok());
        ASSERT_EQ(book.SheetCount(), c.pages + 1);
        const int firstOnLast = (blocks - 1) * 23 + 1;
        for (int column = 0; column < 23; ++column) {
            const int n = firstOnLast + column;
            const std::string address = CellAddress{45, 4 + column}.ToString();
            if (n <= c.holes) {
                EXPECT_EQ(cell(book, c.pages, CellAddress{5, 4 + column}.ToString()), "TJ" + std::to_string(n));
                EXPECT_DOUBLE_EQ(std::stod(cell(book, c.pages, address)), NumberFormat::RoundDecimal(c.lines * n / 10.0, 3))
                    << address;
            } else {
                EXPECT_EQ(cell(book, c.pages, address), "") << address;
            }
        }
        // 1 + 2 + ... + holes, each a tenth, on every line.
        EXPECT_DOUBLE_EQ(std::stod(cell(book, c.pages, "AA45")),
                         NumberFormat::RoundDecimal(c.lines * c.holes * (c.holes + 1) / 20.0, 3));
        for (int p = 1; p < c.pages; ++p)
            EXPECT_EQ(cell(book, p, "AA45"), "") << p;
    }
}

TEST_F(PerHoleWorkbookTest, ALongBlockGoesOnOverFurtherPagesOfTheSameHoles)
{
    writeTransfer(perHoleFile(1, 2, 40)); // 40 lines; a page holds 37
    ASSERT_TRUE(run(&DoCreateZK_DK)) << State().lastError;
    XlsxWorkbook book;
    ASSERT_TRUE(book.Open(resultPath("GC-7", "ResTQTJ_ZK_DK.xlsx")).ok());
    ASSERT_EQ(book.SheetCount(), 3);
    EXPECT_EQ(cell(book, 1, "C43"), "36.0≤D");
    EXPECT_EQ(cell(book, 1, "AA44"), "111"); // 37 lines × (1 + 2)
    EXPECT_EQ(cell(book, 2, "D5"), "ZK1");
    EXPECT_EQ(cell(book, 2, "C7"), "37.0≤D");
    EXPECT_EQ(cell(book, 2, "C10"), "");
    EXPECT_EQ(cell(book, 2, "AA45"), "120"); // 40 × 3
}

TEST_F(PerHoleWorkbookTest, RefusalsAndShortFiles)
{
    State().bWithMoney = -1;
    writeTransfer(perHoleFile(1, 2, 2));
    EXPECT_FALSE(run(&DoCreateZK_DK));
    EXPECT_NE(State().lastError.find("不含概算"), std::string::npos);

    State().bWithMoney = 0;
    std::string text = perHoleFile(1, 2, 3);
    text.erase(text.rfind("Ⅱ")); // the last data line is missing
    writeTransfer(text);
    EXPECT_FALSE(run(&DoCreateZK_DK));
    EXPECT_NE(State().lastError.find("行数少于"), std::string::npos) << State().lastError;

    std::string wide = "a,GC-7,c,d,e,1,1\nZK1,\n1,1,1\nⅠ,0.0≤D," + std::string(24 * 2, ',') + "\n";
    wide.replace(wide.rfind(",\n") - 1, 1, "9"); // a 24th quantity
    writeTransfer(wide);
    EXPECT_FALSE(run(&DoCreateZK_DK));
    EXPECT_NE(State().lastError.find("多于 23"), std::string::npos) << State().lastError;
}
