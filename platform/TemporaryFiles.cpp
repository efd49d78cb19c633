#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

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

// The length of a temporary's own name (what is made from it is longer).
std::size_t baseLength(const std::string& tag)
{
    return kPrefix.size() + tag.size() + 1 + kPidDigits + 1 + 6;
}

enum class Lock {
    Taken,
    // Another open file description holds a conflicting lock.
    Busy,
    // The file system keeps no such locks (or the descriptor cannot take this kind).
    Unsupported,
};

// Takes the temporary's lock (its first byte) on fd, without waiting: a write lock for the
// temporary's maker, a read lock for a clean-up's test (which needs no write access). Open file
// description locks belong to the descriptor, not to the process: no other close in the process
// (SQLite's of the same file) lets them go, and a clean-up in the maker's own process finds the
// lock held. They lie clear of the bytes SQLite locks (from 1 GiB on).
Lock lockFile(int fd, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return Lock::Taken;
    return errno == EAGAIN || errno == EACCES ? Lock::Busy : Lock::Unsupported;
}

// Whether path (not followed) is the file open on fd.
bool sameFile(int fd, const std::filesystem::path& path)
{
    struct stat open = {}, named = {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// A regular file (not a link, not a folder) of this user: what a run of this program made.
bool ownRegularFile(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

bool ownRegularFile(const std::filesystem::path& path)
{
    struct stat st = {};
    return ::lstat(path.c_str(), &st) == 0 && ownRegularFile(st);
}

// Removes the temporary at path when it is this user's regular file and its lock can be taken.
void removeIfUnlocked(const std::filesystem::path& path)
{
    if (!ownRegularFile(path))
        return;
    // Not following a link, not waiting on a pipe that took the name meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st = {};
    if (::fstat(fd, &st) == 0 && ownRegularFile(st) && lockFile(fd, F_RDLCK) == Lock::Taken && sameFile(fd, path))
        ::unlink(path.c_str());
    ::close(fd);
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
    // A clean-up of another process may take a new temporary for a leftover in the moment
    // between its making and its lock, and remove it: another one is made.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string pattern = Pattern(base, tag);
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        const Lock lock = lockFile(fd, F_WRLCK);
        if (lock == Lock::Taken ? sameFile(fd, pattern) : lock == Lock::Unsupported) {
            path = pattern;
            return fd;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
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

void TemporaryFiles::RemoveStale(const std::filesystem::path& folder, const std::string& tag)
{
    // The temporaries first, then what was made from their names: those go with their temporary.
    std::vector<std::filesystem::path> derived;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const long owner = OwnerOf(name, tag);
        if (owner == 0 || owner == ::getpid())
            continue;
        if (name.size() > baseLength(tag)) {
            derived.push_back(it->path());
            continue;
        }
        // Mend: a temporary counted as a leftover when no process of its id was running here;
        // one of a live process in another process id namespace (a container, a shared output
        // folder) was removed under it. Only a temporary whose lock nobody holds goes.
        removeIfUnlocked(it->path());
    }
    for (const std::filesystem::path& file : derived) {
        const std::filesystem::path temporary =
            file.parent_path() / file.filename().string().substr(0, baseLength(tag));
        struct stat st = {};
        if (::lstat(temporary.c_str(), &st) == 0 || errno != ENOENT)
            continue;
        if (ownRegularFile(file))
            ::unlink(file.c_str());
    }
}

TemporaryLock::TemporaryLock(int fd) : m_fd(fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1) {}

void TemporaryLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

TemporaryLock& TemporaryLock::operator=(TemporaryLock&& other) noexcept
{
    if (this != &other) {
        Release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}
