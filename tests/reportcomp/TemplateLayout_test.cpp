// Every built template against the layout the builders fill by: one page sheet "备用", free
// header cells, bordered data and total rows, nothing written in the value columns, labels on
// the total rows, a print area and a page set-up of one A4 page, no formulas; the fee report's
// placeholder words each whole in one run and its bookmark after the subtotals.

#include "ooxml/CellAddress.h"
#include "ooxml/XlsxWorkbook.h"
#include "ooxml/XmlPart.h"
#include "ooxml/ZipPackage.h"
#include "platform/ReportFileNames.h"
#include "reportcomp/TemplateLayout.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace
{
namespace fs = std::filesystem;

pugi::xml_document part(const fs::path& file, const std::string& name)
{
    ZipPackage package;
    EXPECT_TRUE(package.Open(file).ok());
    pugi::xml_document doc;
    const std::string* bytes = package.Find(name);
    if (bytes) {
        EXPECT_TRUE(XmlPart::Parse(*bytes, name, doc).ok());
    } else {
        ADD_FAILURE() << name;
    }
    return doc;
}

const char* kHeaderCells[][5] = {
    // by layout number - 2: 2, 3, 4, 5, 6, (7), 8, 9
    {"A3", "S3", "A4", "E4", "S4"}, {"A3", "G3", "A4", "D4", "G4"}, {"A3", "J3", "A4", "E4", "J4"},
    {"A3", "E3", "A4", "E4", "I4"}, {"A3", "D3", "A4", "D4", "G4"}, {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"A3", "E3", "A4", "E4", "H4"}, {"A3", "T3", "A4", "F4", "T4"},
};

bool insideMergeButNotFirst(const XlsxWorkbook& book, const std::string& cell)
{
    const auto at = CellAddress::Parse(cell);
    for (const std::string& range : book.MergedRanges(1)) {
        const auto r = CellRange::Parse(range);
        if (r && r->Overlaps(CellRange{*at, *at}) && !(r->first.row == at->row && r->first.column == at->column))
            return true;
    }
    return false;
}
}

TEST(TemplateLayout, EveryWorkbookTemplateHoldsItsLayout)
{
    for (const ReportTemplateInfo& info : AllReportTemplates()) {
        const TemplateLayout* layout = TemplateLayoutOf(info.id);
        if (info.id == ReportTemplate::Report) {
            EXPECT_EQ(layout, nullptr);
            continue;
        }
        SCOPED_TRACE(info.fileName);
        ASSERT_NE(layout, nullptr);
        const fs::path file = fs::path(TQ_TEMPLET_DIR) / info.fileName;
        XlsxWorkbook book;
        ASSERT_TRUE(book.Open(file).ok());
        ASSERT_EQ(book.SheetCount(), 1);
        EXPECT_EQ(book.SheetName(1), "备用");

        std::vector<std::string> free(kHeaderCells[layout->headerLayout - 2], kHeaderCells[layout->headerLayout - 2] + 5);
        if (*layout->pageTextCell)
            free.push_back(layout->pageTextCell);
        if (layout->headerLayout == 2)
            free.push_back("Y3");
        for (const std::string& cell : free) {
            std::string text;
            ASSERT_TRUE(book.GetText(1, cell, text).ok());
            EXPECT_EQ(text, "") << cell;
            EXPECT_GE(book.CellStyle(1, cell), 0) << cell;
            EXPECT_FALSE(insideMergeButNotFirst(book, cell)) << cell;
        }

        const int firstValue = CellAddress::ColumnNumber(layout->firstValueColumn);
        const int lastValue = CellAddress::ColumnNumber(layout->lastValueColumn);
        for (int row = layout->firstDataRow; row <= layout->grandTotalRow; ++row)
            for (int column = 1; column <= lastValue; ++column) {
                const std::string cell = CellAddress{row, column}.ToString();
                EXPECT_GE(book.CellStyle(1, cell), 3) << cell << " has no border";
                std::string text;
                ASSERT_TRUE(book.GetText(1, cell, text).ok());
                if (column >= firstValue || row <= layout->lastDataRow) {
                    EXPECT_EQ(text, "") << cell;
                }
            }
        for (int row : {layout->pageTotalRow, layout->grandTotalRow}) {
            std::string label;
            ASSERT_TRUE(book.GetText(1, CellAddress{int(row), 1}.ToString(), label).ok());
            EXPECT_FALSE(label.empty()) << row;
        }
        EXPECT_EQ(book.PrintArea(1), std::string("'备用'!$A$1:$") + layout->lastColumn + "$" +
                                         std::to_string(layout->grandTotalRow));

        const pugi::xml_document sheet = part(file, "xl/worksheets/sheet1.xml");
        const pugi::xml_node ws = sheet.child("worksheet");
        // Each page sheet prints on one sheet of A4 paper, its totals included.
        EXPECT_TRUE(ws.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool());
        EXPECT_EQ(ws.child("pageSetup").attribute("paperSize").as_int(), 9);
        EXPECT_EQ(ws.child("pageSetup").attribute("fitToWidth").as_int(), 1);
        EXPECT_EQ(ws.child("pageSetup").attribute("fitToHeight").as_int(-1), 1);
        EXPECT_FALSE(ws.find_node([](pugi::xml_node n) { return std::strcmp(n.name(), "f") == 0; }))
            << "totals are written by the program, not computed by formulas";
    }
}

