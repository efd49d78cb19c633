#pragma once
// The program's per-user profile: choices that dialogs remember between runs (the export
// separator, the caption-line choices of export and import, the folder each file dialog used
// last), kept in the settings file
// (RegistryStore) under the key "Software\Varnholt\TQ_Main\<section>", as the program's profile
// always lived below its registry key.

#include "platform/Status.h"

#include <string>

class AppProfile
{
public:
    // The value of entry in section; defaultValue when it is missing.
    static std::string GetProfileString(const std::string& section, const std::string& entry,
                                        const std::string& defaultValue);
    // The value read as a whole number; defaultValue when it is missing or no number.
    static int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue);
    // Stores the value; an error names the settings file.
    static Status WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);
    static Status WriteProfileInt(const std::string& section, const std::string& entry, int value);

    // The folder a file dialog used last for purpose ("Export", "Import", "SourceDatabase"), kept
    // in the section "Folders"; fallback when none is kept or the kept folder no longer exists.
    static std::string GetLastFolder(const std::string& purpose, const std::string& fallback);
    // Keeps for purpose the folder of the file path chose (path itself when it is a folder).
    static Status WriteLastFolder(const std::string& purpose, const std::string& path);

    // The settings key of a section.
    static std::string KeyOf(const std::string& section);
};
