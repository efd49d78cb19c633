#pragma once
// A desktop opener for tests: records the files and folders it was asked to open and starts nothing.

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

    bool HasProgramFor(const std::string&) override { return hasProgram; }
    bool OpenFolder(const std::string& folder) override
    {
        openedFolders.push_back(folder);
        return folderResult;
    }

    // Files asked for, in order.
    std::vector<std::string> opened;
    // What every call answers (a desktop without a program for the file answers false).
    bool result = true;
    // Whether the desktop has a program for the files.
    bool hasProgram = true;
    // Folders asked for, in order, and what opening one answers.
    std::vector<std::string> openedFolders;
    bool folderResult = true;
};
