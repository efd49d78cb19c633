#pragma once
// How the core opens a produced file (a workbook, the fee report) with the program the desktop
// associates with it. The program asks the desktop; tests use a recording fake.

#include <string>

class IDesktopOpener
{
public:
    virtual ~IDesktopOpener() = default;

    // Starts the desktop's program for the file at path. False when the file does not exist or no
    // program could be started; the caller tells the user.
    virtual bool OpenFile(const std::string& path) = 0;
};
