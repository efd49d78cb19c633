#pragma once
// What the tqadmin commands that work on a fee database share: the database opened as the
// program's own fee database (g_Databases[2]) for the duration of one command, the session that
// command hands to the core, and whole-number arguments.

#include "db/CategoryFlags.h"
#include "db/FeeSession.h"

#include <functional>
#include <ostream>
#include <string>

class FeeDatabaseSession
{
public:
    // Opens path with the program's connection string as a fee database (any other file is
    // refused, its reason kept on g_Databases[2]); isOpen() tells whether it worked.
    explicit FeeDatabaseSession(const std::string& path);
    // Closes the connection and clears its flag.
    ~FeeDatabaseSession();
    FeeDatabaseSession(const FeeDatabaseSession&) = delete;
    FeeDatabaseSession& operator=(const FeeDatabaseSession&) = delete;

    bool isOpen() const { return m_open; }

    // The session of the command, the one way a command gets one: the fee database, no
    // investigation source, no project, no category chosen, the options of QUIRN6.INI, messages
    // and progress (either may be null).
    static FeeSession Session(IMessageService* messages = nullptr, IProgress* progress = nullptr);
    // Tests only: every session that Session() makes afterwards carries hook as its
    // beforeProjectWrite, to delete or replace the command's project between its look-up and the
    // write (empty: none, as in every run of tqadmin).
    static void SetBeforeProjectWrite(std::function<void()> hook);

    // The whole number text stands for, with nothing else around it.
    static bool ParseInt(const std::string& text, int& value);

    // The project a command names by number or code (GCBH): a whole number names the project of
    // that number, other text the project of that code (blanks around it and letter case do not
    // count). A number that no project has names the project whose code it is. False, with the
    // reason written to err, when no project answers to the text, when the project table cannot
    // be read, or when the text is the number of one project and the code of another (both named).
    // The project table is read through the command's session, whose projectNo and projectCode
    // then name the project found: the number and code that every routine writing into it checks
    // again under its write lock (another program may delete or replace it meanwhile).
    static bool ResolveProject(FeeSession& session, const std::string& numberOrCode, int& project, std::ostream& err);

    // The project a command names by number or code (GCBH), with its chosen work categories.
    // False, with the reason written to err, when there is no such project or it has no
    // project record.
    static bool FindProject(FeeSession& session, const std::string& numberOrCode, int& project, CategoryFlags& flags,
                            std::ostream& err);

private:
    bool m_open = false;
};
