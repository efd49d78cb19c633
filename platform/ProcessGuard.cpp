#include "platform/ProcessGuard.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{
constexpr std::array<const char*, 4> kOwnNames = {"TQ_MAIN.EXE", "TQ_MAINR.EXE", "WESK.EXE", "WESKd.EXE"};
// The exit code a still running process reports on the old platform.
constexpr int kStillActive = 259;
}

bool GetProcessMainModule(pid_t pid, std::string& moduleName, const std::string& procRoot)
{
    std::error_code ec;
    const auto target = std::filesystem::read_symlink(std::filesystem::path(procRoot) / std::to_string(pid) / "exe", ec);
    if (ec)
        return false;
    std::string name = target.filename().string();
    // The kernel marks an executable replaced on disk while running; the name is still its own.
    const std::string deleted = " (deleted)";
    if (name.size() > deleted.size() && name.compare(name.size() - deleted.size(), deleted.size(), deleted) == 0)
        name.resize(name.size() - deleted.size());
    moduleName = name;
    return true;
}

bool FindProcessByModuleName(pid_t& pid, const std::string& procRoot)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(procRoot, ec);
    if (ec)
        return false;
    std::vector<pid_t> pids;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const std::string name = it->path().filename().string();
        if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            pids.push_back(pid_t(std::stol(name)));
    }
    std::sort(pids.begin(), pids.end());
    for (pid_t candidate : pids) {
        std::string module;
        if (!GetProcessMainModule(candidate, module, procRoot))
            continue;
        for (const char* own : kOwnNames) {
            if (module == own) {
                pid = candidate;
                return true;
            }
        }
    }
    return false;
}

void KillOwnProcess(const std::string& procRoot)
{
    pid_t pid = 0;
    if (!FindProcessByModuleName(pid, procRoot) || pid == 0)
        return;
    // Mend: only the program's own process is ever ended; another program that happens to carry
    // one of these names would otherwise be killed and lose its unsaved work.
    if (pid != getpid())
        return;
    std::fflush(nullptr);
    _exit(kStillActive);
}
