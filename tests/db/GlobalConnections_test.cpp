/*
 * Follows the fee database path from the stored setting, through the connection texts built from
 * it, to the opened global connection. The setting is read when a text is built or a closed
 * connection is opened, so each test stores its path first. g_Databases and g_bDatabaseOpen
 * outlive a single test, which is why the fixture closes them after each one.
 */
#include "db/GlobalConnections.h"

#include "platform/RegistryStore.h"
#include "platform/TextFile.h"
#include "support/FeeDatabaseFixture.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
const char* const kFeeKey = "Software\\Varnholt\\ZUVEK";

// Each test gets its own settings file, and leaves the global connections closed.
class GlobalConnectionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the first RegistryStore use, so that settings go to this test's
        // directory. No path is stored here; the missing-setting test depends on that.
        setenv("TQ_REGISTRY_FILE", (m_dir / "registry.ini").c_str(), 1);
        ASSERT_TRUE(FeeDatabaseFixture::Create(m_dir / "fee.db", FeeDatabaseFixture::Content::Schema));
        ASSERT_TRUE(TextFile::WriteAtomic(m_dir / "garbage.db", "not a database at all").ok());
    }
    void TearDown() override
    {
        // Runs before m_dir is destroyed, so no connection still holds a file in the directory
        // when it goes.
        CloseDatabases();
        unsetenv("TQ_REGISTRY_FILE");
    }
    void setFeeSource(const std::string& path)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(RegistryStore().SetValue(kFeeKey, "TQ_KC Data Source", path).ok());
    }

    TempDir m_dir;
};

TEST_F(GlobalConnectionsTest, BuildersWriteTheExactConnectionTexts)
{
    setFeeSource("/data/fee.db");
    std::string text;
    EXPECT_EQ(BuildConnectionString(2, text), 1);
    EXPECT_EQ(text, "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=false;Data Source=/data/fee.db;"
                    "Jet OLEDB:Database Password=&9.4*7K.!3;");
    // The two builders differ in small details that are compared exactly: this one puts a blank
    // after "Data Source=" and writes "password" in lower case.
    EXPECT_EQ(BuildFeeConnectionString(text), 1);
    EXPECT_EQ(text, "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=false;Data Source= /data/fee.db;"
                    "Jet OLEDB:Database password=&9.4*7K.!3;");
    // Kind 0 takes a given path; kind 2 ignores it.
    EXPECT_EQ(BuildConnectionString(0, text, "/src/kc.mdb"), 1);
    EXPECT_NE(text.find("Data Source=/src/kc.mdb;"), std::string::npos);
    EXPECT_EQ(BuildConnectionString(2, text, "/src/kc.mdb"), 1);
    EXPECT_NE(text.find("Data Source=/data/fee.db;"), std::string::npos);
}

TEST_F(GlobalConnectionsTest, AMissingSettingBuildsNothingButTheFeeStringStillHasItsShape)
{
    // A marker value: a builder that answers 0 must leave the caller's text untouched.
    std::string text = "unchanged";
    EXPECT_EQ(BuildConnectionString(2, text), 0);
    EXPECT_EQ(BuildConnectionString(0, text), 0);
    EXPECT_EQ(BuildConnectionString(1, text), 0);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(OpenDatabase(2), 0);
    // Unlike the other builder, this one answers 1 without a setting and leaves only the blank
    // where the path would be.
    EXPECT_EQ(BuildFeeConnectionString(text), 1);
    EXPECT_NE(text.find("Data Source= ;"), std::string::npos);
}

