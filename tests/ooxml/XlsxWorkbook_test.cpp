// The spreadsheet layer: copying a page sheet with its print area, renaming, writing and
// reading cells (style kept), merging, and saving through a temporary file; every result read
// back from the saved file with our own reader.

#include "ooxml/XlsxWorkbook.h"
#include "ooxml/XmlPart.h"
#include "ooxml/ZipPackage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string_view>

namespace
{
namespace fs = std::filesystem;

// Comes from the build. The tests open templates here but save into temporary folders.
const fs::path kTemplet = TQ_TEMPLET_DIR;

// One part of a saved package as XML.
pugi::xml_document partOf(const fs::path& file, const std::string& part)
{
    ZipPackage package;
    EXPECT_TRUE(package.Open(file).ok());
    pugi::xml_document doc;
    const std::string* bytes = package.Find(part);
    EXPECT_TRUE(bytes) << part;
    // EXPECT_TRUE lets the function go on, so the pointer is checked again before use. A part that
    // is not found gives an empty document, where pugixml answers lookups with empty nodes and
    // default values.
    if (bytes) {
        EXPECT_TRUE(XmlPart::Parse(*bytes, part, doc).ok());
    }
    return doc;
}

// Returns nothing because ASSERT_TRUE needs a void function. A failure here ends the helper and
// fails the test, but the calling test goes on.
void open(XlsxWorkbook& book, const fs::path& path)
{
    const Status s = book.Open(path);
    ASSERT_TRUE(s.ok()) << s.message();
}

void save(XlsxWorkbook& book, const fs::path& path)
{
    const Status s = book.Save(path);
    ASSERT_TRUE(s.ok()) << s.message();
}
}

TEST(XlsxWorkbook, CopiedPagesKeepCellsMergesAndTheirOwnPrintArea)
{
    TempDir dir;
    XlsxWorkbook book;
    open(book, kTemplet / "TQTJ_ZK_M.xlsx");
    ASSERT_EQ(book.SheetCount(), 1);
    // The first number is the sheet to copy, the second the position it is put before. The copy
    // takes position 1 and pushes the template's own sheet to 2.
    ASSERT_TRUE(book.CopySheetBefore(1, 1).ok());
    ASSERT_TRUE(book.RenameSheet(1, "钻孔").ok());
    // Two more pages: a copy of 钻孔 before it, then a copy of 钻孔 before that copy's successor.
    ASSERT_TRUE(book.CopySheetBefore(1, 1).ok());
    // The order is now 钻孔 (2), 钻孔, 备用. Copying sheet 2 before itself gives 钻孔 (2), 钻孔 (3), 钻孔, 备用,
    // so the text written next goes to 钻孔 (3).
    ASSERT_TRUE(book.CopySheetBefore(2, 2).ok());
    ASSERT_TRUE(book.SetText(2, "A7", "page two").ok());
    save(book, dir / "out.xlsx");

    XlsxWorkbook back;
    open(back, dir / "out.xlsx");
    ASSERT_EQ(back.SheetCount(), 4);
    EXPECT_EQ(back.SheetName(1), "钻孔 (2)");
    EXPECT_EQ(back.SheetName(2), "钻孔 (3)");
    EXPECT_EQ(back.SheetName(3), "钻孔");
    EXPECT_EQ(back.SheetName(4), "备用");
    for (int i = 1; i <= 4; ++i) {
        // The print area has to name the sheet it belongs to; a copy that kept the reference to
        // its source would fail here.
        EXPECT_EQ(back.PrintArea(i), std::string("'").append(back.SheetName(i)).append("'!$A$1:$AD$31")) << i;
        // Sheet 4 is the template's original and serves as the measure for the merges of the
        // copies.
        EXPECT_EQ(back.MergedRanges(i), back.MergedRanges(4)) << i;
    }
    std::string text;
    ASSERT_TRUE(back.GetText(2, "A7", text).ok());
    EXPECT_EQ(text, "page two");
    // The text written to sheet 2 must not show up in the sheet it was copied from or in another
    // copy.
    ASSERT_TRUE(back.GetText(1, "A7", text).ok());
    EXPECT_EQ(text, "");
    ASSERT_TRUE(back.GetText(3, "A5", text).ok());
    EXPECT_EQ(text, "深度(m)");

    // Only the first tab is selected, and it is the active one.
    const pugi::xml_document workbook = partOf(dir / "out.xlsx", "xl/workbook.xml");
    // The default of -1 makes a missing attribute fail instead of passing as 0.
    EXPECT_EQ(workbook.child("workbook").child("bookViews").child("workbookView").attribute("activeTab").as_int(-1), 0);
    int selected = 0;
    ZipPackage package;
    ASSERT_TRUE(package.Open(dir / "out.xlsx").ok());
    // The tabSelected values of all sheet parts are added up, a missing one counting as 0, so the
    // sum is the number of selected tabs. rfind with position 0 tests whether the name starts with
    // the folder.
    for (const std::string& name : package.Names())
        if (name.rfind("xl/worksheets/", 0) == 0) {
            const pugi::xml_document sheet = partOf(dir / "out.xlsx", name);
            selected += sheet.child("worksheet").child("sheetViews").child("sheetView").attribute("tabSelected").as_int();
        }
    EXPECT_EQ(selected, 1);
}

