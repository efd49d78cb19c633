/*
 * Checks a settings store that keeps registry-style keys and values in a text file, with the key
 * as a bracketed section and each value as a name=value line. Most tests write a sample file into
 * a temporary folder, then read it through QueryValue or change it through SetValue and compare
 * the bytes. The last test checks which path the environment variables select when none is given.
 */
#include "platform/RegistryStore.h"

#include "platform/TextFile.h"
#include "support/FileBytes.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

namespace
{


const char* const kZuvek = "Software\\Varnholt\\ZUVEK";
const char* const kServer = "Software\\Varnholt\\QUIRN6\\DBCONNECT\\SERVER";

// The odd details are what the tests rely on: blanks at the end of a value, one line ending in CR
// LF, a value that contains '=', and an empty value.
const std::string kSettings = "# settings of the fee program\n"
                              "[Software\\Varnholt\\ZUVEK]\n"
                              "TQ_KC Data Source=/data/fee db.sqlite  \n"
                              "Program Path=/opt/kc\r\n"
                              "\n"
                              "[Software\\Varnholt\\QUIRN6\\DBCONNECT\\SERVER]\n"
                              "Access Data Source=a=b\n"
                              "Inst Data Source=\n";

TEST(RegistryStoreTest, QueriesValuesVerbatimWithNamesIgnoringCase)
{
    TempDir dir;
    ASSERT_TRUE(TextFile::WriteAtomic(dir / "registry.ini", kSettings).ok());
    RegistryStore store(dir / "registry.ini");

    // The name ends at the first '=', so "Access Data Source=a=b" gives "a=b". Trailing blanks
    // belong to the value, but the CR of a line end does not. The last row must return true with
    // an empty text: an empty value still counts as present.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {kZuvek, "TQ_KC Data Source", "/data/fee db.sqlite  "},
        {"software\\varnholt\\zuvek", "tq_kc data source", "/data/fee db.sqlite  "},
        {kZuvek, "Program Path", "/opt/kc"},
        {kServer, "Access Data Source", "a=b"},
        {kServer, "Inst Data Source", ""},
    };
    for (const auto& [key, name, expected] : cases)
    {
        SCOPED_TRACE(std::string(key) + " " + name);
        std::string value;
        EXPECT_TRUE(store.QueryValue(key, name, value));
        EXPECT_EQ(expected, value);
    }
}

TEST(RegistryStoreTest, MissingFileKeyOrValueLeavesOutputAlone)
{
    TempDir dir;
    ASSERT_TRUE(TextFile::WriteAtomic(dir / "registry.ini", kSettings).ok());
    RegistryStore store(dir / "registry.ini");
    RegistryStore missing(dir / "nothing.ini");

    std::string value = "untouched";
    EXPECT_FALSE(missing.QueryValue(kZuvek, "Program Path", value));
    // This key is only the beginning of a longer section name in the file, which must not count as
    // a match.
    EXPECT_FALSE(store.QueryValue("Software\\Varnholt\\QUIRN6", "Program Path", value));
    // The value exists, but under the other key; a search must not run on past the end of its
    // section.
    EXPECT_FALSE(store.QueryValue(kZuvek, "Access Data Source", value));
    EXPECT_FALSE(store.QueryValue(kZuvek, "TQ_KC", value));
    EXPECT_EQ("untouched", value);
}

