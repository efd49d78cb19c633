#pragma once
// What the tqadmin commands that work on a fee database share: the database opened as the
// program's own fee database (g_Databases[2]) for the duration of one command, and whole-number
// arguments.

#include <string>

class FeeDatabaseSession
{
public:
    // Opens path with the program's connection string; isOpen() tells whether it worked.
    explicit FeeDatabaseSession(const std::string& path);
    // Closes the connection and clears its flag.
    ~FeeDatabaseSession();
    FeeDatabaseSession(const FeeDatabaseSession&) = delete;
    FeeDatabaseSession& operator=(const FeeDatabaseSession&) = delete;

    bool isOpen() const { return m_open; }

    // The whole number text stands for, with nothing else around it.
    static bool ParseInt(const std::string& text, int& value);

private:
    bool m_open = false;
};
