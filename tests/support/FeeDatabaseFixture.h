#pragma once
// The one way tests build a fee database: through the builder of "tqadmin initdb", from the
// scripts of the source tree's schema folder, followed by fixture scripts from tests/fixtures.
// So every test database is made as a user's is, with the builder's foreign-key and integrity
// checks, and a change of the schema or its seed reaches every test.

#include <filesystem>
#include <string>
#include <vector>

namespace FeeDatabaseFixture
{
// How much of the manifest runs before the fixtures.
enum class Content
{
    // fee_schema.sql alone: empty tables (the fixtures bring every row a test needs).
    Schema,
    // The schema and seed_config.sql: table layouts, field captions and coded-value lists.
    Configuration,
    // Every file of the manifest, as "tqadmin initdb" makes a new database.
    Full,
};

// Builds a fee database at path (which must not exist; its folder is created) from the scripts
// content names, then the fixture scripts (file names in tests/fixtures), in order. False with
// the builder's message in error when a script fails or the checks find a dangling reference.
bool Create(const std::filesystem::path& path, Content content, const std::vector<std::string>& fixtures,
            std::string& error);
// The same inside a GoogleTest test: a failure fails the current test with the message.
bool Create(const std::filesystem::path& path, Content content, const std::vector<std::string>& fixtures = {});
} // namespace FeeDatabaseFixture
