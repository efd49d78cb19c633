// The arithmetic of the statistics without a database: every case below is worked out by hand
// from the rule it checks.

#include "stats/StatPricing.h"

#include "stats/CStatCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace StatPricing;

TEST(StatPricing, RoundRowWritesThreeDecimalsAndAnAmountOfTheRoundedFigures)
{
    struct Case
    {
        double coefficient, price, quantity;
        RowFigures written;
    } cases[] = {
        // 1.2 × 10.5 × 3.333 = 41.9958 -> 42.0
        {1.2, 10.5, 3.3333, {3.333, 10.5, 1.2, 42.0}},
        // halves go away from zero, as the number reads: 1.0005 -> 1.001; 1.001 × 10 × 2 = 20.02
        {1.0005, 10.0004, 2.0, {2.0, 10.0, 1.001, 20.0}},
        // a negative quantity keeps its sign: -2.5 × 10 = -25
        {1.0, 10.0, -2.5, {-2.5, 10.0, 1.0, -25.0}},
        // 0.05 reads as 0.05 and rounds up to 0.1
        {1.0, 0.05, 1.0, {1.0, 0.05, 1.0, 0.1}},
        // a price below half a thousandth is written 0, and so is the amount
        {1.0, 0.0004, 100.0, {100.0, 0.0, 1.0, 0.0}},
        // the 1.9999 m a cut leaves is written as 2.000: 12.5 × 2 = 25
        {1.0, 12.5, 1.9999, {2.0, 12.5, 1.0, 25.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coefficient) + " " + std::to_string(c.price) + " " + std::to_string(c.quantity));
        const RowFigures written = RoundRow(c.coefficient, c.price, c.quantity);
        EXPECT_EQ(written.quantity, c.written.quantity);
        EXPECT_EQ(written.unitPrice, c.written.unitPrice);
        EXPECT_EQ(written.coefficient, c.written.coefficient);
        EXPECT_EQ(written.amount, c.written.amount);
        EXPECT_EQ(Amount(c.coefficient, c.price, c.quantity), c.written.amount);
    }
}

TEST(StatPricing, FactorsAddTheirSurchargesInsteadOfMultiplying)
{
    struct Case
    {
        // (slot number 1..20, factor) pairs; every other slot 1.0
        std::vector<std::pair<int, double>> factors;
        double coefficient;
    } cases[] = {
        {{}, 1.0},
        // 1 + 0.2 + 0.3, not 1.2 × 1.3 = 1.56
        {{{4, 1.2}, {5, 1.3}}, 1.5},
        // elevation 1.1 and night work 1.2: 1.3, not 1.32
        {{{1, 1.1}, {8, 1.2}}, 1.3},
        // a factor below 1 lowers: 1 - 0.2
        {{{9, 0.8}}, 0.8},
        // an empty coefficient read as -1.0 lowers the sum by 2.0
        {{{1, -1.0}}, -1.0},
        // the last slot counts as well as the first
        {{{1, 1.05}, {20, 1.05}}, 1.1},
    };
    for (const Case& c : cases) {
        FactorSlots slots;
        slots.fill(1.0);
        for (const auto& [slot, factor] : c.factors)
            slots[static_cast<std::size_t>(slot - 1)] = factor;
        SCOPED_TRACE(c.coefficient);
        EXPECT_NEAR(CombineFactors(slots), c.coefficient, 1e-12);
    }
}

TEST(StatPricing, StepFactorIsTheMultiplierOncePerStepUpToTheOneThatHoldsThePiece)
{
    struct Case
    {
        DepthSteps steps;
        double from, to, factor;
    } cases[] = {
        {{0.0, 10, 1.1}, 5.0, 8.0, 1.1},     // in the first step [0, 10]
        {{0.0, 10, 1.1}, 12.0, 18.0, 1.21},  // in the second step [10, 20]
        {{0.0, 10, 2.0}, 35.0, 38.0, 16.0},  // the fourth step [30, 40]: 2^4
        {{0.0, 10, 2.0}, 5.0, 25.0, 16.0},   // held by no step: the walk stops where a step starts at 30 >= 25
        {{20.0, 5, 2.0}, 22.0, 24.0, 2.0},   // steps counted from the band start 20
        {{0.0, 10, 1.1}, -5.0, -1.0, 1.1},   // a piece above the start: the first step starts past its end
        {{0.0, 10, 1.1}, 10.0, 10.0, 1.1},   // a bound on a step end belongs to the step below
        {{0.0, 0, 1.5}, 35.0, 38.0, 1.5},    // no width: one step
        {{0.0, -3, 1.5}, 35.0, 38.0, 1.5},   // a negative width: one step
        {{0.0, 10, 1.5}, 5.0, INFINITY, 1.5} // an end that is no number: one step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        EXPECT_NEAR(StepFactor(c.steps, c.from, c.to), c.factor, 1e-12);
    }
}

