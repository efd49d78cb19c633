#pragma once
// What a table window asks of the program for the commands that reach beyond the table itself:
// recomputing a statistics table and producing its workbook (both need the current project's
// categories, the options in force and the report export), telling the other windows and the
// workspace bar that the window changed rows of its table, and closing a project that is gone.
// The program implements it; tests use a recording fake.

#include <string>
#include <vector>

class ITableCommands
{
public:
    virtual ~ITableCommands() = default;

    // Recomputes one statistics table of the current project; the windows of the tables it
    // changed read them again. Any failure has been told to the user once; true when the table was
    // computed.
    virtual bool ComputeStatistics(const std::string& tableName) = 0;
    // Asks for a workbook's heading and produces the workbook of one statistics table; every
    // outcome is told to the user.
    virtual void MakeResultTable(const std::string& tableName) = 0;
    // Rows of these tables changed (the window's own after a restore, a batch edit, a delete or a
    // text import, with the tables whose keys follow it; those a single row's write moved through
    // their keys): every open window of one of them, the asking one included, reads its rows
    // again, and the workspace bar refreshes.
    virtual void TablesChanged(const std::vector<std::string>& tables) = 0;
    // The window found its project gone (another program deleted it, or deleted it and made a
    // project that took its number); why says so. The program tells the user and closes the
    // project with its windows, without writing what they hold unwritten.
    virtual void ProjectGone(const std::string& why) = 0;
};
