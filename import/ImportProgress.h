#pragma once
// ImportProgress: the main frame's progress bar as an import step drives it: a text, a range of
// rows, a position per row. The bar takes 16-bit bounds, so a count beyond 32767 is shown scaled.
// A null IProgress shows nothing.

#include "platform/IProgress.h"

#include <cstddef>
#include <string>

class ImportProgress
{
public:
    explicit ImportProgress(IProgress* progress) : m_progress(progress) {}

    // Text, range 0..count, layout and show, as every importer starts its rows.
    void start(const std::string& text, size_t count)
    {
        m_scale = count / 32767 + 1;
        if (!m_progress)
            return;
        m_progress->SetProgressText(text);
        m_progress->SetProgressRange(0, int16_t(count / m_scale));
        m_progress->LayoutProgressBar();
        m_progress->ShowProgress();
    }
    void position(size_t position)
    {
        if (m_progress)
            m_progress->SetProgressPos(int(position / m_scale));
    }
    void hide()
    {
        if (m_progress)
            m_progress->HideProgress();
    }

private:
    IProgress* m_progress;
    size_t m_scale = 1;
};