TEST(XlsxWorkbook, AHiddenSheetStaysButIsMarkedHiddenAndTheFirstStaysShown)
{
    TempDir dir;
    XlsxWorkbook book;
    open(book, kTemplet / "TQTJ_ZK.xlsx");
    ASSERT_TRUE(book.CopySheetBefore(1, 1).ok());
    // Two refusals of different kinds: the first sheet has to stay visible, and there is no sheet
    // 3.
    EXPECT_FALSE(book.SetSheetHidden(1, true).ok());
    EXPECT_FALSE(book.SetSheetHidden(3, true).ok());
    // Shows that there is a print area to lose; otherwise the empty one after hiding would prove
    // nothing.
    ASSERT_NE(book.PrintArea(2), "");
    ASSERT_TRUE(book.SetSheetHidden(2, true).ok());
    // Hiding removes the sheet's print area, while the one of the visible sheet stays.
    EXPECT_EQ(book.PrintArea(2), "");
    EXPECT_EQ(book.PrintArea(1), "'备用 (2)'!$A$1:$I$31");
    save(book, dir / "hidden.xlsx");

    XlsxWorkbook back;
    open(back, dir / "hidden.xlsx");
    ASSERT_EQ(back.SheetCount(), 2);
    EXPECT_FALSE(back.SheetHidden(1));
    EXPECT_TRUE(back.SheetHidden(2));
    EXPECT_EQ(back.SheetName(2), "备用");
    const pugi::xml_document workbook = partOf(dir / "hidden.xlsx", "xl/workbook.xml");
    EXPECT_STREQ(workbook.child("workbook").child("sheets").last_child().attribute("state").value(), "hidden");
    ASSERT_TRUE(back.SetSheetHidden(2, false).ok());
    EXPECT_FALSE(back.SheetHidden(2));
}

TEST(XlsxWorkbook, SheetNamesFollowTheRules)
{
    XlsxWorkbook book;
    open(book, kTemplet / "TQTJ_ZK.xlsx");
    ASSERT_TRUE(book.CopySheetBefore(1, 1).ok());
    // The limit of 31 counts characters, not bytes: the Chinese name of 31 characters takes 93
    // bytes in UTF-8 and is still accepted.
    const std::pair<std::string, bool> cases[] = {
        {"钻孔", true},
        {std::string(31, 'x'), true},
        {std::string(32, 'x'), false},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一", true}, // 31 characters
        {"", false},
        {"a/b", false},
        {"a[1]", false},
        {"'x", false},
        {"备用", false},  // another sheet's name
        {"BEIYONG", true},
    };
    // The cases run one after another on the same sheet, so each accepted name is the current one
    // when the next is tried.
    for (const auto& [name, ok] : cases)
        EXPECT_EQ(book.RenameSheet(1, name).ok(), ok) << name;
    ASSERT_TRUE(book.RenameSheet(1, "Sheet").ok());
    EXPECT_FALSE(book.RenameSheet(2, "sheet").ok()); // names compare without case
    EXPECT_EQ(book.SheetIndex("SHEET"), 1);
}

