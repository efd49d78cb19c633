#include "tools/tqadmin/SettingCommand.h"

#include "platform/RegistryStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace
{
class SettingCommandTest : public ::testing::Test
{
protected:
    void SetUp() override { setenv("TQ_REGISTRY_FILE", (m_dir / "registry.ini").c_str(), 1); }
    void TearDown() override { unsetenv("TQ_REGISTRY_FILE"); }

    int run(std::vector<std::string> args)
    {
        m_out.str({});
        m_err.str({});
        return SettingCommand::Run(args, m_out, m_err);
    }

    TempDir m_dir;
    std::ostringstream m_out, m_err;
};

// A value given is written, over one that is there too, and the command says what it did (issue
// 40: a value already set was kept, with exit 0 and not a word). --if-missing, what an installer
// does, keeps a value the user has set and says so.
TEST_F(SettingCommandTest, WritesTheValueGivenOrWithIfMissingKeepsOneThatIsThere)
{
    const std::string key = "Software\\Varnholt\\ZUVEK";
    EXPECT_EQ(run({key, "TQ_KC Data Source"}), SettingCommand::kMissing);
    // Said on err, with the names; nothing on out, which scripts read as the value.
    EXPECT_EQ(m_err.str(), "没有设置 Software\\Varnholt\\ZUVEK 下的 TQ_KC Data Source。\n");
    EXPECT_EQ(m_out.str(), "");

    EXPECT_EQ(run({"--if-missing", key, "TQ_KC Data Source", "/data/数据 1.db"}), SettingCommand::kDone);
    EXPECT_EQ(m_out.str(), "已将 Software\\Varnholt\\ZUVEK 下的 TQ_KC Data Source 设置为 /data/数据 1.db。\n");
    EXPECT_EQ(run({key, "tq_kc data source", "/other.db", "--if-missing"}), SettingCommand::kDone);
    EXPECT_EQ(m_out.str(), "Software\\Varnholt\\ZUVEK 下的 tq_kc data source 已设置为 /data/数据 1.db，保持不变。\n");
    EXPECT_EQ(run({key, "TQ_KC Data Source"}), SettingCommand::kDone);
    EXPECT_EQ(m_out.str(), "/data/数据 1.db\n");

    EXPECT_EQ(run({key, "TQ_KC Data Source", "/data/新.db"}), SettingCommand::kDone);
    EXPECT_EQ(m_out.str(), "已将 Software\\Varnholt\\ZUVEK 下的 TQ_KC Data Source 设置为 /data/新.db。\n");
    std::string path;
    EXPECT_TRUE(RegistryStore().QueryValue(key, "TQ_KC Data Source", path));
    EXPECT_EQ(path, "/data/新.db");
    EXPECT_EQ(m_err.str(), "");
}

TEST_F(SettingCommandTest, WrongUseChangesNothing)
{
    const std::string key = "Software\\Varnholt\\ZUVEK";
    const std::vector<std::string> wrong[] = {
        {key},
        {key, "Program Path", "/a", "/b"},
        {"--if-missing", key, "Program Path"},
        {"--if-missing", "--if-missing", key, "Program Path", "/a"},
        {"--if-mising", key, "Program Path", "/a"},
    };
    for (const auto& args : wrong) {
        EXPECT_EQ(run(args), SettingCommand::kUsage) << args.size();
        EXPECT_NE(m_err.str().find("用法: tqadmin setting [--if-missing] KEY NAME [VALUE]"), std::string::npos)
            << m_err.str();
    }
    std::string path;
    EXPECT_FALSE(RegistryStore().QueryValue(key, "Program Path", path));
}
} // namespace