// Every column of a table that prints has its heading in rows 5 and 6 (its own or one merged over
// it): a column without one would stand as a narrow empty column in the printed table (columns
// beside the laboratory's 说明 and 单价 did). Columns nothing is written to are hidden.
TEST(TemplateLayout, EveryPrintedColumnOfATableHasAHeading)
{
    for (const ReportTemplateInfo& info : AllReportTemplates()) {
        const TemplateLayout* layout = TemplateLayoutOf(info.id);
        if (!layout)
            continue;
        SCOPED_TRACE(info.fileName);
        const fs::path file = fs::path(TQ_TEMPLET_DIR) / info.fileName;
        XlsxWorkbook book;
        ASSERT_TRUE(book.Open(file).ok());
        const pugi::xml_document sheet = part(file, "xl/worksheets/sheet1.xml");
        const auto hidden = [&](int column) {
            for (pugi::xml_node c : sheet.child("worksheet").child("cols").children("col"))
                if (c.attribute("min").as_int() <= column && column <= c.attribute("max").as_int())
                    return c.attribute("hidden").as_bool();
            return false;
        };
        const auto heading = [&](int column) {
            for (int row : {5, 6}) {
                std::string text;
                EXPECT_TRUE(book.GetText(1, CellAddress{row, column}.ToString(), text).ok());
                if (!text.empty())
                    return true;
                for (const std::string& range : book.MergedRanges(1)) {
                    const auto r = CellRange::Parse(range);
                    if (r && r->first.row == row && r->first.column <= column && column <= r->last.column &&
                        book.GetText(1, r->first.ToString(), text).ok() && !text.empty())
                        return true;
                }
            }
            return false;
        };
        for (int column = 1; column <= CellAddress::ColumnNumber(layout->lastValueColumn); ++column)
            EXPECT_TRUE(hidden(column) || heading(column)) << "column " << CellAddress{5, column}.ToString();
    }
}

