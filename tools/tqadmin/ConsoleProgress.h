#pragma once
// ConsoleProgress: the main frame's progress bar as the tqadmin commands that compute or import
// show it on a terminal: each step text on its own line, then the position in quarters ("25%",
// "50%", ...).

#include "platform/IProgress.h"

#include <ostream>
#include <string>

class ConsoleProgress : public IProgress
{
public:
    explicit ConsoleProgress(std::ostream& out) : m_out(out) {}

    void ShowProgress() override { m_shownQuarter = 0; }
    void HideProgress() override {}
    void SetProgressRange(int16_t lower, int16_t upper) override
    {
        m_lower = lower;
        m_upper = upper;
    }
    void SetProgressPos(int position) override
    {
        if (m_upper <= m_lower)
            return;
        const int quarter = static_cast<int>(4L * (position - m_lower) / (m_upper - m_lower));
        if (quarter > m_shownQuarter && quarter <= 4) {
            m_shownQuarter = quarter;
            m_out << "  " << quarter * 25 << "%\n";
        }
    }
    void SetProgressText(const std::string& text) override { m_out << text << "\n"; }
    void LayoutProgressBar() override {}

private:
    std::ostream& m_out;
    int m_lower = 0;
    int m_upper = 0;
    int m_shownQuarter = 0;
};
