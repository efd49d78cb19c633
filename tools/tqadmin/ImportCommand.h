#pragma once
// "tqadmin import DB PROJECT SOURCE [--project-index N] [--answers yes,no,...] [--cut on|off]":
// imports an investigation project into a project of the fee database headlessly, as the program's
// re-import of all data does: the project record takes the source's collar elevations, then the
// whole sequence of importers and clean-ups runs in one transaction.
//
// PROJECT is a project number or code; its work categories come from its g_GongCheng rows. SOURCE
// is an investigation database (Access or SQLite); it is read into memory and never written.
// --project-index names the investigation project (GCSY); without it the source must hold exactly
// one. Questions (a missing library item) take the answers given, in order, then yes. --cut sets
// the option YW_CUT_MORE; without it the option is read from QUIRN6.INI as the program reads it.
// The row counts of the imported tables go to out, messages and the summary of failed steps to err.
//
// Exit codes: 0 every step imported; 1 the database, project or source could not be used, or a
// step failed (that step kept its old rows); 64 wrong arguments (usage on err).

#include <iosfwd>
#include <string>
#include <vector>

class ImportCommand
{
public:
    enum ExitCode
    {
        kDone = 0,
        kFailed = 1,
        kUsage = 64
    };

    // Runs the command with the arguments that follow "import".
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // One-line usage text.
    static const char* Usage();
};