// Rows have a fixed height: a text that wraps is cut off at the row's edge (a long sampler name,
// a hole code, a band head), and a number wider than its column prints as "###" (a project's
// amount total). So every cell the program writes shrinks its content to fit and never wraps,
// and each header text has the width up to the next header text (or the page's right edge).
TEST(TemplateLayout, EveryWrittenCellShowsItsWholeContent)
{
    for (const ReportTemplateInfo& info : AllReportTemplates()) {
        const TemplateLayout* layout = TemplateLayoutOf(info.id);
        if (!layout)
            continue;
        SCOPED_TRACE(info.fileName);
        const fs::path file = fs::path(TQ_TEMPLET_DIR) / info.fileName;
        XlsxWorkbook book;
        ASSERT_TRUE(book.Open(file).ok());
        const pugi::xml_document styles = part(file, "xl/styles.xml");
        const auto alignment = [&](const std::string& cell) {
            int index = book.CellStyle(1, cell);
            for (pugi::xml_node xf : styles.child("styleSheet").child("cellXfs").children("xf"))
                if (index-- == 0)
                    return xf.child("alignment");
            return pugi::xml_node();
        };
        const auto showsWhole = [&](const std::string& cell) {
            const pugi::xml_node a = alignment(cell);
            EXPECT_TRUE(a.attribute("shrinkToFit").as_bool()) << cell;
            EXPECT_FALSE(a.attribute("wrapText").as_bool()) << cell;
        };

        // Header texts in rows 3 and 4, left to right, each merged up to the next one.
        std::vector<std::string> header(kHeaderCells[layout->headerLayout - 2], kHeaderCells[layout->headerLayout - 2] + 5);
        if (*layout->pageTextCell)
            header.push_back(layout->pageTextCell);
        if (layout->headerLayout == 2)
            header.push_back("Y3");
        for (int row : {3, 4}) {
            std::vector<int> columns;
            for (const std::string& cell : header)
                if (CellAddress::Parse(cell)->row == row)
                    columns.push_back(CellAddress::Parse(cell)->column);
            std::sort(columns.begin(), columns.end());
            columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const std::string cell = CellAddress{row, columns[i]}.ToString();
                showsWhole(cell);
                const int end = i + 1 < columns.size() ? columns[i + 1] - 1
                                                       : CellAddress::ColumnNumber(layout->lastColumn);
                if (end == columns[i])
                    continue;
                const std::vector<std::string> merges = book.MergedRanges(1);
                EXPECT_NE(std::find(merges.begin(), merges.end(),
                                    cell + ":" + CellAddress{row, end}.ToString()),
                          merges.end())
                    << cell << " is not merged up to column " << end;
            }
        }
        // Data rows, the totals (not their labels), and the heads the program writes (hole
        // codes, depth bands).
        const int firstValue = CellAddress::ColumnNumber(layout->firstValueColumn);
        for (int row = layout->firstDataRow; row <= layout->grandTotalRow; ++row)
            for (int column = row > layout->lastDataRow ? firstValue : 1;
                 column <= CellAddress::ColumnNumber(layout->lastValueColumn); ++column)
                showsWhole(CellAddress{row, column}.ToString());
        if (info.id == ReportTemplate::ZK_DK || info.id == ReportTemplate::TJ_DK)
            for (int column = firstValue; column < firstValue + 23; ++column)
                showsWhole(CellAddress{5, column}.ToString());
        if (info.id == ReportTemplate::QY || info.id == ReportTemplate::QY_M)
            for (int band = 0; band < 10; ++band)
                showsWhole(CellAddress{info.id == ReportTemplate::QY ? 6 : 5, firstValue + band * (info.id == ReportTemplate::QY ? 3 : 4)}
                               .ToString());
    }
}

