#include "StatProjectTest.h"

#include "support/RecordingProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The in-situ tests of tests/fixtures/stats_project.sql, worked out by hand. Coefficient 1 + 0.1
// (elevation) + 0.05 (temperature) = 1.15 unless said. Bands 1 = [0, 10), 2 = [10, 20),
// 3 = (20, open); layer types 1 soil grade 1, 2 soil grade 2, 3 rock grade 3, 9 unknown.
//
// Standard penetration (type 5; band 1 100, band 2 120, band 3 150 for soil grade 1; grade 2 only
// on the band without signs; rock grade 3 band 1 200), counted one per test:
//   point 1 ("ZK2-双桥标贯": the code's 双桥 is no probe here, so no inclined-hole factor 1.5)
//     2.0-2.3 type 1    band 1                                    100
//     9.9-10.2 type 1   crosses 10 m: counted once in band 1       100
//     12.0-12.3 type 1  band 2                                    120
//     5.0-5.3 type 9    unknown layer: no price                    counted
//     6.0-6.3 type 2    grade 2 only on the band without signs     counted
//   point 2 (on a lake, water 12 m: band 2 factor 2.5, coefficient 1.15 + 1.5 = 2.65)
//     3.0-3.3 type 1    band 1                                    100 × 2.65
//     25.0-25.3 type 3  rock grade 3 only in band 1                counted
//   point 3 (old hole) 4.0-4.3 type 1   band 1                     100
//   point 11 takes no part.
//   Rows: band 1 3 × 100 × 1.15 = 345.0; band 2 1 × 120 × 1.15 = 138.0; band 1 1 × 100 × 2.65 = 265.0
//   all holes 748.0; new holes (without point 3) 230.0 + 138.0 + 265.0 = 633.0.
//
// Dynamic cone (metres; each sub-kind appends its rows, numbered from 1, with its type):
//   轻型 (6)   point 6  0-4 grade 1        4 × 30 × 1.15                       = 138.0
//   重型 (7)   point 4  5-15 grade 1       band 1 5 m × 50                     = 287.5
//                                          band 2 10.0001-15 = 4.9999 (5.000) × 60 = 345.0
//   超重型 (8) point 5 (old) 2-8 rock      band 1 6 × 400 × 1.15               = 2760.0
//                            12-14 rock    band 2 empty price: 2 × 0           = 0.0    counted
//   Sums: all holes 138.0, 632.5, 2760.0; new holes 138.0, 632.5 (no new super-heavy test: no sum).
//
// Static cone (metres, all priced from 单桥 (9): band 1 34, band 2 43):
//   单桥 (9)      point 7  0-8 grade 1     8 × 34 × 1.15                       = 312.8
//                          8-12 grade 2    no price                            counted
//   双桥 (10)     point 8  "JK2-双桥" 0-4: price 34 × 1.15 (双桥) = 39.1;  4 × 39.1 × 1.15 = 179.9 (179.86)
//   加测孔压 (11) point 9  "JK3-双桥-加测孔压" 10-12: price 43 × 1.15 × 1.2 = 59.34;
//                                                   2 × 59.34 × 1.15 = 136.5 (136.482)
//
// Vane shear (12, one per test): point 10  5-5.5 grade 1 band 1 206 × 1.15 = 236.9;
//                                          15-15.5 grade 2 band 2 228 × 1.15 = 262.2; sum 499.1.

