#pragma once
// ScriptDatabase: a connection to one existing database file that scripts build (the fee database
// of initdb), without the program's own setup (CADODataBase's journal, foreign keys and checks):
// the scripts set what they need.

#include "db/SqliteHandle.h"
#include "platform/Status.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class ScriptDatabase
{
public:
    // Opens file for reading and writing; a missing file is never created. On failure the error
    // is SQLite's reason in Chinese where it is the file's fault (DbErrorTranslator::SqliteText).
    Status open(const std::filesystem::path& file);

    // Runs every statement of sql in turn, each to its end. On failure false, with failedAt the
    // position in sql where the failing statement's text begins (blanks and comments before it
    // included) and reason as message() words it.
    bool runScript(const std::string& sql, std::size_t& failedAt, std::string& reason);

    // The first column of every row of sql, as text ("" for null), appended to out.
    bool queryColumn(const std::string& sql, std::vector<std::string>& out);

    // Whether a transaction a script began is still open.
    bool inTransaction() const;

    // SQLite's last error as it words it, and as DbErrorTranslator::SqliteMessage gives it.
    std::string sqliteText() const;
    std::string message() const;

    // Closes the file; false when SQLite could not (a statement still open).
    bool close();

private:
    SqliteHandle m_db;
};
