#include "StatProjectTest.h"

#include "support/RecordingProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The samples of tests/fixtures/stats_project.sql, worked out by hand. Every piece gets the
// elevation factor 1.1 and the temperature factor 1.05: coefficient 1 + 0.1 + 0.05 = 1.15; sample
// 11 is taken at night (1.2 for 取样): 1.15 + 0.2 = 1.35. Bands: 4 = [0, 30) whose end samples
// include, 5 = (30, open), 3 = (20, open), 6 without signs.
//
//   1 ZK1-1    5 m   sampler 2  row 1 (band 4)             40            old hole
//   2 ZK2-1    30 m  sampler 2  row 1: the end 30 counts   40
//   3 ZK2-2    35 m  sampler 2  row 2 (band 5)             50
//   4 ZK10-1   12 m  扰动取土   row 3 has no signs, row 4  16            hole ZK10 (new), not ZK1
//   5 ZK3-W1   50 m  取水       row 5 whatever the depth   40
//   6 TJ2-1    1 m   取岩芯样   row -1 (beyond depth) as one count at 24 old pit
//   7 ZK5-1    8 m   sampler 6  row 6, empty price         0             counted
//   8 ZK5-2    -     sampler 2  no depth: no band          -             counted
//   9 ZK5-3    3 m   sampler 7  not in the library         -             counted
//  10 ZK2-3          takes no part
//  11 ZK3-1    10 m  sampler 2  row 1, at night            40 × 1.35
//
// Merged by sampler, band, price and coefficient (samples 1 and 2 share one row):
//   1  sampler 2 band 4  2 × 40 × 1.15 =  92.0
//   2  sampler 2 band 5  1 × 50 × 1.15 =  57.5
//   3  sampler 1 band 4  1 × 16 × 1.15 =  18.4
//   4  sampler 3 band 5  1 × 40 × 1.15 =  46.0
//   5  sampler 4 band 3  1 × 24 × 1.15 =  27.6
//   6  sampler 6 band 4  1 ×  0 × 1.15 =   0.0
//   7  sampler 2 band 4  1 × 40 × 1.35 =  54.0
//   all holes 295.5; new holes (without samples 1 and 6) 295.5 - 46.0 - 27.6 = 221.9
//   (sample 1 leaves row 1 at 1 × 40 × 1.15 = 46.0).

