// The project header in each of the seven layouts, and the merging of equal texts, which joins
// only rows that follow each other.

#include "ComponentFixture.h"

#include "ooxml/CellAddress.h"
#include "reportcomp/PordexState.h"
#include "reportcomp/ReportRoutines.h"
#include "reportcomp/SheetRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace
{
// Tests FillSheetHeader and MergeEqualCells on real template copies without running a report.
// SetUp puts the project's header texts into State() and opens a copy, which both routines then
// change through the state's workbook. Where a test loops over cases that write, it first copies
// the last sheet in front of sheet 1, so each case starts on an unwritten sheet and the index
// stays 1. The cells are read back from the open workbook; nothing is saved.
class SheetRoutinesTest : public ComponentFixture
{
protected:
    void SetUp() override
    {
        PordexState& state = State();
        state.strGCBH = "GC-1";
        state.projectName = "综合楼";
        state.team = "一队";
        state.techLead = "";
        state.date = "2024年 3月 5日";
        ASSERT_TRUE(OpenTemplateCopy(ReportTemplate::ZK_M));
    }
    std::string text(int sheet, const std::string& cell)
    {
        std::string out;
        EXPECT_TRUE(State().workbook->GetText(sheet, cell, out).ok()) << cell;
        return out;
    }
};
}

TEST_F(SheetRoutinesTest, HeaderCellsOfEachLayout)
{
    struct Case
    {
        int layout;
        std::array<const char*, 5> cells;
    };
    const Case cases[] = {
        {2, {"A3", "S3", "A4", "E4", "S4"}}, {3, {"A3", "G3", "A4", "D4", "G4"}}, {4, {"A3", "J3", "A4", "E4", "J4"}},
        {5, {"A3", "E3", "A4", "E4", "I4"}}, {6, {"A3", "D3", "A4", "D4", "G4"}}, {8, {"A3", "E3", "A4", "E4", "H4"}},
        {9, {"A3", "T3", "A4", "F4", "T4"}},
    };
    // Texts in the order of the cells above. The technical lead is empty in SetUp, so that cell
    // keeps its label with nothing after the colon.
    const char* expected[5] = {"工程名称:综合楼", "工程编号:GC-1", "施工队别:一队", "工程技术负责人:", "统计日期:2024年 3月 5日"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // Without a new copy, texts from the previous layout would still stand in cells the next
        // one does not use, and the check of Y3 would fail after layout 2.
        ASSERT_TRUE(State().workbook->CopySheetBefore(State().workbook->SheetCount(), 1).ok());
        ASSERT_TRUE(FillSheetHeader(c.layout, 1));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(text(1, c.cells[i]), expected[i]) << c.cells[i];
        // Layout 2 alone has a page text here. Its page total is left blank, as the header routine
        // is given the sheet number but no count of pages.
        EXPECT_EQ(text(1, "Y3"), c.layout == 2 ? "第 1 页  共  页" : "");
    }
}

TEST_F(SheetRoutinesTest, LayoutsOutsideTheTableWriteNothing)
{
    // 1 and 7 are gaps in the table, the others lie outside it. The routine still reports success,
    // so a layout without a header does not stop the report.
    for (int layout : {1, 7, 10, 0, -2}) {
        ASSERT_TRUE(FillSheetHeader(layout, 1));
        for (int row = 3; row <= 4; ++row)
            for (char column = 'A'; column <= 'Z'; ++column)
                EXPECT_EQ(text(1, std::string(1, column) + std::to_string(row)), "") << layout;
    }
}

TEST_F(SheetRoutinesTest, OnlyFollowingRowsWithTheSameTextAreMerged)
{
    struct Case
    {
        std::vector<std::string> column; // rows 7, 8, ...
        std::vector<std::string> merges;
        std::vector<std::string> after; // texts left in the rows
    };
    // The top cell of a merge keeps its text and the cells below are emptied. In the last case b
    // joins rows 8 and 9 and c rows 10 to 12, while the single a stays alone.
    const Case cases[] = {
        {{"x", "x"}, {"A7:A8"}, {"x", ""}},
        {{"x", "x", "x", "x", "x"}, {"A7:A11"}, {"x", "", "", "", ""}},
        {{"Φ=a", "φ=A"}, {}, {"Φ=a", "φ=A"}}, // only ASCII letters fold
        {{"ab", "AB", "y"}, {"A7:A8"}, {"ab", "", "y"}},
        // Equal texts with another between them stay apart; the text between them stays.
        {{"取土", "取水", "取土"}, {}, {"取土", "取水", "取土"}},
        {{"x", " ", "y", "y"}, {}, {"x", " ", "y", "y"}}, // a blank ends the column's merging
        {{"x"}, {}, {"x"}},
        {{"a", "b", "b", "c", "c", "c"}, {"A8:A9", "A10:A12"}, {"a", "b", "", "c", "", ""}},
    };
    // The per-hole page: its column A has no merges of its own in the data rows.
    ASSERT_TRUE(OpenTemplateCopy(ReportTemplate::ZK_DK));
    // Taken after the second OpenTemplateCopy, so that it refers to the per-hole workbook and not
    // to the one from SetUp.
    XlsxWorkbook& book = *State().workbook;
    // The template brings merges of its own and each copied sheet carries them too. Taking these
    // out below leaves just the ranges made by MergeEqualCells.
    const std::vector<std::string> before = book.MergedRanges(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column[0] + " (" + std::to_string(c.column.size()) + " rows)");
        ASSERT_TRUE(book.CopySheetBefore(book.SheetCount(), 1).ok());
        for (std::size_t i = 0; i < c.column.size(); ++i)
            ASSERT_TRUE(book.SetText(1, CellAddress{int(7 + i), 1}.ToString(), c.column[i]).ok());
        // Rows 7 to 43 are the page's full data area, far more than any case fills. The blank rows
        // under the texts must not be joined with one another, which is why a blank ends the
        // merging.
        ASSERT_TRUE(MergeEqualCells(1, 7, 43, "A"));
        std::vector<std::string> merges;
        for (const std::string& range : book.MergedRanges(1))
            if (std::find(before.begin(), before.end(), range) == before.end())
                merges.push_back(range);
        // Compared in order, so the ranges must also be made from top to bottom.
        EXPECT_EQ(merges, c.merges);
        for (std::size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(text(1, CellAddress{int(7 + i), 1}.ToString()), c.after[i]) << "row " << 7 + i;
    }
}
