/*
 * Runs StatsCommand::Run inside the test process and judges it by its exit code, its two output
 * streams and the rows it leaves in a database file. Each test starts from a newly built fee.db
 * holding the schema and the project of stats_project.sql, which answers to number 1 and to code
 * P1. A test may then alter the file, the ini options or the session's write hook before running
 * the command, and afterwards reads the tables with its own SQL. Successful tables, pricing gaps,
 * refused arguments and failures midway are all checked this way.
 */
#include "tools/tqadmin/StatsCommand.h"

#include "tools/tqadmin/FeeDatabaseSession.h"
#include "platform/IniFile.h"
#include "support/AnotherProgram.h"
#include "support/FeeDatabaseFixture.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
class StatsCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, so no test runs against a
        // half-built database.
        ASSERT_TRUE(FeeDatabaseFixture::Create(m_path, FeeDatabaseFixture::Content::Schema, {"stats_project.sql"}));
    }
    int run(std::vector<std::string> args)
    {
        // Both streams are emptied first, so a check after run() sees the text of the last call
        // only.
        m_out.str({});
        m_err.str({});
        return StatsCommand::Run(args, m_out, m_err);
    }
    // Gives one string per result row with the columns joined by "|", so expected values read like
    // "8|2005.5".
    std::vector<std::string> rows(const std::string& sql) { return FixtureDatabase::rows(m_path, sql); }

    TempDir m_dir;
    // Must stay below m_dir: members are initialised in declaration order and this path is built
    // from it.
    std::filesystem::path m_path = m_dir / "fee.db";
    std::ostringstream m_out, m_err;
};

TEST_F(StatsCommandTest, ComputesTheNamedTablesOfAProjectByNumberOrCode)
{
    // The table names are given in another letter case than the stored ones and must still be
    // recognised.
    ASSERT_EQ(run({m_path.string(), "1", "g_zuankongdktj", "g_TanJingDKTJ"}), StatsCommand::kDone) << m_err.str();
    EXPECT_NE(m_out.str().find("正在统计全部钻孔单孔数据..."), std::string::npos);
    // Each table leaves two rows, HaveJiuZuanKong 1 then 0, and ShunXuHao follows the order in
    // which the tables were named.
    EXPECT_EQ(rows("SELECT TableName, HaveJiuZuanKong, dSum FROM g_TJResult WHERE GongChengXuHao = 1 ORDER BY ShunXuHao"),
              (std::vector<std::string>{"g_ZuanKongDKTJ|1|2005.5", "g_ZuanKongDKTJ|0|1810.0", "g_TanJingDKTJ|1|294.1",
                                        "g_TanJingDKTJ|0|265.1"}));

    // P1 is the same project as number 1. The 8 summary rows add up to 2005.5, the dSum the
    // per-hole table gave above for HaveJiuZuanKong 1.
    ASSERT_EQ(run({m_path.string(), "P1", "g_ZuanKongTJ"}), StatsCommand::kDone) << m_err.str();
    EXPECT_EQ(rows("SELECT count(*), sum(JinE) FROM g_ZuanKongTJ WHERE GongChengXuHao = 1"),
              std::vector<std::string>{"8|2005.5"});

    // A table is named by its title too, as the usage says.
    ASSERT_TRUE(FixtureDatabase::exec(m_path, "DELETE FROM g_TanJingTJ"));
    // The table was emptied just before, so rows found now can only come from this run.
    ASSERT_EQ(run({m_path.string(), "1", "探井统计表"}), StatsCommand::kDone) << m_err.str();
    EXPECT_EQ(rows("SELECT count(*) > 0 FROM g_TanJingTJ WHERE GongChengXuHao = 1"), std::vector<std::string>{"1"});
    // Part of a title is not enough: 统计表 is merely the end of 探井统计表, so it is refused, and the
    // message lists the names with their titles.
    EXPECT_EQ(run({m_path.string(), "1", "统计表"}), StatsCommand::kUsage);
    EXPECT_NE(m_err.str().find("g_TanJingTJ（探井统计表）"), std::string::npos) << m_err.str();
}

