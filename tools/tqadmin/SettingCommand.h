#pragma once
// "tqadmin setting [--if-missing] KEY NAME [VALUE]": reads a value of the per-user settings (the
// registry's key paths and value names, e.g. 'Software\Varnholt\ZUVEK' 'TQ_KC Data Source'), or
// writes it. With --if-missing the value is written only when the setting has none, as an
// installer does (scripts/run.sh): a value the user has set is kept.

#include <ostream>
#include <string>
#include <vector>

class SettingCommand
{
public:
    enum ExitCode
    {
        kDone = 0,
        kMissing = 1,
        kFailed = 2,
        kUsage = 64
    };

    // With KEY NAME: prints the value (exit 0), or says on err that it is not set (exit 1). With
    // KEY NAME VALUE: writes the value, or with --if-missing keeps one that is there, and says on
    // out which it did (exit 0); exit 2 when the write fails.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static const char* Usage();
};
