#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace
{
bool isAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Six characters of mkstemp's alphabet at name[at].
bool isRandomPart(const std::string& name, std::size_t at)
{
    if (at + 6 > name.size())
        return false;
    for (std::size_t i = at; i < at + 6; ++i)
        if (!isAlnum(name[i]))
            return false;
    return true;
}
}

std::string TemporaryFiles::Pattern(const std::filesystem::path& base, const std::string& tag)
{
    return base.string() + "." + tag + "-" + std::to_string(::getpid()) + "-XXXXXX";
}

int TemporaryFiles::Create(const std::filesystem::path& base, const std::string& tag, std::filesystem::path& path)
{
    std::string pattern = Pattern(base, tag);
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        path = pattern;
    return fd;
}

long TemporaryFiles::OwnerOf(const std::string& fileName, const std::string& tag)
{
    const std::string marker = "." + tag + "-";
    const std::size_t at = fileName.rfind(marker);
    if (at == std::string::npos || at == 0)
        return 0;
    std::size_t p = at + marker.size();
    long pid = 0;
    const std::size_t digits = p;
    for (; p < fileName.size() && fileName[p] >= '0' && fileName[p] <= '9' && p - digits < 10; ++p)
        pid = pid * 10 + (fileName[p] - '0');
    if (p == digits || p >= fileName.size() || fileName[p] != '-' || !isRandomPart(fileName, p + 1))
        return 0;
    const std::string rest = fileName.substr(p + 7);
    // What others make from the temporary's name: SQLite's journal, libzip's file of its save.
    const bool known = rest.empty() || rest == "-journal" || rest == "-wal" || rest == "-shm" ||
                       (rest.size() == 7 && rest[0] == '.' && isRandomPart(rest, 1));
    return known && pid > 0 ? pid : 0;
}

bool TemporaryFiles::ProcessAlive(long pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void TemporaryFiles::RemoveStale(const std::filesystem::path& folder, const std::string& tag)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const long owner = OwnerOf(it->path().filename().string(), tag);
        if (owner == 0 || ProcessAlive(owner))
            continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored))
            std::filesystem::remove(it->path(), ignored);
    }
}
