#pragma once
// A progress sink for tests: records each call as a short line ("show", "text 正在进行统计...",
// "range 0 10", "pos 3", "layout", "hide").

#include "platform/IProgress.h"

#include <string>
#include <vector>

class RecordingProgress : public IProgress
{
public:
    void ShowProgress() override { calls.push_back("show"); }
    void HideProgress() override { calls.push_back("hide"); }
    void SetProgressRange(int16_t lower, int16_t upper) override
    {
        calls.push_back("range " + std::to_string(lower) + " " + std::to_string(upper));
    }
    void SetProgressPos(int position) override { calls.push_back("pos " + std::to_string(position)); }
    void SetProgressText(const std::string& text) override { calls.push_back("text " + text); }
    void LayoutProgressBar() override { calls.push_back("layout"); }

    std::vector<std::string> calls;
};
