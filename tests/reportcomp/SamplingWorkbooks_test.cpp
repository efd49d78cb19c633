// The sampling and laboratory workbooks: band columns with and without money, kinds merged only
// where they follow each other, pages for more bands or records than a page holds, and the
// laboratory's pages with their totals.

#include "ComponentFixture.h"

#include "reportcomp/PordexState.h"
#include "reportcomp/ReportBodies.h"

#include <gtest/gtest.h>

namespace
{
// Takes the sampling and laboratory reports from transfer text to saved workbook. The fixture sets
// the project code and nZK_TJ_Type; a test then writes the header line, a second line with the
// depth bands (sampling) or with page count and rows per page (laboratory), and the records, runs
// DoCreateQY or DoCreateShNSY and reads the result back. Both reports put records in rows 7 to 42,
// page totals in row 43 and grand totals in row 44 of the last page. Sheets are counted as one
// more than the report's pages.
const char* kHeader = "综合楼,GC-7,一队,王工,2024年 3月 5日\n";

class SamplingWorkbooksTest : public ComponentFixture
{
protected:
    void SetUp() override
    {
        State().strGCBH = "GC-7";
        State().nZK_TJ_Type = 1;
    }
};

// Builds one sampler record: kind, name, two size fields, then quantity, price, coefficient and
// amount for each band. The second band is left at zero to show how an empty band prints. The
// amount is 33 whatever the quantity, though 3 × 30 × 1.1 would be 99, so the checks on amounts
// show that they are copied from the file and not worked out.
std::string samplerLine(const std::string& kind, const std::string& name, int bands, double quantity)
{
    std::string line = kind + "," + name + ",Φ=108mm,L=200mm,";
    for (int b = 0; b < bands; ++b)
        line += b == 1 ? "0.0,0.0,1.0,0.0," : std::to_string(int(quantity)) + ".000,30.000,1.100,33.000,";
    return line + "\n";
}
}

TEST_F(SamplingWorkbooksTest, BandsAcrossWithAndWithoutMoneyAndOnlyFollowingKindsMerged)
{
    for (std::int16_t money : {0, -1}) {
        SCOPED_TRACE(money);
        State().bWithMoney = money;
        // Kind 取土 comes back after 取水, and the last record has a blank kind, so column A has no
        // equal neighbours. All four sizes are alike, so column C does.
        writeTransfer(std::string(kHeader) + "0.0≤D＜10.0,10.0≤D,\n" + samplerLine("取土", "薄壁取土器", 2, 3) +
                      samplerLine("取水", "取水器", 2, 2) + samplerLine("取土", "原状取土器", 2, 1) +
                      samplerLine(" ", "岩芯管", 2, 1));
        ASSERT_TRUE(run(&DoCreateQY)) << State().lastError;
        XlsxWorkbook book;
        ASSERT_TRUE(book.Open(resultPath("GC-7", money ? "ResTQTJ_QY_M.xlsx" : "ResTQTJ_QY.xlsx")).ok());
        EXPECT_EQ(book.SheetName(1), "取样表");
        EXPECT_EQ(cell(book, 1, money ? "E3" : "D3"), "工程编号:GC-7");
        EXPECT_EQ(cell(book, 1, "A7"), "取土");
        EXPECT_EQ(cell(book, 1, "A8"), "取水");
        EXPECT_EQ(cell(book, 1, "A9"), "取土"); // not pulled into a merge with row 7
        EXPECT_EQ(cell(book, 1, "A10"), " ");
        // The two size fields are joined with a blank into one cell.
        EXPECT_EQ(cell(book, 1, "C7"), "Φ=108mm L=200mm");
        EXPECT_EQ(cell(book, 1, "C8"), ""); // equal sizes follow each other: merged
        EXPECT_EQ(cell(book, 1, "D7"), "3");
        if (money) {
            // With money a band takes four columns, D to G and then H to K, and its heading stands
            // in row 5.
            EXPECT_EQ(cell(book, 1, "D5"), "取样深度 0.0≤D＜10.0");
            EXPECT_EQ(cell(book, 1, "H5"), "取样深度 10.0≤D");
            EXPECT_EQ(cell(book, 1, "E7"), "30");
            EXPECT_EQ(cell(book, 1, "F7"), "1.1");
            EXPECT_EQ(cell(book, 1, "G7"), "33");
            EXPECT_EQ(cell(book, 1, "H7"), ""); // the empty band
            EXPECT_EQ(cell(book, 1, "G43"), "132"); // 4 × 33
        } else {
            // Without money a band takes three columns and its heading moves to row 6. Only the
            // quantity is written, so the price of 30 must not show up in E7.
            EXPECT_EQ(cell(book, 1, "D6"), "0.0≤D＜10.0");
            EXPECT_EQ(cell(book, 1, "G6"), "10.0≤D");
            EXPECT_EQ(cell(book, 1, "E7"), "");
            EXPECT_EQ(cell(book, 1, "D43"), "7"); // 3 + 2 + 1 + 1
            // With a single page the grand total equals the page total.
            EXPECT_EQ(cell(book, 1, "D44"), "7");
        }
        // The last merge covers the sizes of all four records, rows 7 to 10.
        EXPECT_EQ(book.MergedRanges(1).back(), "C7:C10");
    }
}

