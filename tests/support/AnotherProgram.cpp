/*
 * Each call opens a new fee connection, runs one ProjectRecords operation in a session on it and
 * closes the connection before returning, so no state passes between calls.
 */
#include "support/AnotherProgram.h"

#include "db/CADODataBase.h"
#include "db/ProjectRecords.h"
#include "support/FixtureDatabase.h"

#include <gtest/gtest.h>

namespace
{
// A fee connection of its own on feeDatabase; false (with a test failure) when it does not open.
bool open(CADODataBase& db, const std::filesystem::path& feeDatabase)
{
    if (db.Open(FixtureDatabase::connectionString(feeDatabase)))
        return true;
    ADD_FAILURE() << "another program cannot open " << feeDatabase << ": " << db.GetLastErrorString();
    return false;
}
} // namespace

namespace AnotherProgram
{
bool DeleteProject(const std::filesystem::path& feeDatabase, int number)
{
    CADODataBase db;
    if (!open(db, feeDatabase))
        return false;
    FeeSession session(db);
    // EXPECT_TRUE does not leave the function on failure, so the connection is still closed and
    // the caller gets false as well as the recorded failure.
    const Status deleted = ProjectRecords(session).DeleteProjectCompletely(number);
    EXPECT_TRUE(deleted.ok()) << deleted.message();
    db.Close();
    return deleted.ok();
}

int CreateProject(const std::filesystem::path& feeDatabase, const std::string& code, const std::string& name)
{
    CADODataBase db;
    if (!open(db, feeDatabase))
        return -2;
    FeeSession session(db);
    NewProjectValues values;
    values.code = code;
    values.name = name;
    CategoryFlags flags{};
    flags[0] = flags[1] = 1;
    // Stays -2 if CreateProject fails before it assigns a number, the same value a failed open
    // returns.
    int number = -2;
    const Status created = ProjectRecords(session).CreateProject(values, flags, false, nullptr, number);
    EXPECT_TRUE(created.ok()) << created.message();
    db.Close();
    return number;
}
} // namespace AnotherProgram
