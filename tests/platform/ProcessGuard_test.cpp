// The exit-time process guard, on a made-up process list (folders named by process id, each with
// an "exe" link to its executable) and on the real one.

#include "platform/ProcessGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace
{
void addProcess(const TempDir& proc, pid_t pid, const std::string& executable)
{
    const auto folder = proc / std::to_string(pid);
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink("/opt/programs/" + executable, folder / "exe");
}

// Runs KillOwnProcess in a child process; its exit status (-1 when it did not exit normally).
int exitStatusOfGuardedChild(const std::string& procRoot)
{
    const pid_t child = fork();
    if (child == 0) {
        KillOwnProcess(procRoot);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}

TEST(ProcessGuard, NamesMatchCaseForCaseInProcessOrder)
{
    struct Case
    {
        std::vector<std::pair<pid_t, std::string>> processes;
        pid_t expected; // 0: no match
    };
    const Case cases[] = {
        {{{10, "TQ_Main.exe"}, {20, "tq_main.exe"}}, 0},
        {{{30, "TQ_MAIN.EXE"}}, 30},
        {{{40, "bash"}, {12, "WESKd.EXE"}, {35, "TQ_MAINR.EXE"}}, 12},
        {{{7, "WESKD.EXE"}, {8, "WESK.EXE"}}, 8},
        {{{9, "TQ_Main"}}, 0},
    };
    for (const Case& c : cases) {
        TempDir proc;
        for (const auto& [pid, name] : c.processes)
            addProcess(proc, pid, name);
        SCOPED_TRACE(c.processes.front().second);
        pid_t found = 0;
        EXPECT_EQ(FindProcessByModuleName(found, proc.path().string()), c.expected != 0);
        EXPECT_EQ(found, c.expected);
    }
}

TEST(ProcessGuard, UnreadableProcessesAreSkipped)
{
    TempDir proc;
    std::filesystem::create_directories(proc / "5"); // no exe link: another user's process
    std::filesystem::create_directories(proc / "self");
    addProcess(proc, 6, "WESK.EXE");
    pid_t found = 0;
    EXPECT_TRUE(FindProcessByModuleName(found, proc.path().string()));
    EXPECT_EQ(found, 6);
    std::string name;
    EXPECT_FALSE(GetProcessMainModule(5, name, proc.path().string()));
}

TEST(ProcessGuard, OwnProcessEndsWithStillActiveCode)
{
    TempDir proc;
    // The child's id is known only inside it, so the child adds its own entry before the guard runs.
    const pid_t child = fork();
    if (child == 0) {
        addProcess(proc, getpid(), "TQ_MAIN.EXE");
        KillOwnProcess(proc.path().string());
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 259 & 0xff);
}

TEST(ProcessGuard, AnotherProgramOfThatNameIsNeverSignalled)
{
    // A real process that carries one of the names comes first in the list.
    const pid_t bystander = fork();
    if (bystander == 0) {
        pause();
        _exit(0);
    }
    TempDir proc;
    addProcess(proc, bystander, "WESK.EXE");
    EXPECT_EQ(exitStatusOfGuardedChild(proc.path().string()), 0);
    int status = 0;
    EXPECT_EQ(waitpid(bystander, &status, WNOHANG), 0) << "the other program was ended";
    kill(bystander, SIGKILL);
    waitpid(bystander, &status, 0);
}

TEST(ProcessGuard, RealProcessListFindsNothingForThisProgram)
{
    pid_t found = 0;
    // The test program's own name matches none of the four.
    if (FindProcessByModuleName(found)) {
        EXPECT_NE(found, getpid());
    }
    EXPECT_EQ(exitStatusOfGuardedChild("/proc"), 0);
}