namespace
{
class CStatCalculatorInSituTest : public StatProjectTest
{
protected:
    std::vector<std::string> inSituRows(const std::string& table)
    {
        return rows("SELECT ShunXuHao, LeiXingXuHao, TuShiLeiXing, TuShiLeiXingXuHao, ShenDuHuaFenXuHao, ShuLiang, "
                    "DanJia, XiShu, JinE FROM " +
                    table + " WHERE GongChengXuHao=1 ORDER BY rowid");
    }
    const StatUnpricedCount* unpriced(const std::string& table)
    {
        for (const StatUnpricedCount& count : m_calculator.GetUnpricedCounts())
            if (count.table == table)
                return &count;
        return nullptr;
    }
};

TEST_F(CStatCalculatorInSituTest, StandardPenetrationCountsEachTestOnceWhereItStarts)
{
    compute("g_BiaoGuanTJ");
    EXPECT_EQ(inSituRows("g_BiaoGuanTJ"),
              (std::vector<std::string>{// ShunXuHao|LeiXingXuHao|TuShiLeiXing|grade|band|ShuLiang|DanJia|XiShu|JinE
                                        "1|5|1|1|1|3.0|100.0|1.15|345.0", "2|5|1|1|2|1.0|120.0|1.15|138.0",
                                        "3|5|1|1|1|1.0|100.0|2.65|265.0"}));
    EXPECT_EQ(sumsOf("g_BiaoGuanTJ"), (std::vector<std::string>{"g_BiaoGuanTJ|1|748.0", "g_BiaoGuanTJ|0|633.0"}));
    ASSERT_NE(unpriced("g_BiaoGuanTJ"), nullptr);
    EXPECT_EQ(unpriced("g_BiaoGuanTJ")->unmatchedItems, 3);
    EXPECT_EQ(unpriced("g_BiaoGuanTJ")->emptyPrices, 0);
}

TEST_F(CStatCalculatorInSituTest, DynamicConeSubKindsAppendTheirRowsAndSums)
{
    compute("g_DongTanTJ");
    EXPECT_EQ(inSituRows("g_DongTanTJ"),
              (std::vector<std::string>{"1|6|1|1|1|4.0|30.0|1.15|138.0", "1|7|1|1|1|5.0|50.0|1.15|287.5",
                                        "2|7|1|1|2|5.0|60.0|1.15|345.0", "1|8|0|3|1|6.0|400.0|1.15|2760.0",
                                        "2|8|0|3|2|2.0|0.0|1.15|0.0"}));
    EXPECT_EQ(sumsOf("g_DongTanTJ"),
              (std::vector<std::string>{"g_DongTanTJ|1|138.0", "g_DongTanTJ|1|632.5", "g_DongTanTJ|1|2760.0",
                                        "g_DongTanTJ|0|138.0", "g_DongTanTJ|0|632.5"}));
    ASSERT_NE(unpriced("g_DongTanTJ"), nullptr);
    EXPECT_EQ(unpriced("g_DongTanTJ")->unmatchedItems, 0);
    EXPECT_EQ(unpriced("g_DongTanTJ")->emptyPrices, 1);
}

TEST_F(CStatCalculatorInSituTest, StaticConeProbesArePricedFromTheSingleBridgeRows)
{
    compute("g_JingTanTJ");
    EXPECT_EQ(inSituRows("g_JingTanTJ"),
              (std::vector<std::string>{"1|9|1|1|1|8.0|34.0|1.15|312.8", "1|10|1|1|1|4.0|39.1|1.15|179.9",
                                        "1|11|1|1|2|2.0|59.34|1.15|136.5"}));
    EXPECT_EQ(sumsOf("g_JingTanTJ"),
              (std::vector<std::string>{"g_JingTanTJ|1|312.8", "g_JingTanTJ|1|179.9", "g_JingTanTJ|1|136.5",
                                        "g_JingTanTJ|0|312.8", "g_JingTanTJ|0|179.9", "g_JingTanTJ|0|136.5"}));
    ASSERT_NE(unpriced("g_JingTanTJ"), nullptr);
    EXPECT_EQ(unpriced("g_JingTanTJ")->unmatchedItems, 1);
}

TEST_F(CStatCalculatorInSituTest, VaneShearCountsEachTest)
{
    compute("g_ShiZiBanTJ");
    EXPECT_EQ(inSituRows("g_ShiZiBanTJ"),
              (std::vector<std::string>{"1|12|1|1|1|1.0|206.0|1.15|236.9", "2|12|1|2|2|1.0|228.0|1.15|262.2"}));
    EXPECT_EQ(sumsOf("g_ShiZiBanTJ"), (std::vector<std::string>{"g_ShiZiBanTJ|1|499.1", "g_ShiZiBanTJ|0|499.1"}));
    EXPECT_TRUE(m_calculator.GetUnpricedCounts().empty());
}

TEST_F(CStatCalculatorInSituTest, ByLengthCutsAtTheBandEndAndByCountCountsWhereTheTestStarts)
{
    // The heavy cone point's 5-15 m priced as standard penetration tests would be (one count).
    exec("UPDATE g_YuanWeiCS SET XuHao = 5 WHERE GongChengXuHao = 1 AND YuanWeiXuHao = 4;"
         "UPDATE g_YuanWeiCS SET ShiFouCanYu = 0 WHERE GongChengXuHao = 1 AND YuanWeiXuHao IN (1, 2, 3)");
    ASSERT_TRUE(m_calculator.StatInSituByCount(1, "标准贯入试验", "").ok());
    EXPECT_EQ(inSituRows("g_BiaoGuanTJ"), std::vector<std::string>{"1|5|1|1|1|1.0|100.0|1.15|115.0"});
    ASSERT_TRUE(m_calculator.StatInSituByLength(1, "标准贯入试验", "").ok());
    EXPECT_EQ(inSituRows("g_BiaoGuanTJ"),
              (std::vector<std::string>{"1|5|1|1|1|5.0|100.0|1.15|575.0", "2|5|1|1|2|5.0|120.0|1.15|690.0"}));
}

TEST_F(CStatCalculatorInSituTest, TheNewHolesPassAloneReplacesOnlyItsSums)
{
    compute("g_DongTanTJ");
    const auto table = inSituRows("g_DongTanTJ");
    exec("UPDATE u_YuanWeiCSJJ SET ShouFeiJiJia = 2 * ShouFeiJiJia WHERE GongChengXuHao = 1");
    for (const char* subKind : {"轻型", "重型", "超重型"})
        ASSERT_TRUE(m_calculator.StatInSituByLength(0, "圆锥动力触探试验", subKind).ok());
    EXPECT_EQ(inSituRows("g_DongTanTJ"), table);
    EXPECT_EQ(sumsOf("g_DongTanTJ"),
              (std::vector<std::string>{"g_DongTanTJ|1|138.0", "g_DongTanTJ|1|632.5", "g_DongTanTJ|1|2760.0",
                                        "g_DongTanTJ|0|276.0", "g_DongTanTJ|0|1265.0"}));
    // The sums stay numbered 1..n.
    EXPECT_EQ(rows("SELECT group_concat(ShunXuHao) FROM (SELECT ShunXuHao FROM g_TJResult WHERE GongChengXuHao = 1 "
                   "ORDER BY ShunXuHao)"),
              std::vector<std::string>{"1,2,3,4,5"});
}

TEST_F(CStatCalculatorInSituTest, ReportsProgressBySubKindAndPass)
{
    RecordingProgress progress;
    m_session.progress = &progress;
    ASSERT_TRUE(m_calculator.StatInSituByLength(0, "静力触探试验", "双桥").ok());
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"text 正在统计静力触探试验的双桥数据(仅新钻孔)...", "range 0 1",
                                                        "layout", "show", "pos 1", "hide"}));
}

TEST_F(CStatCalculatorInSituTest, AnUnknownTestNameFailsAndChangesNothing)
{
    compute("g_BiaoGuanTJ");
    const auto before = inSituRows("g_BiaoGuanTJ");
    Status status = m_calculator.StatInSituByCount(1, "载荷试验", "");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("载荷试验"), std::string::npos) << status.message();
    EXPECT_EQ(inSituRows("g_BiaoGuanTJ"), before);
}
} // namespace
