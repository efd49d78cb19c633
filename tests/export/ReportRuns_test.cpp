// Reports through real "tqadmin report" processes: two exports at once never share a transfer
// file, what a killed run left behind is removed by the next one, and without the "Program Path"
// setting results go below the user's data folder.

#include "db/CADODataBase.h"
#include "ooxml/ZipPackage.h"
#include "platform/RegistryStore.h"
#include "platform/TextFile.h"
#include "support/FeeDatabaseFixture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

// Every text of a workbook's cells (shared and inline strings), one per line.
std::string workbookTexts(const fs::path& path)
{
    ZipPackage package;
    if (Status s = package.Open(path); !s) {
        ADD_FAILURE() << s.message();
        return {};
    }
    std::string texts;
    for (const std::string& name : package.Names()) {
        if (name.rfind("xl/", 0) != 0 || name.size() < 4 || name.substr(name.size() - 4) != ".xml")
            continue;
        const std::string& xml = *package.Find(name);
        for (std::size_t at = xml.find("<t"); at != std::string::npos; at = xml.find("<t", at + 2)) {
            const char next = at + 2 < xml.size() ? xml[at + 2] : '\0';
            if (next != '>' && next != ' ')
                continue;
            const std::size_t start = xml.find('>', at) + 1;
            const std::size_t end = xml.find("</t>", start);
            if (start == 0 || end == std::string::npos)
                break;
            texts += xml.substr(start, end - start) + "\n";
        }
    }
    return texts;
}

// One tqadmin run started in the background, its output into a file.
class TqadminRun
{
public:
    TqadminRun(const std::vector<std::string>& args, const fs::path& log) : m_log(log)
    {
        std::vector<std::string> all = {TQADMIN_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&m_pid, TQADMIN_EXE, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    void kill() { ::kill(m_pid, SIGKILL); }
    // The exit code (-1 when it did not start or was killed) and its output.
    int wait(std::string& output)
    {
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, 0) != m_pid)
            return -1;
        TextFile::ReadAll(m_log, output);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    fs::path m_log;
};

class ReportRunsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FeeDatabaseFixture::Create(m_dir / "fee.db", FeeDatabaseFixture::Content::Full,
                                               {"export_project.sql"}));
        fs::create_directories(m_dir / "program");
        fs::copy(TQ_TEMPLET_DIR, m_dir / "program" / "templet");
        ASSERT_TRUE(RegistryStore()
                        .SetValue("Software\\Varnholt\\ZUVEK", "Program Path", (m_dir / "program").string())
                        .ok());
    }

    fs::path result(const std::string& code, const std::string& file) const
    {
        return m_dir / "program" / "Output" / code / file;
    }

    // "tqadmin report" of a statistics table of a project, waited for: its exit code and output.
    int report(const std::string& project, const std::string& table, const std::vector<std::string>& more,
               std::string& output)
    {
        std::vector<std::string> args = {"report", (m_dir / "fee.db").string(), project, table, "--money", "0"};
        args.insert(args.end(), more.begin(), more.end());
        return TqadminRun(args, m_dir / "report.log").wait(output);
    }

    TempDir m_dir;
    ScopedEnv m_settingsFile{"TQ_REGISTRY_FILE", (m_dir / "registry.ini").string()};
    ScopedEnv m_data{"XDG_DATA_HOME", (m_dir / "data").string()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_dir / "config").string()};
    ScopedEnv m_runtime{"XDG_RUNTIME_DIR", (m_dir / "runtime").string()};
    ScopedEnv m_cache{"XDG_CACHE_HOME", (m_dir / "cache").string()};
    ScopedEnv m_windows{"TQ_WINDOWS_DIR", (m_dir / "windows").string()};
};
}

