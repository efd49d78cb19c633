#pragma once
// The main frame's progress bar with its step text, as long work (statistics, import, report
// export) drives it. Callers count the steps themselves and set positions; a null IProgress*
// means no progress is shown.
//
// Usual order: ShowProgress, SetProgressText, LayoutProgressBar, SetProgressRange, SetProgressPos
// per step, HideProgress at the end. Long work drives it through ProgressMeter, which scales the
// steps, moves the bar only as often as a person can see it, and hides it on every way out.

#include <cstdint>
#include <string>

class IProgress
{
public:
    virtual ~IProgress() = default;

    virtual void ShowProgress() = 0;
    virtual void HideProgress() = 0;
    virtual void SetProgressRange(int16_t lower, int16_t upper) = 0;
    virtual void SetProgressPos(int position) = 0;
    virtual void SetProgressText(const std::string& text) = 0;
    virtual void LayoutProgressBar() = 0;
};
