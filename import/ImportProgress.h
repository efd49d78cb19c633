#pragma once
// ImportProgress: the main frame's progress bar as an import step drives it: a text, a range of
// rows, a position per row. The bar takes 16-bit bounds, so a count beyond 32767 is shown scaled.
// A null IProgress shows nothing.

#include "platform/IProgress.h"

#include <chrono>
#include <cstddef>
#include <string>

class ImportProgress
{
public:
    // Milliseconds on a steady clock; tests pass their own.
    using Clock = long long (*)();

    explicit ImportProgress(IProgress* progress, Clock clock = steadyMilliseconds)
        : m_progress(progress), m_clock(clock)
    {
    }

    // Text, range 0..count, layout and show, as every importer starts its rows.
    void start(const std::string& text, size_t count)
    {
        m_scale = count / 32767 + 1;
        m_count = count;
        m_shown = false;
        if (!m_progress)
            return;
        m_progress->SetProgressText(text);
        m_progress->SetProgressRange(0, int16_t(count / m_scale));
        m_progress->LayoutProgressBar();
        m_progress->ShowProgress();
    }
    // The position of a row. Mend: every row repainted the main window (several milliseconds
    // each), so an import of tens of thousands of rows stood still for minutes; the bar moves at
    // the first row, then at most every tenth of a second, and at the last row.
    void position(size_t position)
    {
        if (!m_progress)
            return;
        const long long now = m_clock();
        if (m_shown && position < m_count && now - m_lastMove < kIntervalMs)
            return;
        m_shown = true;
        m_lastMove = now;
        m_progress->SetProgressPos(int(position / m_scale));
    }
    void hide()
    {
        if (m_progress)
            m_progress->HideProgress();
    }

private:
    static constexpr long long kIntervalMs = 100;

    static long long steadyMilliseconds()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    IProgress* m_progress;
    Clock m_clock;
    size_t m_scale = 1;
    size_t m_count = 0;
    long long m_lastMove = 0;
    bool m_shown = false;
};
