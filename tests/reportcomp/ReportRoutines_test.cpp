// The component's shared routines: line splitting, column letters, zero-clearing (labels kept),
// the output folder, the refusal of unsafe project codes, and results that are written only
// when complete.

#include "ComponentFixture.h"

#include "reportcomp/PordexState.h"
#include "platform/ReportFolders.h"
#include "reportcomp/ReportRoutines.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// Checks the shared routines directly, first the text helpers that need no report, then those that
// work on the fixture's program folder. The latter meet in State(): strGCBH names the output
// folder, OpenTemplateCopy leaves the open workbook in the state, the cell routines change it
// there, and SaveResult writes it out. A refused step returns false, and once AbortAndCleanUp has
// been called SaveResult refuses as well. Saved results are therefore checked by opening the file
// anew, not by looking at the workbook in the state.
TEST(ReportRoutines, SplitLine)
{
    struct Case
    {
        std::string line;
        std::vector<std::string> fields; // from index 1
    };
    // An empty item before a comma becomes one blank, but an empty item after the last comma stays
    // an empty string and still counts: "a,b," gives three fields. A line of blanks gives none,
    // and blanks around an item are cut off.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"a", {"a"}},
        {",a", {" ", "a"}},
        {"a,,b", {"a", " ", "b"}},
        {"a,b,", {"a", "b", ""}},
        {" a , b ", {"a", "b"}},
        {"0.0≤D＜10.0,1.000,2.500,", {"0.0≤D＜10.0", "1.000", "2.500", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The vector starts with old entries, so a routine that appended instead of replacing
        // would fail the size check.
        std::vector<std::string> fields = {"old", "x"};
        EXPECT_EQ(SplitLine(c.line, fields), int(c.fields.size()));
        ASSERT_EQ(fields.size(), c.fields.size() + 1);
        // Index 0 is an empty filler that the returned count leaves out; "a,,b" returns 3 with a
        // vector of four entries.
        EXPECT_EQ(fields[0], "");
        EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end()), c.fields);
    }
}

TEST(ReportRoutines, ColumnLetters)
{
    // Codes run on past the character code of Z: the column's zero-based number is the code less
    // 65. So 91 is number 26, AA, and 117 is number 52, BA.
    const std::pair<int, const char*> cases[] = {{65, "A"}, {67, "C"}, {90, "Z"}, {91, "AA"}, {116, "AZ"}, {117, "BA"}};
    for (const auto& [code, letters] : cases)
        EXPECT_EQ(ColumnLetter(code), letters) << code;
}

class ReportRoutinesTest : public ComponentFixture
{
};

TEST_F(ReportRoutinesTest, ZeroClearingEmptiesZerosAndKeepsLabelsAndNumbers)
{
    State().strGCBH = "GC1";
    ASSERT_TRUE(OpenTemplateCopy(ReportTemplate::ZK_M));
    XlsxWorkbook& book = *State().workbook;
    ASSERT_TRUE(book.SetNumber(1, "C30", 0).ok());
    ASSERT_TRUE(book.SetText(1, "D30", "0.000").ok());
    ASSERT_TRUE(book.SetNumber(1, "F30", 12).ok());
    ASSERT_TRUE(book.SetText(1, "G30", "合计").ok());
    // Both forms of zero lie in the range, the number 0 and the text "0.000", next to E30, which
    // the test never writes. A label such as 合计 must not be read as zero.
    ASSERT_TRUE(ClearZeroCells(1, "C", 30, "AD", 31));
    const std::pair<const char*, const char*> expected[] = {
        {"C30", ""}, {"D30", ""}, {"E30", ""}, {"F30", "12"}, {"G30", "合计"}};
    for (const auto& [cell, text] : expected) {
        std::string read;
        ASSERT_TRUE(book.GetText(1, cell, read).ok());
        EXPECT_EQ(read, text) << cell;
    }
    // "[" follows Z in ASCII, so "A[" is what letters counted up by character code would give
    // after AZ. It is refused as a column, and the report's status drops to 0.
    EXPECT_FALSE(ClearZeroCells(1, "C", 30, "A[", 31));
    EXPECT_EQ(State().status, 0);
}

