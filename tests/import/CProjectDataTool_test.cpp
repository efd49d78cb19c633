// Table commands and titles, the open flags, the string-array search and the collar elevations.

#include "import/CProjectDataTool.h"

#include "db/GlobalConnections.h"
#include "db/ProjectCatalogueLists.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
// Checks the static look-ups of CProjectDataTool between command id, table title and open flag,
// its string-array search, and the members that work through a FeeSession. The look-up tests share
// the global g_bTableOpen and expect closed tables, so the test that sets a flag runs in a fixture
// that clears it. The collar tests put a small database into the global slot 0, hand it to the
// session as its source and release the slot afterwards. Output arguments start with odd values
// such as 99, 7.0 and 8.0, so that a value left alone can be told from one written.
struct IdCase
{
    int id;
    const char* title;
    // An id without a title counts as open (1), although it has no table; a titled id gives 0 as
    // long as its flag is unset.
    int open;
};

// The edges of the four ranges and the ids between them.
const IdCase kIdCases[] = {
    {32774, "", 1},
    {32775, "土层表", 0},
    {32782, "原位测试明细表一", 0},
    {32784, "室内试验表", 0},
    {32785, "", 1},
    {32794, "", 1},
    {32795, "浮动系数表", 0},
    {32818, "土工试验基价表", 0},
    {32821, "岩石化学分析基价表", 0},
    {32822, "钻孔单孔统计表", 0},
    {32831, "室内试验统计表", 0},
    {32832, "", 1},
    {32833, "", 1},
    {32834, "标准浮动系数表", 0},
    {32857, "标准土工试验基价表", 0},
    {32860, "标准岩石化学分析基价表", 0},
    {32861, "", 1},
};

class TableOpenFlagsReset : public ::testing::Test
{
protected:
    // The flags outlive the test: left set, 32805 would still read as open in whichever test runs
    // next.
    void TearDown() override { g_bTableOpen = TableOpenFlags(); }
};
} // namespace

TEST(CProjectDataTool, CommandIdsGiveTitlesAndOpenFlagsOfTheirRange)
{
    for (const IdCase& c : kIdCases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.title, CProjectDataTool::GetTableTitle(c.id));
        EXPECT_EQ(c.open, CProjectDataTool::IsTableOpen(c.id));
    }
}

TEST(CProjectDataTool, EveryTitleFindsItsOwnCommand)
{
    // The bounds reach past both ends of the titled ids, 32775 and 32860. If two ids shared a
    // title, the search could return just one of them and the other would fail here.
    for (int id = 32770; id <= 32865; ++id) {
        std::string title = CProjectDataTool::GetTableTitle(id);
        if (title.empty())
            continue;
        SCOPED_TRACE(title);
        EXPECT_EQ(id, CProjectDataTool::FindTableCommandId(title));
    }
}

TEST(CProjectDataTool, StandardTitleIsTheUserTitleWithPrefixThirtyNineIdsOn)
{
    for (const CContentItems& item : g_UserTableItems) {
        SCOPED_TRACE(item.text);
        int user = CProjectDataTool::FindTableCommandId(item.text);
        EXPECT_EQ(TableCommand::UserFirst + item.id, user);
        // For example, 浮动系数表 is 32795 and 标准浮动系数表 is 32834.
        EXPECT_EQ(user + 39, CProjectDataTool::FindTableCommandId("标准" + item.text));
    }
}

TEST(CProjectDataTool, TitleLookUpIsExact)
{
    // Menu texts are not titles, and a title must match to the byte.
    const char* notTitles[] = {"原位测试明细表1", "原位测试明细表2(&C)", "土层表(T)", "土层表 ", "", "g_TuCeng"};
    for (const char* text : notTitles) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TableCommand::NotFound, CProjectDataTool::FindTableCommandId(text));
    }
    EXPECT_EQ(32783, CProjectDataTool::FindTableCommandId("原位测试明细表二"));
}

TEST_F(TableOpenFlagsReset, OpenFlagOfAUserTableLeavesItsStandardTableClosed)
{
    *TableOpenFlag(32805) = 1;
    EXPECT_EQ(1, CProjectDataTool::IsTableOpen(32805));
    EXPECT_EQ(0, CProjectDataTool::IsTableOpen(32805 + 39));
    // The user flags are indexed from id 32795, so 32805 lands in element 10.
    EXPECT_EQ(1, g_bTableOpen.user[10]);
    // An id in the gap between two ranges has no flag to point to, so a caller must test the
    // pointer before writing through it.
    EXPECT_EQ(nullptr, TableOpenFlag(32832));
}

