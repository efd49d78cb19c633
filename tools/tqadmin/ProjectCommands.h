#pragma once
// The project subcommands of tqadmin, for checks and tests: they create and delete a project
// through the project records part (ProjectRecords), which the project dialog's project data tool
// forwards to, so both do it the same way.
//
//   tqadmin project-new DB CODE NAME [--categories 0,1] [--grade 0|1|2] [--reinit]
//       Creates the project CODE named NAME with the chosen work categories (default 0,1) and
//       investigation grade (default 0, 甲级) and prints its number. An existing CODE is
//       re-initialised only with --reinit (the dialog's "该工程已存在，需要重新导入数据吗?"
//       answered Yes); without it nothing changes. A creation that fails writes nothing and
//       prints no number: the reason goes to err.
//   tqadmin project-delete DB NUMBER
//       Deletes the project and every row of it, as the Open dialog's delete command does. A
//       number that no project has, or that is also another project's code, is refused.
//
// Both return the process exit code: 0 done, 1 refused or failed (the reason on err), 64 wrong
// arguments (usage on err).

#include <iosfwd>
#include <string>
#include <vector>

class ProjectCommands
{
public:
    enum ExitCode
    {
        kDone = 0,
        kFailed = 1,
        kUsage = 64
    };

    // Run the commands with the arguments that follow "project-new" and "project-delete".
    static int RunNew(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int RunDelete(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // One-line usage texts.
    static const char* UsageNew();
    static const char* UsageDelete();
};
