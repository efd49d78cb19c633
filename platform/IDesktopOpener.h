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
    // Whether the desktop has a program that opens files of the kind at path (true where it cannot
    // tell); without one, OpenFile cannot succeed and the user is better offered the folder.
    virtual bool HasProgramFor(const std::string& path) { return true; }
    // Shows a folder in the desktop's file manager. False when nothing could be started.
    virtual bool OpenFolder(const std::string& folder) { return false; }
};
