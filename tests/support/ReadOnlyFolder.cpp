/*
 * Forks a child that tries bindReadOnly, then becomeNobody if that fails, and calls piece once
 * either has worked. Both report success as an empty string, and only after cannotWrite has
 * confirmed the result. The answer comes back through a pipe as one digit for the Way followed by
 * the failure text. The exit code tells the parent how to read it: with kUnavailable the whole
 * text is the reason instead.
 */
#include "support/ReadOnlyFolder.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The child's exit code when the folder could not be made read-only.
constexpr int kUnavailable = 77;
constexpr uid_t kNobody = 65534;

// Opens without O_CREAT, so the file must exist. The text goes out in a single write, as the id
// maps in /proc require, and a short write counts as failure.
bool writeText(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return written;
}

void writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    // A pipe may take only part of a long text, so each round goes on from what was written.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0 && errno != EINTR)
            return;
        if (n > 0)
            done += std::size_t(n);
    }
}

// access() reports a read-only mount even to root, whom permission bits would not stop.
bool cannotWrite(const std::string& folder)
{
    return ::access(folder.c_str(), W_OK) != 0;
}

// In the child: the folder mounted read-only in mount (and, unless root, user) namespaces of the
// child's own. Empty on success, else why not.
std::string bindReadOnly(const std::string& folder)
{
    // Read before unshare: in a new user namespace the ids have no mapping until the maps are
    // written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("unshare(CLONE_NEWUSER|CLONE_NEWNS): ") + std::strerror(errno);
        // Without this the kernel refuses the gid_map of an unprivileged process.
        writeText("/proc/self/setgroups", "deny");
        // With uid 1000 the line is "0 1000 1": root inside stands for user 1000 outside, for one
        // id.
        if (!writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "the user namespace's id maps cannot be written";
    }
    // Where / is a shared mount, the bind mount below would otherwise spread to the parent's
    // namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mount --make-rprivate /: ") + std::strerror(errno);
    // Binding the folder onto itself gives it a mount of its own, so read-only applies to it and
    // not to the whole file system.
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return std::string("mount --bind: ") + std::strerror(errno);
    // A remount must keep the flags that the mount below carries (locked in a user namespace).
    struct statvfs fs
    {
    };
    unsigned long keep = 0;
    if (::statvfs(folder.c_str(), &fs) == 0) {
        keep |= (fs.f_flag & ST_NOSUID) ? MS_NOSUID : 0;
        keep |= (fs.f_flag & ST_NODEV) ? MS_NODEV : 0;
        keep |= (fs.f_flag & ST_NOEXEC) ? MS_NOEXEC : 0;
        keep |= (fs.f_flag & ST_NOATIME) ? MS_NOATIME : 0;
        keep |= (fs.f_flag & ST_NODIRATIME) ? MS_NODIRATIME : 0;
        keep |= (fs.f_flag & ST_RELATIME) ? MS_RELATIME : 0;
    }
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | keep, nullptr) != 0)
        return std::string("mount -o remount,bind,ro: ") + std::strerror(errno);
    if (!cannotWrite(folder))
        return "the read-only mount can still be written";
    return {};
}

// In a root child: become "nobody". Empty on success, else why not.
std::string becomeNobody(const std::string& folder)
{
    if (::getuid() != 0)
        return "not root, so no other user to become";
    // The groups go first, because after setuid the process may no longer change them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        return std::string("setuid(nobody): ") + std::strerror(errno);
    if (!cannotWrite(folder))
        return "nobody may write the folder";
    return {};
}
} // namespace

ReadOnlyFolder::Outcome ReadOnlyFolder::Run(const std::filesystem::path& folder,
                                            const std::function<std::string()>& piece)
{
    Outcome outcome;
    int fds[2];
    // Close-on-exec keeps a program started by piece from holding the write end open, which would
    // leave the parent reading.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        outcome.reason = std::string("pipe: ") + std::strerror(errno);
        return outcome;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        outcome.reason = std::string("fork: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return outcome;
    }
    if (child == 0) {
        ::close(fds[0]);
        const std::string path = folder.string();
        char way = '0' + char(Way::BindMount);
        std::string why = bindReadOnly(path);
        if (!why.empty()) {
            const std::string asNobody = becomeNobody(path);
            if (!asNobody.empty()) {
                writeAll(fds[1], "no read-only bind mount (" + why + ") and no unprivileged user (" + asNobody + ")");
                ::_exit(kUnavailable);
            }
            way = '0' + char(Way::Unprivileged);
        }
        std::string failure;
        try {
            failure = piece();
        } catch (const std::exception& e) {
            failure = std::string("exception: ") + e.what();
        } catch (...) {
            failure = "an exception";
        }
        // The digit is sent even when failure is empty: "0" alone is a pass under the bind mount.
        writeAll(fds[1], std::string(1, way) + failure);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    // Read to the end before waitpid, since a child blocked on a full pipe would never exit.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, std::size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kUnavailable) {
        outcome.reason = text;
        return outcome;
    }
    // A finished piece sends at least its digit, so empty text is abnormal too. Setting way keeps
    // the crash from passing as Unavailable, which tests skip.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
        outcome.way = Way::BindMount;
        outcome.failure = "the child process running the test ended abnormally (status " + std::to_string(status) + ")";
        return outcome;
    }
    // "1wrong size" becomes Way::Unprivileged with the failure "wrong size".
    outcome.way = Way(text[0] - '0');
    outcome.failure = text.substr(1);
    return outcome;
}