// The per-hole workbooks of two projects of one database, made by two processes at the same
// moment, twenty times: each holds its own project's name and hole codes and nothing of the
// other's, and both runs succeed.
TEST_F(ReportRunsTest, TwoExportsAtOnceEachFillTheirOwnProject)
{
    struct Project
    {
        const char* code;
        const char* own[2];     // its name (a part of it) and a hole code
        const char* other[2];   // the other project's
    } const projects[] = {
        {"GC-01", {"综合楼", "ZK，1"}, {"别的工程", "B-1"}},
        {"GC-02", {"别的工程", "B-1"}, {"综合楼", "ZK，1"}},
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<TqadminRun>> runs;
        for (const Project& p : projects) {
            fs::remove(result(p.code, "ResTQTJ_ZK_DK.xlsx"));
            runs.push_back(std::make_unique<TqadminRun>(
                std::vector<std::string>{"report", (m_dir / "fee.db").string(), p.code, "g_ZuanKongDKTJ", "--money", "0"},
                m_dir / (std::string(p.code) + ".log")));
        }
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const Project& p = projects[i];
            std::string output;
            ASSERT_EQ(runs[i]->wait(output), 0) << p.code << ": " << output;
            const std::string texts = workbookTexts(result(p.code, "ResTQTJ_ZK_DK.xlsx"));
            for (const char* own : p.own)
                EXPECT_NE(texts.find(own), std::string::npos) << p.code << " lacks " << own << ":\n" << texts;
            for (const char* other : p.other)
                EXPECT_EQ(texts.find(other), std::string::npos) << p.code << " holds " << other << ":\n" << texts;
        }
    }
    // Every export removed its transfer file.
    std::error_code error;
    for (fs::directory_iterator it(m_dir / "data" / "Varnholt", error), end; !error && it != end; it.increment(error))
        ADD_FAILURE() << "left behind: " << it->path();
}

namespace
{
std::set<std::string> entries(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.insert(it->path().filename().string());
    return names;
}

// The id of a process that has ended.
pid_t deadProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// A process id as the program's temporaries carry it: 10 digits.
std::string padded(pid_t pid)
{
    const std::string digits = std::to_string(pid);
    return std::string(10 - digits.size(), '0') + digits;
}
}

// Holds the file at path open and locked, as the maker of a temporary in use holds it, while it lives.
class HeldTemporary
{
public:
    explicit HeldTemporary(const fs::path& path) : m_fd(::open(path.c_str(), O_RDWR | O_CLOEXEC))
    {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_len = 1;
        m_locked = m_fd >= 0 && ::fcntl(m_fd, F_OFD_SETLK, &lock) == 0;
    }
    ~HeldTemporary()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldTemporary(const HeldTemporary&) = delete;
    HeldTemporary& operator=(const HeldTemporary&) = delete;
    bool locked() const { return m_locked; }

private:
    int m_fd;
    bool m_locked = false;
};

