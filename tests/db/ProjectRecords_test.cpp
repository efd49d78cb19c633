// Project records: numbers by code, the project list, saving per category, the category flags
// and the two kinds of deletion.

#include "import/CProjectDataTool.h"
#include "db/GlobalConnections.h"

#include "db/CatalogueDatabase.h"
#include "support/RecordingMessageService.h"

#include <gtest/gtest.h>

namespace
{
class ProjectRecordsTest : public CatalogueDatabase
{
protected:
    void SetUp() override { openWithFixtures({"catalogue_templates.sql", "catalogue_projects.sql"}); }

    // Every row of every table that has a project number, as "table|row", for comparisons.
    std::vector<std::string> projectRows(const std::string& where) const
    {
        std::vector<std::string> out;
        for (const std::string& table : tablesWithProjectNumber())
            for (const std::string& row : rows("SELECT * FROM " + table + " WHERE " + where + " ORDER BY rowid"))
                out.push_back(table + "|" + row);
        return out;
    }
    std::vector<std::string> tablesWithProjectNumber() const
    {
        return column("SELECT m.name FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table' "
                      "AND p.name = 'GongChengXuHao' ORDER BY m.name");
    }

    FeeSession m_session{g_Databases[2]};

    CProjectDataTool m_tool{m_session};
    RecordingMessageService m_messages;
};

CategoryFlags flagsOf(std::initializer_list<int> categories)
{
    CategoryFlags flags{};
    for (int c : categories)
        flags[size_t(c)] = 1;
    return flags;
}
} // namespace

TEST_F(ProjectRecordsTest, CodeGivesItsProjectOrTheNextFreeNumber)
{
    struct Case
    {
        const char* code;
        int number;
        int found;
    };
    const Case cases[] = {
        {"P1", 0, 1},
        {"  P1\t", 0, 1}, // blanks around the code do not count
        {"p1", 0, 1},     // nor does letter case: the first of the codes the list shows as one
        {"Q'3", 3, 1},    // stored as " Q'3 "
        // Nor what else shows nothing at the ends, typed or stored (R5 as "R5　" by an older
        // program): a code is kept without it, so a second "R5" would read as the first.
        {"\u3000P1\u200b", 0, 1},
        {"R5", 5, 1},
        {"r5\u00a0", 5, 1},
        {"R 5", 6, 0},
        {"NEW", 6, 0}, // highest number 5, plus 1
        {"", 6, 0},
    };
    exec("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC) VALUES (5, 0, 'R5　', 'x')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        int found = -7;
        EXPECT_EQ(c.number, m_tool.LoadProjectNumbers(c.code, found));
        EXPECT_EQ(c.found, found);
    }
}

TEST_F(ProjectRecordsTest, TemplateRowsNeverMakeOrNumberAProject)
{
    exec("DELETE FROM g_GongCheng WHERE GongChengXuHao >= 0;"
         "UPDATE g_GongCheng SET GCBH = 'TPL' WHERE BiaoZhunXuHao = 0;");
    int found = -7;
    EXPECT_EQ(0, m_tool.LoadProjectNumbers("TPL", found));
    EXPECT_EQ(0, found);

    exec("DELETE FROM g_GongCheng");
    EXPECT_EQ(0, m_tool.LoadProjectNumbers("P9", found));
    EXPECT_EQ(0, found);
}

TEST_F(ProjectRecordsTest, UnreadableRecordsGiveNoProjectNumber)
{
    exec("DROP TABLE g_GongCheng");
    int found = -7;
    EXPECT_EQ(-2, m_tool.LoadProjectNumbers("P1", found));
    EXPECT_EQ(0, found);
}

TEST_F(ProjectRecordsTest, ListHasEachCodeOnceWithItsFirstRowAndAllUsedCategories)
{
    // Categories outside 0 to 14 are no categories: 15 is the professions flag.
    exec("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC) VALUES (5, 15, 'R5', 'x'), (6, 99, 'R6', 'y')");
    ProjectList list;
    CategoryFlags flags;
    flags.fill(1);
    m_tool.LoadProjectList(list, flags, m_messages);

    EXPECT_EQ((std::vector<std::string>{"P1", "Q'3", "R5", "R6"}), list.codes);
    EXPECT_EQ((std::vector<std::string>{"一号工程", "三号'工程", "x", "y"}), list.names);
    EXPECT_EQ((std::vector<int>{0, 3, 5, 6}), list.numbers);
    EXPECT_EQ(18.5, list.temperatures[0]);
    EXPECT_EQ(100.0, list.minElevations[1]);
    EXPECT_EQ(140.0, list.maxElevations[1]);
    EXPECT_EQ(120.0, list.meanElevations[1]);
    EXPECT_EQ(80.0, list.investments[1]);
    EXPECT_EQ((std::vector<int>{0, 1, 0, 0}), list.grades);
    // Null values read as -1.0 in the list.
    EXPECT_EQ(-1.0, list.temperatures[2]);
    EXPECT_EQ(flagsOf({0, 1}), flags);
    EXPECT_TRUE(m_messages.shown().empty());
}

