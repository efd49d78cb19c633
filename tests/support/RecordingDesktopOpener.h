#pragma once
// A desktop opener for tests: records the files it was asked to open and starts nothing.

#include "platform/IDesktopOpener.h"

#include <string>
#include <vector>

class RecordingDesktopOpener : public IDesktopOpener
{
public:
    bool OpenFile(const std::string& path) override
    {
        opened.push_back(path);
        return result;
    }

    // Files asked for, in order.
    std::vector<std::string> opened;
    // What every call answers (a desktop without a program for the file answers false).
    bool result = true;
};
