#pragma once
// StatPricing: the arithmetic of the statistics, as plain functions of plain values, so that every
// rule can be checked by hand without a database: the cutting of an item's depth interval by the
// depth bands of its price rows, the depth steps of a beyond-depth row, the combination of the
// adjustment factors into one coefficient, the rounding of a written row and its amount, and the
// merge of equal pieces. The engine (CStatCalculator) reads the rows and calls these.

#include "db/DepthBands.h"
#include "stats/StatRow.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace StatPricing
{
// The figures a statistics row is written with: quantity, unit price and coefficient each rounded
// to 3 decimals, and the amount r1(r3(coefficient) × r3(unitPrice) × r3(quantity)), multiplied in
// that order, where rN rounds half away from zero as the number reads.
struct RowFigures
{
    double quantity = 0.0;
    double unitPrice = 0.0;
    double coefficient = 0.0;
    double amount = 0.0;
};
RowFigures RoundRow(double coefficient, double unitPrice, double quantity);
// The amount of RoundRow: 1.2, 10.5, 3.3333 -> 1.2 × 10.5 × 3.333 = 41.9958 -> 42.0.
double Amount(double coefficient, double unitPrice, double quantity);

// The twenty factor slots of an adjustment coefficient, each 1.0 unless a factor applies.
using FactorSlots = std::array<double, 20>;
// Factors add their surcharges, they do not multiply: (sum of the slots) - 20 + 1, summed from the
// first slot. 1.2 and 1.3 give 1.5, not 1.56.
double CombineFactors(const FactorSlots& slots);

// The depth steps of a beyond-depth price row: steps of width whole metres from start; the unit
// price is multiplied by multiplier once for every step up to the one that holds the piece.
struct DepthSteps
{
    double start = 0.0;
    int width = 0;
    double multiplier = 1.0;
};
// The factor of the piece [from, to]: multiplier^k, k the first step that holds the piece or that
// starts at or past its end. A width of 0 or less, or a bound that is no finite number, is one step
// (multiplier^1).
double StepFactor(const DepthSteps& steps, double from, double to);
// One piece of a cut into depth steps: its quantity (metres) and its price factor.
struct StepPiece
{
    double quantity = 0.0;
    double factor = 1.0;
};
// Cuts the piece [from, to] at the step ends it crosses: each cut piece ends at its step's end and
// the rest starts 0.0001 m beyond it; the last piece runs to `to`. Replaces pieces; returns the
// start of the last piece. Start 0, width 10, multiplier 1.1, piece 5..25: 5 m × 1.1,
// 9.9999 m × 1.21, 4.9999 m × 1.331.
double CutIntoSteps(const DepthSteps& steps, double from, double to, std::vector<StepPiece>& pieces);

// How a band that holds the start of the rest of an interval but not its end takes it.
enum class CutRule
{
    // DepthDivision::TakesSplit (boreholes and test pits).
    Split,
    // DepthDivision::TakesCrossing (in-situ tests).
    Crossing,
};
// A price row as the cutting sees it.
struct CutRow
{
    DepthDivision band;
    // The row may price this item (its grade and kind fit); a row that may not is passed over.
    bool takes = true;
    // A piece of this row is the item's last (the beyond-depth row; every row of a test counted
    // by number).
    bool endsItem = false;
};
// A piece of an interval and the row (index into the rows given) that took it.
struct BandPiece
{
    std::size_t row = 0;
    double start = 0.0;
    double end = 0.0;
    // The row took the whole rest of the interval (else it took it up to its band end).
    bool whole = false;
};
// Cuts [start, end] by the rows in their order. The first row that takes the whole rest of the
// interval ends it; a row that takes only its start takes it up to its band end, the rest starts
// 0.0001 m beyond and the rows are scanned from the first again. A part no row takes is not
// priced. Replaces pieces. Bands [0, 10) and [10, 9999], interval 8..12: 8..10 by the first row,
// 10.0001..12 by the second.
void CutInterval(std::span<const CutRow> rows, double start, double end, CutRule rule,
                 std::vector<BandPiece>& pieces);

// Working space of MergeRows, kept by a caller that merges often.
struct MergeBuffers;
struct MergeBuffersDeleter
{
    void operator()(MergeBuffers* buffers) const;
};
// Merges equal pieces in place (see CStatCalculator::MergeStatRows for the rule); buffers may be
// null, the merge then works in buffers its thread keeps (as large as the largest merge of the
// thread). Mode 1 also tells pieces of different items apart; any other mode than 1 or 2 leaves
// the rows as they are.
void MergeRows(StatRowArray& rows, int mode, MergeBuffers* buffers = nullptr);
// New working space for MergeRows.
std::unique_ptr<MergeBuffers, MergeBuffersDeleter> NewMergeBuffers();
} // namespace StatPricing