TEST_F(ProjectRecordsTest, UnreadableListIsReportedAndChangesNothing)
{
    exec("DROP TABLE g_GongCheng");
    ProjectList list;
    list.codes = {"old"};
    CategoryFlags flags = flagsOf({3});
    m_tool.LoadProjectList(list, flags, m_messages);
    EXPECT_EQ((std::vector<std::string>{"打开g_GongCheng失败!"}), m_messages.texts());
    EXPECT_EQ((std::vector<std::string>{"old"}), list.codes);
    EXPECT_EQ(flagsOf({3}), flags);
}

TEST_F(ProjectRecordsTest, SaveWritesValuesAddsAndRemovesCategoriesInBothTables)
{
    ASSERT_TRUE(m_tool.SaveProjectRecords(0, 25.0, 1.0, 9.0, 700.0, 2, flagsOf({0, 2})));
    // Category 1 is gone, 2 added with the code and name of the project; the grade is not
    // written on an added row.
    EXPECT_EQ((std::vector<std::string>{"0|0|P1|一号工程|25.0|1.0|9.0|700.0|2", "0|2|P1|一号工程|25.0|1.0|9.0|700.0|"}),
              rows("SELECT * FROM g_GongCheng WHERE GongChengXuHao = 0 ORDER BY BiaoZhunXuHao"));
    EXPECT_EQ((std::vector<std::string>{"0|0", "0|2"}),
              rows("SELECT * FROM g_GongChengCommon WHERE GongChengXuHao = 0 ORDER BY BiaoZhunXuHao"));
}

// Issue 26: the rows added for project 40000 were numbered -25536.
TEST_F(ProjectRecordsTest, SaveAddsCategoriesToAProjectNumberBeyondSixteenBits)
{
    exec("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC) VALUES (40000, 0, 'BIG', '大号工程');"
         "INSERT INTO g_GongChengCommon (GongChengXuHao, BiaoZhunXuHao) VALUES (40000, 0);");
    ASSERT_TRUE(m_tool.SaveProjectRecords(40000, 20.0, 1.0, 2.0, 200.0, 0, flagsOf({0, 1})));
    EXPECT_EQ((std::vector<std::string>{"40000|0|BIG", "40000|1|BIG"}),
              rows("SELECT GongChengXuHao, BiaoZhunXuHao, GCBH FROM g_GongCheng WHERE GongChengXuHao > 3 "
                   "OR GongChengXuHao < -1 ORDER BY BiaoZhunXuHao"));
    EXPECT_EQ((std::vector<std::string>{"40000|0", "40000|1"}),
              rows("SELECT * FROM g_GongChengCommon WHERE GongChengXuHao > 3 OR GongChengXuHao < -1 "
                   "ORDER BY BiaoZhunXuHao"));
}

TEST_F(ProjectRecordsTest, SaveOfAProjectWithoutRecordsDoesNothing)
{
    auto before = projectRows("1");
    EXPECT_TRUE(m_tool.SaveProjectRecords(9, 25.0, 1.0, 9.0, 700.0, 2, flagsOf({0, 1})));
    EXPECT_EQ(before, projectRows("1"));
}