// Copies of copies, as a workbook of many pages makes them: their names grow to 31 characters and
// then differ only in the number, every copy gets a name, a part and a relationship of its own,
// and each is found by its name (in either letter case) after copies and renames.
TEST(XlsxWorkbook, ManyCopiesKeepNamesPartsAndPositionsApart)
{
    TempDir dir;
    XlsxWorkbook book;
    open(book, kTemplet / "TQTJ_ZK.xlsx");
    ASSERT_TRUE(book.RenameSheet(1, "Page").ok());
    constexpr int kCopies = 40;
    // Each turn copies the newest copy, which stands at position 1, so the names are built on one
    // another. The original moves back one place each time and ends at 41, with the first copy,
    // "Page (2)", at 40.
    for (int i = 0; i < kCopies; ++i)
        ASSERT_TRUE(book.CopySheetBefore(1, 1).ok()) << i;
    ASSERT_EQ(book.SheetCount(), kCopies + 1);
    std::map<std::string, int> names;
    for (int i = 1; i <= book.SheetCount(); ++i) {
        const std::string name = book.SheetName(i);
        EXPECT_TRUE(XlsxWorkbook::CheckSheetName(name).ok()) << name;
        // emplace reports false when the name is already in the map, which catches two sheets of
        // the same name.
        EXPECT_TRUE(names.emplace(name, i).second) << name;
        std::string lower = name;
        // Only ASCII letters are of interest here. The cast is needed because tolower is undefined
        // for negative values, which a plain char can hold.
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(book.SheetIndex(lower), i) << name;
    }
    EXPECT_EQ(book.SheetName(kCopies + 1), "Page");
    EXPECT_EQ(book.SheetName(kCopies), "Page (2)");

    // A rename frees the old name and takes the new one; its own name in another case is no clash.
    const std::string first = book.SheetName(1);
    ASSERT_TRUE(book.RenameSheet(1, "单孔统计表(1)").ok());
    // An index of 0 means that no sheet has this name; positions start at 1.
    EXPECT_EQ(book.SheetIndex(first), 0);
    EXPECT_EQ(book.SheetIndex("单孔统计表(1)"), 1);
    EXPECT_FALSE(book.RenameSheet(2, "单孔统计表(1)").ok());
    ASSERT_TRUE(book.RenameSheet(kCopies + 1, "PAGE").ok());
    // Sheet 2 can take this name because the rename of sheet 1 has set it free.
    ASSERT_TRUE(book.RenameSheet(2, first).ok());
    EXPECT_EQ(book.SheetIndex(first), 2);
    // The copy lands at 41 and its source, PAGE, moves to 42. That is why the text goes to 41
    // below and sheet 42 is expected to be empty.
    ASSERT_TRUE(book.CopySheetBefore(kCopies + 1, kCopies + 1).ok());
    EXPECT_EQ(book.SheetName(kCopies + 1), "PAGE (3)"); // "Page (2)" is taken, whatever the case
    ASSERT_TRUE(book.SetText(kCopies + 1, "A7", "copied last").ok());
    save(book, dir / "many.xlsx");

    XlsxWorkbook back;
    open(back, dir / "many.xlsx");
    ASSERT_EQ(back.SheetCount(), kCopies + 2);
    // Looking up each name must lead back to its own position, which also fails if two saved
    // sheets have the same name.
    for (int i = 1; i <= back.SheetCount(); ++i)
        EXPECT_EQ(back.SheetIndex(back.SheetName(i)), i) << i;
    std::string text;
    ASSERT_TRUE(back.GetText(kCopies + 1, "A7", text).ok());
    EXPECT_EQ(text, "copied last");
    ASSERT_TRUE(back.GetText(kCopies + 2, "A7", text).ok());
    EXPECT_EQ(text, "");
    const pugi::xml_document rels = partOf(dir / "many.xlsx", "xl/_rels/workbook.xml.rels");
    // Counts how often each identifier and each target occurs: the first sight gives 1, a repeat
    // gives 2 and fails.
    std::map<std::string, int> ids, targets;
    for (pugi::xml_node rel : rels.child("Relationships").children("Relationship")) {
        EXPECT_EQ(++ids[rel.attribute("Id").value()], 1) << rel.attribute("Id").value();
        EXPECT_EQ(++targets[rel.attribute("Target").value()], 1) << rel.attribute("Target").value();
    }
}

