#pragma once
// Opens a produced file with the desktop's program for it (IDesktopOpener on QDesktopServices).

#include "platform/IDesktopOpener.h"

class QtDesktopOpener : public IDesktopOpener
{
public:
    bool OpenFile(const std::string& path) override;
};
