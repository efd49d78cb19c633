#include "StatProjectTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The laboratory tests of tests/fixtures/stats_project.sql (category 1), worked out by hand. The
// coefficient is 1 + 0.1 (elevation) + 0.05 (temperature) = 1.15, plus:
//   on-site tests: the 现场试验 extra of item 1, 1.3: 1.15 + 0.3 = 1.45;
//   a standard consolidation whose code asks for its extra: the extra of its method as a factor
//   (快速法 1.3: 1.45; 慢速法 1.2: 1.35), the unit price staying JiJia.
// Items: 1 含水率 20, 2 压缩·快速法 80 (+20 per extra), 3 标准固结·快速法 100, 4 颗粒分析·密度计法 50
// (no extra price row), 5 水质 60, 6 of kind 7, 7 empty price, 8 no price, 9 标准固结·慢速法 110,
// 10 岩样加工 36, 11 岩石物理力学 72, 12 岩石化学 90.
//
//    1 ZK2-1              item 1  4 × 20
//    2 ZK2-1-四级荷载-3   item 2  80 + 3 × 20 = 140
//    3 ZK1-2-回弹指数     item 3  100, coefficient 1.45                old hole
//    4 ZK3-1-002          item 4  2 × (50 + 0): no extra row adds nothing
//    5 ZK3-W1             item 5  60 (water price table)
//    6 ZK3-2              item 6  kind 7: no price table, not even the    counted
//                                 water table of test 5, which has item 6
//    7 ZK5-1              item 7  empty price: 0                       counted
//    8 ZK5-2              item 8  no price row                         counted
//    9 ZK5-3              item 1  2 × 20, on site: 1.45
//   10 ZK5-4-回弹指数     item 9  110, coefficient 1.35
//   11 ZK5-5-四级荷载     item 2  80 + 1 × 20 = 100
//   12 ZK5-6              item 99 not in the library                   counted
//   13 ZK2-9-四级荷载-3   item 1  not a compression: 20, no extra
//   14 ZK2-5              item 3  no extra asked: 100 at 1.15
//   15 ZK2-7              takes no part
//   16 ZK3-R1             item 10 2 × 36 (rock sample preparation table)
//   17 ZK3-R2             item 11 72 (rock physical table)
//   18 ZK3-R3             item 12 90 (rock chemical table)
//
// Merged by item, price and coefficient (tests 1 and 13 share one row):
//    1 item 1  5 × 20  × 1.15 = 115.0      6 item 7  1 × 0   × 1.15 =   0.0
//    2 item 2  1 × 140 × 1.15 = 161.0      7 item 1  2 × 20  × 1.45 =  58.0
//    3 item 3  1 × 100 × 1.45 = 145.0      8 item 9  1 × 110 × 1.35 = 148.5
//    4 item 4  2 × 50  × 1.15 = 115.0      9 item 2  1 × 100 × 1.15 = 115.0
//    5 item 5  1 × 60  × 1.15 =  69.0     10 item 3  1 × 100 × 1.15 = 115.0
//   11 item 10 2 × 36  × 1.15 =  82.8     12 item 11 1 × 72  × 1.15 =  82.8
//   13 item 12 1 × 90  × 1.15 = 103.5
//   all holes 1310.6; new holes (without test 3) 1165.6.

