#pragma once
// The databases of the import tests: a fee database as "tqadmin initdb" makes it with one project
// (number 0, "TQ-001", work categories 0 and 1, its library copied from the template rows), opened
// as g_Databases[2]; investigation databases built from the source schemas of both editions and
// fixture rows, opened as the investigation source; and a project data tool set up to import
// source project 1 into project 0.

#include "import/CProjectDataTool.h"
#include "db/GlobalConnections.h"
#include "support/RecordingMessageService.h"
#include "support/RecordingProgress.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class ImportTestDatabase : public ::testing::Test
{
protected:
    enum class Edition { V9, Older };

    // The fee database is built once per test program and copied for each test.
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Builds an investigation database (schema of the edition, its version row, then each
    // fixture script of tests/fixtures and the extra SQL) and returns its path.
    std::filesystem::path makeSource(Edition edition, const std::vector<std::string>& fixtures,
                                     const std::string& sql = {}, const std::string& name = "source.db");
    // makeSource, then opens it as the investigation source.
    void openSource(Edition edition, const std::vector<std::string>& fixtures, const std::string& sql = {});

    // Rows of a query on the fee database ("|"-joined, "" for null), its first column, and a
    // statement run for its effect (foreign keys on).
    std::vector<std::string> rows(const std::string& sql) const;
    std::vector<std::string> column(const std::string& sql) const;
    void exec(const std::string& sql) const;

    // The tool as an import command sets it up: target 0, source project 1, categories 0 and 1,
    // the recording message service and progress.
    CProjectDataTool& tool() { return m_tool; }
    // The session the tool works on.
    FeeSession& session() { return m_session; }

    static constexpr int kProject = 0;
    TempDir m_dir;
    std::filesystem::path m_feePath;
    RecordingMessageService m_messages;
    RecordingProgress m_progress;

private:
    FeeSession m_session{g_Databases[2]};
    CProjectDataTool m_tool{m_session};
};