TEST_F(SamplingWorkbooksTest, ElevenBandsGoOnASecondPage)
{
    std::string bands;
    // Ten bands of three columns fill D to AG: the tenth starts at column 4 + 9 × 3 = 31, which is
    // AE. The eleventh, from 100 m, starts again at D on the second page.
    for (int b = 0; b < 11; ++b)
        bands += std::to_string(b * 10) + ".0≤D,";
    writeTransfer(std::string(kHeader) + bands + "\n" + samplerLine("取土", "取土器", 11, 2));
    ASSERT_TRUE(run(&DoCreateQY)) << State().lastError;
    XlsxWorkbook book;
    ASSERT_TRUE(book.Open(resultPath("GC-7", "ResTQTJ_QY.xlsx")).ok());
    ASSERT_EQ(book.SheetCount(), 3);
    EXPECT_EQ(cell(book, 1, "AE6"), "90.0≤D");
    EXPECT_EQ(cell(book, 2, "D6"), "100.0≤D");
    EXPECT_EQ(cell(book, 2, "D7"), "2");
    EXPECT_EQ(cell(book, 2, "G6"), "");
    // The sampler's name is repeated on the second page, as its quantities there would otherwise
    // belong to no one.
    EXPECT_EQ(cell(book, 2, "B7"), "取土器");
}

TEST_F(SamplingWorkbooksTest, LaboratoryPagesOfThirtySixRowsWithTotals)
{
    State().bWithMoney = -1;
    std::string text = std::string(kHeader) + "2,36\n";
    // Item 36 is the last on page 1, so the change of kind at item 31 falls inside the page and
    // the 14 items left over fill rows 7 to 20 of page 2.
    for (int i = 1; i <= 50; ++i) // item i: quantity 1, price 10, coefficient 1, amount 10
        text += std::string(i <= 30 ? "土工" : "水质") + ",项目" + std::to_string(i) + ", ,1.000,10.000,1.000,10.000,\n";
    writeTransfer(text);
    ASSERT_TRUE(run(&DoCreateShNSY)) << State().lastError;
    XlsxWorkbook book;
    ASSERT_TRUE(book.Open(resultPath("GC-7", "ResTQTJ_SHN_M.xlsx")).ok());
    ASSERT_EQ(book.SheetCount(), 3);
    // Laboratory pages are numbered without brackets, unlike the sampling pages, and a single page
    // has no number at all.
    EXPECT_EQ(book.SheetName(1), "室内实验表1");
    EXPECT_EQ(book.SheetName(2), "室内实验表2");
    EXPECT_EQ(cell(book, 1, "I3"), "第 1 页  共 2  页");
    EXPECT_EQ(cell(book, 2, "I3"), "第 2 页  共 2  页");
    EXPECT_EQ(cell(book, 1, "B42"), "项目36");
    EXPECT_EQ(cell(book, 2, "B7"), "项目37");
    EXPECT_EQ(cell(book, 2, "B20"), "项目50");
    EXPECT_EQ(cell(book, 2, "B21"), "");
    EXPECT_EQ(cell(book, 1, "H7"), "10");
    EXPECT_EQ(cell(book, 1, "E43"), "36");
    EXPECT_EQ(cell(book, 1, "J43"), "360");
    // The grand total row stays empty on every page but the last.
    EXPECT_EQ(cell(book, 1, "E44"), "");
    EXPECT_EQ(cell(book, 2, "E43"), "14");
    EXPECT_EQ(cell(book, 2, "E44"), "50");  // 36 + 14
    EXPECT_EQ(cell(book, 2, "J44"), "500"); // 360 + 140
    EXPECT_EQ(cell(book, 1, "A8"), "");     // 土工 merged over rows 7 to 36
}

