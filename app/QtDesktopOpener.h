#pragma once
// Opens a produced file, or its folder, with the desktop's program for it (IDesktopOpener on
// QDesktopServices, which hands the file to xdg-open), and tells whether the desktop has such a
// program: an application registered for the file's type (mimeapps.list, mimeinfo.cache or a
// desktop file's MimeType, in the XDG data and config folders) and xdg-open to start it.

#include "platform/IDesktopOpener.h"

class QtDesktopOpener : public IDesktopOpener
{
public:
    bool OpenFile(const std::string& path) override;
    bool HasProgramFor(const std::string& path) override;
    bool OpenFolder(const std::string& folder) override;
};