TEST_F(StatsCommandTest, AllComputesTheTenTablesInOrderAndSaysWhatItCouldNotPrice)
{
    ASSERT_EQ(run({m_path.string(), "P1", "ALL"}), StatsCommand::kDone) << m_err.str();
    std::vector<std::string> done;
    std::istringstream lines(m_out.str());
    // Keeps the "done" lines and the indented pricing notes, and drops progress text such as 正在统计.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("已统计 ", 0) == 0 || line.rfind("  g_", 0) == 0)
            done.push_back(line);
    // The counts come from the tests of tests/stats: samples, laboratory and in-situ tests.
    EXPECT_EQ(done, (std::vector<std::string>{"已统计 g_ZuanKongDKTJ",
                                              "已统计 g_ZuanKongTJ",
                                              "已统计 g_TanJingDKTJ",
                                              "已统计 g_TanJingTJ",
                                              "已统计 g_QuYangTJ",
                                              "  g_QuYangTJ: 2 项没有匹配的单价，未计费",
                                              "  g_QuYangTJ: 1 项的单价为空，按 0 计费",
                                              "已统计 g_ShiNeiSYTJ",
                                              "  g_ShiNeiSYTJ: 3 项没有匹配的单价，未计费",
                                              "  g_ShiNeiSYTJ: 1 项的单价为空，按 0 计费",
                                              "已统计 g_BiaoGuanTJ",
                                              "  g_BiaoGuanTJ: 3 项没有匹配的单价，未计费",
                                              "已统计 g_DongTanTJ",
                                              "  g_DongTanTJ: 1 项的单价为空，按 0 计费",
                                              "已统计 g_JingTanTJ",
                                              "  g_JingTanTJ: 1 项没有匹配的单价，未计费",
                                              "已统计 g_ShiZiBanTJ"}));
    // Both categories of the project were computed.
    EXPECT_EQ(rows("SELECT BiaoZhunXuHao, count(*) FROM g_TJResult WHERE GongChengXuHao = 1 GROUP BY BiaoZhunXuHao"),
              (std::vector<std::string>{"0|21", "1|2"}));
}

TEST_F(StatsCommandTest, FollowsTheOptionsOfTheIniFile)
{
    // The per-hole rows have to exist before one of them can be edited; the summary runs below
    // then show whether that edit is used.
    ASSERT_EQ(run({m_path.string(), "1", "g_ZuanKongDKTJ"}), StatsCommand::kDone) << m_err.str();
    ASSERT_TRUE(FixtureDatabase::exec(m_path, "UPDATE g_ZuanKongDKTJ SET ShuLiang = NULL WHERE GongChengXuHao = 1 "
                                              "AND ShunXuHao = 2"));
    // ALL_TJ_DK 0: the summary takes the per-hole rows as they are (a missing quantity counts 1 m).
    ASSERT_TRUE(IniFile::WritePrivateProfileString("TQ_KC", "ALL_TJ_DK", "0", "QUIRN6.INI").ok());
    // The emptied quantity counts as 1.0 at a price of 23, which gives 23.0.
    ASSERT_EQ(run({m_path.string(), "1", "g_ZuanKongTJ"}), StatsCommand::kDone) << m_err.str();
    EXPECT_EQ(rows("SELECT ShuLiang, JinE FROM g_ZuanKongTJ WHERE GongChengXuHao = 1 AND ShunXuHao = 2"),
              std::vector<std::string>{"1.0|23.0"});
    // With 1 the edited row no longer decides the result: the quantity is 2.0 again and 2 x 23
    // gives 46.0, though nothing in the test restored it.
    ASSERT_TRUE(IniFile::WritePrivateProfileString("TQ_KC", "ALL_TJ_DK", "1", "QUIRN6.INI").ok());
    ASSERT_EQ(run({m_path.string(), "1", "g_ZuanKongTJ"}), StatsCommand::kDone) << m_err.str();
    EXPECT_EQ(rows("SELECT ShuLiang, JinE FROM g_ZuanKongTJ WHERE GongChengXuHao = 1 AND ShunXuHao = 2"),
              std::vector<std::string>{"2.0|46.0"});
}

