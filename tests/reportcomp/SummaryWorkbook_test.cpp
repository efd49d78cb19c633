// The summary workbook from its transfer file: the filled page, numbers only where they are
// not zero, totals written as values, further pages for more lines than a page holds, and a
// failure that leaves the previous result.

#include "ComponentFixture.h"

#include "reportcomp/PordexState.h"
#include "reportcomp/ReportBodies.h"

#include <gtest/gtest.h>

namespace
{
const char* kHeader = "滨江综合楼,GC-7,勘察一队,王工,2024年 3月 5日\n";
// Grade Ⅰ: 10 m at 50 yuan, coefficient 1.2, amount 600; grade Ⅲ: 2.5 m, 80, 1, 200.
const char* kLine1 = "0.0≤D＜10.0,10.000,50.000,1.200,600.000,0.0,0.0,1.0,0.0,2.500,80.000,1.000,200.000,"
                     "0.0,0.0,1.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,1.0,0.0,\n";
const char* kLine2 = "10.0≤D,4.000,60.000,1.000,240.000,0.0,0.0,1.0,0.0,0.0,0.0,1.0,0.0,"
                     "0.0,0.0,1.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,1.0,0.0,\n";

class SummaryWorkbookTest : public ComponentFixture
{
protected:
    void SetUp() override { State().strGCBH = "GC-7"; }
};
}

TEST_F(SummaryWorkbookTest, TestPitsWithoutMoneyFillQuantitiesOnly)
{
    State().nZK_TJ_Type = 2;
    writeTransfer(std::string(kHeader) + kLine1 + kLine2);
    ASSERT_TRUE(run(&DoCreateZK)) << State().lastError;
    XlsxWorkbook book;
    ASSERT_TRUE(book.Open(resultPath("GC-7", "ResTQTJ_TJ.xlsx")).ok());
    ASSERT_EQ(book.SheetCount(), 2);
    EXPECT_EQ(book.SheetName(1), "探井");
    EXPECT_EQ(book.SheetName(2), "备用");
    const std::pair<const char*, const char*> expected[] = {
        {"A3", "工程名称:滨江综合楼"}, {"G3", "工程编号:GC-7"}, {"A4", "施工队别:勘察一队"},
        {"D4", "工程技术负责人:王工"}, {"G4", "统计日期:2024年 3月 5日"},
        {"A7", "0.0≤D＜10.0"}, {"C7", "10"}, {"D7", ""}, {"E7", "2.5"}, {"F7", ""},
        {"A8", "10.0≤D"}, {"C8", "4"}, {"A9", ""},
        // Totals: 10 + 4 = 14 m of grade Ⅰ, 2.5 m of grade Ⅲ; one page, so both rows alike.
        {"C30", "14"}, {"E30", "2.5"}, {"D30", ""}, {"C31", "14"}, {"E31", "2.5"}, {"A30", "本页合计"},
    };
    for (const auto& [address, text] : expected)
        EXPECT_EQ(cell(book, 1, address), text) << address;
    EXPECT_EQ(cell(book, 2, "A7"), "") << "the page sheet stays empty";
}

TEST_F(SummaryWorkbookTest, BoreholesWithMoneyWriteCoefficientsOnlyWithAnAmount)
{
    State().nZK_TJ_Type = 1;
    State().bWithMoney = -1;
    writeTransfer(std::string(kHeader) + kLine1 + kLine2);
    ASSERT_TRUE(run(&DoCreateZK)) << State().lastError;
    XlsxWorkbook book;
    ASSERT_TRUE(book.Open(resultPath("GC-7", "ResTQTJ_ZK_M.xlsx")).ok());
    EXPECT_EQ(book.SheetName(1), "钻孔");
    const std::pair<const char*, const char*> expected[] = {
        {"S3", "工程编号:GC-7"}, {"E4", "工程技术负责人:王工"}, {"Y3", "第 1 页  共 1  页"},
        {"C7", "10"}, {"D7", "50"}, {"E7", "1.2"}, {"F7", "600"},
        {"G7", ""}, {"H7", ""}, {"I7", ""}, {"J7", ""}, // the empty grade Ⅱ writes nothing, not even 1.0
        {"K7", "2.5"}, {"L7", "80"}, {"M7", "1"}, {"N7", "200"},
        // Totals of quantity and amount: 600 + 240 = 840 yuan of grade Ⅰ; no prices summed.
        {"C30", "14"}, {"D30", ""}, {"F30", "840"}, {"N31", "200"},
    };
    for (const auto& [address, text] : expected)
        EXPECT_EQ(cell(book, 1, address), text) << address;
}