// Runs killed at random moments leave what they were writing; the next run removes the
// temporaries nobody holds locked (a dead process's transfer file, result and libzip save, and
// one whose name gives a running process that does not hold it), never one that a running
// process holds, and makes its report.
TEST_F(ReportRunsTest, TheNextRunRemovesWhatKilledRunsLeft)
{
    const fs::path data = m_dir / "data" / "Varnholt";
    const fs::path output = m_dir / "program" / "Output" / "GC-01";
    fs::create_directories(data);
    fs::create_directories(output);
    fs::create_directories(m_dir / "program" / "Output" / "GC-02");
    const std::string dead = padded(deadProcess());
    const std::string live = padded(::getpid());
    const std::vector<fs::path> stale = {
        data / (".tqtemp-export-" + dead + "-a1B2c3"), output / (".tqtemp-tmp-" + dead + "-Xy12Zw"),
        output / (".tqtemp-tmp-" + dead + "-Xy12Zw.Q9w8E7"),
        m_dir / "program" / "Output" / "GC-02" / (".tqtemp-tmp-" + dead + "-Xy12Zw"), // another project's
        output / (".tqtemp-tmp-" + live + "-Unheld"),
    };
    // This test's process holds the first two as a live run holds its temporaries.
    const std::vector<fs::path> kept = {
        data / (".tqtemp-export-" + live + "-a1B2c3"),
        output / (".tqtemp-tmp-" + dead + "-Held12"),
        output / "notes.tmp-1-2",
    };
    for (const fs::path& path : stale)
        ASSERT_TRUE(TextFile::WriteAtomic(path, "partial").ok());
    for (const fs::path& path : kept)
        ASSERT_TRUE(TextFile::WriteAtomic(path, "in use").ok());
    const HeldTemporary held[] = {HeldTemporary(kept[0]), HeldTemporary(kept[1])};
    for (const HeldTemporary& temporary : held)
        ASSERT_TRUE(temporary.locked());

    // Some real runs killed midway, too.
    for (int delay : {5, 20, 40, 60, 80, 120}) {
        TqadminRun run({"report", (m_dir / "fee.db").string(), "GC-01", "g_ZuanKongDKTJ", "--money", "0"},
                       m_dir / "killed.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        run.kill();
        std::string ignored;
        run.wait(ignored);
    }

    std::string output_;
    ASSERT_EQ(report("GC-01", "g_ZuanKongDKTJ", {}, output_), 0) << output_;
    for (const fs::path& path : stale)
        EXPECT_FALSE(fs::exists(path)) << path;
    for (const fs::path& path : kept)
        EXPECT_TRUE(fs::exists(path)) << path;
    std::set<std::string> expectedData, expectedOutput = {"ResTQTJ_ZK_DK.xlsx"};
    for (const fs::path& path : kept)
        (path.parent_path() == data ? expectedData : expectedOutput).insert(path.filename().string());
    EXPECT_EQ(entries(data), expectedData);
    EXPECT_EQ(entries(output), expectedOutput);
    EXPECT_EQ(entries(m_dir / "program" / "Output" / "GC-02"), std::set<std::string>{});
}

// Files of the user's whose names look like temporaries of ended processes, in the --out folder,
// in Output/ and a project's folder below it and in the data folder, stay as they are through a
// report; only the program's own hidden temporaries are ever taken for leftovers.
TEST_F(ReportRunsTest, AUsersFilesOfLookAlikeNamesAreNeverRemoved)
{
    const fs::path out = m_dir / "审查";
    const fs::path folders[] = {out, m_dir / "program" / "Output", m_dir / "program" / "Output" / "GC-01",
                                m_dir / "data" / "Varnholt"};
    const std::string dead = std::to_string(deadProcess());
    const std::vector<std::string> names = {
        "合同.tmp-2024-review",
        "plan.tmp-123456-backup",
        "notes.tmp-" + dead + "-a1B2c3",
        "1.txt.export-" + dead + "-a1B2c3",
        ".ResTQTJ_ZK_DK.xlsx.tmp-" + dead + "-Xy12Zw",
        "fee.db.initdb-" + dead + "-a1B2c3",
        ".tqtemp-tmp-" + dead + "-Xy12Zw.bak",
        "tqtemp-export-" + padded(deadProcess()) + "-a1B2c3",
    };
    for (const fs::path& folder : folders)
        for (const std::string& name : names)
            ASSERT_TRUE(TextFile::WriteAtomic(folder / name, "用户的文件").ok());

    std::string output;
    ASSERT_EQ(report("GC-01", "g_ZuanKongDKTJ", {"--out", out.string()}, output), 0) << output;
    ASSERT_TRUE(fs::exists(out / "ResTQTJ_ZK_DK.xlsx"));
    for (const fs::path& folder : folders)
        for (const std::string& name : names) {
            std::string bytes;
            EXPECT_TRUE(TextFile::ReadAll(folder / name, bytes)) << folder / name;
            EXPECT_EQ(bytes, "用户的文件") << folder / name;
        }
}

// "--out" naming a link that points nowhere, or a file, is refused with what is wrong with it
// before any report is made; a folder that does not exist yet is made.
TEST_F(ReportRunsTest, OutNamingALinkToNothingOrAFileIsRefusedBeforeTheReport)
{
    fs::create_symlink(m_dir / "nowhere", m_dir / "gone");
    ASSERT_TRUE(TextFile::WriteAtomic(m_dir / "a file", "x").ok());
    const struct
    {
        fs::path out;
        std::vector<std::string> said;
    } cases[] = {
        {m_dir / "gone", {"是一个链接", (m_dir / "nowhere").string() + " 不存在"}},
        {m_dir / "a file", {"不是文件夹"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out.string());
        std::string output;
        EXPECT_EQ(report("GC-01", "g_ZuanKongDKTJ", {"--out", c.out.string()}, output), 1);
        for (const std::string& part : c.said)
            EXPECT_NE(output.find(part), std::string::npos) << output;
        EXPECT_EQ(output.find("文件已存在"), std::string::npos) << output;
        EXPECT_FALSE(fs::exists(result("GC-01", "ResTQTJ_ZK_DK.xlsx")));
    }
    EXPECT_FALSE(fs::exists(m_dir / "nowhere"));

    std::string output;
    ASSERT_EQ(report("GC-01", "g_ZuanKongDKTJ", {"--out", (m_dir / "new" / "folder").string()}, output), 0) << output;
    EXPECT_TRUE(fs::is_regular_file(m_dir / "new" / "folder" / "ResTQTJ_ZK_DK.xlsx"));
}

// "--out" naming the result's own folder, or the Output folder above it: the report is made and
// the run succeeds; the copy holds the workbook.
TEST_F(ReportRunsTest, OutNamingTheResultsOwnFolderOrTheOutputFolder)
{
    for (const fs::path& out : {m_dir / "program" / "Output" / "GC-01", m_dir / "program" / "Output",
                                m_dir / "program" / "Output" / "GC-01" / ".." / "GC-01"}) {
        SCOPED_TRACE(out.string());
        std::string output;
        ASSERT_EQ(report("GC-01", "g_ZuanKongDKTJ", {"--out", out.string()}, output), 0) << output;
        EXPECT_NE(workbookTexts(out / "ResTQTJ_ZK_DK.xlsx").find("综合楼"), std::string::npos);
        EXPECT_NE(output.find((out / "ResTQTJ_ZK_DK.xlsx").string()), std::string::npos) << output;
    }
}

// Without the "Program Path" setting the workbook goes below the user's data folder (from the
// templates built beside the program), never beside the executable.
TEST_F(ReportRunsTest, WithoutProgramPathResultsGoBelowTheUsersDataFolder)
{
    fs::remove(m_dir / "registry.ini");
    const fs::path beside = fs::path(TQADMIN_EXE).parent_path() / "Output" / "GC-01" / "ResTQTJ_ZK_DK.xlsx";
    const bool besideBefore = fs::exists(beside);
    std::string output;
    ASSERT_EQ(report("GC-01", "g_ZuanKongDKTJ", {}, output), 0) << output;
    const fs::path expected = m_dir / "data" / "Varnholt" / "Output" / "GC-01" / "ResTQTJ_ZK_DK.xlsx";
    EXPECT_NE(workbookTexts(expected).find("综合楼"), std::string::npos);
    EXPECT_NE(output.find(expected.string()), std::string::npos) << output;
    if (!besideBefore) {
        EXPECT_FALSE(fs::exists(beside));
    }
}

// A statistics table is named by its name, in any letter case, or by its title, as the usage says
// (issue 40: "钻孔统计表" was refused though the usage asked for a 统计表). What the command cannot
// mean (an empty folder or file name, an option given twice) is refused with the usage before any
// report is made.
TEST_F(ReportRunsTest, ATableIsNamedByItsNameOrTitleAndWhatCannotBeMeantIsRefused)
{
    const struct
    {
        const char* table;
        const char* file;
    } named[] = {
        {"钻孔单孔统计表", "ResTQTJ_ZK_DK.xlsx"},
        {"g_zuankongtj", "ResTQTJ_ZK.xlsx"},
        {"标贯统计表", "ResTQTJ_BG.xlsx"},
    };
    for (const auto& n : named) {
        SCOPED_TRACE(n.table);
        std::string output;
        ASSERT_EQ(report("GC-01", n.table, {}, output), 0) << output;
        EXPECT_NE(output.find(result("GC-01", n.file).string()), std::string::npos) << output;
        EXPECT_TRUE(fs::is_regular_file(result("GC-01", n.file)));
    }
    fs::remove_all(m_dir / "program" / "Output");

    const fs::path first = m_dir / "first", second = m_dir / "second";
    const std::vector<std::string> refused[] = {
        {"--out", ""},
        {"--transfer-out", ""},
        {"--out", first.string(), "--out", second.string()},
        {"--money", "1"},
        {"--team", "一队", "--team", "二队"},
    };
    for (const auto& more : refused) {
        SCOPED_TRACE(more[0] + " " + more[1]);
        std::string output;
        EXPECT_EQ(report("GC-01", "钻孔单孔统计表", more, output), 64) << output;
        EXPECT_NE(output.find("用法: tqadmin report"), std::string::npos) << output;
        EXPECT_FALSE(fs::exists(m_dir / "program" / "Output"));
        EXPECT_FALSE(fs::exists(first));
        EXPECT_FALSE(fs::exists(second));
    }
}
