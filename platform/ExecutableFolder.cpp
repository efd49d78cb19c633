/*
 * Resolves the program's own link, falling back to the current folder, or an empty path if both
 * fail.
 */
#include "platform/ExecutableFolder.h"

#include <system_error>

std::filesystem::path ExecutableFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path(error);
    return exe.parent_path();
}
