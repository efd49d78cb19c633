#pragma once
// The tqadmin program run as a user runs it: its own process, its exit code and what it printed.

#include "platform/TextFile.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

struct ProgramRun
{
    int exitCode = -1;
    std::string output;
};

// Runs the tqadmin program with args and waits for it; stdout and stderr are captured together in
// outputFile. The program inherits this process's environment.
inline ProgramRun runTqadmin(const std::vector<std::string>& args, const std::filesystem::path& outputFile)
{
    std::string command = std::string("'") + TQADMIN_EXE + "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    command += " >'" + outputFile.string() + "' 2>&1";
    ProgramRun run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    TextFile::ReadAll(outputFile, run.output);
    return run;
}
