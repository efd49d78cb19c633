#pragma once
// ProgressMeter: how long work (statistics, report exports, imports, the library copy) drives the
// main frame's progress bar. It takes a count of steps of any size and scales it into the bar's
// 16-bit range, moves the bar at the first step, then at most ten times a second and at the last
// step, and hides the bar when the job ends however it ends (the meter going out of scope). A
// null IProgress shows nothing.
//
// Mend: every step used to repaint the main window at once (about 2 ms under X), so the steps of
// a large project's statistics (some 200,000) cost minutes of repainting for under a second of
// work; the bar now moves as often as a person can see it move.

#include "platform/IProgress.h"

#include <chrono>
#include <cstddef>
#include <string>

class ProgressMeter
{
public:
    // Milliseconds on a steady clock; tests pass their own.
    using Clock = long long (*)();

    explicit ProgressMeter(IProgress* progress, Clock clock = steadyMilliseconds)
        : m_progress(progress), m_clock(clock)
    {
    }
    ~ProgressMeter() { hide(); }
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    // A step text, the range 0..count, the layout, and the bar shown: the start of each job or pass.
    void start(const std::string& text, std::size_t count)
    {
        m_scale = count / 32767 + 1;
        m_count = count;
        m_moved = false;
        m_atEnd = false;
        if (!m_progress)
            return;
        m_progress->SetProgressText(text);
        m_progress->SetProgressRange(0, static_cast<int16_t>(count / m_scale));
        m_progress->LayoutProgressBar();
        m_progress->ShowProgress();
        m_shown = true;
    }
    // A new step text only, the bar as it is (a job of a few long steps without a count).
    void text(const std::string& text)
    {
        if (m_progress)
            m_progress->SetProgressText(text);
    }
    // The position of the step just reached, in steps of the count. A position at or past the end
    // moves the bar once (some jobs count past their range: the statistics count pieces of work
    // on a range of items); the bar cannot show more.
    void position(std::size_t position)
    {
        if (!m_progress)
            return;
        const long long now = m_clock();
        const bool end = position >= m_count;
        if (m_moved && (end ? m_atEnd : now - m_lastMove < kIntervalMs))
            return;
        m_moved = true;
        m_atEnd = end;
        m_lastMove = now;
        m_progress->SetProgressPos(static_cast<int>(position / m_scale));
    }
    // Leaves the bar shown when this meter ends: the job goes on past the steps it counts (the
    // report component fills the workbook after the rows are built), and the job's owner hides it.
    void keepShown() { m_shown = false; }
    // Makes this meter hide the bar when it ends, though its job's steps show it with meters of
    // their own that keep it shown (an export, whose rows and component call are steps; the import).
    void hideAtEnd() { m_shown = true; }
    // Hides the bar now, when this meter showed it or is to hide it at the end.
    void hide()
    {
        if (m_progress && m_shown)
            m_progress->HideProgress();
        m_shown = false;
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
    // Steps per unit of the bar (the bar holds at most 32767).
    std::size_t m_scale = 1;
    std::size_t m_count = 0;
    // When the bar last moved, on m_clock.
    long long m_lastMove = 0;
    bool m_moved = false;
    // The bar was last moved to its end.
    bool m_atEnd = false;
    bool m_shown = false;
};