TEST_F(GlobalConnectionsTest, OpenDatabaseAnswersOneButOnlyTheFlagTellsTheOpenWorked)
{
    setFeeSource((m_dir / "garbage.db").string());
    // The answer 1 means only that a connection text could be built and an open was tried; callers
    // must look at g_bDatabaseOpen for the result.
    EXPECT_EQ(OpenDatabase(2), 1);
    EXPECT_EQ(g_bDatabaseOpen[2], 0);
    EXPECT_NE(g_Databases[2].GetLastErrorString().find("文件 " + (m_dir / "garbage.db").string() + " 不是概算数据库"),
              std::string::npos)
        << g_Databases[2].GetLastErrorString();

    // The start-up then finds the failure at the editor connection, whose text holds no password.
    std::string text;
    BuildFeeConnectionString(text);
    EXPECT_FALSE(g_EditorDatabase.OpenFeeDatabase(text));
    EXPECT_EQ(g_EditorDatabase.GetLastErrorString().find("&9.4*7K.!3"), std::string::npos);

    setFeeSource((m_dir / "fee.db").string());
    // The failed attempt left the flag at 0, so this call tries again and picks up the new
    // setting.
    EXPECT_EQ(OpenDatabase(2), 1);
    EXPECT_EQ(g_bDatabaseOpen[2], 1);
    // Already open: no reconnect, even when the setting now names another file.
    setFeeSource((m_dir / "garbage.db").string());
    EXPECT_EQ(OpenDatabase(2), 1);
    EXPECT_TRUE(g_Databases[2].IsOpen());
    EXPECT_EQ(g_Databases[2].DataSourcePath(), (m_dir / "fee.db").string());

    CloseDatabases();
    EXPECT_EQ(g_bDatabaseOpen[2], 0);
    EXPECT_FALSE(g_Databases[2].IsOpen());
    // Closing with nothing open must also work, since TearDown does so after tests that never
    // opened a connection.
    CloseDatabases();
    EXPECT_EQ(g_bDatabaseOpen[2], 0);
}

TEST_F(GlobalConnectionsTest, ValuesLongerThanTheRegistryBufferAreNotRead)
{
    setFeeSource(std::string(300, 'a'));
    std::string text;
    EXPECT_EQ(BuildConnectionString(2, text), 0);
}

TEST_F(GlobalConnectionsTest, TheFeeDatabaseAtAPathWithASemicolonIsTheOneOpened)
{
    // A valid database named "semi" sits where a path cut at the semicolon would lead. A wrong cut
    // would therefore still open something, and only the DataSourcePath check below would reveal
    // it.
    ASSERT_TRUE(FixtureDatabase::create(m_dir / "semi", {FixtureDatabase::fixture("db_typezoo.sql")}));
    ASSERT_TRUE(FeeDatabaseFixture::Create(m_dir / "semi;colon.db", FeeDatabaseFixture::Content::Schema));
    setFeeSource((m_dir / "semi;colon.db").string());
    ASSERT_EQ(OpenDatabase(2), 1);
    ASSERT_EQ(g_bDatabaseOpen[2], 1) << g_Databases[2].GetLastErrorString();
    EXPECT_EQ(g_Databases[2].DataSourcePath(), (m_dir / "semi;colon.db").string());
    std::string text;
    BuildFeeConnectionString(text);
    // The parsed path equals the stored one, so the blank that the fee text puts before it is
    // dropped and the semicolon kept.
    EXPECT_EQ(CADODataBase::ParseDataSource(text), (m_dir / "semi;colon.db").string());
}

// The limit of 259 counts characters: a Chinese path of 102 characters (306 bytes) is read, 259
// characters are read, 260 are not, whatever their bytes.
TEST_F(GlobalConnectionsTest, TheValueLimitCountsCharactersNotBytes)
{
    auto repeat = [](const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += piece;
        return out;
    };
    // In UTF-8, 259 times "数" takes 777 bytes and is still read, while 260 times "a" takes just
    // 260 bytes and is not.
    const struct
    {
        std::string path;
        int built;
    } cases[] = {{"/" + repeat("数", 96) + "/f.db", 1},
                 {repeat("数", 259), 1},
                 {repeat("数", 260), 0},
                 {repeat("a", 259), 1},
                 {repeat("a", 260), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.size());
        setFeeSource(c.path);
        std::string text;
        EXPECT_EQ(BuildConnectionString(2, text), c.built);
        // For a path over the limit, text stays empty, so a shortened path would not pass as a
        // success either.
        EXPECT_EQ(text.find(c.path) != std::string::npos, c.built == 1);
        std::string source;
        EXPECT_EQ(GetFeeDataSource(source), c.built == 1);
    }
}
} // namespace