TEST(RegistryStoreTest, SetValueChangesOrAddsOneLineAndKeepsTheRest)
{
    TempDir dir;
    ASSERT_TRUE(TextFile::WriteAtomic(dir / "registry.ini", kSettings).ok());
    RegistryStore store(dir / "registry.ini");

    // The name is matched without regard to case, and the line keeps its stored spelling "Program
    // Path" and its CR LF end.
    ASSERT_TRUE(store.SetValue(kZuvek, "program path", "/srv/工程 目录 ").ok());
    // A new name goes after the last value of its section, ahead of the blank line that separates
    // it from the next one.
    ASSERT_TRUE(store.SetValue(kZuvek, "Standard", "2").ok());
    // An unknown key becomes a new section at the end of the file, set off by a blank line.
    ASSERT_TRUE(store.SetValue("Software\\Varnholt\\QUIRN6", "Program Path", "/opt/inv").ok());

    EXPECT_EQ("# settings of the fee program\n"
              "[Software\\Varnholt\\ZUVEK]\n"
              "TQ_KC Data Source=/data/fee db.sqlite  \n"
              "Program Path=/srv/工程 目录 \r\n"
              "Standard=2\n"
              "\n"
              "[Software\\Varnholt\\QUIRN6\\DBCONNECT\\SERVER]\n"
              "Access Data Source=a=b\n"
              "Inst Data Source=\n"
              "\n"
              "[Software\\Varnholt\\QUIRN6]\n"
              "Program Path=/opt/inv\n",
              readBytes(dir / "registry.ini"));

    std::string value;
    ASSERT_TRUE(store.QueryValue(kZuvek, "Program Path", value));
    EXPECT_EQ("/srv/工程 目录 ", value);
}

TEST(RegistryStoreTest, SetValueCreatesFileAndFolders)
{
    TempDir dir;
    // Neither folder exists yet, so SetValue has to make both before it can write.
    RegistryStore store(dir / "a" / "b" / "registry.ini");
    ASSERT_TRUE(store.SetValue(kZuvek, "TQ_KC Data Source", "/data/fee.sqlite").ok());

    EXPECT_EQ("[Software\\Varnholt\\ZUVEK]\nTQ_KC Data Source=/data/fee.sqlite\n",
              readBytes(dir / "a" / "b" / "registry.ini"));
}

TEST(RegistryStoreTest, SetValueRefusesTextThatWouldNotReadBack)
{
    TempDir dir;
    RegistryStore store(dir / "registry.ini");
    // Written as is, the line break would end the value early and "[Other]" would read back as a
    // new section.
    EXPECT_FALSE(store.SetValue(kZuvek, "Program Path", "/a\n[Other]").ok());
    // The line would be split at the first '=', giving the name "Name" and the value "With=x".
    EXPECT_FALSE(store.SetValue(kZuvek, "Name=With", "x").ok());
    EXPECT_FALSE(store.SetValue("", "Program Path", "x").ok());
    // A refusal must come before anything is written, so not even an empty file may appear.
    EXPECT_FALSE(std::filesystem::exists(dir / "registry.ini"));
}

TEST(RegistryStoreTest, DefaultPathFollowsTheEnvironment)
{
    // Set for the whole test, though only the last block, where both other variables are absent,
    // falls back to it.
    ScopedEnv home("HOME", std::string("/home/someone"));
    {
        // This variable holds the full path of the file and wins over XDG_CONFIG_HOME, which names
        // only a base folder to which "Varnholt/registry.ini" is added.
        ScopedEnv file("TQ_REGISTRY_FILE", std::string("/tmp/test/registry.ini"));
        ScopedEnv config("XDG_CONFIG_HOME", std::string("/tmp/config"));
        EXPECT_EQ(std::filesystem::path("/tmp/test/registry.ini"), RegistryStore::defaultPath());
        EXPECT_EQ(std::filesystem::path("/tmp/test/registry.ini"), RegistryStore().path());
    }
    {
        ScopedEnv file("TQ_REGISTRY_FILE", std::nullopt);
        ScopedEnv config("XDG_CONFIG_HOME", std::string("/tmp/config"));
        EXPECT_EQ(std::filesystem::path("/tmp/config/Varnholt/registry.ini"), RegistryStore::defaultPath());
    }
    {
        ScopedEnv file("TQ_REGISTRY_FILE", std::nullopt);
        ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_EQ(std::filesystem::path("/home/someone/.config/Varnholt/registry.ini"), RegistryStore::defaultPath());
    }
}

} // namespace