// A workbook of many pages holds the trees of a few sheets only and writes the others out into
// the package; a page written out reads and writes as before, and the one selected tab is the
// first sheet's even when the page written out first has moved on.
TEST(XlsxWorkbook, PagesWrittenOutReadBackAndSaveAsTheyWereFilled)
{
    TempDir dir;
    XlsxWorkbook book;
    open(book, kTemplet / "TQTJ_ZK_DK.xlsx");
    ASSERT_TRUE(book.RenameSheet(1, "Page").ok());
    constexpr int kPages = 30;
    // Starts at 1 because the renamed template sheet is already the first of the 30 pages.
    for (int i = 1; i < kPages; ++i)
        ASSERT_TRUE(book.CopySheetBefore(1, 1).ok());
    // Text and number carry the page's own index, so content that ends up on the wrong page is
    // noticed.
    for (int i = 1; i <= kPages; ++i) {
        ASSERT_TRUE(book.SetText(i, "A7", "page " + std::to_string(i)).ok());
        ASSERT_TRUE(book.SetNumber(i, "D7", i).ok());
        ASSERT_TRUE(book.Merge(i, "A8:A9").ok());
    }
    // Back to pages written out long ago: read, change, clear.
    std::string text;
    ASSERT_TRUE(book.GetText(1, "A7", text).ok());
    EXPECT_EQ(text, "page 1");
    // Changes a page that was filled long before the last one; the change has to survive being
    // written out and saved, as must the cleared cell on page 3.
    ASSERT_TRUE(book.SetText(2, "A7", "page two").ok());
    ASSERT_TRUE(book.Clear(3, "D7").ok());
    EXPECT_EQ(book.MergedRanges(4), book.MergedRanges(kPages));
    // A new first sheet: the page that was first, and written out as such, is no longer selected.
    ASSERT_TRUE(book.CopySheetBefore(kPages, 1).ok());
    save(book, dir / "pages.xlsx");

    XlsxWorkbook back;
    open(back, dir / "pages.xlsx");
    ASSERT_EQ(back.SheetCount(), kPages + 1);
    int textCells = 0;
    for (int i = 1; i <= kPages; ++i) {
        ASSERT_TRUE(back.GetText(i + 1, "A7", text).ok());
        EXPECT_EQ(text, i == 2 ? "page two" : "page " + std::to_string(i)) << i;
        // Starts at a value no page holds, so a call that succeeds without setting the number is
        // noticed. The cleared cell of page 3 must read as 0.
        double number = -1;
        ASSERT_TRUE(back.GetNumber(i + 1, "D7", number).ok());
        EXPECT_EQ(number, i == 3 ? 0 : i) << i;
        EXPECT_EQ(back.PrintArea(i + 1), "'" + back.SheetName(i + 1) + "'!$A$1:$AA$45") << i;
    }
    ZipPackage package;
    ASSERT_TRUE(package.Open(dir / "pages.xlsx").ok());
    int selected = 0;
    for (const std::string& name : package.Names())
        if (name.rfind("xl/worksheets/sheet", 0) == 0) {
            const pugi::xml_document sheet = partOf(dir / "pages.xlsx", name);
            selected += sheet.child("worksheet").child("sheetViews").child("sheetView").attribute("tabSelected").as_int();
            for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row"))
                for (pugi::xml_node c : row.children("c"))
                    textCells += std::string_view(c.attribute("t").value()) == "s";
        }
    EXPECT_EQ(selected, 1);
    const pugi::xml_document strings = partOf(dir / "pages.xlsx", "xl/sharedStrings.xml");
    // In the file format this attribute is the number of references to shared strings, not of
    // different strings, so it must equal the cells counted above even when many share a text.
    EXPECT_EQ(strings.child("sst").attribute("count").as_int(), textCells);
}

