#pragma once
// What another program (a second TQ_Main, tqadmin) does to a project that a command of ours has
// chosen and not yet written: deletes it, or deletes it and makes a project that takes its number.
// It works through a connection of its own, with the routines the program and tqadmin use, so the
// tests put it between the choice of a project and the write (FeeSession::beforeProjectWrite).

#include <filesystem>
#include <string>

namespace AnotherProgram
{
// Deletes project number from every table, as "tqadmin project-delete" does. False (with a test
// failure) when that fails.
bool DeleteProject(const std::filesystem::path& feeDatabase, int number);
// Makes a project of code and name with the work categories 0 and 1, as "tqadmin project-new"
// does: it takes the next free number, which is the number of a project just deleted when that
// had the highest. The number it took, or -2 (with a test failure) when that fails.
int CreateProject(const std::filesystem::path& feeDatabase, const std::string& code, const std::string& name);
}
