#pragma once
// Hides the progress bar when the work that showed it ends, on every path out.

#include "platform/IProgress.h"

class ProgressGuard
{
public:
    explicit ProgressGuard(IProgress* progress) : m_progress(progress)
    {
        if (m_progress)
            m_progress->ShowProgress();
    }
    ~ProgressGuard()
    {
        if (m_progress)
            m_progress->HideProgress();
    }
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;

private:
    IProgress* m_progress;
};