TEST(CProjectDataTool, FindInStringArrayIgnoresLetterCaseOnly)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> array;
        int found;
        // The first match wins even when a later one is exact: "abc" finds "ABC" at 1, not "abc"
        // at 2. A miss must write -1.
        int index;
    };
    const Case cases[] = {
        {"abc", {"x", "ABC", "abc"}, 1, 1},
        {"钻孔ZK", {"探井", "钻孔zk"}, 1, 1},
        {"钻孔", {"钻井"}, 0, -1},
        {"Ａ", {"ａ"}, 0, -1}, // full-width letters compare byte for byte
        {"", {"a", ""}, 1, 1},
        {"a", {}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int index = 99;
        EXPECT_EQ(c.found, CProjectDataTool::FindInStringArray(c.text, c.array, index));
        EXPECT_EQ(c.index, index);
    }
}

class CollarElevation : public ::testing::Test
{
protected:
    // Runs before m_dir is destroyed, so the database file is closed while its directory still
    // exists.
    void TearDown() override
    {
        g_Databases[0].Close();
        g_bDatabaseOpen[0] = 0;
    }
    void openSource()
    {
        std::filesystem::path path = m_dir / "source.db";
        // Project 2 has one NULL elevation, which would become the lowest if it were read as 0.
        // The 99.0 of project 5 would become the highest if the project filter were lost.
        ASSERT_TRUE(FixtureDatabase::createFromSql(path, "CREATE TABLE z_ZuanKong (GCSY INTEGER, ZKBH TEXT, ZKBG DOUBLE);"
                                                         "INSERT INTO z_ZuanKong VALUES (2, 'ZK1', 12.34567), "
                                                         "(2, 'ZK2', 45.0004), (2, 'ZK3', NULL), (5, 'ZK1', 99.0);"));
        ASSERT_TRUE(g_Databases[0].Open(FixtureDatabase::connectionString(path)));
        g_bDatabaseOpen[0] = 1;
    }
    TempDir m_dir;
};

TEST_F(CollarElevation, ClosedSourceLeavesBothValues)
{
    // No source is assigned to this session, and the call then writes nothing: the caller's
    // starting values are the result.
    FeeSession session(g_Databases[2]);
    CProjectDataTool tool(session);
    tool.m_nSourceProjectIndex = 2;
    double lowest = 7.0;
    double highest = 8.0;
    tool.GetCollarElevationRange(&lowest, &highest);
    EXPECT_EQ(7.0, lowest);
    EXPECT_EQ(8.0, highest);
}

TEST_F(CollarElevation, ReadsLowestAndHighestOfTheSourceProjectToThreeDecimals)
{
    openSource();
    FeeSession session(g_Databases[2]);
    session.source = &g_Databases[0];
    CProjectDataTool tool(session);
    tool.m_nSourceProjectIndex = 2;
    double lowest = 7.0;
    double highest = 8.0;
    tool.GetCollarElevationRange(&lowest, &highest);
    // 12.34567 rounds up to 12.346 and 45.0004 down to 45.0.
    EXPECT_DOUBLE_EQ(12.346, lowest);
    EXPECT_DOUBLE_EQ(45.0, highest);

    // A project without holes has no elevations: both count as 0.
    tool.m_nSourceProjectIndex = 3;
    // The variables still hold 12.346 and 45.0 from the first call, so the zeros prove that they
    // are overwritten, unlike with a closed source.
    tool.GetCollarElevationRange(&lowest, &highest);
    EXPECT_EQ(0.0, lowest);
    EXPECT_EQ(0.0, highest);
}

// Owners that renumber or import set the target under its old name; the parts read the session's.
TEST(CProjectDataTool, TargetProjectIsTheSessionsProject)
{
    FeeSession session(g_Databases[2]);
    session.projectNo = 4;
    CProjectDataTool tool(session);
    EXPECT_EQ(4, tool.m_nTargetProjectNo);
    tool.m_nTargetProjectNo = 9;
    EXPECT_EQ(9, session.projectNo);
    // Changing the session after the tool was built shows that the tool keeps no copy of the
    // number: writes pass in both directions.
    session.projectNo = -2;
    EXPECT_EQ(-2, tool.m_nTargetProjectNo);
}
