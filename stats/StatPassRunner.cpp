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

    bool anyPrices = true;
    if (Status status = routine.ReadPrices(state, anyPrices); !status)
        return status;
    if (!anyPrices) {
        state.unmatched += static_cast<long>(count);
        return endWithoutSum();
    }
    if (routine.UsesConditions()) {
        double investment = -1.0;
        GetProjectConditions(state.elevation, state.temperature, investment);
    }

    for (std::size_t i = 0; i < count; ++i) {
        progress.position(routine.ProgressPosition(i, buffers.rows.size()));
        if (Status status = routine.PriceItem(state, i); !status)
            return status;
    }
    CountUnpriced(table, pass, state.unmatched, state.emptyPrices);
    StatPricing::MergeRows(buffers.rows, routine.MergeMode(), buffers.merge.get());

    const StatTableLayout layout = routine.Layout();
    bool written = false;
    if (routine.WritesSum()) {
        written = WritePassResult(table, layout, routine.Category(), pass, buffers.rows, error);
    } else {
        double sum = 0.0;
        written = AppendStatRows(table, layout, routine.Category(), buffers.rows, sum, error);
    }
    if (!written)
        return transaction.Fail(error);
    return transaction.Finish();
}
