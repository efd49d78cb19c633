/*
 * Checks the rules that turn the laboratory values of a sample into rows of label, item, variant
 * and fallback number. Each case calls one rule function while the table is built, text() flattens
 * the returned rows into one string, and the loop compares that string whole. A missing, extra or
 * reordered row therefore fails just like a wrong label.
 */
#include "import/LabTestRules.h"

#include <gtest/gtest.h>

namespace
{
using namespace LabTestRules;

std::string text(const std::vector<LabTestRow>& rows)
{
    std::string out;
    // No rows give an empty string, which is what the cases expecting "" rely on.
    for (const LabTestRow& row : rows)
        out += row.label + " > " + row.item + "/" + row.variant + " " + std::to_string(row.fallback) + "; ";
    return out;
}

TEST(LabTestRules, RoutineTestsCountAboveTheSinglePrecisionBound)
{
    struct Case
    {
        // The magnitude decides, not the sign: 0.0001 and -12.5 count as done, 0.00009 and
        // -0.00009 do not.
        double value;
        bool done;
    } cases[] = {{0.0001, true}, {-12.5, true}, {0.0, false}, {0.00009, false}, {-0.00009, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsDone(c.value), c.done) << c.value;
    ASSERT_EQ(SoilSampleTests().size(), 7u);
    EXPECT_STREQ(SoilSampleTests().front().suffix, "质量密度");
}

TEST(LabTestRules, MethodsChooseTheItemCaseIgnored)
{
    struct Case
    {
        std::vector<LabTestRow> rows;
        const char* expected;
    } cases[] = {
        {GrainSize("K1", "S1", "密度计法", false), "K1-S1-颗粒分析-密度计法 > 颗粒分析/密度计法 8; "},
        {GrainSize("K1", "S1", "筛析法", true), "K1-S1-颗粒分析-筛析法 > 颗粒分析/筛析法（砂、砾） 5; "},
        {Consolidation("K1", "S1", "慢速法", -0.002), "K1-S1-标准固结-慢速法-回弹指数 > 标准固结/慢速法 21; "},
        {Consolidation("K1", "S1", "快速", 0.001), "K1-S1-标准固结-快速 > 标准固结/快速法 20; "},
        {DirectShear("K1", "S1", "固结快剪"), "K1-S1-直接剪切-固结快剪 > 直接剪切/固结快剪 35; "},
        {DirectShear("K1", "S1", "固结慢剪"), ""},
        {Triaxial("K1", "S1", "不固结不排水剪", true), "K1-S1-三轴压缩-不固结不排水剪 > 三轴压缩（低压≤600kPa）/不固结不排水 28; "},
        {Triaxial("", "", "固结排水剪", false), "--三轴压缩-固结排水剪 > 三轴压缩（低压≤600kPa）/固结排水 31; "},
        {Collapsibility("K1", "", 0.5, true, 0.5, false, 0.0001), "K1--黄土湿陷系数 > 黄土湿陷系数/ 24; "},
        {ExpansiveSoil("K1", "S1", 0, {0, 0, 0}, {0, 0, 1}, 0), "K1-S1-膨胀力 > 膨胀力/ 40; "},
        {WaterAnalysis("K1", "W1", 0.00011, {"", "", "", "", "", ""}, "A", 2.0), "K1-W1-水质简分析-A-2.00 > 水质简分析/ 48; "},
        {WaterAnalysis("K1", "W1", 1.0, {"a", "b", "c", "d", "e", ""}, "A", 2.0), "K1-W1-水质简分析-A-2.00 > 水质简分析/ 48; "},
        {WaterAnalysis("K1", "W1", 0.0, {"", "", "", "", "", ""}, "A", 2.0), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.rows), c.expected);
    // The second value has a bound of its own: 0.001 is not enough although the first is 0.5.
    EXPECT_TRUE(StageMeasuresPorePressure(0.00011, 0.0011));
    EXPECT_FALSE(StageMeasuresPorePressure(0.5, 0.001));
    EXPECT_TRUE(IsHydrometer("比重计法"));
}
} // namespace
