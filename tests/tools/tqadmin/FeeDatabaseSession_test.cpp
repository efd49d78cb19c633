// Every tqadmin command that works on a fee database opens it through FeeDatabaseSession, which
// refuses any other file before writing to it.

#include "tools/tqadmin/FeeDatabaseSession.h"
#include "tools/tqadmin/ImportCommand.h"
#include "tools/tqadmin/ProjectCommands.h"
#include "tools/tqadmin/ReportCommand.h"
#include "tools/tqadmin/StatsCommand.h"

#include "support/FileBytes.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace
{
using Command = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// An empty file used to become an empty database on the first command, after which
// project-delete reported success and stats said that project 0 did not exist.
TEST(FeeDatabaseSession, EveryCommandRefusesAFileThatIsNoFeeDatabaseAndLeavesItAsItWas)
{
    TempDir dir;
    ASSERT_TRUE(TextFile::WriteAtomic(dir / "empty.db", "").ok());
    ASSERT_TRUE(TextFile::WriteAtomic(dir / "notes.db", "TQ fee estimates, to do\n").ok());
    ASSERT_TRUE(FixtureDatabase::createFromSql(dir / "other.db", "CREATE TABLE t_Other (x INTEGER);"));
    const struct
    {
        const char* name;
        Command run;
        std::vector<std::string> after; // the arguments after the database
    } commands[] = {
        {"project-delete", &ProjectCommands::RunDelete, {"0"}},
        {"project-new", &ProjectCommands::RunNew, {"A-1", "一号"}},
        {"stats", &StatsCommand::Run, {"0", "all"}},
        {"import", &ImportCommand::Run, {"0", (dir / "source.mdb").string()}},
        {"report", &ReportCommand::Run, {"0", "--fee-report"}},
    };
    for (const char* file : {"empty.db", "notes.db", "other.db"}) {
        const std::filesystem::path path = dir / file;
        const std::string before = readBytes(path);
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(command.name) + " " + file);
            std::vector<std::string> args{path.string()};
            args.insert(args.end(), command.after.begin(), command.after.end());
            std::ostringstream out, err;
            EXPECT_EQ(command.run(args, out, err), 1);
            EXPECT_EQ(out.str(), "");
            EXPECT_NE(err.str().find("文件 " + path.string() + " 不是概算数据库"), std::string::npos) << err.str();
            EXPECT_EQ(readBytes(path), before);
        }
    }
    EXPECT_EQ(std::filesystem::file_size(dir / "empty.db"), 0u);
    for (const char* left : {"empty.db-wal", "empty.db-shm", "empty.db-journal"})
        EXPECT_FALSE(std::filesystem::exists(dir / left)) << left;
}
} // namespace
