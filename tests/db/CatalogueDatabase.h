#pragma once
// A fee database for the project data tool's tests: the schema (and, for the whole-library
// checks, the seed files of schema/manifest.txt) plus fixture scripts, opened as the program's
// fee connection g_Databases[2] for the life of the test.

#include "support/FeeDatabaseFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class CatalogueDatabase : public ::testing::Test
{
protected:
    void TearDown() override;

    // The fee schema alone, then the fixture scripts (names in tests/fixtures).
    void openWithFixtures(const std::vector<std::string>& fixtures);
    // A fresh database as "tqadmin initdb" makes it (every file of the manifest), then the
    // fixture scripts.
    void openFreshDatabase(const std::vector<std::string>& fixtures = {});

    // Raw SQLite beside the wrappers: the rows of a query as "|"-joined lines, its first column,
    // and a statement run for its effect.
    std::vector<std::string> rows(const std::string& sql) const;
    std::vector<std::string> column(const std::string& sql) const;
    void exec(const std::string& sql) const;
    // Number of rows of a query's result.
    size_t count(const std::string& sql) const { return rows(sql).size(); }

    TempDir m_dir;
    std::filesystem::path m_path;

private:
    void openWith(FeeDatabaseFixture::Content content, const std::vector<std::string>& fixtures);
};
