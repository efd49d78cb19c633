/*
 * Gives each test one fee database file and two ways into it: the program's connection
 * g_Databases[2], and the raw helpers, which are handed only the file path. Both public open
 * methods end in openWith, which has to run before rows, column or exec because it sets m_path.
 * TearDown closes the shared connection again for the next test.
 */
#include "db/CatalogueDatabase.h"

#include "db/GlobalConnections.h"
#include "support/FeeDatabaseFixture.h"
#include "support/FixtureDatabase.h"

void CatalogueDatabase::TearDown()
{
    g_Databases[2].Close();
    g_bDatabaseOpen[2] = 0;
}

void CatalogueDatabase::openWithFixtures(const std::vector<std::string>& fixtures)
{
    openWith(FeeDatabaseFixture::Content::Schema, fixtures);
}

void CatalogueDatabase::openFreshDatabase(const std::vector<std::string>& fixtures)
{
    openWith(FeeDatabaseFixture::Content::Full, fixtures);
}

void CatalogueDatabase::openWith(FeeDatabaseFixture::Content content, const std::vector<std::string>& fixtures)
{
    m_path = m_dir / "fee.db";
    ASSERT_TRUE(FeeDatabaseFixture::Create(m_path, content, fixtures));
    ASSERT_TRUE(g_Databases[2].Open(FixtureDatabase::connectionString(m_path))) << g_Databases[2].GetLastErrorString();
    // Reached only when both assertions hold, since a fatal assertion returns from this function.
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