namespace
{
class CStatCalculatorLabTest : public StatProjectTest
{
protected:
    void SetUp() override
    {
        StatProjectTest::SetUp();
        m_session.categories = chosen({0, 1});
    }
    std::vector<std::string> labRows()
    {
        return rows("SELECT ShunXuHao, BiaoZhunXuHao, ShiNeiXiangMuXuHao, ShuLiang, DanJia, XiShu, JinE "
                    "FROM g_ShiNeiSYTJ WHERE GongChengXuHao=1 ORDER BY ShunXuHao");
    }
};

TEST_F(CStatCalculatorLabTest, ComputesTheHandCheckedTests)
{
    compute("g_ShiNeiSYTJ");
    EXPECT_EQ(labRows(), (std::vector<std::string>{
                             // ShunXuHao|BiaoZhunXuHao|ShiNeiXiangMuXuHao|ShuLiang|DanJia|XiShu|JinE
                             "1|1|1|5.0|20.0|1.15|115.0", "2|1|2|1.0|140.0|1.15|161.0", "3|1|3|1.0|100.0|1.45|145.0",
                             "4|1|4|2.0|50.0|1.15|115.0", "5|1|5|1.0|60.0|1.15|69.0", "6|1|7|1.0|0.0|1.15|0.0",
                             "7|1|1|2.0|20.0|1.45|58.0", "8|1|9|1.0|110.0|1.35|148.5", "9|1|2|1.0|100.0|1.15|115.0",
                             "10|1|3|1.0|100.0|1.15|115.0", "11|1|10|2.0|36.0|1.15|82.8",
                             "12|1|11|1.0|72.0|1.15|82.8", "13|1|12|1.0|90.0|1.15|103.5"}));
    EXPECT_EQ(rows("SELECT BiaoZhunXuHao, TableName, HaveJiuZuanKong, dSum FROM g_TJResult WHERE GongChengXuHao=1 "
                   "ORDER BY ShunXuHao"),
              (std::vector<std::string>{"1|g_ShiNeiSYTJ|1|1310.6", "1|g_ShiNeiSYTJ|0|1165.6"}));
    ASSERT_EQ(m_calculator.GetUnpricedCounts().size(), 1u);
    EXPECT_EQ(m_calculator.GetUnpricedCounts()[0].table, "g_ShiNeiSYTJ");
    EXPECT_EQ(m_calculator.GetUnpricedCounts()[0].unmatchedItems, 3);
    EXPECT_EQ(m_calculator.GetUnpricedCounts()[0].emptyPrices, 1);
}

TEST_F(CStatCalculatorLabTest, LaboratoryWorkNotChosenKeepsItsRows)
{
    compute("g_ShiNeiSYTJ");
    const auto before = labRows();
    exec("UPDATE u_TuGongSYJJ SET JiJia = JiJia + 1");
    m_session.categories = chosen({0});
    compute("g_ShiNeiSYTJ");
    EXPECT_EQ(labRows(), before);
    EXPECT_EQ(sumsOf("g_ShiNeiSYTJ").size(), 2u);
}

// Items (category 1): 1 含水率, 2 压缩·快速法, 3 标准固结·快速法, 4 颗粒分析·密度计法,
// 7 直接剪切·快剪, 8 无侧限抗压强度·应变法, 9 标准固结·慢速法.
TEST_F(CStatCalculatorLabTest, ClassifiesTheExtraPricesATestCodeAsksFor)
{
    struct Case
    {
        const char* code;
        int item;
        int result;
        int count;
    };
    const Case cases[] = {
        {"ZK1-1-002", 4, 1, 1},
        {"ZK1-1-002", 1, 0, 1},
        {"ZK1-1-回弹指数", 3, 1, 1},
        {"ZK1-1-回弹指数", 9, 1, 1},
        {"ZK1-1-回弹指数", 2, 0, 1},
        {"ZK1-1-四级荷载-3", 2, 1, 3},
        {"ZK1-1-四级荷载", 2, 1, 1},
        {" ZK1-1-四级荷载-12级 ", 2, 1, 12},
        {"ZK1-1-四级荷载-0", 2, 1, 1},
        {"ZK1-1-四级荷载-", 2, 1, 1},
        {"ZK1-1-四级荷载-x", 2, 1, 1},
        {"ZK1-1-四级荷载--3", 2, 1, 1},
        {"ZK1-1-四级荷载-99999999999", 2, 1, 1},
        {"ZK1-1-四级荷载-3", 1, 0, 1},
        {"ZK1-1-重塑土", 8, 1, 1},
        {"ZK1-1-重塑土", 7, 1, 1},
        {"ZK1-1-重塑土", 4, 0, 1},
        // The first text found decides, in the order -002, -回弹指数, -四级荷载, -重塑土.
        {"ZK1-002-四级荷载-3", 2, 0, 1},
        {"ZK1-1", 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " item " + std::to_string(c.item));
        int count = -7;
        EXPECT_EQ(m_calculator.ClassifyLabItem(c.code, c.item, count), c.result);
        EXPECT_EQ(count, c.count);
    }
}
} // namespace
