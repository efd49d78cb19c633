// The in-situ workbooks: the kind's template and sheet name, the type shown from its second
// description when the third is blank, equal types merged, grades across with and without
// money, further pages, and unknown kinds refused.

#include "ComponentFixture.h"

#include "reportcomp/PordexState.h"
#include "reportcomp/ReportBodies.h"

#include <gtest/gtest.h>

namespace
{
// Runs DoCreateYuanWei from a transfer file to a saved workbook and reads the cells back from
// disk. Each test sets nYuanWeiLX, and the first also bWithMoney, in the shared State(), then
// writes the header and data lines with writeTransfer, starts the routine through run and opens
// the file under resultPath. The state has to be set before the run, because the kind and the
// money flag decide the file name, the sheet name and the columns. The expected totals all come
// from the one filled group in kGroups.
const char* kHeader = "综合楼,GC-7,一队,王工,2024年 3月 5日\n";
// Grade Ⅱ: 6 tests at 120 yuan, coefficient 1.0, amount 720.
const char* kGroups = "0.0,0.0,1.0,0.0,6.000,120.000,1.000,720.000,0.0,0.0,1.0,0.0,0.0,0.0,1.0,0.0,"
                      "0.0,0.0,1.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,1.0,0.0,\n";

class InSituWorkbookTest : public ComponentFixture
{
protected:
    void SetUp() override { State().strGCBH = "GC-7"; }
};
}

TEST_F(InSituWorkbookTest, EachKindWithItsSheetAndColumns)
{
    struct Case
    {
        std::int16_t kind;
        // 0 leaves the money columns out and -1 turns them on; the checks below use it as a plain
        // truth value.
        std::int16_t money;
        const char* file;
        const char* sheet;
    };
    const Case cases[] = {{1, 0, "ResTQTJ_BG.xlsx", "标贯"},
                          {2, -1, "ResTQTJ_DT_M.xlsx", "动探"},
                          {3, 0, "ResTQTJ_JT.xlsx", "静探"},
                          {4, -1, "ResTQTJ_SHZB_M.xlsx", "十字板"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        State().nYuanWeiLX = c.kind;
        State().bWithMoney = c.money;
        // The three lines land in rows 7 to 9. The two blank third fields come first, so the texts
        // that column C takes from the second field are neighbours and can merge, while 重型 in row
        // 9 ends the run.
        writeTransfer(std::string(kHeader) + "0.0≤D＜10.0,标准贯入试验, ," + kGroups + "10.0≤D,标准贯入试验, ," + kGroups +
                      "0.0≤D＜10.0,圆锥动力触探试验,重型," + kGroups);
        ASSERT_TRUE(run(&DoCreateYuanWei)) << State().lastError;
        XlsxWorkbook book;
        ASSERT_TRUE(book.Open(resultPath("GC-7", c.file)).ok());
        EXPECT_EQ(book.SheetName(1), c.sheet);
        EXPECT_EQ(cell(book, 1, c.money ? "T3" : "G3"), "工程编号:GC-7");
        EXPECT_EQ(cell(book, 1, "A7"), "0.0≤D＜10.0");
        EXPECT_EQ(cell(book, 1, "A8"), "10.0≤D"); // the band column is not merged
        EXPECT_EQ(cell(book, 1, "C7"), "标准贯入试验");
        EXPECT_EQ(cell(book, 1, "C8"), "");       // merged with row 7
        EXPECT_EQ(cell(book, 1, "C9"), "重型");
        if (c.money) {
            // With money a grade takes four columns from D on: the first group covers D to G and
            // the second, the filled one, H to K. D7 stays empty because the first group's
            // quantity is zero.
            EXPECT_EQ(cell(book, 1, "H7"), "6");
            EXPECT_EQ(cell(book, 1, "I7"), "120");
            EXPECT_EQ(cell(book, 1, "J7"), "1");
            EXPECT_EQ(cell(book, 1, "K7"), "720");
            EXPECT_EQ(cell(book, 1, "D7"), "");
            EXPECT_EQ(cell(book, 1, "K30"), "2160"); // 3 × 720
        } else {
            // Without money a grade takes one column, so the second group moves to E, and its
            // price of 120 must not spill into F.
            EXPECT_EQ(cell(book, 1, "E7"), "6");
            EXPECT_EQ(cell(book, 1, "F7"), "");
            EXPECT_EQ(cell(book, 1, "E31"), "18");
        }
    }
}

TEST_F(InSituWorkbookTest, MoreLinesGoOnAndUnknownKindsAreRefused)
{
    State().nYuanWeiLX = 1;
    std::string text = kHeader;
    // Rows 7 to 29 hold 23 lines, so the 24th line, numbered 23, opens the second page.
    for (int i = 0; i < 24; ++i)
        text += std::to_string(i) + ".0≤D,标准贯入试验, ," + kGroups;
    writeTransfer(text);
    ASSERT_TRUE(run(&DoCreateYuanWei)) << State().lastError;
    XlsxWorkbook book;
    ASSERT_TRUE(book.Open(resultPath("GC-7", "ResTQTJ_BG.xlsx")).ok());
    ASSERT_EQ(book.SheetCount(), 3);
    EXPECT_EQ(book.SheetName(2), "标贯(2)");
    EXPECT_EQ(cell(book, 2, "A7"), "23.0≤D");
    EXPECT_EQ(cell(book, 2, "E31"), "144"); // 24 × 6

    // 0 and 5 lie just outside the kinds 1 to 4.
    for (std::int16_t kind : {0, 5}) {
        State().nYuanWeiLX = kind;
        EXPECT_FALSE(run(&DoCreateYuanWei));
        EXPECT_NE(State().lastError.find("未知原位测试类型"), std::string::npos);
    }
}
