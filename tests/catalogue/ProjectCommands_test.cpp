// tqadmin project-new and project-delete, run as functions on a fresh database.

#include "tools/tqadmin/ProjectCommands.h"

#include "catalogue/CatalogueDatabase.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
// Gives each test its own temporary folder with a filled fee.db, and runs the commands in the
// test's process, keeping the exit code and both output texts for the checks.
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
        // The commands take the database path as their first argument. The vector is a copy, so
        // the caller's list stays as it was.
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
    // Counts over all categories, so a table that holds one row per category counts a project more
    // than once. Project -1 holds the template library that new projects are compared with.
    size_t rowsOf(const std::string& table, int project) const
    {
        return FixtureDatabase::rows(m_path, "SELECT * FROM " + table + " WHERE GongChengXuHao = " + std::to_string(project))
            .size();
    }
    // One text per project and category, its columns joined by "|". Negative numbers are left out,
    // so a database without projects of its own gives an empty list.
    std::vector<std::string> records() const
    {
        return FixtureDatabase::rows(m_path, "SELECT GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC FROM g_GongCheng "
                                             "WHERE GongChengXuHao >= 0 ORDER BY GongChengXuHao, BiaoZhunXuHao");
    }

    // Must stay declared before m_path, whose initialiser uses it.
    TempDir m_dir;
    std::filesystem::path m_path = m_dir / "fee.db";
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

TEST_F(ProjectCommandsTest, NewProjectsGetTheNextNumbersAndTheirLibrary)
{
    // The first project gets number 0 and one record for each of categories 0 and 1. The second
    // names no categories and gets the same two, and its code " B'2 " is stored without the outer
    // blanks but with its quote.
    Run first = projectNew({"A-1", "一号", "--categories", "0,1"});
    EXPECT_EQ(0, first.code) << first.err;
    EXPECT_EQ("0\n", first.out);
    Run second = projectNew({" B'2 ", "二号"});
    EXPECT_EQ(0, second.code) << second.err;
    EXPECT_EQ("1\n", second.out);
    EXPECT_EQ((std::vector<std::string>{"0|0|A-1|一号", "0|1|A-1|一号", "1|0|B'2|二号", "1|1|B'2|二号"}), records());
    // Only the number of rows is compared: project 1 must have as many library rows as the
    // template project -1.
    EXPECT_EQ(rowsOf("u_ShenDuHF", -1), rowsOf("u_ShenDuHF", 1));
    EXPECT_EQ(rowsOf("u_TuGongSYJJ", -1), rowsOf("u_TuGongSYJJ", 1));
}

TEST_F(ProjectCommandsTest, ExistingCodeIsReinitialisedOnlyWhenAsked)
{
    ASSERT_EQ(0, projectNew({"A-1", "一号"}).code);
    // Two marks to tell apart later what a new initialisation keeps and what it replaces: a layer
    // row of the project's own data, and a library value changed to 11.
    ASSERT_TRUE(FixtureDatabase::exec(m_path, "INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao) "
                                              "VALUES (0, 0, 1); UPDATE u_ShenDuHF SET ShenDuZhongZhiZhi = 11 "
                                              "WHERE GongChengXuHao = 0 AND ShenDuXuHao = 1;"));
    // Without --reinit the command stops with code 1, and neither the new name nor the shorter
    // category list reaches the records.
    Run refused = projectNew({"A-1", "新名称", "--categories", "0"});
    EXPECT_EQ(1, refused.code);
    EXPECT_TRUE(contains(refused.err, "该工程已存在，需要重新导入数据吗?")) << refused.err;
    EXPECT_EQ((std::vector<std::string>{"0|0|A-1|一号", "0|1|A-1|一号"}), records());

    // --reinit does not need an existing project: with a code not yet known it simply makes one,
    // here number 1, and the trailing blank is dropped.
    Run again = projectNew({"a-1 ", "新名称", "--categories", "0", "--reinit"});
    // Codes differ in letter case: a new project.
    EXPECT_EQ("1\n", again.out);
    // The exact code finds project 0 again, which keeps its number while its name changes and its
    // category 1 record goes.
    Run reinit = projectNew({"A-1", "新名称", "--categories", "0", "--reinit"});
    EXPECT_EQ(0, reinit.code) << reinit.err;
    EXPECT_EQ("0\n", reinit.out);
    // The records go and come back with category 0 only; the library is copied anew, the
    // project's data stay.
    EXPECT_EQ((std::vector<std::string>{"0|0|A-1|新名称", "1|0|a-1|新名称"}), records());
    // The 11 set above has given way to the library's 10.0.
    EXPECT_EQ((std::vector<std::string>{"10.0"}),
              FixtureDatabase::column(m_path, "SELECT ShenDuZhongZhiZhi FROM u_ShenDuHF WHERE GongChengXuHao = 0 "
                                              "AND ShenDuXuHao = 1"));
    EXPECT_EQ(1u, rowsOf("g_TuCeng", 0));
}