// A rename rewrites every defined name that refers to the renamed sheet, and only those: also
// after copies and other renames, and not a sheet's name inside a text.
TEST(XlsxWorkbook, ARenameFollowsTheSheetInEveryNameThatRefersToIt)
{
    TempDir dir;
    ZipPackage package;
    ASSERT_TRUE(package.Open(kTemplet / "TQTJ_ZK.xlsx").ok());
    pugi::xml_document workbook;
    ASSERT_TRUE(XmlPart::Parse(*package.Find("xl/workbook.xml"), "workbook", workbook).ok());
    pugi::xml_node names = workbook.child("workbook").child("definedNames");
    ASSERT_TRUE(names);
    // Appends a name that holds for the whole workbook, as it gets no localSheetId.
    const auto add = [&](const char* name, const char* formula) {
        pugi::xml_node n = names.append_child("definedName");
        n.append_attribute("name").set_value(name);
        n.text().set(formula);
    };
    // One formula refers to the sheet twice, with and without quotes; both references must follow
    // the rename.
    add("Both", "'备用'!$A$1+备用!$B$2");
    // The first part is a text that merely looks like a reference and must stay; the second is a
    // real reference and must change.
    add("Text", "\"备用!A1\"&备用!C3");
    add("Other", "SUM(Sheet9!A1:A3)");
    package.Put("xl/workbook.xml", XmlPart::Serialize(workbook));
    ASSERT_TRUE(package.SaveAs(dir / "names.xlsx").ok());

    XlsxWorkbook book;
    open(book, dir / "names.xlsx");
    ASSERT_TRUE(book.CopySheetBefore(1, 1).ok()); // "备用 (2)"
    // The formulas now say Spare. This has to happen before sheet 1 takes the name 备用, so that the
    // new owner of the old name does not draw them to itself.
    ASSERT_TRUE(book.RenameSheet(2, "Spare").ok());
    ASSERT_TRUE(book.RenameSheet(1, "备用").ok()); // the old name again, now another sheet's
    // An apostrophe in a sheet name is doubled inside the quotes of a reference, so the formulas
    // must read 'Spare''s'.
    ASSERT_TRUE(book.RenameSheet(2, "Spare's").ok());
    save(book, dir / "renamed.xlsx");

    std::map<std::string, std::string> formulas;
    const pugi::xml_document saved = partOf(dir / "renamed.xlsx", "xl/workbook.xml");
    // The print area name occurs once for each sheet, so localSheetId is added to the key to tell
    // them apart. It counts from 0: key ending 0 is sheet 1. Names for the whole workbook have no
    // such attribute and keep their plain key.
    for (pugi::xml_node n : saved.child("workbook").child("definedNames").children("definedName"))
        formulas[std::string(n.attribute("name").value()) + n.attribute("localSheetId").value()] = n.text().get();
    EXPECT_EQ(formulas["Both"], "'Spare''s'!$A$1+'Spare''s'!$B$2");
    EXPECT_EQ(formulas["Text"], "\"备用!A1\"&'Spare''s'!C3");
    EXPECT_EQ(formulas["Other"], "SUM(Sheet9!A1:A3)");
    EXPECT_EQ(formulas["_xlnm.Print_Area0"], "'备用'!$A$1:$I$31");
    EXPECT_EQ(formulas["_xlnm.Print_Area1"], "'Spare''s'!$A$1:$I$31");
}

