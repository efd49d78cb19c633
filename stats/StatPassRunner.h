#pragma once
// The pass runner of the statistics: every per-item routine (boreholes and test pits, their
// summaries, sampling, laboratory and in-situ tests) runs one skeleton, written once in
// CStatCalculator::RunPass:
//
//   category chosen? -> transaction -> delete the rows the pass replaces -> read the items
//   -> none: end (renumber the sums) -> progress -> read the price rows -> none: all items
//   unpriced, end -> project conditions -> price every item into rows -> count what could not be
//   priced -> merge -> write the rows (pass 1) and the pass's g_TJResult sum -> commit.
//
// A new-holes pass prices only the items its all-holes pass of the same computation did not
// price alone: for every other item it takes the rows that pass priced it into (before the
// merge), in its own order, and merges them as its own. The pricing reads nothing the passes
// write, so an item priced again gives the same rows, unless they hang on the items priced before
// it (RowsStandAlone).
//
// A routine gives only what is its own (a StatPassRoutine): its table, category, deletes, items,
// progress text, price rows, the pricing of one item, its merge mode and its columns. The runner
// keeps the working rows and the merge's space between passes and computations, so a large
// project's passes do not grow and give back the heap each time.
//
// Internal to the engine (stats/ only).

#include "platform/Status.h"
#include "stats/CStatCalculator.h"
#include "stats/StatPricing.h"
#include "stats/StatSupport.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class RoutineTransaction;

// The working space of one pass, kept by the engine from pass to pass.
struct StatPassBuffers
{
    // The pieces priced in the pass, merged, then written.
    StatRowArray rows;
    // Rows read from a statistics table (a summary reads the per-hole rows).
    StatRowArray read;
    // The items of the pass (indexes into the routine's item list).
    std::vector<std::size_t> items;
    // Pieces of one item cut by its depth bands.
    std::vector<StatPricing::BandPiece> pieces;
    // Where the rows of each item priced begin in rows, before the merge.
    std::vector<std::size_t> itemRowStarts;
    std::unique_ptr<StatPricing::MergeBuffers, StatPricing::MergeBuffersDeleter> merge =
        StatPricing::NewMergeBuffers();
};

// One pass being run: what the routine reads and fills.
struct StatPass
{
    StatPass(int passFlag, StatPassBuffers& passBuffers, RoutineTransaction& routineTransaction)
        : pass(passFlag), buffers(passBuffers), transaction(routineTransaction)
    {
    }

    // 1 all participating holes, 0 new holes only.
    int pass = 1;
    StatPassBuffers& buffers;
    RoutineTransaction& transaction;
    // Items no price row takes, and pieces priced from an empty price (told to the user).
    long unmatched = 0;
    long emptyPrices = 0;
    // The project conditions (elevation, temperature), read once the prices are known.
    double elevation = -1.0;
    double temperature = -1.0;
    // The work record of the piece being priced.
    StatWorkRecord work;

    StatRowArray& Rows() { return buffers.rows; }
    std::vector<std::size_t>& Items() { return buffers.items; }
    // A new row numbered on from the rows collected (sequence number = their count + 1).
    StatRow NewRow() const
    {
        StatRow row;
        row.sequenceNo = static_cast<int32_t>(buffers.rows.size() + 1);
        return row;
    }
    // The routine's failure: its table keeps its old rows, and why.
    Status Fail(const std::string& detail) const;
};

// Puts the items of a pass into pass.Items(): of the items inPass(item) takes, those the library
// knows (known(item)); the others are counted as unpriced.
template <class Item, class InPass, class Known>
void AddPassItems(StatPass& pass, const std::vector<Item>& items, InPass inPass, Known known)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!inPass(items[i]))
            continue;
        if (known(items[i]))
            pass.Items().push_back(i);
        else
            ++pass.unmatched;
    }
}

// The item list of a computation, read on first need (read(list, error)) into the memory kept from
// the computation before; null with the pass's failure when it cannot be read.
template <class Item, class Read>
const std::vector<Item>* CachedItems(StatPass& pass, std::optional<std::vector<Item>>& cached,
                                     std::vector<Item>& kept, Read read, Status& failure)
{
    if (!cached) {
        std::vector<Item> list = std::move(kept);
        list.clear();
        std::string error;
        if (!read(list, error)) {
            failure = pass.Fail(error);
            return nullptr;
        }
        cached = std::move(list);
    }
    return &*cached;
}

// What one routine gives the runner.
class StatPassRoutine
{
public:
    // What the pass deletes before it writes.
    enum class Clearing
    {
        // Nothing: a later sub-kind of an in-situ test appends to its test's table and sums.
        Nothing,
        // The table's rows in the all-holes pass, and the table's g_TJResult sum of the pass.
        PassRows,
        // The table's rows only (a summary table, which has no sum).
        TableRows,
    };

    virtual ~StatPassRoutine() = default;
    // The statistics table the pass writes.
    virtual const char* Table() const = 0;
    // What tells the routine's passes from those of other routines in one computation: its
    // table, unless several routines write one table (the sub-kinds of an in-situ test).
    virtual std::string PassKey() const { return Table(); }
    // Its work category (BiaoZhunXuHao).
    virtual int Category() const = 0;
    virtual Clearing Clears() const { return Clearing::PassRows; }
    // Reads the items and puts those the pass prices into pass.Items(); counts the items it
    // already knows cannot be priced. A failure is returned as it is (pass.Fail for the
    // routine's own).
    virtual Status ReadItems(StatPass& pass) = 0;
    virtual std::string ProgressText(int pass) const = 0;
    // The progress position before the item at index (of the pass's items) is priced.
    virtual std::size_t ProgressPosition(std::size_t index, std::size_t rows) const;
    // Reads the price rows; any false: there are none, so no item can be priced.
    virtual Status ReadPrices(StatPass& pass, bool& any) = 0;
    // The project conditions go into the work records.
    virtual bool UsesConditions() const { return true; }
    // Prices the item at index of the pass's items into pass.Rows().
    virtual Status PriceItem(StatPass& pass, std::size_t index) = 0;
    // Whether PriceItem prices the item at index in this pass at all: the new-holes pass of
    // samples and laboratory tests leaves out those of old holes there, and not in ReadItems, so
    // that a pass whose items are all of old holes still writes its sum (0).
    virtual bool PricedInPass(StatPass&, std::size_t) { return true; }
    // Whether rows, what PriceItem gave one item in the all-holes pass, are what it gives the item
    // whatever items it priced before; the new-holes pass then takes them, and tells the routine
    // (TookRows), which notes what pricing the item would have noted.
    virtual bool RowsStandAlone(std::span<const StatRow>) const { return true; }
    virtual void TookRows(std::span<const StatRow>) {}
    // MergeStatRows mode: 1 per item, 2 over all items.
    virtual int MergeMode() const = 0;
    // The columns the table keeps.
    virtual StatTableLayout Layout() const = 0;
    // The pass adds its sum to g_TJResult (a summary table adds none).
    virtual bool WritesSum() const { return true; }
};
