// The tqadmin program itself: initdb through the program creates once then refuses, wrong use is
// explained, and a killed run leaves no database behind.

#include "schema/SchemaTestDatabase.h"
#include "support/TempDir.h"
#include "tools/tqadmin/TqadminProgram.h"

#include "platform/TextFile.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
using SchemaTestDatabase::FolderEntries;
using SchemaTestDatabase::MakeSchemaFolder;
namespace fs = std::filesystem;

TEST(TqadminProgram, InitdbCreatesOnceThenRefuses)
{
    TempDir dir;
    fs::path target = dir / "fee.db";
    ProgramRun first = runTqadmin({"initdb", target.string()}, dir / "out1.txt");
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("已创建概算数据库"), std::string::npos) << first.output;
    ASSERT_TRUE(fs::is_regular_file(target));
    auto size = fs::file_size(target);

    ProgramRun second = runTqadmin({"initdb", target.string()}, dir / "out2.txt");
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_NE(second.output.find("已存在，不能覆盖"), std::string::npos) << second.output;
    EXPECT_EQ(fs::file_size(target), size);
}

TEST(TqadminProgram, WrongUseIsExplained)
{
    TempDir dir;
    struct Case
    {
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {{}, "用法"},
        {{"nosuch"}, "未知的命令"},
        {{"initdb"}, "没有指定数据库文件"},
        {{"initdb", "a.db", "b.db"}, "只能指定一个数据库文件"},
        {{"initdb", "--bogus", "a.db"}, "未知的选项"},
        {{"report", "a.db", "GC-01", "g_ZuanKongTJ", "--mony", "1"}, "未知的选项: --mony"},
        {{"report", "a.db", "GC-01", "g_ZuanKongTJ", "--money", "2"}, "--money 后应为 0 或 1"},
        {{"project-new", "a.db", "A-1", "一号", "--grde", "1"}, "未知的选项: --grde"},
        {{"import", "a.db", "1", "source.db", "--cutt", "on"}, "未知的选项: --cutt"},
        // An option given twice, or an empty file or folder name, is refused (issue 40: the last
        // value silently won, and "--out ''" was taken as the current folder).
        {{"report", "a.db", "GC-01", "g_ZuanKongTJ", "--money", "1", "--money", "0"}, "--money 只能给出一次"},
        {{"report", "a.db", "GC-01", "--fee-report", "--out", ""}, "--out 后的文件夹或文件名不能为空"},
        {{"report", "a.db", "GC-01", "g_ZuanKongTJ", "--transfer-out", ""}, "--transfer-out 后的文件夹或文件名不能为空"},
        {{"report", "a.db", "GC-01", "g_ZuanKongTJ", "--out"}, "--out 后应有一个值"},
        {{"report", "a.db", "GC-01", "统计表"}, "未知的统计表: 统计表"},
        {{"import", "a.db", "1", "source.db", "--cut", "on", "--cut", "off"}, "--cut 只能给出一次"},
        {{"project-new", "a.db", "A-1", "一号", "--grade", "1", "--grade", "2"}, "--grade 只能给出一次"},
        {{"initdb", "--schema", "", "a.db"}, "--schema 后的文件夹或文件名不能为空"},
        {{"initdb", "--schema", "s", "--schema", "t", "a.db"}, "--schema 只能给出一次"},
        {{"setting", "--if-missing", "K", "N"}, "用法: tqadmin setting [--if-missing] KEY NAME [VALUE]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ProgramRun run = runTqadmin(c.args, dir / "out.txt");
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"out.txt"});
}

TEST(TqadminProgram, AKilledRunLeavesNoDatabase)
{
    TempDir dir;
    // A script that runs for minutes, so that the run is surely killed midway.
    fs::path schemaDir =
        MakeSchemaFolder(dir.path(),
                         {{"slow.sql",
                           "CREATE TABLE t (x SMALLINT);\n"
                           "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000000000)\n"
                           "SELECT count(*) FROM c;\n"}});
    fs::create_directory(dir / "out");
    fs::path target = dir / "out" / "fee.db";

    std::string exe = TQADMIN_EXE;
    std::string schemaArg = schemaDir.string();
    std::string targetArg = target.string();
    char* argv[] = {exe.data(),
                    const_cast<char*>("initdb"),
                    const_cast<char*>("--schema"),
                    schemaArg.data(),
                    targetArg.data(),
                    nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ), 0);

    // Wait until the build has started writing, then kill it.
    bool started = false;
    for (int i = 0; i < 500 && !started; ++i) {
        started = !FolderEntries(dir / "out").empty();
        if (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(started);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_FALSE(fs::exists(target));
    for (const std::string& name : FolderEntries(dir / "out"))
        EXPECT_EQ(name.rfind(".tqtemp-initdb-", 0), 0u) << name;

    // The leftover does not stand in the way of the next run, which removes it: a killed run's
    // temporary does not stay for ever.
    ASSERT_TRUE(SchemaTestDatabase::Create(target));
    EXPECT_EQ(FolderEntries(dir / "out"), std::set<std::string>{"fee.db"});
}

} // namespace
