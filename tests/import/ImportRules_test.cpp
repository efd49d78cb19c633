/*
 * Checks the small rules that turn source values into import values, each over a table of inputs
 * and expected results. The rules work on the values passed to them, so no database is set up.
 * Layer codes go through two stages: LayerCode joins the three source columns and
 * NormalizeLayerCode shortens the result. The boundary cases matter most, since a changed
 * comparison or rounding shows there first.
 */
#include "import/ImportRules.h"

#include "import/CProjectDataTool.h"

#include <gtest/gtest.h>

namespace
{
// A depth never comes out negative: water at 100 under a collar at 101 gives 0. The difference is
// taken before rounding, which is why 102.345 over 100 and 2.345 over 0 end in different second
// decimals.
TEST(ImportRules, WaterDepthIsTheWaterLevelAboveTheCollarToTwoDecimals)
{
    struct Case
    {
        DbValue collar, water;
        double depth;
    } cases[] = {
        {100.0, 102.5, 2.5},
        {100.0, 103.456, 3.46},     // 3.456 -> 3.46
        {100.0, 102.345, 2.34},     // the difference is 2.3449999999999989, not 2.345
        {0.0, 2.345, 2.35},         // 2.345 itself rounds half away from zero
        {101.0, 100.0, 0.0},        // water below the collar
        {100.0, 100.00004, 0.0},    // rounds below 0.0001
        {DbValue(), DbValue(), 0.0},
        {DbValue(), 1.5, 1.5},      // a null elevation counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.water.toText() + " over " + c.collar.toText());
        // EXPECT_DOUBLE_EQ forgives four units in the last place, far less than the 0.01 between
        // neighbouring results, so 2.34 and 2.35 cannot be confused.
        EXPECT_DOUBLE_EQ(ImportRules::WaterDepth(c.collar, c.water), c.depth);
    }
}

// The project number that every source query filters on as a 32-bit number: 2^32+7 was cut to 7.
TEST(ImportRules, AProjectNumberBeyond32BitsCannotBeImported)
{
    struct Case
    {
        DbValue gcsy;
        int32_t number;
        const char* refusal;
    } cases[] = {
        {DbValue(int64_t(7)), 7, ""},
        {DbValue(7.0), 7, ""},
        {DbValue(int64_t(0)), 0, ""},
        {DbValue(int64_t(2147483647)), 2147483647, ""},
        {DbValue("12"), 12, ""},
        {DbValue(), -1, "没有工程序号"},
        {DbValue(int64_t(4294967303)), -1, "工程序号 4294967303 超出范围"},
        {DbValue(int64_t(2147483648)), -1, "工程序号 2147483648 超出范围"},
        {DbValue(int64_t(-1)), -1, "工程序号 -1 超出范围"},
        {DbValue(4294967303.0), -1, "工程序号 4294967303 超出范围"},
        {DbValue(7.5), -1, "工程序号 7.5 不是整数"},
        {DbValue("abc"), -1, "工程序号“abc”不是数值"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gcsy.toText());
        // Neither a valid result nor the -1 of a refusal, so a call that left the number untouched
        // would fail either way.
        int32_t number = 99;
        // An empty text means the number was accepted. The limit is the largest signed 32-bit
        // value: 2147483647 passes and 2147483648 is refused.
        EXPECT_EQ(ImportRules::SourceProjectNumber(c.gcsy, number), c.refusal);
        EXPECT_EQ(number, c.number);
    }
}

TEST(ImportRules, HoleAndLayerKindsCompareTrimmedAndWithoutCase)
{
    EXPECT_TRUE(ImportRules::IsOldHole(" 已成钻孔 "));
    EXPECT_TRUE(ImportRules::IsOldHole("已完成钻孔"));
    EXPECT_FALSE(ImportRules::IsOldHole("已成探井"));
    EXPECT_TRUE(ImportRules::IsInclinedHole("斜钻孔"));
    EXPECT_FALSE(ImportRules::IsInclinedHole(""));
    EXPECT_TRUE(ImportRules::IsRockLayer(" 软质岩石 "));
    EXPECT_TRUE(ImportRules::IsRockLayer("硬质岩石"));
    // The whole text has to fit: "岩石" is part of both accepted names but is not enough by itself.
    EXPECT_FALSE(ImportRules::IsRockLayer("岩石"));
}

// A null part counts as 0, so 3, 1 and null give "3-1-0". The raw code has three parts whether the
// numbers come as text or as integers, which the last argument tells.
TEST(ImportRules, LayerCodesFromTextOrIntegerNumbers)
{
    struct Case
    {
        DbValue main, sub, subSub;
        bool text;
        const char* raw;
        const char* normalised;
    } cases[] = {
        {"3", DbValue(), DbValue(), true, "3-0-0", "3"},
        {3, 1, DbValue(), false, "3-1-0", "3-1"},
        {3, 0, 0, false, "3-0-0", "3"},
        {"3", "10", "0", true, "3-10-0", "3-10"},
        {"3", "20", "0", true, "3-20-0", "3-20"},
        {3, 2, 1, false, "3-2-1", "3-2-1"},
    };
    for (const Case& c : cases) {
        const std::string raw = ImportRules::LayerCode(c.main, c.sub, c.subSub, c.text);
        EXPECT_EQ(raw, c.raw);
        EXPECT_EQ(CProjectDataTool::NormalizeLayerCode(raw), c.normalised) << raw;
    }
}

// Whole parts are dropped, not zero characters; otherwise "3-10" would become "3-1" and two layers
// would share a code. The first part stays even when it is 0, a zero before a non-zero part stays
// ("3-0-10"), and "3-0-0-0" loses just two parts.
TEST(ImportRules, NormalisedLayerCodesDropTrailingZeroPartsNeverMerging)
{
    struct Case
    {
        const char* code;
        const char* normalised;
    } cases[] = {
        {"3-1-0", "3-1"},  {"3-0-0", "3"},   {"3-10-0", "3-10"}, {"3-10", "3-10"}, {"3-20-0", "3-20"},
        {"1-0", "1"},      {"20", "20"},     {"10-0-0", "10"},   {"0-0-0", "0"},   {"3-2-1", "3-2-1"},
        {"3-0-10", "3-0-10"}, {"3-0-0-0", "3-0"}, {"  3-0-0 ", "3"}, {"", ""},     {"   ", ""},
        {"300", "300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CProjectDataTool::NormalizeLayerCode(c.code), c.normalised) << '"' << c.code << '"';
}

// A layer that only touches the pit depth gives one piece, never a second of no length. For 2-5
// with a pit of 3 the order counts, since the pieces are compared by index: 3-5 first, then 2-3.
TEST(ImportRules, APitLayerIsSplitWhereThePitEnds)
{
    using S = ImportRules::PitSegment;
    struct Case
    {
        double top, bottom, pit;
        std::vector<S> pieces;
    } cases[] = {
        {0.0, 2.0, 3.0, {{true, 0.0, 2.0}}},
        {2.0, 3.0, 3.0, {{true, 2.0, 3.0}}},                  // bottom exactly at the pit depth: all pit
        {2.0, 5.0, 3.0, {{false, 3.0, 5.0}, {true, 2.0, 3.0}}}, // across: borehole part first
        {3.0, 5.0, 3.0, {{false, 3.0, 5.0}}},                 // top exactly at the pit depth: all borehole
        {5.0, 8.0, 3.0, {{false, 5.0, 8.0}}},
    };
    for (const Case& c : cases) {
        const std::vector<S> pieces = ImportRules::SplitPitLayer(c.top, c.bottom, c.pit);
        // Stops here when the counts differ, because the loop below indexes both vectors by the
        // size of one.
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.top << "-" << c.bottom;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].inPit, c.pieces[i].inPit);
            EXPECT_EQ(pieces[i].from, c.pieces[i].from);
            EXPECT_EQ(pieces[i].to, c.pieces[i].to);
        }
    }
}

// EXPECT_EQ asks for the very double that the literal gives, not a close neighbour. Negative
// halves move away from zero too: -1.0005 becomes -1.001.
TEST(ImportRules, RoundToPrintsAndReadsBackHalfAwayFromZero)
{
    EXPECT_EQ(CProjectDataTool::RoundTo(101.2345, 3), 101.235);
    EXPECT_EQ(CProjectDataTool::RoundTo(2.345, 2), 2.35);
    EXPECT_EQ(CProjectDataTool::RoundTo(-1.0005, 3), -1.001);
    EXPECT_EQ(CProjectDataTool::RoundTo(4.7, 3), 4.7);
}
} // namespace