TEST_F(StatsCommandTest, FailuresGiveTheReasonAndANonZeroExit)
{
    struct Case
    {
        std::vector<std::string> args;
        int exit;
        const char* reason;
    };
    // Bad arguments exit with kUsage, while a project or database that can't be found exits with
    // kFailed. The last case shows that "all" does not hide an unknown name after it.
    const Case cases[] = {
        {{m_path.string(), "1"}, StatsCommand::kUsage, "用法"},
        {{m_path.string(), "1", "g_NoSuchTJ"}, StatsCommand::kUsage, "未知的统计表"},
        {{m_path.string(), "9", "g_ZuanKongTJ"}, StatsCommand::kFailed, "不存在"},
        {{m_path.string(), "P9", "g_ZuanKongTJ"}, StatsCommand::kFailed, "不存在"},
        {{(m_dir / "missing.db").string(), "1", "g_ZuanKongTJ"}, StatsCommand::kFailed, "连接概算数据库错误"},
        {{m_path.string(), "1", "all", "g_NoSuchTJ"}, StatsCommand::kUsage, "未知的统计表"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(run(c.args), c.exit);
        EXPECT_NE(m_err.str().find(c.reason), std::string::npos) << m_err.str();
    }

    // The trigger aborts the first insert into the second of the three tables, so the failure
    // comes after one table is complete.
    ASSERT_TRUE(FixtureDatabase::exec(m_path, "CREATE TRIGGER injected BEFORE INSERT ON g_TanJingDKTJ "
                                              "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    EXPECT_EQ(run({m_path.string(), "1", "g_ZuanKongDKTJ", "g_TanJingDKTJ", "g_TanJingTJ"}), StatsCommand::kFailed);
    EXPECT_NE(m_err.str().find("injected failure"), std::string::npos) << m_err.str();
    // The table before the failing one stays computed; the failing one keeps its (empty) rows.
    EXPECT_EQ(rows("SELECT count(*) FROM g_ZuanKongDKTJ WHERE GongChengXuHao = 1"), std::vector<std::string>{"9"});
    // These are the HaveJiuZuanKong 1 and 0 rows of g_ZuanKongDKTJ; a result row from the failing
    // table would raise the count.
    EXPECT_EQ(rows("SELECT count(*) FROM g_TJResult WHERE GongChengXuHao = 1"), std::vector<std::string>{"2"});
    EXPECT_EQ(m_out.str().find("已统计 g_TanJingDKTJ"), std::string::npos);
}

// A project table that cannot be read (here damaged on disk) is told as a read error with its
// reason, by number and by code alike, never as a missing project.
TEST_F(StatsCommandTest, AnUnreadableProjectTableIsAReadErrorNotAMissingProject)
{
    ASSERT_TRUE(FixtureDatabase::damageTable(m_path, "g_GongCheng"));
    for (const char* project : {"1", "P1"}) {
        SCOPED_TRACE(project);
        EXPECT_EQ(run({m_path.string(), project, "g_ZuanKongTJ"}), StatsCommand::kFailed);
        EXPECT_NE(m_err.str().find("读取工程记录(g_GongCheng)失败"), std::string::npos) << m_err.str();
        EXPECT_NE(m_err.str().find("数据库文件已损坏"), std::string::npos) << m_err.str();
        // 不存在 is the wording expected above for a project that isn't there, so it must not appear
        // here.
        EXPECT_EQ(m_err.str().find("不存在"), std::string::npos) << m_err.str();
    }
}
} // namespace

// The project looked up is the project computed: another program that deletes it before the
// first table is written, and perhaps gives its number to project XY, gets no statistics rows
// (none under a number no project has, none in XY) and the command says why.
TEST_F(StatsCommandTest, AProjectDeletedOrReplacedAfterItsLookUpGetsNoRows)
{
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "deleted and its number taken" : "deleted");
        // The previous pass deleted project 1, so each pass needs a rebuilt file.
        std::filesystem::remove(m_path);
        ASSERT_TRUE(FeeDatabaseFixture::Create(m_path, FeeDatabaseFixture::Content::Schema, {"stats_project.sql"}));
        std::vector<std::string> made;
        // The hook may fire before more than one write. Once the snapshot is filled it returns at
        // once, so the project is deleted a single time.
        FeeDatabaseSession::SetBeforeProjectWrite([&] {
            if (!made.empty())
                return;
            // A failed assertion leaves only the lambda, not the test; the snapshot then stays
            // empty and the check after the run stops the test.
            ASSERT_TRUE(AnotherProgram::DeleteProject(m_path, 1));
            if (replace) {
                ASSERT_TRUE(FixtureDatabase::exec(m_path, "INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, "
                                                          "GCBH, GCMC) VALUES (1, 0, 'XY', '丙'), (1, 1, 'XY', '丙');"));
            }
            // Taken after the other program's changes, so it holds exactly what the command must
            // leave untouched.
            made = FixtureDatabase::allRows(m_path);
        });
        EXPECT_EQ(run({m_path.string(), "P1", "all"}), StatsCommand::kFailed);
        // The hook outlives the run and refers to locals of this pass, so it is cleared before
        // they go out of scope.
        FeeDatabaseSession::SetBeforeProjectWrite({});
        ASSERT_FALSE(made.empty()) << "the statistics reached no write";
        EXPECT_NE(m_err.str().find(replace ? "工程“P1”（工程序号1）已被删除，它的工程序号已属于另一个工程“XY”"
                                           : "工程“P1”（工程序号1）已被删除，可能是另一个程序删除了它。"),
                  std::string::npos)
            << m_err.str();
        EXPECT_EQ(m_out.str().find("已统计"), std::string::npos) << m_out.str();
        // Comparing all rows, not just the statistics tables, also catches anything written under
        // number 1 once it belongs to XY.
        EXPECT_EQ(FixtureDatabase::allRows(m_path), made);
    }
}
