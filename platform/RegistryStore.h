#pragma once
// The per-user settings that the Windows program kept in the registry under HKEY_CURRENT_USER,
// with the same key paths ("Software\Varnholt\ZUVEK") and value names ("TQ_KC Data Source").
// Stored as a UTF-8 text file: one "[key path]" line per key, then "value name=value" lines.
// Key paths and value names compare without regard to case, as the registry's do.
//
// The file is $TQ_REGISTRY_FILE when set (tests set it, so they never touch the user's own),
// else $XDG_CONFIG_HOME/Varnholt/registry.ini, else ~/.config/Varnholt/registry.ini.

#include "platform/Status.h"

#include <filesystem>
#include <string>

class RegistryStore
{
public:
    static std::filesystem::path defaultPath();

    explicit RegistryStore(std::filesystem::path path = defaultPath());

    const std::filesystem::path& path() const { return m_path; }

    // True with the value in out when the key and value exist; false with out untouched otherwise
    // (missing file, key or value, or an unreadable file).
    bool QueryValue(const std::string& keyPath, const std::string& valueName, std::string& out) const;

    // Sets the value, creating the file, its folder and the key as needed; other lines stay.
    // Written to a temporary file and renamed into place.
    Status SetValue(const std::string& keyPath, const std::string& valueName, const std::string& value);

private:
    std::filesystem::path m_path;
};
