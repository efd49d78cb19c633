#pragma once
// A fee database for the table editor's tests: a fresh SQLite file in a temporary folder built
// from the schema, the configuration rows (layouts and captions) and the editor's fixture rows,
// with a connection opened on it. Raw look-ups go straight to SQLite, beside the wrappers.

#include "db/CADODataBase.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

// The code of a project of editor_projects.sql, as a window's request names it.
inline std::string EditorProjectCode(int project)
{
    return "E" + std::to_string(project);
}

class EditorTestDatabase
{
public:
    // Builds the database with the projects of editor_projects.sql and the fixture scripts
    // (names in tests/fixtures); ok() tells whether it worked (error() says why not).
    explicit EditorTestDatabase(const std::vector<std::string>& fixtures = {"editor_rows.sql"});

    bool ok() const { return m_ok; }
    const std::string& error() const { return m_error; }
    CADODataBase& database() { return m_database; }
    const std::string& path() const { return m_path; }

    // Runs sql on the file (outside the wrappers); false with error() set.
    bool exec(const std::string& sql);
    // The first column of each row of a query, as text ("" for null).
    std::vector<std::string> column(const std::string& sql);
    // The first column of the first row ("" when there is none).
    std::string value(const std::string& sql);

private:
    QTemporaryDir m_dir;
    std::string m_path;
    CADODataBase m_database;
    bool m_ok = false;
    std::string m_error;
};
