/*
 * Builds a fee database file from SQL scripts, opens it in slot 2 of the global connection table,
 * and reads or changes it for a test's checks. Both opening methods only put together a script
 * list, schema before fixtures, and pass it to openWith, which sets m_path and the slot. The query
 * helpers go by m_path and not through the slot, so a test has to open a database before it calls
 * them.
 */
#include "catalogue/CatalogueDatabase.h"

#include "db/GlobalConnections.h"
#include "support/FixtureDatabase.h"

#include <fstream>
#include <sstream>

namespace
{
std::filesystem::path schemaDir()
{
    return std::filesystem::path(TQ_SOURCE_DIR) / "schema";
}
} // namespace

std::vector<std::filesystem::path> ManifestScripts()
{
    std::vector<std::filesystem::path> scripts;
    std::ifstream manifest(schemaDir() / "manifest.txt");
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream words(line);
        std::string name;
        std::string flag;
        // A line without a word, or whose first word begins with "#", names no script.
        if (!(words >> name) || name[0] == '#')
            continue;
        words >> flag;
        std::filesystem::path file = schemaDir() / name;
        // Only a script flagged "optional" may be absent; any other name is listed whether or not
        // its file exists.
        if (flag == "optional" && !std::filesystem::exists(file))
            continue;
        scripts.push_back(file);
    }
    return scripts;
}

void CatalogueDatabase::TearDown()
{
    // The slot is global and outlives the test object, so a database left open here would still be
    // there for the next test.
    g_Databases[2].Close();
    g_bDatabaseOpen[2] = 0;
}

void CatalogueDatabase::openWithFixtures(const std::vector<std::string>& fixtures)
{
    std::vector<std::filesystem::path> scripts{schemaDir() / "fee_schema.sql"};
    for (const std::string& name : fixtures)
        scripts.push_back(FixtureDatabase::fixture(name));
    openWith(scripts);
}

void CatalogueDatabase::openFreshDatabase(const std::vector<std::string>& fixtures)
{
    std::vector<std::filesystem::path> scripts = ManifestScripts();
    ASSERT_FALSE(scripts.empty()) << "schema/manifest.txt lists no file";
    for (const std::string& name : fixtures)
        scripts.push_back(FixtureDatabase::fixture(name));
    openWith(scripts);
}

void CatalogueDatabase::openWith(const std::vector<std::filesystem::path>& scripts)
{
    m_path = m_dir / "fee.db";
    ASSERT_TRUE(FixtureDatabase::create(m_path, scripts));
    ASSERT_TRUE(g_Databases[2].Open(FixtureDatabase::connectionString(m_path))) << g_Databases[2].GetLastErrorString();
    // A failed ASSERT above returns from this function, so the flag is set only when the file was
    // made and opened.
    g_bDatabaseOpen[2] = 1;
}

std::vector<std::string> CatalogueDatabase::rows(const std::string& sql) const
{
    return FixtureDatabase::rows(m_path, sql);
}

std::vector<std::string> CatalogueDatabase::column(const std::string& sql) const
{
    return FixtureDatabase::column(m_path, sql);
}

void CatalogueDatabase::exec(const std::string& sql) const
{
    ASSERT_TRUE(FixtureDatabase::exec(m_path, sql));
}
