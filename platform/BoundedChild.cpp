/*
 * Forks a child that runs the work and sends the result back through a pipe, while the parent
 * reads against a deadline and turns what it saw into an Outcome. The child puts a length before
 * its bytes, and the parent accepts them only when that length matches what arrived. The order
 * matters: the parent closes its write end before reading, and kills a late or oversized child
 * before waiting for it.
 */
#include "platform/BoundedChild.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The address space the process uses now, in bytes (0 when it cannot be read).
std::uint64_t addressSpaceInUse()
{
    // The first number in statm is the total program size in pages: 25600 pages of 4096 bytes give
    // 104857600.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long long pages = 0;
    const bool read = std::fscanf(statm, "%llu", &pages) == 1;
    std::fclose(statm);
    return read ? pages * std::uint64_t(sysconf(_SC_PAGESIZE)) : 0;
}

bool writeAll(int fd, const char* data, size_t size)
{
    // A pipe may take only part of the data at once, so the loop goes on from where the last write
    // stopped.
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

[[noreturn]] void runChild(int out, pid_t parent, const std::function<std::string()>& work,
                           const BoundedChild::Limits& limits, std::uint64_t inUse)
{
    // Die with the caller, so that a loop cannot outlive it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A caller that died before prctl took effect would send no signal. The parent id taken before
    // the fork shows this case.
    if (getppid() != parent)
        _exit(126);
    // The caller's handlers (a crash reporter, a fuzzer's) are not the child's: a fault ends it.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE, SIGXCPU, SIGTERM, SIGALRM})
        std::signal(sig, SIG_DFL);
    // The signal mask is inherited through fork. A SIGXCPU left blocked would not end the child at
    // its soft CPU limit.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Whatever the work prints (a library's warnings, by the megabyte) goes nowhere.
    const int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
    }
    // Two seconds above the wall-clock limit, so the parent's deadline normally comes first: 10000
    // ms give a soft limit of 12 s (SIGXCPU) and a hard one of 13 s (SIGKILL).
    const rlim_t cpuSeconds = rlim_t(limits.time.count() / 1000 + 2);
    const rlimit cpu{cpuSeconds, cpuSeconds + 1};
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CPU, &cpu);
    setrlimit(RLIMIT_CORE, &core);
    // RLIMIT_AS also counts the mappings inherited from the caller, so the budget goes on top of
    // them. With the size unknown, no limit is set.
    if (inUse > 0) {
        const rlimit memory{rlim_t(inUse + limits.memory), rlim_t(inUse + limits.memory)};
        setrlimit(RLIMIT_AS, &memory);
    }
    std::string bytes;
    try {
        bytes = work();
    } catch (...) {
        // _exit, unlike exit, does not flush the stdio buffers copied from the caller, whose text
        // could otherwise be written twice.
        _exit(125);
    }
    // An 8-byte little-endian length frames the bytes: a child cut off while writing never
    // passes for one that finished.
    char header[8];
    // Lowest byte first: a size of 300 (0x12C) is sent as 2C 01 and six zero bytes.
    std::uint64_t size = bytes.size();
    for (char& byte : header) {
        byte = char(size & 0xff);
        size >>= 8;
    }
    const bool written = writeAll(out, header, sizeof header) && writeAll(out, bytes.data(), bytes.size());
    _exit(written ? 0 : 124);
}
} // namespace

BoundedChild::Result BoundedChild::Run(const std::function<std::string()>& work, const Limits& limits)
{
    Result result;
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0)
        return result;
    const std::uint64_t inUse = addressSpaceInUse();
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(pipe[0]);
        close(pipe[1]);
        return result;
    }
    if (child == 0) {
        // If the child kept this read end, its writes would not fail once the parent had closed
        // its own.
        close(pipe[0]);
        runChild(pipe[1], parent, work, limits, inUse);
    }
    // While the parent held a write end, read would never report the end of the data.
    close(pipe[1]);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limits.time;
    // The budget covers the result alone; the 8 bytes of the length header come on top.
    const std::uint64_t most = limits.memory + 8;
    std::string got;
    bool timedOut = false, tooLarge = false;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait{pipe[0], POLLIN, 0};
        const int ready = poll(&wait, 1, int(std::min<std::chrono::milliseconds::rep>(left.count(), 1 << 30)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            timedOut = true;
            break;
        }
        if (ready < 0)
            break;
        const ssize_t n = read(pipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got.append(buffer, size_t(n));
        if (got.size() > most) {
            tooLarge = true;
            break;
        }
    }
    if (timedOut || tooLarge)
        kill(child, SIGKILL);
    // Closed before the wait, so that a child still writing gets an error instead of blocking on a
    // full pipe while the parent waits for it.
    close(pipe[0]);
    int status = 0;
    pid_t waited;
    do
        waited = waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);

    // Running out of CPU time counts as a timeout too. The status is looked at only when waitpid
    // really returned this child.
    if (timedOut || (waited == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)) {
        result.outcome = Outcome::TimedOut;
        return result;
    }
    if (tooLarge) {
        result.outcome = Outcome::TooLarge;
        return result;
    }
    result.outcome = Outcome::Failed;
    // A status that cannot be had (SIGCHLD ignored by the caller) leaves the frame to decide.
    const bool exitedWell = waited != child || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (!exitedWell || got.size() < 8)
        return result;
    // Rebuilt from the highest byte down: 2C 01 and six zeros give 300 again, and got must then
    // hold exactly 308 bytes. A shorter or longer frame stays Failed.
    std::uint64_t size = 0;
    for (int i = 7; i >= 0; --i)
        size = (size << 8) | std::uint8_t(got[size_t(i)]);
    if (size != got.size() - 8)
        return result;
    result.outcome = Outcome::Done;
    result.bytes = got.substr(8);
    return result;
}
