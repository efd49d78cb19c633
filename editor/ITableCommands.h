#pragma once
// What a table window asks of the program for the commands that reach beyond the table itself:
// recomputing a statistics table and producing its workbook (both need the current project's
// categories, the options in force and the report export), refreshing the workspace bar after
// the window replaced library rows, and closing a project that is gone. The program implements
// it; tests use a recording fake.

#include <string>

class ITableCommands
{
public:
    virtual ~ITableCommands() = default;

    // Recomputes one statistics table of the current project. Any failure has been told to the
    // user once; true when the table was computed.
    virtual bool ComputeStatistics(const std::string& tableName) = 0;
    // Asks for a workbook's heading and produces the workbook of one statistics table; every
    // outcome is told to the user.
    virtual void MakeResultTable(const std::string& tableName) = 0;
    // The window changed rows that other windows and the workspace bar show.
    virtual void RefreshWorkspace() = 0;
    // The window found its project gone (another program deleted it, or deleted it and made a
    // project that took its number); why says so. The program tells the user and closes the
    // project with its windows, without writing what they hold unwritten.
    virtual void ProjectGone(const std::string& why) = 0;
};
