// The fee report document from its transfer file: each text in place of its placeholder word,
// "(无)" for an empty one, the numbered lists, the subtotals that do not fit typed at the
// bookmark (or after the subtotals when the template has none), and texts written as they stand.

#include "ComponentFixture.h"

#include "ooxml/DocxDocument.h"
#include "ooxml/ZipPackage.h"
#include "reportcomp/PordexState.h"
#include "reportcomp/ReportBodies.h"

#include <gtest/gtest.h>

namespace
{
std::string subtotals(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "类别" + std::to_string(i) + "概算小计：" + std::to_string(i * 100) + ".00 (元)\n";
    return text;
}

const char* kTail = "所有合计：1.00 (元)\n所有合计(仅新孔)：2.00 (元)\n室内试验合计：3.00 (元)\n室内试验合计(仅新孔)：4.00 (元)\n"
                    "岩土比例\n室内比例\n岩土费用\n室内费用\n技术合计\n实物收费\n基准价\n浮动系数\n总收费 \n";

class FeeReportDocumentTest : public ComponentFixture
{
protected:
    void SetUp() override { State().strGCBH = "GC-7"; }

    std::string produced()
    {
        DocxDocument doc;
        EXPECT_TRUE(doc.Open(resultPath("GC-7", "ResTQ_Report.docx")).ok());
        return doc.Text();
    }
};
}

TEST_F(FeeReportDocumentTest, TextsListsAndEmptyTexts)
{
    writeTransfer("滨江综合楼,GC-7\n岩土工程勘察,室内试验,\n\n钻孔工作量表,取样工作量表,标贯工作量表,\n" + subtotals(2) + kTail);
    ASSERT_TRUE(run(&DoCreateReport)) << State().lastError;
    const std::string text = produced();
    for (const char* expected :
         {"工程名称：滨江综合楼\n", "工程编号：GC-7\n", "勘察工作类别：岩土工程勘察,室内试验,\n", "专业工作类别：(无)\n",
          "提交成果表格：1、钻孔工作量表\n\t\t2、取样工作量表\n\t\t3、标贯工作量表\n",
          "各项概算小计：(1)类别1概算小计：100.00 (元)\n\t(2)类别2概算小计：200.00 (元)\n\n",
          "概算合计：(1)所有合计：1.00 (元)\n\t(2)所有合计(仅新孔)：2.00 (元)\n\t(3)室内试验合计：3.00 (元)\n"
          "\t(4)室内试验合计(仅新孔)：4.00 (元)\n\n",
          "技术工作比例系数：岩土比例\n\t室内比例\n", "技术工作费用：岩土费用\n\t\t室内费用\n", "勘察收费总计：总收费 \n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n---\n" << text;
    EXPECT_EQ(text.find("g_"), std::string::npos);
}

TEST_F(FeeReportDocumentTest, SubtotalsBeyondTheRoomGoToTheBookmark)
{
    // "(1)类别1概算小计：100.00 (元)" and its line end are 22 characters, each further entry 23
    // with its tab: after six entries 137 < 150, so the seventh still goes in (160); the eighth
    // to tenth follow at the bookmark, numbered on and without the tab.
    writeTransfer("工程,GC-7\n\n\n\n" + subtotals(10) + kTail);
    ASSERT_TRUE(run(&DoCreateReport)) << State().lastError;
    const std::string text = produced();
    const auto eighth = text.find("\t(7)类别7概算小计：700.00 (元)\n");
    const auto ninth = text.find("\n(8)类别8概算小计：800.00 (元)\n(9)类别9概算小计：900.00 (元)\n(10)类别10");
    ASSERT_NE(eighth, std::string::npos) << text;
    ASSERT_NE(ninth, std::string::npos) << text;
    EXPECT_LT(eighth, ninth);
    EXPECT_LT(ninth, text.find("概算合计："));
}

TEST_F(FeeReportDocumentTest, NoSubtotalLinesGiveNone)
{
    writeTransfer(std::string("工程,GC-7\n\n\n\n") + kTail);
    ASSERT_TRUE(run(&DoCreateReport)) << State().lastError;
    const std::string text = produced();
    EXPECT_NE(text.find("各项概算小计：(无)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("概算合计：(1)所有合计：1.00 (元)\n"), std::string::npos) << text;
}

TEST_F(FeeReportDocumentTest, WithoutTheBookmarkTheOverflowFollowsTheSubtotals)
{
    // A template without the bookmark.
    ZipPackage package;
    const auto templatePath = m_program / "templet" / "TQ_Report.docx";
    ASSERT_TRUE(package.Open(templatePath).ok());
    std::string document = *package.Find("word/document.xml");
    const auto start = document.find("<w:bookmarkStart");
    document.erase(start, document.find("/>", document.find("<w:bookmarkEnd")) + 2 - start);
    package.Put("word/document.xml", document);
    ASSERT_TRUE(package.SaveAs(templatePath).ok());

    writeTransfer("工程,GC-7\n\n\n\n" + subtotals(10) + kTail);
    ASSERT_TRUE(run(&DoCreateReport)) << State().lastError;
    const std::string text = produced();
    const auto eighth = text.find("(7)类别7");
    const auto ninth = text.find("(8)类别8概算小计：800.00 (元)\n(9)类别9");
    ASSERT_NE(ninth, std::string::npos) << text;
    EXPECT_LT(eighth, ninth);
    EXPECT_LT(ninth, text.find("概算合计："));
}

TEST_F(FeeReportDocumentTest, APlaceholderWordInTheProjectNameIsWrittenAsItStands)
{
    writeTransfer("g_strall & ^p <x>,GC-7\n\n\n\n" + subtotals(1) + kTail);
    ASSERT_TRUE(run(&DoCreateReport)) << State().lastError;
    const std::string text = produced();
    EXPECT_NE(text.find("工程名称：g_strall & ^p <x>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("勘察收费总计：总收费 \n"), std::string::npos);
}