TEST_F(ReportRoutinesTest, OutputFolderIsMadeOnTheFirstReportAndFoundOnTheNext)
{
    State().strGCBH = "新工程 01";
    EXPECT_FALSE(fs::exists(m_program / "Output"));
    EXPECT_EQ(GetOutputFolder(), m_program / "Output" / "新工程 01");
    EXPECT_TRUE(fs::is_directory(m_program / "Output" / "新工程 01"));
    // The second call finds the folder in place, which must not count as a failure; ReportRunning
    // confirms that the report goes on.
    EXPECT_EQ(GetOutputFolder(), m_program / "Output" / "新工程 01");
    EXPECT_TRUE(ReportRunning());
}

TEST_F(ReportRoutinesTest, UnsafeProjectCodeIsRefusedBeforeAnyFileIsMade)
{
    for (const std::string code : {"..", "../x", "", "a/b"}) {
        SCOPED_TRACE(code);
        // A fresh state for each code, since the first error is kept: without it, the message of
        // one refusal would satisfy the check of the next.
        State() = PordexState();
        State().strGCBH = code;
        EXPECT_FALSE(OpenTemplateCopy(ReportTemplate::ZK));
        EXPECT_EQ(State().status, 0);
        EXPECT_NE(State().lastError.find("工程编号"), std::string::npos) << State().lastError;
        // The code is checked before the output folder is made, so a refusal leaves nothing on the
        // disk.
        EXPECT_FALSE(fs::exists(m_program / "Output"));
        EXPECT_FALSE(State().workbook);
    }
}

TEST_F(ReportRoutinesTest, AFailedReportKeepsThePreviousResult)
{
    State().strGCBH = "GC1";
    ASSERT_TRUE(OpenTemplateCopy(ReportTemplate::ZK));
    ASSERT_TRUE(State().workbook->SetText(1, "A7", "first").ok());
    ASSERT_TRUE(SaveResult());
    const fs::path result = resultPath("GC1", "ResTQTJ_ZK.xlsx");
    ASSERT_TRUE(fs::exists(result));

    ASSERT_TRUE(OpenTemplateCopy(ReportTemplate::ZK));
    ASSERT_TRUE(State().workbook->SetText(1, "A7", "second").ok());
    // Only the first message survives, so the cause is not covered by errors that follow from it.
    AbortAndCleanUp("第一个错误");
    AbortAndCleanUp("第二个错误");
    EXPECT_FALSE(SaveResult());
    EXPECT_EQ(State().lastError, "第一个错误");

    XlsxWorkbook back;
    ASSERT_TRUE(back.Open(result).ok());
    std::string text;
    ASSERT_TRUE(back.GetText(1, "A7", text).ok());
    EXPECT_EQ(text, "first");
    // One file means that the failed report left no half-written copy beside the earlier result.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(result.parent_path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(ReportRoutinesTest, MissingTemplateIsSaid)
{
    fs::remove(m_program / "templet" / "TQTJ_QY.xlsx");
    State().strGCBH = "GC1";
    EXPECT_FALSE(OpenTemplateCopy(ReportTemplate::QY));
    EXPECT_NE(State().lastError.find("TQTJ_QY.xlsx"), std::string::npos) << State().lastError;
}

TEST_F(ReportRoutinesTest, TransferLinesAreReadFromGbkWithoutLineEnds)
{
    writeTransfer("工程,GC1,一队,王工,2024年 3月 5日\n0.0≤D＜10.0,1.000,\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTransferLines(lines));
    // The line end after the last line adds no empty third entry, while the comma closing the data
    // line is kept for SplitLine.
    EXPECT_EQ(lines, (std::vector<std::string>{"工程,GC1,一队,王工,2024年 3月 5日", "0.0≤D＜10.0,1.000,"}));

    fs::remove(ReportFolders::TransferFile());
    EXPECT_FALSE(ReadTransferLines(lines));
    EXPECT_EQ(State().status, 0);
    EXPECT_NE(State().lastError.find("1.txt"), std::string::npos);
}