namespace
{
const std::vector<std::string> expectedSampleRows = {
    // ShunXuHao|QuYangQiXuHao|ShenDuXuHao|ShuLiang|DanJia|XiShu|JinE
    "1|2|4|2.0|40.0|1.15|92.0", "2|2|5|1.0|50.0|1.15|57.5", "3|1|4|1.0|16.0|1.15|18.4", "4|3|5|1.0|40.0|1.15|46.0",
    "5|4|3|1.0|24.0|1.15|27.6", "6|6|4|1.0|0.0|1.15|0.0",   "7|2|4|1.0|40.0|1.35|54.0",
};

class CStatCalculatorSamplesTest : public StatProjectTest
{
protected:
    std::vector<std::string> sampleRows()
    {
        return rows("SELECT ShunXuHao, QuYangQiXuHao, ShenDuXuHao, ShuLiang, DanJia, XiShu, JinE FROM g_QuYangTJ "
                    "WHERE GongChengXuHao=1 ORDER BY ShunXuHao");
    }
};

TEST_F(CStatCalculatorSamplesTest, ComputesTheHandCheckedSamples)
{
    compute("g_QuYangTJ");
    EXPECT_EQ(sampleRows(), expectedSampleRows);
    EXPECT_EQ(sumsOf("g_QuYangTJ"), (std::vector<std::string>{"g_QuYangTJ|1|295.5", "g_QuYangTJ|0|221.9"}));
    // Samples 8 and 9 found no price; sample 7 was priced from an empty price.
    ASSERT_EQ(m_calculator.GetUnpricedCounts().size(), 1u);
    EXPECT_EQ(m_calculator.GetUnpricedCounts()[0].table, "g_QuYangTJ");
    EXPECT_EQ(m_calculator.GetUnpricedCounts()[0].unmatchedItems, 2);
    EXPECT_EQ(m_calculator.GetUnpricedCounts()[0].emptyPrices, 1);
}

TEST_F(CStatCalculatorSamplesTest, ReportsProgressPerPass)
{
    RecordingProgress progress;
    m_session.progress = &progress;
    compute("g_QuYangTJ");
    // Range: the samples of samplers the library has (9 of the 10 taking part).
    ASSERT_GE(progress.calls.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(progress.calls.begin(), progress.calls.begin() + 4),
              (std::vector<std::string>{"text 正在统计全部取样数据...", "range 0 9", "layout", "show"}));
    EXPECT_NE(std::find(progress.calls.begin(), progress.calls.end(), "text 正在统计取样数据(仅新钻孔)..."),
              progress.calls.end());
    EXPECT_EQ(progress.calls.back(), "hide");
}

TEST_F(CStatCalculatorSamplesTest, WithoutParticipatingSamplesTheTableIsEmptiedAndNoSumWritten)
{
    compute("g_QuYangTJ");
    exec("UPDATE g_QuYang SET ShiFouCanYu = 0 WHERE GongChengXuHao = 1");
    compute("g_QuYangTJ");
    EXPECT_EQ(sampleRows(), std::vector<std::string>{});
    EXPECT_EQ(sumsOf("g_QuYangTJ"), std::vector<std::string>{});

    // Samples only of old holes: the new-holes pass still writes its sum, 0.
    exec("UPDATE g_QuYang SET ShiFouCanYu = 1 WHERE GongChengXuHao = 1 AND TuYangXuHao = 1");
    compute("g_QuYangTJ");
    EXPECT_EQ(sumsOf("g_QuYangTJ"), (std::vector<std::string>{"g_QuYangTJ|1|46.0", "g_QuYangTJ|0|0.0"}));
}

// A sample or test belongs to the hole whose code begins its code (the longest), else to the
// longest hole code inside it. Holes: ZK1 (old), ZK2, ZK3, ZK4, ZK5, ZK10 (new); pits TJ1 (new),
// TJ2 (old).
TEST_F(CStatCalculatorSamplesTest, ACodeBelongsToTheLongestHoleCodeThatBeginsIt)
{
    struct Case
    {
        const char* code;
        int old;
    };
    const Case cases[] = {
        {"ZK1-1", 1},    {"ZK10-1", 0},   {"ZK10", 0},        {"ZK1", 1},      {"TJ2-3-取土扰动", 1},
        {"A-TJ2-1", 1},  {"A-ZK10-1", 0}, {"zk1-1", 0}, // codes are compared as stored
        {"QY-7", 0},     {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(m_calculator.LoadHoleNumbers(c.code), c.old);
    }
}

TEST_F(CStatCalculatorSamplesTest, EveryHoleCodeCountsHoweverManyHolesThereAre)
{
    // 2,500 old test pits TP0001..TP2500: the last one is known as well as the first.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
         "INSERT INTO g_TanJing (BiaoZhunXuHao, GongChengXuHao, TanJingXuHao, TanJingBianHao, ShiFouJiuZK) "
         "SELECT 0, 1, 100 + i, printf('TP%04d', i), 1 FROM n");
    EXPECT_EQ(m_calculator.LoadHoleNumbers("TP0001-1"), 1);
    EXPECT_EQ(m_calculator.LoadHoleNumbers("TP2500-1"), 1);
}

TEST_F(CStatCalculatorSamplesTest, FindsASamplerByItsNameInTheProjectAndCategory)
{
    EXPECT_EQ(m_calculator.GetSamplerIndex("取水", 1, 0), 3);
    EXPECT_EQ(m_calculator.GetSamplerIndex("  取岩芯样 ", 1, 0), 4);
    EXPECT_EQ(m_calculator.GetSamplerIndex("取水", 2, 0), -1);
    EXPECT_EQ(m_calculator.GetSamplerIndex("取水", 1, 1), -1);
    EXPECT_EQ(m_calculator.GetSamplerIndex("O'Brien", 1, 0), -1);
}
} // namespace
