// tqadmin project-new and project-delete, run as functions on a fresh database, and as processes
// of their own where several run at once or the process meets a write failure.

#include "tools/tqadmin/ProjectCommands.h"

#include "db/CatalogueDatabase.h"
#include "db/GlobalConnections.h"
#include "platform/TextFile.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"
#include "tools/tqadmin/FeeDatabaseSession.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
class ProjectCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FeeDatabaseFixture::Create(m_path, FeeDatabaseFixture::Content::Full)); }

    struct Run
    {
        int code;
        std::string out;
        std::string err;
    };
    Run projectNew(std::vector<std::string> args)
    {
        args.insert(args.begin(), m_path.string());
        std::ostringstream out, err;
        int code = ProjectCommands::RunNew(args, out, err);
        return {code, out.str(), err.str()};
    }
    Run projectDelete(const std::string& number)
    {
        std::ostringstream out, err;
        int code = ProjectCommands::RunDelete({m_path.string(), number}, out, err);
        return {code, out.str(), err.str()};
    }
    size_t rowsOf(const std::string& table, int project) const
    {
        return FixtureDatabase::rows(m_path, "SELECT * FROM " + table + " WHERE GongChengXuHao = " + std::to_string(project))
            .size();
    }
    std::vector<std::string> records() const
    {
        return FixtureDatabase::rows(m_path, "SELECT GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC FROM g_GongCheng "
                                             "WHERE GongChengXuHao >= 0 ORDER BY GongChengXuHao, BiaoZhunXuHao");
    }

    TempDir m_dir;
    std::filesystem::path m_path = m_dir / "fee.db";
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A tqadmin program started in a process of its own, its standard output and error going to
// files. With a file size limit (bytes) no file of the process may grow beyond it: a write there
// fails as on a full disk.
class TqadminProcess
{
public:
    TqadminProcess(const std::vector<std::string>& args, const std::filesystem::path& outputBase,
                   long fileSizeLimit = -1)
        : m_out(outputBase.string() + ".out"), m_err(outputBase.string() + ".err")
    {
        std::vector<std::string> words = {TQADMIN_EXE};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            const int outFd = ::open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int errFd = ::open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0)
                _exit(126);
            if (fileSizeLimit >= 0) {
                // The write beyond the limit fails instead of ending the process.
                signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~TqadminProcess()
    {
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // True once the process has file open (it has reached the database).
    bool hasOpen(const std::filesystem::path& file) const
    {
        std::error_code ec;
        const auto wanted = std::filesystem::canonical(file, ec);
        for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(m_pid) + "/fd", ec)) {
            std::error_code linkError;
            if (std::filesystem::read_symlink(fd.path(), linkError) == wanted)
                return true;
        }
        return false;
    }

    // Waits for the end; the exit code (-1 when it did not exit), standard output and error.
    int wait()
    {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_done = true;
        TextFile::ReadAll(m_out, out);
        TextFile::ReadAll(m_err, err);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string out;
    std::string err;

private:
    std::filesystem::path m_out;
    std::filesystem::path m_err;
    pid_t m_pid = -1;
    bool m_done = false;
};

// Another connection holding the write lock of a database until it is released.
class WriteLock
{
public:
    explicit WriteLock(const std::filesystem::path& path)
    {
        EXPECT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &m_db));
        EXPECT_EQ(SQLITE_OK, sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) << sqlite3_errmsg(m_db);
    }
    ~WriteLock() { release(); }
    void release()
    {
        if (!m_db)
            return;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
};
} // namespace

TEST_F(ProjectCommandsTest, NewProjectsGetTheNextNumbersAndTheirLibrary)
{
    Run first = projectNew({"A-1", "一号", "--categories", "0,1"});
    EXPECT_EQ(0, first.code) << first.err;
    EXPECT_EQ("0\n", first.out);
    Run second = projectNew({" B'2 ", "二号"});
    EXPECT_EQ(0, second.code) << second.err;
    EXPECT_EQ("1\n", second.out);
    EXPECT_EQ((std::vector<std::string>{"0|0|A-1|一号", "0|1|A-1|一号", "1|0|B'2|二号", "1|1|B'2|二号"}), records());
    EXPECT_EQ(rowsOf("u_ShenDuHF", -1), rowsOf("u_ShenDuHF", 1));
    EXPECT_EQ(rowsOf("u_TuGongSYJJ", -1), rowsOf("u_TuGongSYJJ", 1));
}

