/*
 * Keeps small remembered settings as strings in RegistryStore, under a key built from the section
 * name. The integer and folder calls go through the two string calls, so all share one key layout
 * and one way of falling back to a default. Nothing is cached here: each read or write uses a new
 * RegistryStore.
 */
#include "platform/AppProfile.h"

#include "platform/RegistryStore.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace
{
const char* const kFolders = "Folders";
}

std::string AppProfile::KeyOf(const std::string& section)
{
    return "Software\\Varnholt\\TQ_Main\\" + section;
}

std::string AppProfile::GetProfileString(const std::string& section, const std::string& entry,
                                         const std::string& defaultValue)
{
    std::string value;
    return RegistryStore().QueryValue(KeyOf(section), entry, value) ? value : defaultValue;
}

int AppProfile::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue)
{
    const std::string text = GetProfileString(section, entry, {});
    int value = 0;
    // from_chars skips no blanks and takes no plus sign, and the end check refuses trailing text:
    // "12" gives 12, while " 12", "12px" or a number too large for int gives defaultValue.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : defaultValue;
}

Status AppProfile::WriteProfileString(const std::string& section, const std::string& entry, const std::string& value)
{
    return RegistryStore().SetValue(KeyOf(section), entry, value);
}

Status AppProfile::WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    return WriteProfileString(section, entry, std::to_string(value));
}

std::string AppProfile::GetLastFolder(const std::string& purpose, const std::string& fallback)
{
    const std::string folder = GetProfileString(kFolders, purpose, {});
    // The error_code overload does not throw, so a folder that cannot be examined counts as gone.
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error) ? folder : fallback;
}

Status AppProfile::WriteLastFolder(const std::string& purpose, const std::string& path)
{
    std::error_code error;
    const std::filesystem::path chosen(path);
    // What is not an existing folder loses its last component: "/data/out.csv" is kept as "/data".
    // A bare "out.csv" leaves an empty text, which GetLastFolder treats as none kept.
    const std::filesystem::path folder = std::filesystem::is_directory(chosen, error) ? chosen : chosen.parent_path();
    return WriteProfileString(kFolders, purpose, folder.string());
}