TEST(XlsxWorkbook, WrittenValuesReadBackAndKeepTheCellsStyle)
{
    TempDir dir;
    XlsxWorkbook book;
    open(book, kTemplet / "TQTJ_ZK_M.xlsx");
    const int numberStyle = book.CellStyle(1, "C7");
    const int textStyle = book.CellStyle(1, "A7");
    // Style 0 is the default one. A positive number shows that the template formats the cell, so
    // finding it again later means something.
    ASSERT_GT(numberStyle, 0);
    ASSERT_GT(textStyle, 0);

    struct Number
    {
        const char* cell;
        double value;
        const char* stored;
    };
    // 0.1 + 0.2 needs 17 digits to read back as the same double. An empty stored text, as for
    // 1e-7, means that only the number is compared.
    const Number numbers[] = {{"C7", 12.5, "12.5"}, {"d7", 0.1 + 0.2, "0.30000000000000004"}, {"E7", 1e-7, ""},
                              {"F7", 123456789.125, "123456789.125"}, {"G7", -3, "-3"}};
    // Each cell keeps the template's style: a quantity's, or a unit price's or amount's.
    std::map<std::string, int> styles;
    // The styles are noted before anything is written, as the values to compare with after saving.
    for (const Number& n : numbers) {
        styles[n.cell] = book.CellStyle(1, n.cell);
        ASSERT_GT(styles[n.cell], 0) << n.cell;
    }
    EXPECT_NE(styles["F7"], numberStyle) << "an amount has a money format of its own";
    for (const Number& n : numbers)
        ASSERT_TRUE(book.SetNumber(1, n.cell, n.value).ok()) << n.cell;
    // Texts that are easily lost in XML: a lone space, a control character that XML 1.0 does not
    // allow, a text that looks like the format's own escape for the letter A, and the characters &
    // and <.
    const std::pair<const char*, std::string> texts[] = {
        {"A7", "0.0≤D＜10.0"}, {"A8", " "}, {"A9", "a\x01z"}, {"A10", "_x0041_"}, {"A11", "x & <y>"}};
    for (const auto& [cell, text] : texts)
        ASSERT_TRUE(book.SetText(1, cell, text).ok()) << cell;
    ASSERT_TRUE(book.SetNumber(1, "C8", 5).ok());
    // Clearing removes the value but not the cell's style, which is checked after reopening.
    ASSERT_TRUE(book.Clear(1, "C8").ok());
    ASSERT_TRUE(book.SetText(1, "AZ100", "far away").ok()); // a cell the template does not have
    // Three refusals: a value that is no finite number, an address with row and column reversed,
    // and a sheet the workbook does not have.
    EXPECT_FALSE(book.SetNumber(1, "C9", std::numeric_limits<double>::infinity()).ok());
    EXPECT_FALSE(book.SetText(1, "7C", "x").ok());
    EXPECT_FALSE(book.SetText(2, "A1", "x").ok());
    save(book, dir / "out.xlsx");

    XlsxWorkbook back;
    open(back, dir / "out.xlsx");
    for (const Number& n : numbers) {
        XlsxWorkbook::CellValue value;
        ASSERT_TRUE(back.GetCell(1, n.cell, value).ok());
        EXPECT_EQ(value.kind, XlsxWorkbook::CellValue::Kind::Number) << n.cell;
        // Exact comparison is meant: the stored text must have enough digits to give the same
        // double again.
        EXPECT_EQ(value.number, n.value) << n.cell;
        if (*n.stored) {
            EXPECT_EQ(value.text, n.stored) << n.cell;
        }
        EXPECT_EQ(back.CellStyle(1, n.cell), styles[n.cell]) << n.cell;
    }
    for (const auto& [cell, text] : texts) {
        std::string read;
        ASSERT_TRUE(back.GetText(1, cell, read).ok());
        EXPECT_EQ(read, text) << cell;
        EXPECT_EQ(back.CellStyle(1, cell), textStyle) << cell;
    }
    XlsxWorkbook::CellValue cleared;
    ASSERT_TRUE(back.GetCell(1, "C8", cleared).ok());
    EXPECT_EQ(cleared.kind, XlsxWorkbook::CellValue::Kind::Empty);
    EXPECT_EQ(back.CellStyle(1, "C8"), numberStyle);
    std::string far;
    ASSERT_TRUE(back.GetText(1, "AZ100", far).ok());
    EXPECT_EQ(far, "far away");

    // The sheet's extent covers the new cell; rows and cells stay in order.
    const pugi::xml_document sheet = partOf(dir / "out.xlsx", "xl/worksheets/sheet1.xml");
    // AZ100 was outside the template's cells, so the stored extent had to grow with it.
    EXPECT_STREQ(sheet.child("worksheet").child("dimension").attribute("ref").value(), "A1:AZ100");
    int lastRow = 0;
    for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
        // Strictly greater, so a row number that occurs twice fails as well as one out of order.
        EXPECT_GT(row.attribute("r").as_int(), lastRow);
        lastRow = row.attribute("r").as_int();
    }
}

