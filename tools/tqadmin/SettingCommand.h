#pragma once
// "tqadmin setting KEY NAME [VALUE]": reads a value of the per-user settings (the registry's key
// paths and value names, e.g. 'Software\Varnholt\ZUVEK' 'TQ_KC Data Source'), or writes it when
// it is absent, as an installer does: a value the user has set is never overwritten.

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

    // With KEY NAME: prints the value (exit 0), or says on err that it is not set (exit 1). With KEY NAME VALUE:
    // writes the value unless one exists (exit 0 either way), exit 2 when the write fails.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static const char* Usage();
};
