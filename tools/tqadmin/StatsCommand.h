#pragma once
// "tqadmin stats DB PROJECT TABLE...": computes statistics tables of a project headlessly, as the
// program's statistics commands do. PROJECT is a project number or code; each TABLE is one of the
// ten statistics tables (g_ZuanKongDKTJ, g_ZuanKongTJ, ...), named without regard to case and
// computed in the order given; "all" stands for the ten in the order of the all-statistics
// command. The project's work categories come from its g_GongCheng rows, the options from
// QUIRN6.INI section TQ_KC, as the program reads them; progress goes to out, and after each table
// what it could not price, by the table it came from:
//   "  g_QuYangTJ: 2 项没有匹配的单价，未计费" (no price row fits the sample, test or interval)
//   "  g_QuYangTJ: 1 项的单价为空，按 0 计费" (priced from an empty library price).
//
// Exit codes: 0 every table computed; 1 the database or project could not be opened, or a table
// failed (its reason on err; that table keeps its previous rows, tables computed before it stay
// computed, later ones are not started); 64 wrong arguments (usage on err).

#include <iosfwd>
#include <string>
#include <vector>

class StatsCommand
{
public:
    enum ExitCode
    {
        kDone = 0,
        kFailed = 1,
        kUsage = 64
    };

    // Runs the command with the arguments that follow "stats".
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // One-line usage text.
    static const char* Usage();
};
