// The db parts of the project data tool report a failure as a Status that says why: the text the
// tool shows (or the bool it gives) is made from it, so a part that lost its reason, or took a
// harmless outcome for a failure, would change what the user reads.

#include "db/CADODataBase.h"
#include "db/CatalogueDatabase.h"
#include "db/GlobalConnections.h"
#include "db/LibraryCopy.h"
#include "db/LibraryLookups.h"
#include "db/ProjectRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{
class ProjectParts : public CatalogueDatabase
{
protected:
    void SetUp() override
    {
        openWithFixtures({"catalogue_templates.sql", "catalogue_projects.sql"});
        m_session.projectNo = 3;
    }

    FeeSession m_session{g_Databases[2]};
    ProjectRecords m_records{m_session};
    LibraryCopy m_library{m_session};
    LibraryLookups m_lookups{m_session};
};

TEST_F(ProjectParts, AFailureSaysWhereAndWhyAndChangesNothing)
{
    const std::string refuse = " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
    struct Case
    {
        const char* name;
        std::string sql;             // makes the database refuse
        std::function<Status()> run; // the part's work
        std::string prefix;          // how the message begins
        std::string unchanged;       // a query whose rows must stay as they were
    };
    const Case cases[] = {
        {"unreadable project table", "ALTER TABLE g_GongCheng RENAME TO g_Old",
         [&] {
             int number = 5;
             bool found = true;
             Status read = m_records.LoadProjectNumbers("P1", number, found);
             EXPECT_EQ(-2, number);
             EXPECT_FALSE(found);
             return read;
         },
         "打开g_GongCheng失败!\n", "SELECT * FROM g_Old ORDER BY rowid"},
        {"refused deletion", "CREATE TRIGGER t BEFORE DELETE ON g_TJResult" + refuse,
         [&] { return m_records.DeleteProjectCompletely(3); }, "删除工程失败！\n\nrefused",
         "SELECT * FROM g_GongCheng ORDER BY rowid"},
        {"refused save", "CREATE TRIGGER t BEFORE UPDATE ON g_GongCheng" + refuse,
         [&] { return m_records.SaveProjectRecords(3, 1.0, 2.0, 3.0, 4.0, 0, CategoryFlags{1}); },
         "保存工程信息失败!\n", "SELECT * FROM g_GongCheng ORDER BY rowid"},
        {"refused template copy", "CREATE TRIGGER t BEFORE INSERT ON u_ZuanKongJJ" + refuse,
         [&] {
             int copied = 7;
             Status made = m_library.CopyTemplateRows("u_ZuanKongJJ", 0, copied);
             EXPECT_EQ(0, copied);
             return made;
         },
         "", "SELECT * FROM u_ZuanKongJJ ORDER BY rowid"},
        {"refused renumbering",
         "INSERT INTO g_TJResult (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, dSum) VALUES (3, 0, 9, 1.0), (3, 0, 4, "
         "2.0);"
         "CREATE TRIGGER t BEFORE UPDATE ON g_TJResult" +
             refuse,
         [&] { return m_lookups.RenumberColumn("g_TJResult", "ShunXuHao", "ShunXuHao"); }, "重新编号失败：",
         "SELECT * FROM g_TJResult ORDER BY rowid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database for each case.
        TearDown();
        std::filesystem::remove(m_path);
        SetUp();
        exec(c.sql);
        const std::vector<std::string> before = rows(c.unchanged);
        const Status done = c.run();
        ASSERT_FALSE(done);
        EXPECT_EQ(0u, done.message().rfind(c.prefix, 0)) << done.message();
        // The database's reason travels with the error (the unreadable table: its name).
        EXPECT_TRUE(done.message().find("refused") != std::string::npos ||
                    done.message().find("g_GongCheng") != std::string::npos)
            << done.message();
        EXPECT_EQ(before, rows(c.unchanged));
    }
}

TEST_F(ProjectParts, NoProjectIsRefusedWithItsReason)
{
    const auto before = rows("SELECT * FROM u_ZuanKongJJ ORDER BY rowid");
    for (int project : {-1, -2}) {
        SCOPED_TRACE(project);
        m_session.projectNo = project;
        int copied = 7;
        const Status copy = m_library.CopyTemplateRows("u_ZuanKongJJ", 0, copied);
        EXPECT_EQ("没有工程。", copy.message());
        EXPECT_EQ(0, copied);
        EXPECT_EQ("重新编号失败：没有工程。",
                  m_lookups.RenumberColumn("u_ZuanKongJJ", "ShunXuHao", "ShunXuHao").message());
        EXPECT_EQ("重新编号失败：没有工程。",
                  m_lookups.RenumberColumnByGroup("u_ZuanKongJJ", "", "ShunXuHao", "ShunXuHao").message());
    }
    EXPECT_EQ(before, rows("SELECT * FROM u_ZuanKongJJ ORDER BY rowid"));
}

// A category without template rows is no failure of the copy: nothing is copied and the project's
// rows stay (the tool then answers 0, the project set-up goes on).
TEST_F(ProjectParts, ACategoryWithoutTemplatesCopiesNothingAndIsNoFailure)
{
    const auto before = rows("SELECT * FROM u_YaLiHF WHERE GongChengXuHao = 3");
    ASSERT_FALSE(before.empty());
    int copied = 7;
    const Status copy = m_library.CopyTemplateRows("u_YaLiHF", 0, copied);
    EXPECT_TRUE(copy) << copy.message();
    EXPECT_EQ(0, copied);
    EXPECT_EQ(before, rows("SELECT * FROM u_YaLiHF WHERE GongChengXuHao = 3"));

    ASSERT_TRUE(m_library.CopyTemplateRows("u_ZuanKongJJ", 0, copied));
    EXPECT_EQ(3, copied);
}
} // namespace
