/*
 * Checks how depth bands interpret their bound signs, how a band is printed, and which depth
 * intervals it takes whole or split. The kinds 1 (bound included), 0 (excluded) and -1 (no usable
 * sign) link the tests: the first derives them from text, the others pass them in as numbers.
 */
#include "db/DepthBands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <clocale>

namespace
{
TEST(DepthBands, SignKinds)
{
    struct Case
    {
        const char* sign;
        int kind;
    };
    // Blanks and tabs around a sign are ignored, and a lone "=" counts as inclusive. The single
    // character "≤" gives -1 although BandText prints it, so printed text cannot be read back as a
    // sign.
    const Case cases[] = {{">=", 1}, {" >= ", 1}, {"<=", 1}, {"=", 1}, {">", 0}, {"<", 0}, {"\t< ", 0},
                          {"", -1},  {"  ", -1},  {"≥", -1}, {"≤", -1}, {"ge", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sign);
        EXPECT_EQ(DepthBands::IsInclusiveSymbol(c.sign), c.kind);
    }
}

TEST(DepthBands, BandTexts)
{
    struct Case
    {
        double start;
        int startKind;
        double end;
        int endKind;
        const char* text;
    };
    // An end of 9999 is left out whatever its kind, while 9998.9995 is printed, rounded to 9999.0.
    // A kind of -1 on either side empties the whole text.
    const Case cases[] = {
        {0, 1, 9999, 1, "0.0≤D"},
        {2.5, 0, 5, 1, "2.5＜D≤5.0"},
        {10, 1, 20, 0, "10.0≤D＜20.0"},
        {10, 0, 20, 0, "10.0＜D＜20.0"},
        {20, 0, 9999, 0, "20.0＜D"},
        {20, 1, 9998.9995, 1, "20.0≤D≤9999.0"}, // within 0.001 (open for the tests) but not within 0.0001
        {1, -1, 5, 1, ""},
        {1, 1, 5, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DepthBands::BandText(c.start, c.startKind, c.end, c.endKind), c.text);
    }
}

TEST(DepthBands, BandTextsDoNotFollowTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the returned pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no comma-decimal locale installed";
    EXPECT_EQ(DepthBands::BandText(2.5, 0, 5, 1), "2.5＜D≤5.0");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Bands [0, 10) and [10, 9999] as the statistics read them.
TEST(DepthBands, WholeAndSplitTests)
{
    const DepthDivision first{1, 0.0, 1, 10.0, 0};
    const DepthDivision second{2, 10.0, 1, 9999.0, 1};
    const DepthDivision secondExclusive{2, 10.0, 0, 9999.0, 1};
    const DepthDivision nearlyOpen{3, 10.0, 1, 9998.9995, 1};
    const DepthDivision closedEarly{4, 10.0, 1, 9998.99, 1};
    const DepthDivision unsigned_{5, 0.0, -1, 10.0, 0};
    struct Case
    {
        const char* what;
        const DepthDivision& band;
        double s, e;
        bool whole, split;
    };
    // The start decides first: 10 is outside a band that excludes 10, so neither answer is true.
    // With the start inside, the end picks whole or split: 20000 passes 9998.99 and splits, but
    // 9998.9995 counts as bottomless.
    const Case cases[] = {
        {"8-12 starts in the first band", first, 8, 12, false, true},
        {"8-10 ends at the excluded end", first, 8, 10, false, true},
        {"8-9.9999 lies in it", first, 8, 9.9999, true, false},
        {"10.0001-12 lies in the open band", second, 10.0001, 12, true, false},
        {"10 starts no exclusive band", secondExclusive, 10, 12, false, false},
        {"anything deep lies in a band ending within 0.001 of 9999", nearlyOpen, 20, 20000, true, false},
        {"a band ending at 9998.99 is closed", closedEarly, 20, 20000, false, true},
        {"an inverted interval inside a band counts as whole", first, 5, 3, true, false},
        {"a band without signs takes nothing", unsigned_, 1, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.band.TakesWhole(c.s, c.e), c.whole);
        EXPECT_EQ(c.band.TakesSplit(c.s, c.e), c.split);
    }
}
} // namespace
