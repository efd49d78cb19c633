// The money columns of every workbook add up as printed: amounts whose third decimal is a 5
// (0.125, 1.005, 2.675 ... each printed rounded up to the cent) over two pages, and every page's
// 本页合计 and the last page's 总计 is the sum of the amounts printed above it, cent for cent.

#include "ComponentFixture.h"

#include "ooxml/CellAddress.h"
#include "platform/NumberFormat.h"
#include "reportcomp/PordexState.h"
#include "reportcomp/ReportBodies.h"
#include "reportcomp/TemplateLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
const char* kHeader = "综合楼,GC-7,一队,王工,2024年 3月 5日\n";
// Amounts that print one way with three decimals and add up another.
const char* const kAmounts[] = {"0.125", "1.005", "2.675", "7.015", "0.335", "1234.565", "0.005", "10.245"};
constexpr const char* kEmptyGroup = "0.0,0.0,1.0,0.0,";

// The money cells print two decimals: style 10 in the data rows, 11 in the total rows.
constexpr int kDataMoneyStyle = 10;
constexpr int kTotalMoneyStyle = 11;

std::string group(int i)
{
    return std::string("1.000,") + kAmounts[i % 8] + ",1.000," + kAmounts[i % 8] + ",";
}

struct Workbook
{
    const char* name;
    void (*body)();
    ReportTemplate which;
    const char* file;
    // The transfer file: header, then lines enough for two pages.
    std::function<std::string()> transfer;
};

long long cents(double value)
{
    return std::llround(NumberFormat::RoundDecimal(value, 2) * 100);
}

class PrintedTotalsTest : public ComponentFixture
{
protected:
    // The cents printed in a column of rows first..last of a sheet.
    long long printedSum(const XlsxWorkbook& book, int sheet, int column, int first, int last)
    {
        long long sum = 0;
        for (int row = first; row <= last; ++row) {
            const std::string address = CellAddress{row, column}.ToString();
            XlsxWorkbook::CellValue value;
            EXPECT_TRUE(book.GetCell(sheet, address, value).ok());
            if (value.kind != XlsxWorkbook::CellValue::Kind::Number)
                continue;
            EXPECT_EQ(book.CellStyle(sheet, address), kDataMoneyStyle) << address << " prints two decimals";
            sum += cents(value.number);
        }
        return sum;
    }
};
}

TEST_F(PrintedTotalsTest, EveryTotalIsTheSumOfTheAmountsPrintedAboveIt)
{
    const Workbook workbooks[] = {
        {"summary", &DoCreateZK, ReportTemplate::ZK_M, "ResTQTJ_ZK_M.xlsx",
         [] {
             std::string text = kHeader;
             for (int i = 0; i < 30; ++i) // a page holds 23
                 text += "L" + std::to_string(i) + "," + group(i) + kEmptyGroup + group(i + 3) + kEmptyGroup +
                         kEmptyGroup + kEmptyGroup + kEmptyGroup + "\n";
             return text;
         }},
        {"in-situ", &DoCreateYuanWei, ReportTemplate::BG_M, "ResTQTJ_BG_M.xlsx",
         [] {
             std::string text = kHeader;
             for (int i = 0; i < 30; ++i)
                 text += "L" + std::to_string(i) + ",标准贯入试验, ," + group(i) + kEmptyGroup + group(i + 5) +
                         kEmptyGroup + kEmptyGroup + kEmptyGroup + kEmptyGroup + "\n";
             return text;
         }},
        {"sampling", &DoCreateQY, ReportTemplate::QY_M, "ResTQTJ_QY_M.xlsx",
         [] {
             std::string text = std::string(kHeader) + "0.0≤D＜10.0,10.0≤D,\n";
             for (int i = 0; i < 40; ++i) // a page holds 36
                 text += "K" + std::to_string(i) + ",取土器,Φ75,L200," + group(i) + group(i + 1) + "\n";
             return text;
         }},
        {"laboratory", &DoCreateShNSY, ReportTemplate::SHN_M, "ResTQTJ_SHN_M.xlsx",
         [] {
             std::string text = std::string(kHeader) + "2,36\n";
             for (int i = 0; i < 50; ++i)
                 text += "K" + std::to_string(i) + ",含水率, ," + group(i) + "\n";
             return text;
         }},
    };
    for (const Workbook& w : workbooks) {
        SCOPED_TRACE(w.name);
        State() = PordexState();
        State().strGCBH = "GC-7";
        State().bWithMoney = -1;
        State().nZK_TJ_Type = 1;
        State().nYuanWeiLX = 1;
        writeTransfer(w.transfer());
        ASSERT_TRUE(run(w.body)) << State().lastError;
        XlsxWorkbook book;
        ASSERT_TRUE(book.Open(resultPath("GC-7", w.file)).ok());
        const TemplateLayout& layout = *TemplateLayoutOf(w.which);
        const int pages = book.SheetCount() - 1; // the page sheet 备用 stays last
        ASSERT_EQ(pages, 2);
        int checked = 0;
        for (int column = CellAddress::ColumnNumber(layout.firstValueColumn);
             column <= CellAddress::ColumnNumber(layout.lastValueColumn); ++column) {
            // Money columns whose total is written (a unit price has none).
            const auto total = [&](int page, int row, double& out) {
                const std::string address = CellAddress{row, column}.ToString();
                XlsxWorkbook::CellValue cell;
                EXPECT_TRUE(book.GetCell(page, address, cell).ok());
                out = cell.number;
                return book.CellStyle(page, address) == kTotalMoneyStyle &&
                       cell.kind == XlsxWorkbook::CellValue::Kind::Number;
            };
            double value = 0;
            if (!total(1, layout.pageTotalRow, value))
                continue;
            long long all = 0;
            for (int page = 1; page <= pages; ++page) {
                const long long sum = printedSum(book, page, column, layout.firstDataRow, layout.lastDataRow);
                all += sum;
                EXPECT_TRUE(total(page, layout.pageTotalRow, value)) << "page " << page << " column " << column;
                EXPECT_EQ(cents(value), sum) << "page " << page << " column " << column;
                ++checked;
            }
            EXPECT_TRUE(total(pages, layout.grandTotalRow, value)) << "column " << column;
            EXPECT_EQ(cents(value), all) << "column " << column;
        }
        EXPECT_GT(checked, 0);
    }
}
