#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace
{
// Mend: any "<name>.tmp-<digits>-<6 letters>" of a process not running was removed as a leftover,
// a user's "plan.tmp-123456-backup" with it. The names are now hidden, the program's own and of a
// fixed length, so that no user's file is taken for a temporary.
constexpr std::string_view kPrefix = ".tqtemp-";
// A process id zero-padded to a fixed width (Linux's largest is 4194304).
constexpr std::size_t kPidDigits = 10;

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
    const std::string pid = std::to_string(::getpid());
    const std::string name =
        std::string(kPrefix) + tag + "-" + std::string(kPidDigits - pid.size(), '0') + pid + "-XXXXXX";
    return (base.parent_path() / name).string();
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
    const std::string head = std::string(kPrefix) + tag + "-";
    // head, the process id, "-", the six characters.
    const std::size_t length = head.size() + kPidDigits + 1 + 6;
    if (fileName.size() < length || fileName.compare(0, head.size(), head) != 0)
        return 0;
    long pid = 0;
    for (std::size_t p = head.size(); p < head.size() + kPidDigits; ++p) {
        if (fileName[p] < '0' || fileName[p] > '9')
            return 0;
        pid = pid * 10 + (fileName[p] - '0');
    }
    if (fileName[head.size() + kPidDigits] != '-' || !isRandomPart(fileName, head.size() + kPidDigits + 1))
        return 0;
    const std::string rest = fileName.substr(length);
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
        // A run of this program made it as this user, a regular file (lstat: a link is not
        // followed and not removed).
        struct stat st = {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        std::error_code ignored;
        std::filesystem::remove(it->path(), ignored);
    }
}