TEST_F(SummaryWorkbookTest, MoreLinesThanAPageHoldsGoOnTheNextPage)
{
    State().nZK_TJ_Type = 1;
    State().bWithMoney = -1;
    std::string text = kHeader;
    for (int i = 0; i < 24; ++i)
        text += kLine2; // 24 lines of 4 m and 240 yuan each; a page holds 23
    writeTransfer(text);
    ASSERT_TRUE(run(&DoCreateZK)) << State().lastError;
    XlsxWorkbook book;
    ASSERT_TRUE(book.Open(resultPath("GC-7", "ResTQTJ_ZK_M.xlsx")).ok());
    ASSERT_EQ(book.SheetCount(), 3);
    EXPECT_EQ(book.SheetName(1), "钻孔(1)");
    EXPECT_EQ(book.SheetName(2), "钻孔(2)");
    EXPECT_EQ(cell(book, 1, "C29"), "4");
    EXPECT_EQ(cell(book, 1, "C30"), "92"); // 23 × 4
    EXPECT_EQ(cell(book, 1, "C31"), "");   // the grand total is on the last page only
    EXPECT_EQ(cell(book, 2, "C7"), "4");
    EXPECT_EQ(cell(book, 2, "C8"), "");
    EXPECT_EQ(cell(book, 2, "C30"), "4");
    EXPECT_EQ(cell(book, 2, "C31"), "96");  // 24 × 4
    EXPECT_EQ(cell(book, 2, "F31"), "5760"); // 24 × 240
    EXPECT_EQ(cell(book, 1, "Y3"), "第 1 页  共 2  页");
    EXPECT_EQ(cell(book, 2, "Y3"), "第 2 页  共 2  页");
    EXPECT_EQ(cell(book, 2, "A3"), "工程名称:滨江综合楼");
}

TEST_F(SummaryWorkbookTest, ShortHeaderKeepsThePreviousTextsAndOnlyAHeaderGivesAnEmptyPage)
{
    State().nZK_TJ_Type = 1;
    State().projectName = "上次的工程";
    writeTransfer("a,b,c,d\n");
    ASSERT_TRUE(run(&DoCreateZK)) << State().lastError;
    XlsxWorkbook book;
    ASSERT_TRUE(book.Open(resultPath("GC-7", "ResTQTJ_ZK.xlsx")).ok());
    EXPECT_EQ(cell(book, 1, "A3"), "工程名称:上次的工程");
    EXPECT_EQ(cell(book, 1, "G3"), "工程编号:GC-7");
    EXPECT_EQ(cell(book, 1, "A7"), "");
}

TEST_F(SummaryWorkbookTest, BadInputFailsWithItsPlaceAndKeepsThePreviousResult)
{
    State().nZK_TJ_Type = 1;
    writeTransfer(std::string(kHeader) + kLine1);
    ASSERT_TRUE(run(&DoCreateZK));
    const auto before = std::filesystem::last_write_time(resultPath("GC-7", "ResTQTJ_ZK.xlsx"));

    struct Case
    {
        std::string transfer;
        const char* message;
    };
    const Case cases[] = {
        {std::string(kHeader) + "0.0≤D,abc,1,1,1,\n", "第 2 行第 2 项"},
        {std::string(kHeader) + "0.0≤D,1,2,3,4,5,6,\n", "第 2 行第 8 项"}, // the empty field after the last comma
        {std::string(kHeader) + "0.0≤D" + std::string(48, ',') + "\n", "多于 11 个"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        writeTransfer(c.transfer);
        EXPECT_FALSE(run(&DoCreateZK));
        EXPECT_NE(State().lastError.find(c.message), std::string::npos) << State().lastError;
        EXPECT_EQ(std::filesystem::last_write_time(resultPath("GC-7", "ResTQTJ_ZK.xlsx")), before);
    }
    State().nZK_TJ_Type = 3;
    EXPECT_FALSE(run(&DoCreateZK));
    EXPECT_NE(State().lastError.find("未知报表类型"), std::string::npos);
}