TEST(XlsxWorkbook, ReadsSharedInlineAndNumberCellsTheValWay)
{
    // A package written by another program: inline strings, a Boolean, numbers.
    TempDir dir;
    ZipPackage package;
    ASSERT_TRUE(package.Open(kTemplet / "TQTJ_ZK.xlsx").ok());
    // B1 points at entry 0 of the template's shared strings, which stay in the package. The second
    // row and its cells carry no address, so the reader has to number them by position, as A2 and
    // B2.
    const std::string sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>12.5m</t></is></c><c r="B1" t="s"><v>0</v></c><c r="C1"><v>0.25</v></c>
<c r="D1" t="b"><v>1</v></c><c r="E1" t="inlineStr"><is><r><t>合</t></r><r><t>计</t></r></is></c></row>
<row><c t="str"><v>  7 kg</v></c><c><v>3</v></c></row>
</sheetData></worksheet>)";
    package.Put("xl/worksheets/sheet1.xml", sheet);
    ASSERT_TRUE(package.SaveAs(dir / "in.xlsx").ok());

    XlsxWorkbook book;
    open(book, dir / "in.xlsx");
    struct Case
    {
        const char* cell;
        const char* text;
        double number;
    };
    // As a number, a text gives its leading digits: "12.5m" is 12.5 and "  7 kg" is 7, while a
    // text without any is 0. A cell that does not exist, Z9, reads as empty and 0 without an
    // error.
    const Case cases[] = {{"A1", "12.5m", 12.5}, {"B1", "钻孔工作量统计表", 0}, {"C1", "0.25", 0.25}, {"D1", "TRUE", 1},
                          {"E1", "合计", 0},     {"A2", "  7 kg", 7},   {"B2", "3", 3},       {"Z9", "", 0}};
    for (const Case& c : cases) {
        std::string text;
        double number = -1;
        ASSERT_TRUE(book.GetText(1, c.cell, text).ok()) << c.cell;
        ASSERT_TRUE(book.GetNumber(1, c.cell, number).ok()) << c.cell;
        EXPECT_EQ(text, c.text) << c.cell;
        EXPECT_EQ(number, c.number) << c.cell;
    }
}