// Unit prices and amounts read as a fee table: two decimals (26199.24 beside 1064.70, not
// 26199.236 beside 1064.7), zeros blank; quantities and coefficients as they are. A money total
// up to 9 999 999.99 fits its column in the totals' bold font, so it is never shrunk to a tiny
// size. The columns are counted here from the sheets' headings, independently of the builders.
TEST(TemplateLayout, MoneyCellsHaveTwoDecimalsAndTheirTotalsRoomToBeRead)
{
    struct Money
    {
        ReportTemplate id;
        int firstColumn; // the first group's quantity
        int groups;      // groups of quantity, unit price, coefficient, amount
    };
    const Money withMoney[] = {
        {ReportTemplate::ZK_M, 3, 7},   {ReportTemplate::TJ_M, 3, 7},   {ReportTemplate::QY_M, 4, 10},
        {ReportTemplate::BG_M, 4, 7},   {ReportTemplate::DT_M, 4, 7},   {ReportTemplate::JT_M, 4, 7},
        {ReportTemplate::SHZB_M, 4, 7},
    };
    for (const ReportTemplateInfo& info : AllReportTemplates()) {
        const TemplateLayout* layout = TemplateLayoutOf(info.id);
        if (!layout)
            continue;
        SCOPED_TRACE(info.fileName);
        std::vector<int> money, amounts;
        for (const Money& m : withMoney)
            if (m.id == info.id)
                for (int g = 0; g < m.groups; ++g) {
                    money.insert(money.end(), {m.firstColumn + 4 * g + 1, m.firstColumn + 4 * g + 3});
                    amounts.push_back(m.firstColumn + 4 * g + 3);
                }
        if (info.id == ReportTemplate::SHN_M) {
            money = {8, 10}; // H unit price, J amount
            amounts = {10};
        }
        const fs::path file = fs::path(TQ_TEMPLET_DIR) / info.fileName;
        XlsxWorkbook book;
        ASSERT_TRUE(book.Open(file).ok());
        const pugi::xml_document styles = part(file, "xl/styles.xml");
        const pugi::xml_node styleSheet = styles.child("styleSheet");
        const auto formatCode = [&](const std::string& cell) {
            int index = book.CellStyle(1, cell);
            for (pugi::xml_node xf : styleSheet.child("cellXfs").children("xf"))
                if (index-- == 0) {
                    const int id = xf.attribute("numFmtId").as_int();
                    for (pugi::xml_node f : styleSheet.child("numFmts").children("numFmt"))
                        if (f.attribute("numFmtId").as_int() == id)
                            return std::string(f.attribute("formatCode").value());
                    return std::to_string(id);
                }
            return std::string("?");
        };
        const pugi::xml_document sheet = part(file, "xl/worksheets/sheet1.xml");
        const auto width = [&](int column) {
            for (pugi::xml_node c : sheet.child("worksheet").child("cols").children("col"))
                if (c.attribute("min").as_int() <= column && column <= c.attribute("max").as_int())
                    return c.attribute("width").as_double();
            return 0.0;
        };
        for (int column = CellAddress::ColumnNumber(layout->firstValueColumn);
             column <= CellAddress::ColumnNumber(layout->lastValueColumn); ++column) {
            const bool isMoney = std::find(money.begin(), money.end(), column) != money.end();
            for (int row = layout->firstDataRow; row <= layout->grandTotalRow; ++row) {
                const std::string cell = CellAddress{row, column}.ToString();
                const std::string code = formatCode(cell);
                EXPECT_EQ(code.rfind("0.00;", 0) == 0, isMoney) << cell << " " << code;
                if (isMoney) {
                    EXPECT_EQ(code, "0.00;-0.00;;@") << cell;
                }
            }
            if (std::find(amounts.begin(), amounts.end(), column) != amounts.end()) {
                EXPECT_GE(width(column), 11.0) << CellAddress{layout->grandTotalRow, column}.ToString();
            }
        }
        if (info.id == ReportTemplate::SHN_M || std::any_of(std::begin(withMoney), std::end(withMoney),
                                                             [&](const Money& m) { return m.id == info.id; })) {
            EXPECT_FALSE(money.empty());
        }
    }
}

TEST(TemplateLayout, FeeReportHoldsEveryPlaceholderWholeAndTheBookmark)
{
    const pugi::xml_document doc = part(fs::path(TQ_TEMPLET_DIR) / "TQ_Report.docx", "word/document.xml");
    const pugi::xml_node body = doc.child("w:document").child("w:body");
    pugi::xml_node sumsParagraph;
    for (const char* word :
         {"g_strgcmc", "g_strgcbh", "g_strcommonbiaozhun", "g_strspecialbiaozhun", "g_strtablenames", "g_strsums",
          "g_strsumTwo", "g_strjishuxishu", "g_eachJiShuShoufei", "g_jiShuHeJi", "g_shiWuShouFei", "g_ShouFeiJiZhunJia",
          "g_strfudongxishu", "g_strall"}) {
        int found = 0;
        for (pugi::xpath_node t : body.select_nodes(".//w:t"))
            if (std::string(t.node().text().get()).find(word) != std::string::npos) {
                ++found;
                if (std::strcmp(word, "g_strsums") == 0)
                    sumsParagraph = t.node().parent().parent();
            }
        EXPECT_EQ(found, 1) << word;
    }
    ASSERT_TRUE(sumsParagraph);
    const pugi::xml_node next = sumsParagraph.next_sibling("w:p");
    EXPECT_STREQ(next.child("w:bookmarkStart").attribute("w:name").value(), "XiaoJiTwo");
}