TEST(StatPricing, CutIntoStepsCutsAPieceAtEveryStepEndItCrosses)
{
    struct Case
    {
        DepthSteps steps;
        double from, to;
        std::vector<StepPiece> pieces;
        double lastStart;
    } cases[] = {
        // 5..10 × 1.1, 10.0001..20 × 1.21, 20.0001..25 × 1.331
        {{0.0, 10, 1.1}, 5.0, 25.0, {{5.0, 1.1}, {9.9999, 1.21}, {4.9999, 1.331}}, 20.0001},
        {{0.0, 10, 1.1}, 2.0, 7.0, {{5.0, 1.1}}, 2.0},
        // starts in the second step: priced from it, not cut
        {{0.0, 10, 1.1}, 15.0, 18.0, {{3.0, 1.21}}, 15.0},
        // from the band start 100 in steps of 20: 110..120 × 2, 120.0001..130 × 4
        {{100.0, 20, 2.0}, 110.0, 130.0, {{10.0, 2.0}, {9.9999, 4.0}}, 120.0001},
        // no width: the whole piece, once the multiplier
        {{0.0, 0, 1.1}, 5.0, 25.0, {{20.0, 1.1}}, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        std::vector<StepPiece> pieces{{99.0, 99.0}}; // replaced, not appended to
        EXPECT_NEAR(CutIntoSteps(c.steps, c.from, c.to, pieces), c.lastStart, 1e-9);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_NEAR(pieces[i].quantity, c.pieces[i].quantity, 1e-9) << "piece " << i;
            EXPECT_NEAR(pieces[i].factor, c.pieces[i].factor, 1e-12) << "piece " << i;
        }
    }
}

DepthDivision band(double start, int startKind, double end, int endKind, int number = 1)
{
    DepthDivision division;
    division.number = number;
    division.start = start;
    division.startKind = startKind;
    division.end = end;
    division.endKind = endKind;
    return division;
}

TEST(StatPricing, CutIntervalCutsAnIntervalByTheBandsOfItsRowsInTheirOrder)
{
    // Kinds: 1 inclusive (">=", "<="), 0 exclusive (">", "<"), -1 no sign.
    const CutRow firstTen{band(0, 1, 10, 0)};             // [0, 10)
    const CutRow fromTen{band(10, 1, 9999, 1)};           // [10, open
    const CutRow pastTen{band(10, 0, 9999, 1)};           // (10, open
    const CutRow closedTen{band(0, 1, 10, 1)};            // [0, 10]
    const CutRow twentyToThirty{band(20, 1, 30, 1)};      // [20, 30]
    CutRow notTaking = fromTen;
    notTaking.takes = false;
    CutRow lastOfItem = firstTen;
    lastOfItem.endsItem = true;
    const CutRow noSign{band(0, -1, 10, 1)};

    struct Case
    {
        const char* what;
        std::vector<CutRow> rows;
        double start, end;
        CutRule rule;
        std::vector<BandPiece> pieces;
    } cases[] = {
        {"whole in one band", {firstTen, fromTen}, 2, 6, CutRule::Split, {{0, 2, 6, true}}},
        {"cut at 10, the rest 0.0001 beyond", {firstTen, fromTen}, 8, 12, CutRule::Split,
         {{0, 8, 10, false}, {1, 10.0001, 12, true}}},
        {"the rows' order decides, not the depth", {fromTen, firstTen}, 8, 12, CutRule::Split,
         {{1, 8, 10, false}, {0, 10.0001, 12, true}}},
        {"an exclusive start leaves depth 10 to no band", {firstTen, pastTen}, 10, 12, CutRule::Split, {}},
        {"an exclusive start takes the rest once cut", {firstTen, pastTen}, 8, 12, CutRule::Split,
         {{0, 8, 10, false}, {1, 10.0001, 12, true}}},
        {"a row that may not price is passed over", {firstTen, notTaking}, 8, 12, CutRule::Split,
         {{0, 8, 10, false}}},
        {"a row whose piece ends the item", {lastOfItem, fromTen}, 8, 12, CutRule::Split, {{0, 8, 10, false}}},
        {"a gap between bands is not priced", {firstTen, twentyToThirty}, 5, 25, CutRule::Split,
         {{0, 5, 10, false}}},
        {"a band without a sign takes nothing", {noSign}, 2, 6, CutRule::Split, {}},
        {"in-situ: crossing an inclusive end", {closedTen, pastTen}, 5, 15, CutRule::Crossing,
         {{0, 5, 10, false}, {1, 10.0001, 15, true}}},
        {"in-situ: counted once where it starts", {CutRow{band(0, 1, 10, 1), true, true}, pastTen}, 5, 15,
         CutRule::Crossing, {{0, 5, 10, false}}},
        {"a zero-length interval is whole", {firstTen}, 4, 4, CutRule::Split, {{0, 4, 4, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BandPiece> pieces{{7, 1, 2, true}}; // replaced, not appended to
        CutInterval(c.rows, c.start, c.end, c.rule, pieces);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].row, c.pieces[i].row) << "piece " << i;
            EXPECT_NEAR(pieces[i].start, c.pieces[i].start, 1e-9) << "piece " << i;
            EXPECT_NEAR(pieces[i].end, c.pieces[i].end, 1e-9) << "piece " << i;
            EXPECT_EQ(pieces[i].whole, c.pieces[i].whole) << "piece " << i;
        }
    }
}

