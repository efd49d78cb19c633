#include "stats/StatPassRunner.h"

#include "platform/ProgressMeter.h"
#include "stats/RoutineTransaction.h"

#include <algorithm>

Status StatPass::Fail(const std::string& detail) const
{
    return transaction.Fail(detail);
}

std::size_t StatPassRoutine::ProgressPosition(std::size_t, std::size_t rows) const
{
    // The pieces collected so far (1 before the first).
    return std::max<std::size_t>(rows, 1);
}

StatPassBuffers& CStatCalculator::PassBuffers()
{
    // One set per depth of nested passes (a summary recomputes its per-hole table while its own
    // pass runs).
    const auto depth = static_cast<std::size_t>(m_nPassDepth);
    while (m_passBuffers.size() <= depth)
        m_passBuffers.push_back(std::make_unique<StatPassBuffers>());
    return *m_passBuffers[depth];
}

Status CStatCalculator::RunPass(StatPassRoutine& routine, int pass)
{
    ComputationScope scope(*this);
    // A category the project has not chosen keeps its old rows: nothing is deleted or written.
    if (!CategoryChosen(routine.Category()))
        return Status::Ok();
    const std::string table = routine.Table();
    RoutineTransaction transaction(m_database, table, m_strReadError);
    if (!transaction.IsActive())
        return transaction.FailOnDatabase();
    bool deleted = true;
    switch (routine.Clears()) {
    case StatPassRoutine::Clearing::Nothing:
        break;
    case StatPassRoutine::Clearing::PassRows:
        deleted = transaction.DeletePassRows(table, m_session.projectNo, routine.Category(), pass);
        break;
    case StatPassRoutine::Clearing::TableRows:
        deleted = transaction.DeleteRows(table, m_session.projectNo, routine.Category());
        break;
    }
    if (!deleted)
        return transaction.FailOnDatabase();

    StatPassBuffers& buffers = PassBuffers();
    ++m_nPassDepth;
    struct Leave
    {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_nPassDepth};
    buffers.rows.clear();
    buffers.items.clear();
    StatPass state{pass, buffers, transaction};

    std::string error;
    // A pass with nothing to price leaves its table empty and writes no sum.
    // Mend: the sums left are numbered 1..n again; the deleted sum used to leave a gap.
    auto endWithoutSum = [&]() {
        CountUnpriced(table, pass, state.unmatched, state.emptyPrices);
        if (!routine.WritesSum())
            return transaction.Finish();
        return RenumberResultRows(error) ? transaction.Finish() : transaction.Fail(error);
    };

    if (Status status = routine.ReadItems(state); !status)
        return status;
    const std::size_t count = buffers.items.size();
    if (count == 0)
        return endWithoutSum();

    ProgressMeter progress(m_session.progress);
    progress.start(routine.ProgressText(pass), count);

    const std::string key = routine.PassKey();
    const PricedPass* earlier = pass == 0 ? FindPricedPass(key) : nullptr;
    // The price rows and the project conditions, read before the first item is priced: a
    // new-holes pass that takes every item from its all-holes pass needs neither.
    bool pricesRead = false;
    bool anyPrices = true;
    auto readPrices = [&]() {
        pricesRead = true;
        Status status = routine.ReadPrices(state, anyPrices);
        if (status && anyPrices && routine.UsesConditions()) {
            double investment = -1.0;
            GetProjectConditions(state.elevation, state.temperature, investment);
        }
        return status;
    };
    auto endUnpriced = [&]() {
        state.unmatched += static_cast<long>(count);
        return endWithoutSum();
    };
    if (!earlier) {
        if (Status status = readPrices(); !status)
            return status;
        if (!anyPrices)
            return endUnpriced();
    }
    // Both passes take their items in the order of one list: the all-holes pass's item of the
    // same place in the list is found walking on.
    std::size_t from = 0;
    auto takeEarlierRows = [&](std::size_t index) {
        const std::size_t item = buffers.items[index];
        const std::size_t* items = m_pricedItems.data() + earlier->items;
        while (from < earlier->count && items[from] < item)
            ++from;
        if (from == earlier->count || items[from] != item || !routine.PricedInPass(state, index))
            return false;
        const std::size_t* starts = m_pricedRowStarts.data() + earlier->starts + from;
        const std::span<const StatRow> rows(m_pricedRows.data() + starts[0], starts[1] - starts[0]);
        if (!routine.RowsStandAlone(rows))
            return false;
        for (const StatRow& row : rows) {
            buffers.rows.push_back(row);
            buffers.rows.back().sequenceNo = static_cast<int32_t>(buffers.rows.size());
        }
        routine.TookRows(rows);
        return true;
    };
    buffers.itemRowStarts.clear();
    for (std::size_t i = 0; i < count; ++i) {
        progress.position(routine.ProgressPosition(i, buffers.rows.size()));
        if (earlier && takeEarlierRows(i))
            continue;
        if (!pricesRead) {
            if (Status status = readPrices(); !status)
                return status;
            if (!anyPrices)
                return endUnpriced();
        }
        buffers.itemRowStarts.push_back(buffers.rows.size());
        if (Status status = routine.PriceItem(state, i); !status)
            return status;
    }
    CountUnpriced(table, pass, state.unmatched, state.emptyPrices);
    // What the new-holes pass may take, kept once the pass has written its rows: every row
    // numbered by its place, as the rows that pass prices.
    bool keep = pass == 1 && routine.WritesSum();
    for (std::size_t i = 0; keep && i < buffers.rows.size(); ++i)
        keep = buffers.rows[i].sequenceNo == static_cast<int32_t>(i + 1);
    const std::size_t keptRows = m_pricedRows.size();
    if (keep)
        m_pricedRows.insert(m_pricedRows.end(), buffers.rows.begin(), buffers.rows.end());
    StatPricing::MergeRows(buffers.rows, routine.MergeMode(), buffers.merge.get());

    const StatTableLayout layout = routine.Layout();
    bool written = false;
    if (routine.WritesSum()) {
        written = WritePassResult(table, layout, routine.Category(), pass, buffers.rows, error);
    } else {
        double sum = 0.0;
        written = AppendStatRows(table, layout, routine.Category(), buffers.rows, sum, error);
    }
    Status finished = written ? transaction.Finish() : transaction.Fail(error);
    if (finished && keep) {
        m_pricedPasses.push_back({key, m_pricedItems.size(), m_pricedRowStarts.size(), count});
        m_pricedItems.insert(m_pricedItems.end(), buffers.items.begin(), buffers.items.end());
        for (const std::size_t start : buffers.itemRowStarts)
            m_pricedRowStarts.push_back(keptRows + start);
        m_pricedRowStarts.push_back(m_pricedRows.size());
    } else {
        m_pricedRows.resize(keptRows);
    }
    return finished;
}

const CStatCalculator::PricedPass* CStatCalculator::FindPricedPass(const std::string& key) const
{
    // The latest, should a computation run a routine's all-holes pass again.
    for (auto priced = m_pricedPasses.rbegin(); priced != m_pricedPasses.rend(); ++priced)
        if (priced->key == key)
            return &*priced;
    return nullptr;
}
