#pragma once
// The exit-time process guard: at the very end of the exit sequence the program looks through the
// system's process list for a process whose executable carries one of the program's own names and,
// when that process is the program itself, ends it there with exit code 259 (the old "still
// active" code), before static destructors run. No Qt here.
//
// Names compared, in order and case for case: "TQ_MAIN.EXE", "TQ_MAINR.EXE", "WESK.EXE",
// "WESKd.EXE". The program's own file is "TQ_Main", so an ordinary run matches nothing and exits
// normally.

#include <string>
#include <sys/types.h>

// The file name (without folder) of the executable of process pid, read from <procRoot>/<pid>/exe.
// False when the link cannot be read (a process of another user, or one that has gone).
bool GetProcessMainModule(pid_t pid, std::string& moduleName, const std::string& procRoot = "/proc");

// Walks the processes in ascending id order; true with the id of the first whose executable name
// equals one of the four names. False when the process list cannot be read or nothing matches.
bool FindProcessByModuleName(pid_t& pid, const std::string& procRoot = "/proc");

// Ends the program with exit code 259 (seen as 3 by a POSIX parent, which keeps 8 bits) when the
// first matching process is the program itself; otherwise returns and the normal exit goes on.
void KillOwnProcess(const std::string& procRoot = "/proc");