TEST_F(ProjectCommandsTest, ExistingCodeIsReinitialisedOnlyWhenAsked)
{
    ASSERT_EQ(0, projectNew({"A-1", "一号"}).code);
    ASSERT_TRUE(FixtureDatabase::exec(m_path, "INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao) "
                                              "VALUES (0, 0, 1); UPDATE u_ShenDuHF SET ShenDuZhongZhiZhi = 11 "
                                              "WHERE GongChengXuHao = 0 AND ShenDuXuHao = 1;"));
    Run refused = projectNew({"A-1", "新名称", "--categories", "0"});
    EXPECT_EQ(1, refused.code);
    EXPECT_TRUE(contains(refused.err, "该工程已存在，需要重新导入数据吗?")) << refused.err;
    EXPECT_EQ((std::vector<std::string>{"0|0|A-1|一号", "0|1|A-1|一号"}), records());

    // Issue 26: a code that differs only in letter case made a second project that the Open list
    // merged with the first, so it could never be opened or deleted.
    Run again = projectNew({"a-1 ", "新名称", "--categories", "0"});
    EXPECT_EQ(1, again.code);
    EXPECT_EQ("", again.out);
    EXPECT_TRUE(contains(again.err, "该工程已存在，需要重新导入数据吗?")) << again.err;
    EXPECT_EQ((std::vector<std::string>{"0|0|A-1|一号", "0|1|A-1|一号"}), records());
    Run reinit = projectNew({"A-1", "新名称", "--categories", "0", "--reinit"});
    EXPECT_EQ(0, reinit.code) << reinit.err;
    EXPECT_EQ("0\n", reinit.out);
    // The records go and come back with category 0 only; the library is copied anew, the
    // project's data stay.
    EXPECT_EQ((std::vector<std::string>{"0|0|A-1|新名称"}), records());
    EXPECT_EQ((std::vector<std::string>{"10.0"}),
              FixtureDatabase::column(m_path, "SELECT ShenDuZhongZhiZhi FROM u_ShenDuHF WHERE GongChengXuHao = 0 "
                                              "AND ShenDuXuHao = 1"));
    EXPECT_EQ(1u, rowsOf("g_TuCeng", 0));
}