TEST(XlsxWorkbook, MergesGoInSchemaOrderAndNeverOverlap)
{
    TempDir dir;
    ZipPackage package;
    ASSERT_TRUE(package.Open(kTemplet / "TQTJ_ZK.xlsx").ok());
    // The same sheet without its merges, so that the layer has to place <mergeCells> itself.
    pugi::xml_document doc;
    ASSERT_TRUE(XmlPart::Parse(*package.Find("xl/worksheets/sheet1.xml"), "sheet", doc).ok());
    doc.child("worksheet").remove_child("mergeCells");
    package.Put("xl/worksheets/sheet1.xml", XmlPart::Serialize(doc));
    ASSERT_TRUE(package.SaveAs(dir / "plain.xlsx").ok());

    XlsxWorkbook book;
    open(book, dir / "plain.xlsx");
    EXPECT_TRUE(book.Merge(1, "A7:A9").ok());
    // Merging the same range once more succeeds and adds nothing; the saved sheet has two merges
    // in all.
    EXPECT_TRUE(book.Merge(1, "a7:a9").ok()) << "the same range again";
    // Refused because A9 already belongs to A7:A9. The next range is refused as no valid address.
    EXPECT_FALSE(book.Merge(1, "A9:A10").ok());
    EXPECT_FALSE(book.Merge(1, "A1:C1:D").ok());
    // The corners may come in either order; the range is stored as C10:C12.
    EXPECT_TRUE(book.Merge(1, "C12:C10").ok());
    save(book, dir / "out.xlsx");

    XlsxWorkbook back;
    open(back, dir / "out.xlsx");
    EXPECT_EQ(back.MergedRanges(1), (std::vector<std::string>{"A7:A9", "C10:C12"}));
    const pugi::xml_document sheet = partOf(dir / "out.xlsx", "xl/worksheets/sheet1.xml");
    std::vector<std::string> order;
    for (pugi::xml_node child : sheet.child("worksheet").children())
        order.push_back(child.name());
    // A name that is not found gets the position after the last element, so a sheet without
    // mergeCells fails the second comparison below.
    const auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(at("sheetData"), at("mergeCells"));
    EXPECT_LT(at("mergeCells"), at("printOptions"));
    EXPECT_EQ(sheet.child("worksheet").child("mergeCells").attribute("count").as_int(), 2);
}

TEST(XlsxWorkbook, SaveGoesThroughATemporaryFileAndKeepsTheOldOneOnFailure)
{
    TempDir dir;
    XlsxWorkbook book;
    open(book, kTemplet / "TQTJ_ZK.xlsx");
    ASSERT_TRUE(book.SetText(1, "A7", "first").ok());
    save(book, dir / "result.xlsx");
    // The workbook stays open and usable after a save; the second save has to replace the file of
    // the first.
    ASSERT_TRUE(book.SetText(1, "A7", "second").ok());
    save(book, dir / "result.xlsx");
    XlsxWorkbook back;
    open(back, dir / "result.xlsx");
    std::string text;
    ASSERT_TRUE(back.GetText(1, "A7", text).ok());
    EXPECT_EQ(text, "second");

    // A folder that is in the way of the file: the save fails, names the file, leaves nothing.
    fs::create_directories(dir / "blocked.xlsx" / "inside");
    const Status failed = book.Save(dir / "blocked.xlsx");
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.message().find("blocked.xlsx"), std::string::npos) << failed.message();
    // The folder in the way, with what it contains, must survive the failed save.
    EXPECT_TRUE(fs::is_directory(dir / "blocked.xlsx" / "inside"));
    int files = 0;
    // The iterator does not go into subfolders, so "inside" is not counted, but a leftover
    // temporary file beside the target would be.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 2) << "result.xlsx and the folder, no temporary file left";
}

TEST(XlsxWorkbook, AFileThatIsNoWorkbookIsAnError)
{
    TempDir dir;
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before Open reads it.
        std::ofstream(dir / "text.xlsx") << "not a zip";
    }
    XlsxWorkbook book;
    EXPECT_FALSE(book.Open(dir / "text.xlsx").ok());
    EXPECT_FALSE(book.Open(dir / "missing.xlsx").ok());
    // A sound zip package of another kind: being a readable package is not enough to be accepted
    // as a workbook.
    EXPECT_FALSE(book.Open(kTemplet / "TQ_Report.docx").ok());
}
