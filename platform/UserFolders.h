#pragma once
// Where the per-user files live: settings and INI files below $XDG_CONFIG_HOME/Varnholt (or
// ~/.config/Varnholt), data below $XDG_DATA_HOME/Varnholt (or ~/.local/share/Varnholt), files
// that may be lost below $XDG_CACHE_HOME/Varnholt (or ~/.cache/Varnholt).

#include <filesystem>

class UserFolders
{
public:
    // The value of an environment variable, or null when it is unset or empty.
    static const char* environment(const char* name);
    static std::filesystem::path configFolder();
    static std::filesystem::path dataFolder();
    static std::filesystem::path cacheFolder();
    static std::filesystem::path home();
};