TEST_F(ProjectCommandsTest, DeleteRemovesEveryRowOfTheProject)
{
    ASSERT_EQ(0, projectNew({"A-1", "一号"}).code);
    ASSERT_EQ(0, projectNew({"B-2", "二号"}).code);
    ASSERT_TRUE(FixtureDatabase::exec(m_path, "INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao) "
                                              "VALUES (0, 0, 1), (0, 1, 1);"));
    Run deleted = projectDelete("0");
    EXPECT_EQ(0, deleted.code) << deleted.err;
    for (const char* table : {"g_GongCheng", "g_GongChengCommon", "g_TuCeng", "u_ShenDuHF", "u_TuGongSYJJ"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(0u, rowsOf(table, 0));
        EXPECT_NE(0u, rowsOf(table, 1));
    }
    EXPECT_NE(0u, rowsOf("u_ShenDuHF", -1));
}

// Regression: the part of the path before ";" named another database, whose project was deleted.
TEST_F(ProjectCommandsTest, DeleteAtAPathWithASemicolonTouchesThatFileOnly)
{
    ASSERT_EQ(0, projectNew({"A-1", "一号"}).code);
    const std::filesystem::path semi = m_dir / "semi";
    const std::filesystem::path semicolon = m_dir / "semi;colon.db";
    std::filesystem::copy_file(m_path, semi);
    std::filesystem::copy_file(m_path, semicolon);
    std::ostringstream out, err;
    EXPECT_EQ(0, ProjectCommands::RunDelete({semicolon.string(), "0"}, out, err)) << err.str();
    const std::string project0 = "SELECT GCBH FROM g_GongCheng WHERE GongChengXuHao = 0";
    EXPECT_EQ(std::vector<std::string>{}, FixtureDatabase::column(semicolon, project0));
    EXPECT_EQ((std::vector<std::string>{"A-1", "A-1"}), FixtureDatabase::column(semi, project0));
}

namespace
{
std::string ninetyChinese()
{
    std::string code;
    for (int i = 0; i < 90; ++i)
        code += "勘";
    return code;
}
} // namespace

TEST_F(ProjectCommandsTest, RefusesWhatTheDialogRefuses)
{
    struct Case
    {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {{"A-1", ""}, 1, "没有工程可选!"},
        {{"  ", "一号"}, 1, "工程编号不能为空"},
        {{"A-1", "一号", "--categories", "7,8"}, 1, "通用类型至少选中一个！"},
        {{"A-1", "一号", "--categories", "0,15"}, 64, "用法: tqadmin project-new"},
        {{"A-1"}, 64, "用法: tqadmin project-new"},
        {{"A-1", "一号", "--grde", "1"}, 64, "未知的选项: --grde"},
        // Codes no report can take as its folder name, refused by the reports' own rule.
        {{"a/b", "一号"}, 1, "含有字符“/”"},
        {{"..", "一号"}, 1, "编号是 .."},
        {{"C:\\x", "一号"}, 1, "含有字符“\\”"},
        {{"工程😀", "一号"}, 1, "含有字符“😀”（U+1F600），GBK 编码中没有这个字符"},
        {{"　", "一号"}, 1, "编号为空"},
        {{" 　\u3000 ", "一号"}, 1, "编号为空"},
        {{std::string(300, 'A'), "一号"}, 1, "编号太长，有 300 字节，文件夹名最多 255 字节"},
        {{ninetyChinese(), "一号"}, 1, "编号太长，有 270 字节"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Run run = projectNew(c.args);
        EXPECT_EQ(c.code, run.code);
        EXPECT_TRUE(contains(run.err, c.message)) << run.err;
        EXPECT_EQ("", run.out);
    }
    EXPECT_EQ(std::vector<std::string>{}, records());

    Run templateProject = projectDelete("-1");
    EXPECT_EQ(1, templateProject.code);
    EXPECT_TRUE(contains(templateProject.err, "不能删除当前工程!"));
    EXPECT_EQ(64, projectDelete("x").code);
}

// A code is kept without what shows nothing at its ends, as the New dialog keeps it, and the
// command says which code it kept: the full-width blank of Chinese input stayed ("　KC-5　" named
// another folder than "KC-5"), and a second "KC-5" made a second project. The code as it was
// given still names the project afterwards, and a code an older program stored with such a blank
// is the same project as the code without it.
TEST_F(ProjectCommandsTest, ACodeIsKeptWithoutTheBlanksAtItsEnds)
{
    Run first = projectNew({"　KC-5\u3000", "一号"});
    ASSERT_EQ("0\n", first.out);
    EXPECT_EQ("工程编号两端的空白已去掉，工程编号为“KC-5”。\n", first.err);
    ASSERT_EQ("1\n", projectNew({"\u200b KC 6\t", "二号"}).out);
    Run plain = projectNew({"KC-7", "三号"});
    ASSERT_EQ("2\n", plain.out);
    EXPECT_EQ("", plain.err);
    const std::vector<std::string> made{"0|0|KC-5|一号", "0|1|KC-5|一号", "1|0|KC 6|二号",
                                        "1|1|KC 6|二号", "2|0|KC-7|三号", "2|1|KC-7|三号"};
    EXPECT_EQ(made, records());
    Run again = projectNew({"KC-5", "三号"});
    EXPECT_NE(0, again.code);
    EXPECT_TRUE(contains(again.err, "该工程已存在")) << again.err;
    EXPECT_EQ(made, records());

    // Stored with its blank before the trim: still the project "KC-7".
    ASSERT_TRUE(FixtureDatabase::exec(m_path, "UPDATE g_GongCheng SET GCBH = 'KC-7　' WHERE GongChengXuHao = 2"));
    Run beside = projectNew({"kc-7", "四号"});
    EXPECT_NE(0, beside.code);
    EXPECT_TRUE(contains(beside.err, "该工程已存在")) << beside.err;
    FeeDatabaseSession database(m_path.string());
    ASSERT_TRUE(database.isOpen());
    FeeSession session = FeeDatabaseSession::Session();
    for (const auto& [given, number] : {std::pair{"　KC-5\u3000", 0}, {"\u200bKC 6", 1}, {"KC-7", 2}, {"kc-7　", 2}}) {
        std::ostringstream err;
        int project = -5;
        EXPECT_TRUE(FeeDatabaseSession::ResolveProject(session, given, project, err)) << given << err.str();
        EXPECT_EQ(number, project) << given;
    }
}

// Issue 25: a delete of a number that no project has said nothing and exited 0; a text that is one
// project's number and another's code was taken as the number.
TEST_F(ProjectCommandsTest, ANumberNamesOneExistingProjectOrIsRefused)
{
    ASSERT_EQ("0\n", projectNew({"A-1", "一号"}).out);
    ASSERT_EQ("1\n", projectNew({"0", "二号"}).out);
    ASSERT_EQ("2\n", projectNew({"7", "三号"}).out);
    const std::vector<std::string> before = records();

    struct Case
    {
        const char* text;
        int project;         // -2: refused
        const char* message; // a part of the refusal
    };
    const Case cases[] = {
        {"A-1", 0, ""},
        {" a-1 ", 0, ""},
        {"1", 1, ""},
        {"7", 2, ""}, // no project 7: the project whose code is 7
        {"0", -2, "序号为 0 的工程（编号 A-1）"},
        {"9", -2, "工程 9 不存在。"},
        {"B", -2, "工程 B 不存在。"},
    };
    {
        FeeDatabaseSession database(m_path.string());
        ASSERT_TRUE(database.isOpen());
        FeeSession session = FeeDatabaseSession::Session();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            std::ostringstream err;
            int project = -5;
            EXPECT_EQ(c.project != -2, FeeDatabaseSession::ResolveProject(session, c.text, project, err));
            if (c.project != -2) {
                EXPECT_EQ(c.project, project);
            }
            EXPECT_TRUE(contains(err.str(), c.message)) << err.str();
        }
    }

    const Case deletes[] = {
        {"9", -2, "工程 9 不存在。"},
        {"7", -2, "工程 7 不存在。"}, // a number, not the code of project 2
        {"0", -2, "也可以是编号为 0 的工程（序号 1）"},
    };
    for (const Case& c : deletes) {
        SCOPED_TRACE(c.text);
        Run run = projectDelete(c.text);
        EXPECT_EQ(1, run.code);
        EXPECT_TRUE(contains(run.err, c.message)) << run.err;
    }
    EXPECT_EQ(before, records());
    EXPECT_EQ(0, projectDelete("2").code);
}

// A delete that the database refuses says why: here the project table is damaged on disk.
TEST_F(ProjectCommandsTest, AFailedDeleteGivesTheDatabasesReason)
{
    ASSERT_EQ(0, projectNew({"A-1", "一号"}).code);
    ASSERT_TRUE(FixtureDatabase::damageTable(m_path, "g_GongCheng"));
    Run deleted = projectDelete("0");
    EXPECT_EQ(1, deleted.code);
    EXPECT_TRUE(contains(deleted.err, "删除工程失败！")) << deleted.err;
    EXPECT_TRUE(contains(deleted.err, "数据库文件已损坏")) << deleted.err;
}

TEST_F(ProjectCommandsTest, MissingDatabaseIsReported)
{
    std::ostringstream out, err;
    EXPECT_EQ(1, ProjectCommands::RunNew({(m_dir / "none.db").string(), "A-1", "一号"}, out, err));
    EXPECT_TRUE(contains(err.str(), "连接概算数据库错误!"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "none.db"));
}

TEST_F(ProjectCommandsTest, GradeIsStoredWithTheProject)
{
    Run created = projectNew({"C-3", "丙级", "--grade", "2"});
    ASSERT_EQ(0, created.code) << created.err;
    EXPECT_EQ((std::vector<std::string>{"2", "2"}),
              FixtureDatabase::column(m_path, "SELECT YTDengJi FROM g_GongCheng WHERE GCBH = 'C-3'"));
    Run plain = projectNew({"D-4", "甲级"});
    ASSERT_EQ(0, plain.code) << plain.err;
    EXPECT_EQ((std::vector<std::string>{"0", "0"}),
              FixtureDatabase::column(m_path, "SELECT YTDengJi FROM g_GongCheng WHERE GCBH = 'D-4'"));
    for (const char* grade : {"3", "-1", "x"}) {
        Run refused = projectNew({"E-5", "错", "--grade", grade});
        EXPECT_EQ(64, refused.code) << grade;
        EXPECT_TRUE(contains(refused.err, "勘察等级")) << refused.err;
    }
}

// Three creators started together, held at the database by another program's write lock until
// all of them are there: each gets its own project with its own number and every row of it.
TEST_F(ProjectCommandsTest, CreatorsRunningTogetherEachGetTheirOwnProject)
{
    const std::vector<std::string> codes = {"RACE1", "RACE2", "RACE3"};
    // In the mode the program leaves a database in at its first open, where readers do not wait.
    ASSERT_TRUE(FixtureDatabase::exec(m_path, "PRAGMA journal_mode = WAL"));
    WriteLock lock(m_path);
    std::vector<std::unique_ptr<TqadminProcess>> creators;
    for (const std::string& code : codes)
        creators.push_back(std::make_unique<TqadminProcess>(
            std::vector<std::string>{"project-new", m_path.string(), code, "x"}, m_dir / code));
    for (const auto& creator : creators) {
        for (int i = 0; i < 1000 && !creator->hasOpen(m_path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(creator->hasOpen(m_path));
    }
    // Time to read what they read before they write.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    lock.release();

    std::vector<int> numbers;
    for (size_t i = 0; i < creators.size(); ++i) {
        SCOPED_TRACE(codes[i]);
        ASSERT_EQ(0, creators[i]->wait()) << creators[i]->err;
        int number = -1;
        ASSERT_TRUE(FeeDatabaseSession::ParseInt(std::string(creators[i]->out, 0, creators[i]->out.find('\n')), number))
            << creators[i]->out;
        EXPECT_EQ(std::to_string(number) + "\n", creators[i]->out);
        numbers.push_back(number);
        EXPECT_EQ((std::vector<std::string>{"0|" + codes[i] + "|x", "1|" + codes[i] + "|x"}),
                  FixtureDatabase::rows(m_path, "SELECT BiaoZhunXuHao, GCBH, GCMC FROM g_GongCheng WHERE GongChengXuHao = " +
                                                    std::to_string(number) + " ORDER BY BiaoZhunXuHao"));
        for (const char* table : {"g_GongChengCommon", "u_ShenDuHF", "u_ShiNeiSYXM", "u_ZuanKongJJ", "u_TuGongSYJJ"}) {
            SCOPED_TRACE(table);
            EXPECT_EQ(FixtureDatabase::rows(m_path, std::string("SELECT count(*) FROM ") + table +
                                                        " WHERE GongChengXuHao = -1 AND BiaoZhunXuHao IN (0, 1)"),
                      FixtureDatabase::rows(m_path, std::string("SELECT count(*) FROM ") + table +
                                                        " WHERE GongChengXuHao = " + std::to_string(number)));
        }
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), numbers);
    EXPECT_EQ(6u, records().size());
}

// A creation that fails, wherever it fails, writes nothing, gives the reason (and the table where
// a table failed), prints no project number and ends with a failure code.
TEST_F(ProjectCommandsTest, AFailedCreationPrintsNoNumberAndWritesNothing)
{
    struct Case
    {
        const char* what;
        // A table damaged on disk; none for the held lock.
        const char* damaged;
        const char* reason;
    };
    const Case cases[] = {
        {"project records", "g_GongChengCommon", "数据库文件已损坏"},
        {"library", "u_ShenDuHF", "数据库文件已损坏"},
        {"base prices", "u_TuGongSYJJ", "数据库文件已损坏"},
        {"write lock held by another program", nullptr, "其他程序"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path path = m_dir / (std::string(c.damaged ? c.damaged : "locked") + ".db");
        std::filesystem::copy_file(m_path, path);
        ASSERT_TRUE(FixtureDatabase::exec(path, "PRAGMA journal_mode = WAL"));
        std::vector<std::string> skipped;
        if (c.damaged) {
            ASSERT_TRUE(FixtureDatabase::damageTable(path, c.damaged));
            skipped.push_back(c.damaged);
        }
        const auto before = FixtureDatabase::rowCounts(path, skipped);
        std::unique_ptr<WriteLock> lock;
        if (!c.damaged) {
            lock = std::make_unique<WriteLock>(path);
            g_Databases[2].SetBusyTimeout(200);
        }
        std::ostringstream out, err;
        const int code = ProjectCommands::RunNew({path.string(), "F-1", "失败"}, out, err);
        g_Databases[2].SetBusyTimeout(5000);
        lock.reset();
        EXPECT_EQ(1, code);
        EXPECT_EQ("", out.str());
        EXPECT_TRUE(contains(err.str(), c.reason)) << err.str();
        if (c.damaged) {
            EXPECT_TRUE(contains(err.str(), c.damaged)) << err.str();
        }
        EXPECT_TRUE(contains(err.str(), "没有写入任何数据")) << err.str();
        EXPECT_EQ(before, FixtureDatabase::rowCounts(path, skipped));
    }
}

// The disk fills while the new project is written (no file may grow beyond 64 KiB): nothing is
// written, the reason is shown, no number is printed and the exit code says it failed. With room
// the same command makes the project under the number that stayed free.
TEST_F(ProjectCommandsTest, AFullDiskPrintsNoNumberAndWritesNothing)
{
    const auto before = FixtureDatabase::rowCounts(m_path);
    TqadminProcess full({"project-new", m_path.string(), "F-1", "满盘"}, m_dir / "full", 64 * 1024);
    EXPECT_EQ(1, full.wait());
    EXPECT_EQ("", full.out);
    EXPECT_TRUE(contains(full.err, "磁盘")) << full.err;
    EXPECT_TRUE(contains(full.err, "没有写入任何数据")) << full.err;
    EXPECT_EQ(before, FixtureDatabase::rowCounts(m_path));

    TqadminProcess room({"project-new", m_path.string(), "F-1", "满盘"}, m_dir / "room");
    EXPECT_EQ(0, room.wait()) << room.err;
    EXPECT_EQ("0\n", room.out);
}