StatRow row(int depthNo, int itemNo, double quantity, double unitPrice, double coefficient)
{
    StatRow piece;
    piece.depthNo = depthNo;
    piece.itemNo = itemNo;
    piece.gradeNo = 1;
    piece.soilRock = 1;
    piece.quantity = quantity;
    piece.unitPrice = unitPrice;
    piece.coefficient = coefficient;
    return piece;
}

std::string describe(const StatRowArray& rows)
{
    std::string text;
    char buffer[160];
    for (const StatRow& r : rows) {
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d/%d/%d:%a@%a x%a ", r.sequenceNo, r.itemNo, r.depthNo, r.gradeNo,
                      r.soilRock, r.quantity, r.unitPrice, r.coefficient);
        text += buffer;
    }
    return text;
}

TEST(StatPricing, MergeRowsGroupsEqualPiecesByTheirFirstRow)
{
    // (band, item, quantity, price, coefficient)
    const StatRowArray rows = {row(1, 1, 3, 10.0, 1.0), row(1, 2, 2, 10.0005, 1.0), row(2, 1, 1, 12.0, 1.0),
                               row(1, 1, 4, 10.002, 1.0), row(1, 1, 1, 10.0, 1.0009)};
    struct Case
    {
        int mode;
        StatRowArray merged;
    } cases[] = {
        // all items together: 3 + 2 + 1 at 10.0 (within 0.001 of the first), 10.002 stays apart
        {2, {row(1, 1, 6, 10.0, 1.0), row(2, 1, 1, 12.0, 1.0), row(1, 1, 4, 10.002, 1.0)}},
        // per item: item 2's piece stays its own
        {1,
         {row(1, 1, 4, 10.0, 1.0), row(1, 2, 2, 10.0005, 1.0), row(2, 1, 1, 12.0, 1.0), row(1, 1, 4, 10.002, 1.0)}},
        // no such mode: as given
        {3, rows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        StatRowArray merged = rows;
        MergeRows(merged, c.mode);
        EXPECT_EQ(describe(merged), describe(c.merged));
    }
}

// The runner keeps one merge's working space for every pass: what a merge leaves in it never
// changes the next merge.
TEST(StatPricing, MergeRowsWithKeptBuffersMergesAsAFreshMerge)
{
    auto buffers = NewMergeBuffers();
    std::mt19937 random(28);
    auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    const double prices[] = {10.0, 10.0004, 10.0009, 12.0, 12.0015, NAN};
    const double coefficients[] = {1.0, 1.0005, 1.2, INFINITY};
    for (int round = 0; round < 200; ++round) {
        StatRowArray rows;
        // Sizes from empty to large, in any order, so the buffers shrink and grow.
        const std::size_t size = pick(4) == 0 ? 0 : 1 + pick(round % 3 == 0 ? 2000 : 40);
        for (std::size_t i = 0; i < size; ++i) {
            StatRow piece = row(static_cast<int>(1 + pick(3)), static_cast<int>(1 + pick(4)),
                                0.5 * static_cast<double>(1 + pick(9)), prices[pick(std::size(prices))],
                                coefficients[pick(std::size(coefficients))]);
            piece.sequenceNo = static_cast<int32_t>(i + 1);
            rows.push_back(piece);
        }
        for (int mode : {1, 2}) {
            SCOPED_TRACE("round " + std::to_string(round) + " mode " + std::to_string(mode));
            StatRowArray kept = rows, fresh = rows;
            MergeRows(kept, mode, buffers.get());
            CStatCalculator::MergeStatRows(&fresh, mode);
            ASSERT_EQ(describe(kept), describe(fresh));
        }
    }
}
} // namespace