TEST_F(ProjectRecordsTest, FailedSaveKeepsTheOldRecords)
{
    exec("CREATE TRIGGER no_delete BEFORE DELETE ON g_GongChengCommon BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    auto before = projectRows("1");
    EXPECT_FALSE(m_tool.SaveProjectRecords(0, 25.0, 1.0, 9.0, 700.0, 2, flagsOf({0})));
    EXPECT_EQ(before, projectRows("1"));
}

TEST_F(ProjectRecordsTest, StandardFlagsComeFromTheProjectsOwnCategories)
{
    exec("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH) VALUES (3, 15, ' Q''3 '), (3, -5, ' Q''3 ')");
    CategoryFlags flags;
    flags.fill(1);
    m_tool.GetProjectStandard(3, flags);
    EXPECT_EQ(flagsOf({0}), flags);

    // A project without records leaves the flags as they were.
    m_tool.GetProjectStandard(9, flags);
    EXPECT_EQ(flagsOf({0}), flags);
}

TEST_F(ProjectRecordsTest, AProjectTableThatCannotBeReadIsToldAndLeavesTheFlags)
{
    exec("ALTER TABLE g_GongCheng RENAME TO g_GongChengOld");
    m_session.messages = &m_messages;
    CategoryFlags flags = flagsOf({4});
    m_tool.GetProjectStandard(3, flags);
    EXPECT_EQ(flagsOf({4}), flags);
    ASSERT_EQ(1u, m_messages.shown().size());
    const std::string& text = m_messages.shown().front().text;
    EXPECT_EQ(0u, text.find("读取工程记录(g_GongCheng)失败！")) << text;
}

TEST_F(ProjectRecordsTest, DeleteProjectRemovesOnlyTheRecords)
{
    EXPECT_EQ(1, m_tool.DeleteProject(3, m_messages));
    EXPECT_EQ(0u, count("SELECT * FROM g_GongCheng WHERE GongChengXuHao = 3"));
    // The re-initialisation of a code keeps the project's data; the template copy that follows
    // replaces its library rows.
    EXPECT_EQ(2u, count("SELECT * FROM g_TuCeng WHERE GongChengXuHao = 3"));
    EXPECT_EQ(1u, count("SELECT * FROM g_GongChengCommon WHERE GongChengXuHao = 3"));

    auto before = projectRows("1");
    EXPECT_EQ(1, m_tool.DeleteProject(-1, m_messages));
    EXPECT_EQ(before, projectRows("1"));
    EXPECT_TRUE(m_messages.shown().empty());
}

TEST_F(ProjectRecordsTest, CompleteDeletionLeavesNoRowOfTheProjectAndTouchesNoOther)
{
    auto others = projectRows("GongChengXuHao <> 3");
    ASSERT_FALSE(projectRows("GongChengXuHao = 3").empty());
    EXPECT_EQ(1, m_tool.DeleteProjectCompletely(3, m_messages));
    EXPECT_EQ(std::vector<std::string>{}, projectRows("GongChengXuHao = 3"));
    EXPECT_EQ(others, projectRows("GongChengXuHao <> 3"));
    EXPECT_TRUE(m_messages.shown().empty());
}

TEST_F(ProjectRecordsTest, CompleteDeletionRefusesTemplateAndNoProjectNumbers)
{
    auto before = projectRows("1");
    for (int number : {-1, -2, -3}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(1, m_tool.DeleteProjectCompletely(number, m_messages));
    }
    EXPECT_EQ(before, projectRows("1"));
}

TEST_F(ProjectRecordsTest, FailedCompleteDeletionKeepsEveryRowAndIsReported)
{
    exec("CREATE TRIGGER no_delete BEFORE DELETE ON g_TJResult BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    auto before = projectRows("1");
    EXPECT_EQ(0, m_tool.DeleteProjectCompletely(3, m_messages));
    EXPECT_EQ(before, projectRows("1"));
    ASSERT_EQ(1u, m_messages.shown().size());
    // The failure and the database's reason (here the trigger's).
    EXPECT_EQ(0u, m_messages.shown()[0].text.rfind("删除工程失败！\n\nrefused", 0)) << m_messages.shown()[0].text;
    EXPECT_EQ("Olvenar", m_messages.shown()[0].caption);
}

// Whether a chosen project is still the one chosen: its number and code, as another program may
// have deleted it, or deleted it and made a project that took its number, since.
TEST_F(ProjectRecordsTest, AChosenProjectIsStillItselfOnlyWhileARecordOfItsNumberHasItsCode)
{
    struct Case
    {
        const char* what;
        const char* change;
        int number;
        const char* code;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {"unchanged", "", 3, "Q'3", true, ""},
        {"blanks and letter case do not count", "", 1, " P1 ", true, ""},
        {"a record of the project's other categories", "UPDATE g_GongCheng SET GCBH = 'X' WHERE GongChengXuHao = 0 "
                                                        "AND BiaoZhunXuHao = 0;",
         0, "P1", true, ""},
        {"deleted", "DELETE FROM g_GongCheng WHERE GongChengXuHao = 1;", 1, "p1", false,
         "工程“p1”（工程序号1）已被删除，可能是另一个程序删除了它。"},
        {"deleted and its number taken",
         "DELETE FROM g_GongCheng WHERE GongChengXuHao = 3; INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, "
         "GCBH, GCMC) VALUES (3, 0, 'XY', '丙');",
         3, "Q'3", false,
         "工程“Q'3”（工程序号3）已被删除，它的工程序号已属于另一个工程“XY”，可能是另一个程序删除并新建了工程。"},
        {"no project has the number", "", 9, "P1", false, "工程“P1”（工程序号9）已被删除，可能是另一个程序删除了它。"},
    };
    // Each case changes the database further, in this order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(c.change);
        bool gone = !c.ok;
        const Status status = ProjectRecords::CheckProjectUnchanged(g_Databases[2], c.number, c.code, &gone);
        EXPECT_EQ(c.ok, status.ok());
        EXPECT_EQ(!c.ok, gone);
        EXPECT_EQ(c.message, status.message());
    }
    // The session's project, as every command's routine checks it.
    m_session.projectNo = 0;
    m_session.projectCode = "P1";
    EXPECT_TRUE(ProjectRecords(m_session).CheckSessionProject().ok());
    m_session.projectCode = "P2";
    EXPECT_FALSE(ProjectRecords(m_session).CheckSessionProject().ok());
}

TEST_F(ProjectRecordsTest, AnUnreadableProjectTableIsNotTakenForAGoneProject)
{
    exec("ALTER TABLE g_GongCheng RENAME TO g_GongChengOld");
    bool gone = true;
    const Status status = ProjectRecords::CheckProjectUnchanged(g_Databases[2], 3, "Q'3", &gone);
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(gone);
    EXPECT_EQ(0u, status.message().find("读取工程记录(g_GongCheng)失败！")) << status.message();
}