TEST_F(ProjectCommandsTest, DeleteRemovesEveryRowOfTheProject)
{
    ASSERT_EQ(0, projectNew({"A-1", "一号"}).code);
    ASSERT_EQ(0, projectNew({"B-2", "二号"}).code);
    // New projects have no layer rows, so each project gets one; otherwise the loop below could
    // not show that project 1 keeps its own.
    ASSERT_TRUE(FixtureDatabase::exec(m_path, "INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao) "
                                              "VALUES (0, 0, 1), (0, 1, 1);"));
    Run deleted = projectDelete("0");
    EXPECT_EQ(0, deleted.code) << deleted.err;
    for (const char* table : {"g_GongCheng", "g_GongChengCommon", "g_TuCeng", "u_ShenDuHF", "u_TuGongSYJJ"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(0u, rowsOf(table, 0));
        EXPECT_NE(0u, rowsOf(table, 1));
    }
    // The template rows share the library tables with the projects, and a delete that took them
    // would leave nothing to copy for the next project.
    EXPECT_NE(0u, rowsOf("u_ShenDuHF", -1));
}

// Regression: the part of the path before ";" named another database, whose project was deleted.
TEST_F(ProjectCommandsTest, DeleteAtAPathWithASemicolonTouchesThatFileOnly)
{
    ASSERT_EQ(0, projectNew({"A-1", "一号"}).code);
    // The name is exactly what stands before the ";" in the other file's name, so a path cut there
    // would find a real database with the same project 0.
    const std::filesystem::path semi = m_dir / "semi";
    const std::filesystem::path semicolon = m_dir / "semi;colon.db";
    // The copies are made after the project exists, so both files start with its records.
    std::filesystem::copy_file(m_path, semi);
    std::filesystem::copy_file(m_path, semicolon);
    std::ostringstream out, err;
    EXPECT_EQ(0, ProjectCommands::RunDelete({semicolon.string(), "0"}, out, err)) << err.str();
    const std::string project0 = "SELECT GCBH FROM g_GongCheng WHERE GongChengXuHao = 0";
    EXPECT_EQ(std::vector<std::string>{}, FixtureDatabase::column(semicolon, project0));
    // The code appears twice because the project has a record for each of its two categories.
    EXPECT_EQ((std::vector<std::string>{"A-1", "A-1"}), FixtureDatabase::column(semi, project0));
}

TEST_F(ProjectCommandsTest, RefusesWhatTheDialogRefuses)
{
    struct Case
    {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    // Code 1 stands for values that were understood but refused, 64 for a command line that does
    // not fit the usage. So "7,8" gives 1, as no usable category is chosen, while "0,15" and the
    // missing name give 64. A code of blanks counts as empty.
    const Case cases[] = {
        {{"A-1", ""}, 1, "没有工程可选!"},
        {{"  ", "一号"}, 1, "工程编号不能为空"},
        {{"A-1", "一号", "--categories", "7,8"}, 1, "通用类型至少选中一个！"},
        {{"A-1", "一号", "--categories", "0,15"}, 64, "用法: tqadmin project-new"},
        {{"A-1"}, 64, "用法: tqadmin project-new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Run run = projectNew(c.args);
        EXPECT_EQ(c.code, run.code);
        EXPECT_TRUE(contains(run.err, c.message)) << run.err;
        EXPECT_EQ("", run.out);
    }
    // The cases share one database, so this shows that none of them left a record behind.
    EXPECT_EQ(std::vector<std::string>{}, records());

    // The template project is a valid number that may not be deleted, hence code 1; "x" is no
    // number at all, hence 64.
    Run templateProject = projectDelete("-1");
    EXPECT_EQ(1, templateProject.code);
    EXPECT_TRUE(contains(templateProject.err, "不能删除当前工程!"));
    EXPECT_EQ(64, projectDelete("x").code);
}

// A delete that the database refuses says why: here the project table is damaged on disk.
TEST_F(ProjectCommandsTest, AFailedDeleteGivesTheDatabasesReason)
{
    ASSERT_EQ(0, projectNew({"A-1", "一号"}).code);
    // The damage comes after the project is made, since making it writes to this same table.
    ASSERT_TRUE(FixtureDatabase::damageTable(m_path, "g_GongCheng"));
    Run deleted = projectDelete("0");
    EXPECT_EQ(1, deleted.code);
    EXPECT_TRUE(contains(deleted.err, "删除工程失败！")) << deleted.err;
    EXPECT_TRUE(contains(deleted.err, "数据库文件已损坏")) << deleted.err;
}

TEST_F(ProjectCommandsTest, MissingDatabaseIsReported)
{
    std::ostringstream out, err;
    // Called directly because projectNew puts the path of the existing database in front.
    EXPECT_EQ(1, ProjectCommands::RunNew({(m_dir / "none.db").string(), "A-1", "一号"}, out, err));
    EXPECT_TRUE(contains(err.str(), "连接概算数据库错误!"));
    // SQLite can create a file when it opens one, so a mistyped path must not leave an empty
    // database behind.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "none.db"));
}

TEST_F(ProjectCommandsTest, GradeIsStoredWithTheProject)
{
    Run created = projectNew({"C-3", "丙级", "--grade", "2"});
    ASSERT_EQ(0, created.code) << created.err;
    // One value for each of the project's two category records: the grade is stored in both.
    EXPECT_EQ((std::vector<std::string>{"2", "2"}),
              FixtureDatabase::column(m_path, "SELECT YTDengJi FROM g_GongCheng WHERE GCBH = 'C-3'"));
    Run plain = projectNew({"D-4", "甲级"});
    ASSERT_EQ(0, plain.code) << plain.err;
    // Without --grade the stored grade is 0.
    EXPECT_EQ((std::vector<std::string>{"0", "0"}),
              FixtureDatabase::column(m_path, "SELECT YTDengJi FROM g_GongCheng WHERE GCBH = 'D-4'"));
    // Grade 2 was accepted above, so 3 is just past the upper end and -1 just below the default 0;
    // the message has to name the option's subject.
    for (const char* grade : {"3", "-1", "x"}) {
        Run refused = projectNew({"E-5", "错", "--grade", grade});
        EXPECT_EQ(64, refused.code) << grade;
        EXPECT_TRUE(contains(refused.err, "勘察等级")) << refused.err;
    }
}
