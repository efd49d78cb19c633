// tqadmin: maintenance commands for the fee database. Each subcommand lives in its own class;
// add a row to the table below to add one.

#include "platform/HeapSettings.h"
#include "platform/IniFile.h"
#include "tools/tqadmin/ConsoleMessages.h"
#include "tools/tqadmin/ImportCommand.h"
#include "tools/tqadmin/InitDbCommand.h"
#include "tools/tqadmin/ProjectCommands.h"
#include "tools/tqadmin/ReportCommand.h"
#include "tools/tqadmin/SettingCommand.h"
#include "tools/tqadmin/StatsCommand.h"
#include "tools/tqadmin/UserTextStream.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace
{
struct Subcommand
{
    const char* name;
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    const char* (*usage)();
};

const Subcommand kSubcommands[] = {
    {"initdb", &InitDbCommand::Run, &InitDbCommand::Usage},
    {"project-new", &ProjectCommands::RunNew, &ProjectCommands::UsageNew},
    {"project-delete", &ProjectCommands::RunDelete, &ProjectCommands::UsageDelete},
    {"stats", &StatsCommand::Run, &StatsCommand::Usage},
    {"setting", &SettingCommand::Run, &SettingCommand::Usage},
    {"import", &ImportCommand::Run, &ImportCommand::Usage},
    {"report", &ReportCommand::Run, &ReportCommand::Usage},
};

int usage(std::ostream& err)
{
    err << "用法:\n";
    for (const Subcommand& c : kSubcommands)
        err << "  " << c.usage() << "\n";
    return 64;
}
} // namespace

int main(int argc, char** argv)
{
    HeapSettings::KeepFreedMemory();
    // Mend: the database's and the system's English texts reached the user as they came.
    UserTextStream err(std::cerr);
    // A line of QUIRN6.INI (or any INI file a command reads) that cannot be read is named once.
    ConsoleMessages settingsWarnings(err, IMessageService::Answer::Ok);
    IniFile::SetMessageService(&settingsWarnings);
    if (argc < 2)
        return usage(err);
    for (const Subcommand& c : kSubcommands) {
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(std::vector<std::string>(argv + 2, argv + argc), std::cout, err);
    }
    err << "未知的命令: " << argv[1] << "\n";
    return usage(err);
}
