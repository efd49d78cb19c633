#include "stats/StatPricing.h"

#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace StatPricing
{
RowFigures RoundRow(double coefficient, double unitPrice, double quantity)
{
    RowFigures figures;
    figures.quantity = NumberFormat::RoundDecimal(quantity, 3);
    figures.unitPrice = NumberFormat::RoundDecimal(unitPrice, 3);
    figures.coefficient = NumberFormat::RoundDecimal(coefficient, 3);
    figures.amount = NumberFormat::RoundDecimal(figures.coefficient * figures.unitPrice * figures.quantity, 1);
    return figures;
}

double Amount(double coefficient, double unitPrice, double quantity)
{
    return RoundRow(coefficient, unitPrice, quantity).amount;
}

double CombineFactors(const FactorSlots& slots)
{
    double sum = 0.0;
    for (double slot : slots)
        sum += slot;
    return sum - 20.0 + 1.0;
}

namespace
{
// Mend: a width of 0 or less is one step; the walk never ended (a rock layer priced by a
// borehole's beyond-depth row hung the program).
bool SingleStep(const DepthSteps& steps, double from, double to)
{
    return steps.width <= 0 || !std::isfinite(from) || !std::isfinite(to) || !std::isfinite(steps.start);
}

double StepLow(const DepthSteps& steps, long k)
{
    return steps.start + static_cast<double>(k - 1) * steps.width;
}

double StepHigh(const DepthSteps& steps, long k)
{
    return steps.start + static_cast<double>(k) * steps.width;
}
} // namespace

double StepFactor(const DepthSteps& steps, double from, double to)
{
    if (SingleStep(steps, from, to))
        return steps.multiplier;
    double factor = 1.0;
    for (long k = 1;; ++k) {
        const double lo = StepLow(steps, k);
        const double hi = StepHigh(steps, k);
        factor *= steps.multiplier;
        if ((from >= lo && to <= hi) || lo >= to)
            return factor;
    }
}

double CutIntoSteps(const DepthSteps& steps, double from, double to, std::vector<StepPiece>& pieces)
{
    pieces.clear();
    if (SingleStep(steps, from, to)) {
        pieces.push_back({to - from, steps.multiplier});
        return from;
    }
    double factor = 1.0;
    for (long k = 1;; ++k) {
        const double lo = StepLow(steps, k);
        const double hi = StepHigh(steps, k);
        factor *= steps.multiplier;
        if ((from >= lo && to <= hi) || lo >= to) {
            pieces.push_back({to - from, factor});
            return from;
        }
        if (lo <= from && from < hi && to > hi) {
            pieces.push_back({hi - from, factor});
            from = hi + 0.0001;
        }
    }
}

void CutInterval(std::span<const CutRow> rows, double start, double end, CutRule rule,
                 std::vector<BandPiece>& pieces)
{
    pieces.clear();
    double s = start;
    const double e = end;
    std::size_t next = 0;
    while (next < rows.size()) {
        const CutRow& row = rows[next];
        const bool whole = row.takes && row.band.TakesWhole(s, e);
        const bool part = row.takes && !whole &&
                          (rule == CutRule::Split ? row.band.TakesSplit(s, e) : row.band.TakesCrossing(s, e));
        if (!whole && !part) {
            ++next;
            continue;
        }
        pieces.push_back({next, s, whole ? e : row.band.end, whole});
        if (whole || row.endsItem)
            return;
        const double restart = row.band.end + 0.0001;
        if (!(restart > s))
            return; // a band end too large to move past: nothing more can be cut
        s = restart;
        next = 0;
    }
}

// The grid of the merge: rows whose coefficient and unit price lie within 0.001 of a group's first
// row lie in the cells of side 0.002 next to its cell. A cell number is floor(value × 500), off by
// less than 0.001 from the exact one below 1e9, so the numbers of two values less than 0.001 apart
// differ by at most 1 there; up to 2^43 they differ by at most 2, and from 2^43 on values are
// within 0.001 only when equal, so they share a cell. A product beyond the doubles takes the
// value as its cell.
namespace
{
double CellOf(double value)
{
    const double cell = std::floor(value * 500.0);
    // + 0.0: -0.0 and 0.0 are one cell.
    return (std::isfinite(cell) ? cell : value) + 0.0;
}

// How many cells on each side of a value's cell may hold a value within 0.001 of it.
int CellReach(double value)
{
    return std::fabs(value) < 1e9 ? 1 : 2;
}

struct CellKey
{
    double coefficient;
    double unitPrice;
    bool operator==(const CellKey&) const = default;
    bool operator<(const CellKey& other) const
    {
        return coefficient < other.coefficient || (coefficient == other.coefficient && unitPrice < other.unitPrice);
    }
};

// The rows of one cell not yet met: entries [begin, end) of the set's entries.
struct CellSpan
{
    CellKey cell;
    std::size_t begin;
    std::size_t end;
};

// Cells [begin, end) of the set's cells, which share the coefficient cell.
struct CoefficientRun
{
    double coefficient;
    std::size_t begin;
    std::size_t end;
};

struct CellEntry
{
    CellKey cell;
    std::size_t row;
};

bool WithinTolerance(const StatRow& first, const StatRow& other)
{
    return std::fabs(other.coefficient - first.coefficient) < 0.001 &&
           std::fabs(other.unitPrice - first.unitPrice) < 0.001;
}

// The whole numbers of a row (depth number, grade number, soil/rock flag, item number in mode 1)
// in the table that finds the set of equal numbers each row belongs to; set 0: a free slot.
struct NumbersSlot
{
    int32_t depthNo, gradeNo, soilRock, itemNo;
    uint32_t set;
    bool Holds(int32_t depth, int32_t grade, int32_t soil, int32_t item) const
    {
        return depthNo == depth && gradeNo == grade && soilRock == soil && itemNo == item;
    }
};

uint64_t HashNumbers(int32_t depth, int32_t grade, int32_t soil, int32_t item)
{
    uint64_t h = static_cast<uint32_t>(depth) | static_cast<uint64_t>(static_cast<uint32_t>(grade)) << 32;
    h ^= (static_cast<uint32_t>(soil) | static_cast<uint64_t>(static_cast<uint32_t>(item)) << 32) *
         0x9E3779B97F4A7C15ull;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}
} // namespace

struct MergeBuffers
{
    // The sets of equal whole numbers: the table that finds them, the set of each row, the size
    // and first place of each set, and the rows set by set, each set's in row order.
    std::vector<NumbersSlot> slots;
    std::vector<NumbersSlot> oldSlots;
    std::vector<uint32_t> setOfRow;
    std::vector<uint32_t> setSize;
    std::vector<uint32_t> setBegin;
    std::vector<uint32_t> order;
    // grouped[i]: row i was taken into a group; every other row starts one.
    std::vector<char> grouped;
    std::vector<CellEntry> entries;
    // The cells of one set of equal numbers, in cell order; the runs of cells that share a
    // coefficient cell; and the cell of each row (indexed by row).
    std::vector<CellSpan> cells;
    std::vector<CoefficientRun> runs;
    std::vector<uint32_t> cellOfRow;
    std::vector<double> coefficientCells;
    std::vector<std::size_t> taken;
};

namespace
{
// Sets of up to so many rows are merged by comparing their rows each with each; so are the rows of
// an item of up to kDirectRun rows in mode 1.
constexpr std::size_t kDirectSet = 8;
constexpr std::size_t kDirectRun = 64;
} // namespace

void MergeBuffersDeleter::operator()(MergeBuffers* buffers) const
{
    delete buffers;
}

std::unique_ptr<MergeBuffers, MergeBuffersDeleter> NewMergeBuffers()
{
    return std::unique_ptr<MergeBuffers, MergeBuffersDeleter>(new MergeBuffers);
}

namespace
{
// Puts every row of one set of equal numbers (order [begin, end)) in its cell. A cell keeps only
// the rows not yet met: a row leaves it when it leads a group or is taken into one. So each row is
// compared with the few rows near it, not with every later row (a hole cut into 10,000 depth steps
// of distinct prices took 50 million comparisons).
void FillCells(const StatRowArray& array, std::size_t begin, std::size_t end, MergeBuffers& buffers)
{
    std::vector<CellEntry>& entries = buffers.entries;
    entries.clear();
    for (std::size_t k = begin; k < end; ++k) {
        const std::size_t index = buffers.order[k];
        const StatRow& row = array[index];
        // A coefficient or price that is not finite matches no row, not even itself.
        if (std::isfinite(row.coefficient) && std::isfinite(row.unitPrice))
            entries.push_back({{CellOf(row.coefficient), CellOf(row.unitPrice)}, index});
    }
    // By cell, and in row order within a cell (entries come in row order: mostly in one cell).
    auto before = [](const CellEntry& a, const CellEntry& b) {
        return a.cell < b.cell || (a.cell == b.cell && a.row < b.row);
    };
    if (!std::is_sorted(entries.begin(), entries.end(), before))
        std::sort(entries.begin(), entries.end(), before);
    buffers.cells.clear();
    buffers.runs.clear();
    for (std::size_t e = 0; e < entries.size();) {
        std::size_t last = e + 1;
        while (last < entries.size() && entries[last].cell == entries[e].cell)
            ++last;
        const std::size_t cell = buffers.cells.size();
        if (buffers.runs.empty() || buffers.runs.back().coefficient != entries[e].cell.coefficient)
            buffers.runs.push_back({entries[e].cell.coefficient, cell, cell});
        ++buffers.runs.back().end;
        for (std::size_t k = e; k < last; ++k)
            buffers.cellOfRow[entries[k].row] = static_cast<uint32_t>(cell);
        buffers.cells.push_back({entries[e].cell, e, last});
        e = last;
    }
}

// Takes from one cell the rows not yet met that lie within the tolerances of the group's first
// row; those leave the cell.
void TakeFromCell(const StatRowArray& array, std::size_t first, CellSpan& span, MergeBuffers& buffers)
{
    const StatRow& lead = array[first];
    std::size_t kept = span.begin;
    for (std::size_t e = span.begin; e < span.end; ++e) {
        const std::size_t member = buffers.entries[e].row;
        if (member == first)
            continue;
        if (WithinTolerance(lead, array[member]))
            buffers.taken.push_back(member);
        else
            buffers.entries[kept++] = buffers.entries[e];
    }
    span.end = kept;
}

// The quantity of the group that row first leads: its own and that of every row not yet met of
// the cells around it that lies within the tolerances of it, summed in row order; those rows are
// marked grouped and leave their cells. The cells around are those whose coefficient cell is one
// of the lead's own +- its reach and whose price cell lies between the lead's own -+ its reach:
// the lead's own coefficient cell is walked from the lead's cell outwards, each other one found
// among the few runs of coefficient cells, then its price cells from the lowest. (A search of its
// own for each of the nine cells around cost more than the rest of the merge.)
double TakeGroup(const StatRowArray& array, std::size_t first, MergeBuffers& buffers)
{
    const StatRow& lead = array[first];
    double sum = lead.quantity;
    if (!std::isfinite(lead.coefficient) || !std::isfinite(lead.unitPrice))
        return sum;
    const std::size_t ownCell = buffers.cellOfRow[first];
    const CellKey own = buffers.cells[ownCell].cell;
    const int reachCoefficient = CellReach(lead.coefficient), reachPrice = CellReach(lead.unitPrice);
    // The bounds of the price cells: cells far out number the same for several steps.
    const double lowestPrice = own.unitPrice - reachPrice + 0.0, highestPrice = own.unitPrice + reachPrice + 0.0;
    std::vector<std::size_t>& taken = buffers.taken;
    taken.clear();

    std::vector<double>& coefficients = buffers.coefficientCells;
    coefficients.clear();
    for (int dc = -reachCoefficient; dc <= reachCoefficient; ++dc)
        coefficients.push_back(own.coefficient + dc + 0.0);
    std::sort(coefficients.begin(), coefficients.end());
    coefficients.erase(std::unique(coefficients.begin(), coefficients.end()), coefficients.end());
    for (double coefficient : coefficients) {
        if (coefficient == own.coefficient) {
            for (std::size_t c = ownCell + 1; c-- > 0;) {
                CellSpan& span = buffers.cells[c];
                if (span.cell.coefficient != coefficient || span.cell.unitPrice < lowestPrice)
                    break;
                TakeFromCell(array, first, span, buffers);
            }
            for (std::size_t c = ownCell + 1; c < buffers.cells.size(); ++c) {
                CellSpan& span = buffers.cells[c];
                if (span.cell.coefficient != coefficient || span.cell.unitPrice > highestPrice)
                    break;
                TakeFromCell(array, first, span, buffers);
            }
            continue;
        }
        const auto run = std::lower_bound(
            buffers.runs.begin(), buffers.runs.end(), coefficient,
            [](const CoefficientRun& r, double value) { return r.coefficient < value; });
        if (run == buffers.runs.end() || run->coefficient != coefficient)
            continue;
        const auto begin = buffers.cells.begin() + static_cast<std::ptrdiff_t>(run->begin);
        const auto end = buffers.cells.begin() + static_cast<std::ptrdiff_t>(run->end);
        for (auto span = std::lower_bound(begin, end, lowestPrice,
                                          [](const CellSpan& s, double value) { return s.cell.unitPrice < value; });
             span != end && span->cell.unitPrice <= highestPrice; ++span)
            TakeFromCell(array, first, *span, buffers);
    }
    // Each cell gives its rows in row order: one cell's rows need no sorting.
    if (!std::is_sorted(taken.begin(), taken.end()))
        std::sort(taken.begin(), taken.end());
    for (std::size_t member : taken) {
        sum += array[member].quantity;
        buffers.grouped[member] = 1;
    }
    return sum;
}

// Merges the rows of one set of equal numbers, order [begin, end): the earliest row left takes
// every later row left that lies within the tolerances of it (not of the rows it took), its
// quantity summed in row order.
void MergeSet(StatRowArray& array, std::size_t begin, std::size_t end, MergeBuffers& buffers)
{
    // A few rows are compared each with each: the same groups and sums as the cells give.
    if (end - begin <= kDirectSet) {
        for (std::size_t k = begin; k < end; ++k) {
            const std::size_t first = buffers.order[k];
            if (buffers.grouped[first])
                continue;
            double sum = array[first].quantity;
            for (std::size_t m = k + 1; m < end; ++m) {
                const std::size_t member = buffers.order[m];
                if (!buffers.grouped[member] && WithinTolerance(array[first], array[member])) {
                    sum += array[member].quantity;
                    buffers.grouped[member] = 1;
                }
            }
            array[first].quantity = sum;
        }
        return;
    }
    FillCells(array, begin, end, buffers);
    for (std::size_t k = begin; k < end; ++k) {
        const std::size_t first = buffers.order[k];
        if (buffers.grouped[first])
            continue;
        // The first row's quantity is read nowhere else: it leaves its cell here.
        array[first].quantity = TakeGroup(array, first, buffers);
    }
}

// Mode 1 when the routine wrote each item's rows together, the items in ascending order and none
// with more than kDirectRun rows (a hole's layers cut by their depth bands): rows of different
// items never match, so each item's rows are merged where they lie, compared each with each,
// without a table of sets. False, having changed nothing, when the rows are not so.
bool MergeItemRuns(StatRowArray& array, MergeBuffers& buffers)
{
    const std::size_t count = array.size();
    for (std::size_t begin = 0, end = 0; begin < count; begin = end) {
        end = begin + 1;
        while (end < count && array[end].itemNo == array[begin].itemNo)
            ++end;
        if (end - begin > kDirectRun || (end < count && array[end].itemNo < array[begin].itemNo))
            return false;
    }
    auto sameNumbers = [](const StatRow& a, const StatRow& b) {
        return a.depthNo == b.depthNo && a.gradeNo == b.gradeNo && a.soilRock == b.soilRock;
    };
    for (std::size_t begin = 0, end = 0; begin < count; begin = end) {
        end = begin + 1;
        while (end < count && array[end].itemNo == array[begin].itemNo)
            ++end;
        for (std::size_t first = begin; first < end; ++first) {
            if (buffers.grouped[first])
                continue;
            double sum = array[first].quantity;
            for (std::size_t member = first + 1; member < end; ++member) {
                if (!buffers.grouped[member] && sameNumbers(array[first], array[member]) &&
                    WithinTolerance(array[first], array[member])) {
                    sum += array[member].quantity;
                    buffers.grouped[member] = 1;
                }
            }
            array[first].quantity = sum;
        }
    }
    return true;
}

// Finds the sets of equal whole numbers by a table of their numbers (not by sorting the rows: a
// per-hole table is mostly sets of one row, which a sort spent most of the merge ordering) and
// merges each set. The table grows with the sets, so the few sets of a summary stay in a small one.
void MergeSets(StatRowArray& array, int mode, MergeBuffers& buffers)
{
    const std::size_t count = array.size();
    std::vector<NumbersSlot>& slots = buffers.slots;
    slots.assign(64, NumbersSlot{0, 0, 0, 0, 0});
    std::size_t mask = slots.size() - 1;
    auto slotOf = [&](const NumbersSlot& numbers, int32_t item) -> NumbersSlot& {
        std::size_t at = HashNumbers(numbers.depthNo, numbers.gradeNo, numbers.soilRock, item) & mask;
        while (slots[at].set != 0 && !slots[at].Holds(numbers.depthNo, numbers.gradeNo, numbers.soilRock, item))
            at = (at + 1) & mask;
        return slots[at];
    };
    buffers.setOfRow.resize(count);
    buffers.setSize.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const StatRow& row = array[i];
        const NumbersSlot numbers{row.depthNo, row.gradeNo, row.soilRock, mode == 1 ? row.itemNo : 0, 0};
        NumbersSlot* slot = &slotOf(numbers, numbers.itemNo);
        if (slot->set == 0) {
            // At most half the slots taken, so that a search meets a free one soon.
            if (2 * (buffers.setSize.size() + 1) > slots.size()) {
                std::vector<NumbersSlot>& old = buffers.oldSlots;
                old.swap(slots);
                slots.assign(2 * old.size(), NumbersSlot{0, 0, 0, 0, 0});
                mask = slots.size() - 1;
                for (const NumbersSlot& kept : old)
                    if (kept.set != 0)
                        slotOf(kept, kept.itemNo) = kept;
                slot = &slotOf(numbers, numbers.itemNo);
            }
            buffers.setSize.push_back(0);
            *slot = numbers;
            slot->set = static_cast<uint32_t>(buffers.setSize.size());
        }
        buffers.setOfRow[i] = slot->set - 1;
        ++buffers.setSize[slot->set - 1];
    }
    // The rows set by set, each set's in row order.
    const std::size_t sets = buffers.setSize.size();
    buffers.setBegin.resize(sets);
    uint32_t place = 0;
    for (std::size_t set = 0; set < sets; ++set) {
        buffers.setBegin[set] = place;
        place += buffers.setSize[set];
    }
    buffers.order.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        buffers.order[buffers.setBegin[buffers.setOfRow[i]]++] = static_cast<uint32_t>(i);

    buffers.cellOfRow.resize(count);
    for (std::size_t set = 0, end = 0; set < sets; ++set) {
        const std::size_t begin = end;
        end += buffers.setSize[set];
        // A set of one row leaves it as it is.
        if (end - begin > 1)
            MergeSet(array, begin, end, buffers);
    }
}
} // namespace

void MergeRows(StatRowArray& array, int mode, MergeBuffers* given)
{
    if (array.empty() || (mode != 1 && mode != 2))
        return;
    // A caller that keeps no buffers merges in those its thread keeps: a merge of fresh buffers
    // spent more time having the system hand out and take back their pages than merging.
    thread_local MergeBuffers threadBuffers;
    MergeBuffers& buffers = given ? *given : threadBuffers;

    // Rows can only match when their whole numbers are equal, so each set of equal numbers is
    // merged on its own. This gives the groups and sums of merging the whole array front to
    // back, in any order of the sets.
    buffers.grouped.assign(array.size(), 0);
    if (mode != 1 || !MergeItemRuns(array, buffers))
        MergeSets(array, mode, buffers);

    // The groups' first rows move up in place, in their order: no row is written before it is read.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (buffers.grouped[i])
            continue;
        if (kept != i)
            array[kept] = array[i];
        ++kept;
    }
    array.resize(kept);
}
} // namespace StatPricing
