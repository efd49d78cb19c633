#include "platform/TextFile.h"

#include "platform/TemporaryFiles.h"
#include "platform/FileErrorText.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace
{

Status writeError(const std::filesystem::path& path, const std::string& reason)
{
    return Status::Error("无法写入文件 " + path.string() + ": " + reason);
}

std::string errnoText(int err)
{
    return SystemErrorText(err);
}

// Closes the descriptor and removes the temporary file unless release() was called; holds the
// temporary's lock until then, however early the descriptor is closed.
class TempFileOwner
{
public:
    TempFileOwner(int fd, std::string path) : m_fd(fd), m_path(std::move(path)), m_lock(fd) {}
    ~TempFileOwner()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    TempFileOwner(const TempFileOwner&) = delete;
    TempFileOwner& operator=(const TempFileOwner&) = delete;

    int fd() const { return m_fd; }
    // Closes the descriptor; returns the errno of a failed close, else 0.
    int close()
    {
        int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0 ? 0 : errno;
    }
    void release() { m_path.clear(); }

private:
    int m_fd;
    std::string m_path;
    // Declared last: let go after the file is removed or renamed.
    TemporaryLock m_lock;
};

} // namespace

bool TextFile::WriteAll(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0)
    {
        ssize_t n = ::write(fd, p, left);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
        {
            errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool TextFile::ReadAll(const std::filesystem::path& path, std::string& out, int* systemError)
{
    auto fail = [&](int err) {
        if (systemError)
            *systemError = err;
        return false;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    struct stat st{};
    const int statError = ::fstat(fd, &st) != 0 ? errno : 0;
    if (statError != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        return fail(statError != 0 ? statError : S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;)
    {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            return fail(err);
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    out = std::move(bytes);
    return true;
}

Status TextFile::WriteAtomic(const std::filesystem::path& requested, const std::string& bytes, int* systemError)
{
    // The system's error number goes with every failure.
    auto fail = [&](const std::string& reason, int err) {
        if (systemError)
            *systemError = err;
        return writeError(requested, reason);
    };
    auto failErrno = [&]() {
        const int err = errno;
        return fail(errnoText(err), err);
    };
    if (requested.filename().empty())
        return fail("不是文件名", EISDIR);

    // A settings file linked from elsewhere stays a link: the file it points to is replaced.
    std::filesystem::path path = requested;
    std::error_code linkError;
    if (std::filesystem::is_symlink(requested, linkError))
    {
        std::filesystem::path target = std::filesystem::weakly_canonical(requested, linkError);
        if (!linkError)
            path = target;
    }

    std::filesystem::path folder = path.parent_path();
    if (!folder.empty())
    {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec)
            return fail(errnoText(ec.value()), ec.value());
    }

    // The temporary names this process, so that a later run can tell a killed write's leftover.
    std::filesystem::path temporary;
    int fd = TemporaryFiles::Create(path, kTemporaryTag, temporary);
    if (fd < 0)
        return failErrno();
    const std::string pattern = temporary.string();
    TempFileOwner temp(fd, pattern);

    // mkstemp creates the file 0600; an existing file keeps its mode, a new one is readable by all
    // as a file made with open() under the usual umask would be.
    struct stat st{};
    mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::fchmod(temp.fd(), mode);

    if (!WriteAll(temp.fd(), bytes) || ::fsync(temp.fd()) != 0)
        return failErrno();
    if (int err = temp.close(); err != 0)
        return fail(errnoText(err), err);
    if (::rename(pattern.c_str(), path.c_str()) != 0)
        return failErrno();
    temp.release();

    // Make the rename itself durable; a failure here does not undo the write.
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return Status::Ok();
}
