// The document layer: placeholder words replaced wherever they stand, also split across runs,
// with tabs and line breaks, literally and in one pass; text typed at a bookmark.

#include "ooxml/DocxDocument.h"
#include "ooxml/ZipPackage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// A document whose body is the given paragraphs' XML, packed beside the test.
fs::path makeDocument(const TempDir& dir, const std::string& body)
{
    // Starts from the report template so that the other parts of the package are present, and
    // replaces the main document part alone. The file name is fixed, so a second call with the
    // same folder writes to the same path.
    ZipPackage package;
    EXPECT_TRUE(package.Open(fs::path(TQ_TEMPLET_DIR) / "TQ_Report.docx").ok());
    package.Put("word/document.xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                    body + "</w:body></w:document>");
    const fs::path path = dir / "in.docx";
    EXPECT_TRUE(package.SaveAs(path).ok());
    return path;
}

// A package without the main part gives an empty string, in which the callers' searches find
// nothing.
std::string savedXml(const fs::path& path)
{
    ZipPackage package;
    EXPECT_TRUE(package.Open(path).ok());
    const std::string* xml = package.Find("word/document.xml");
    return xml ? *xml : std::string();
}

// Takes the text from the saved and reopened file rather than from memory. It leaves out.docx in
// the folder, which savedXml() can then read for the markup.
std::string reopenedText(DocxDocument& doc, const TempDir& dir)
{
    EXPECT_TRUE(doc.Save(dir / "out.docx").ok());
    DocxDocument back;
    EXPECT_TRUE(back.Open(dir / "out.docx").ok());
    return back.Text();
}
}

TEST(DocxDocument, WordsSplitAcrossRunsAreReplacedWithTabsAndBreaks)
{
    TempDir dir;
    // Four words to find: one split over three runs of different formatting, one in capitals, one
    // in lower case in the next run, and one in a table cell. The last paragraph has a tab inside
    // the would-be word.
    const fs::path path = makeDocument(dir,
        "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>合计：g_str</w:t></w:r><w:r><w:t>su</w:t></w:r>"
        "<w:r><w:rPr><w:i/></w:rPr><w:t>ms 元</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>G_STRALL</w:t></w:r><w:r><w:t xml:space=\"preserve\"> and g_strall.</w:t></w:r></w:p>"
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>[g_strall]</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        "<w:p><w:r><w:t>g_str</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>all</w:t></w:r></w:p>");
    DocxDocument doc;
    ASSERT_TRUE(doc.Open(path).ok());
    int count = 0;
    ASSERT_TRUE(doc.ReplaceWords({{"g_strsums", "(1)a\r\t(2)b"}, {"g_strall", "100.00"}}, &count).ok());
    EXPECT_EQ(count, 4);
    // Replacing the split word must leave the rest of its last run, " 元", in place. The \r of the
    // new text comes back as a line break.
    EXPECT_EQ(reopenedText(doc, dir),
              "合计：(1)a\n\t(2)b 元\n"
              "100.00 and 100.00.\n"
              "[100.00]\n"
              "g_str\tall\n"); // a tab between the pieces is no word
    // The new text is not bold though the word's first run was.
    const std::string xml = savedXml(dir / "out.docx");
    EXPECT_NE(xml.find("<w:b w:val=\"0\"/><w:bCs w:val=\"0\"/></w:rPr><w:t xml:space=\"preserve\">(1)a</w:t><w:br/><w:tab/>"),
              std::string::npos)
        << xml;
}

TEST(DocxDocument, ReplacementsAreLiteralAndNeverSearchedAgain)
{
    TempDir dir;
    const fs::path path = makeDocument(dir, "<w:p><w:r><w:t>g_strgcmc / g_strall</w:t></w:r></w:p>");
    DocxDocument doc;
    ASSERT_TRUE(doc.Open(path).ok());
    // The first replacement contains the second word, so a second pass would turn it into 9. The
    // characters &, ^p and < must come back as typed.
    ASSERT_TRUE(doc.ReplaceWords({{"g_strgcmc", "g_strall & ^p <x>"}, {"g_strall", "9"}}).ok());
    EXPECT_EQ(reopenedText(doc, dir), "g_strall & ^p <x> / 9\n");
}

TEST(DocxDocument, TextGoesWhereTheBookmarkStands)
{
    TempDir dir;
    const fs::path path = makeDocument(dir,
        "<w:p><w:r><w:t>小计</w:t></w:r></w:p>"
        "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"XiaoJiTwo\"/><w:bookmarkEnd w:id=\"0\"/></w:p>"
        "<w:p><w:r><w:t>合计</w:t></w:r></w:p>");
    DocxDocument doc;
    ASSERT_TRUE(doc.Open(path).ok());
    EXPECT_EQ(doc.BookmarkCount(), 1);
    EXPECT_TRUE(doc.HasBookmark("XiaoJiTwo"));
    // A bookmark that does not exist is an error and adds no text, as the final comparison shows.
    EXPECT_FALSE(doc.TypeAtBookmark("Other", "x").ok());
    // The \r splits the typed text into two lines, and the paragraphs around the bookmark stay as
    // they were.
    ASSERT_TRUE(doc.TypeAtBookmark("XiaoJiTwo", "(7)a\r(8)b").ok());
    ASSERT_TRUE(doc.InsertParagraphAfter("合计", "after").ok());
    EXPECT_FALSE(doc.InsertParagraphAfter("nowhere", "x").ok());
    EXPECT_EQ(reopenedText(doc, dir), "小计\n(7)a\n(8)b\n合计\nafter\n");
}
