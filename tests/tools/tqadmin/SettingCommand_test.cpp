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

TEST_F(SettingCommandTest, WritesOnlyWhatIsAbsentAndReadsItBack)
{
    const std::string key = "Software\\Varnholt\\ZUVEK";
    EXPECT_EQ(run({key, "TQ_KC Data Source"}), SettingCommand::kMissing);
    // Said on err, with the names; nothing on out, which scripts read as the value.
    EXPECT_EQ(m_err.str(), "没有设置 Software\\Varnholt\\ZUVEK 下的 TQ_KC Data Source。\n");
    EXPECT_EQ(m_out.str(), "");
    EXPECT_EQ(run({key, "TQ_KC Data Source", "/data/数据 1.db"}), SettingCommand::kDone);
    EXPECT_EQ(run({key, "Program Path", "/data"}), SettingCommand::kDone);
    // A value the user has set is kept.
    EXPECT_EQ(run({key, "tq_kc data source", "/other.db"}), SettingCommand::kDone);
    EXPECT_EQ(run({key, "TQ_KC Data Source"}), SettingCommand::kDone);
    EXPECT_EQ(m_out.str(), "/data/数据 1.db\n");
    std::string path;
    EXPECT_TRUE(RegistryStore().QueryValue(key, "Program Path", path));
    EXPECT_EQ(path, "/data");
    EXPECT_EQ(run({key}), SettingCommand::kUsage);
}
} // namespace
