/*
 * Works out per-user folder paths afresh from the environment at each call; it only composes paths
 * and creates nothing on disk.
 */
#include "platform/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

const char* UserFolders::environment(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset; otherwise an empty XDG_CONFIG_HOME would give the
    // relative path "Varnholt".
    return (value && *value) ? value : nullptr;
}

std::filesystem::path UserFolders::home()
{
    if (const char* home = environment("HOME"))
        return home;
    // Without HOME the password database decides; if that fails too, "." makes the folders
    // relative to the working directory.
    const passwd* user = getpwuid(getuid());
    return (user && user->pw_dir && *user->pw_dir) ? user->pw_dir : ".";
}

std::filesystem::path UserFolders::configFolder()
{
    if (const char* config = environment("XDG_CONFIG_HOME"))
        return std::filesystem::path(config) / "Varnholt";
    return home() / ".config" / "Varnholt";
}

std::filesystem::path UserFolders::dataFolder()
{
    if (const char* data = environment("XDG_DATA_HOME"))
        return std::filesystem::path(data) / "Varnholt";
    return home() / ".local" / "share" / "Varnholt";
}

std::filesystem::path UserFolders::cacheFolder()
{
    if (const char* cache = environment("XDG_CACHE_HOME"))
        return std::filesystem::path(cache) / "Varnholt";
    return home() / ".cache" / "Varnholt";
}
