/*
 * Prepares the databases the import tests run on. SetUpTestSuite leaves a closed template file
 * holding one project; SetUp copies it into the test's own directory and opens the copy, so no
 * test sees another's changes. A test then calls openSource to build and open the database it
 * imports from, runs the tool, and reads the result back with rows or column.
 */
#include "import/ImportTestDatabase.h"

#include "db/GlobalConnections.h"
#include "support/FeeDatabaseFixture.h"
#include "support/FixtureDatabase.h"

#include <memory>

namespace
{
// Shared by all suites built on this fixture; being set is also the mark that the template has
// been started.
std::unique_ptr<TempDir> g_templateDir;

// Dereferences g_templateDir, so it may only be called once that is set.
std::filesystem::path templatePath()
{
    return g_templateDir->path() / "fee-template.db";
}
} // namespace

void ImportTestDatabase::SetUpTestSuite()
{
    // googletest runs this for each suite that uses the fixture, so later suites return here and
    // keep the first template.
    if (g_templateDir)
        return;
    g_templateDir = std::make_unique<TempDir>();
    ASSERT_TRUE(FeeDatabaseFixture::Create(templatePath(), FeeDatabaseFixture::Content::Full));

    // Project 0 as the New project dialog creates it.
    ASSERT_TRUE(g_Databases[2].Open(FixtureDatabase::connectionString(templatePath())));
    g_bDatabaseOpen[2] = 1;
    FeeSession session(g_Databases[2]);
    CProjectDataTool tool(session);
    CategoryFlags flags{};
    flags[0] = flags[1] = 1;
    session.projectNo = kProject;
    NewProjectValues values;
    values.code = "TQ-001";
    values.name = "测试工程";
    // The status is kept and checked only after closing: a failing ASSERT returns at once and
    // would leave the template open.
    Status created = tool.InitNewProject(values, flags, nullptr);
    g_Databases[2].Close();
    g_bDatabaseOpen[2] = 0;
    ASSERT_TRUE(created.ok()) << created.message();
}

void ImportTestDatabase::SetUp()
{
    // Ends SetUp before templatePath() would dereference a null pointer.
    ASSERT_TRUE(g_templateDir);
    m_feePath = m_dir / "fee.db";
    std::filesystem::copy_file(templatePath(), m_feePath);
    ASSERT_TRUE(g_Databases[2].Open(FixtureDatabase::connectionString(m_feePath))) << g_Databases[2].GetLastErrorString();
    g_bDatabaseOpen[2] = 1;
    m_session.sourceEdition.clear();
    m_session.projectNo = kProject;
    m_session.projectCode = "TQ-001";
    m_tool.m_nSourceProjectIndex = 1;
    m_session.categories[0] = m_session.categories[1] = 1;
    m_session.messages = &m_messages;
    m_session.progress = &m_progress;
    m_tool.m_strCurProjectCode = "TQ-001";
    m_tool.m_strCurProjectName = "测试工程";
}

void ImportTestDatabase::TearDown()
{
    m_tool.CloseInvestigationSource();
    g_Databases[2].Close();
    g_bDatabaseOpen[2] = 0;
}

// The schema runs first because the fixtures fill its tables. The extra SQL runs last, after the
// version row, so it can change or delete fixture rows. A second source in the same test needs
// another name.
std::filesystem::path ImportTestDatabase::makeSource(Edition edition, const std::vector<std::string>& fixtures,
                                                     const std::string& sql, const std::string& name)
{
    const std::filesystem::path schema = std::filesystem::path(TQ_SOURCE_DIR) / "schema" /
                                         (edition == Edition::V9 ? "source_schema.sql" : "source_schema_older.sql");
    std::vector<std::filesystem::path> scripts = {schema};
    for (const std::string& fixture : fixtures)
        scripts.push_back(FixtureDatabase::fixture(fixture));
    const std::filesystem::path path = m_dir / name;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(FixtureDatabase::create(path, scripts));
    const std::string version = edition == Edition::V9 ? "QUIRN9.0(工勘版)" : "QUIRN8.0(工勘版)";
    EXPECT_TRUE(FixtureDatabase::exec(path, "INSERT INTO version VALUES ('" + version + "');" + sql));
    return path;
}

void ImportTestDatabase::openSource(Edition edition, const std::vector<std::string>& fixtures, const std::string& sql)
{
    Status opened = m_tool.OpenInvestigationSource(makeSource(edition, fixtures, sql).string());
    ASSERT_TRUE(opened.ok()) << opened.message();
}

std::vector<std::string> ImportTestDatabase::rows(const std::string& sql) const
{
    return FixtureDatabase::rows(m_feePath, sql);
}

std::vector<std::string> ImportTestDatabase::column(const std::string& sql) const
{
    return FixtureDatabase::column(m_feePath, sql);
}

void ImportTestDatabase::exec(const std::string& sql) const
{
    // With the foreign keys the program's connections have.
    ASSERT_TRUE(FixtureDatabase::exec(m_feePath, "PRAGMA foreign_keys = ON;" + sql));
}