TEST_F(SamplingWorkbooksTest, LaboratoryWithoutMoneyAndAMisstatedPageCount)
{
    // Line 2 says 3 pages for 2 records; the pages follow the records.
    writeTransfer(std::string(kHeader) + "3,36\n土工,含水率, ,2.000,0.0,1.0,0.0,\n岩样,单轴抗压,饱和,1.000,0.0,1.0,0.0,\n");
    ASSERT_TRUE(run(&DoCreateShNSY)) << State().lastError;
    XlsxWorkbook book;
    ASSERT_TRUE(book.Open(resultPath("GC-7", "ResTQTJ_SHN.xlsx")).ok());
    ASSERT_EQ(book.SheetCount(), 2);
    EXPECT_EQ(book.SheetName(1), "室内实验表");
    // The page text also counts the pages made, not the 3 stated in the file. Without money it
    // stands in H3, with money in I3.
    EXPECT_EQ(cell(book, 1, "H3"), "第 1 页  共 1  页");
    EXPECT_EQ(cell(book, 1, "H4"), "统计日期:2024年 3月 5日");
    EXPECT_EQ(cell(book, 1, "D8"), "饱和");
    EXPECT_EQ(cell(book, 1, "E7"), "2");
    EXPECT_EQ(cell(book, 1, "H7"), "");
    // 2 + 1, the quantities of both records.
    EXPECT_EQ(cell(book, 1, "E44"), "3");
}

TEST_F(SamplingWorkbooksTest, MoreSamplersThanRowsGoOnTheNextPageWithTheTotalsAtTheEnd)
{
    std::string text = std::string(kHeader) + "0.0≤D,\n";
    for (int i = 1; i <= 37; ++i) // a page holds 36; each sampler 2 samples
        text += samplerLine("取土", "取土器" + std::to_string(i), 1, 2);
    writeTransfer(text);
    ASSERT_TRUE(run(&DoCreateQY)) << State().lastError;
    XlsxWorkbook book;
    ASSERT_TRUE(book.Open(resultPath("GC-7", "ResTQTJ_QY.xlsx")).ok());
    // One record too many is enough for a second page, which repeats the band heading in D6.
    ASSERT_EQ(book.SheetCount(), 3);
    EXPECT_EQ(book.SheetName(1), "取样表(1)");
    EXPECT_EQ(cell(book, 1, "B42"), "取土器36");
    EXPECT_EQ(cell(book, 1, "D43"), "72"); // 36 × 2
    EXPECT_EQ(cell(book, 1, "D44"), "");
    EXPECT_EQ(cell(book, 2, "D6"), "0.0≤D");
    EXPECT_EQ(cell(book, 2, "B7"), "取土器37");
    EXPECT_EQ(cell(book, 2, "D44"), "74"); // 37 × 2
}
