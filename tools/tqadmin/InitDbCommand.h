#pragma once
// "tqadmin initdb [--schema DIR] PATH": creates a fresh fee database at PATH from the schema
// and seed scripts (see SchemaFiles for where they are found).

#include <ostream>
#include <string>
#include <vector>

class InitDbCommand
{
public:
    // Exit codes of the command.
    enum ExitCode
    {
        kCreated = 0,
        kFailed = 1,
        kTargetExists = 2,
        kUsage = 64
    };

    // Runs the command with the arguments that follow "initdb". Progress and errors go to
    // out and err; returns one of the exit codes above.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // One-line usage text.
    static const char* Usage();
};
