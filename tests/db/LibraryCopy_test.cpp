// A project's library rows from the template rows: the whole new-project set-up on a fresh
// database, and the copy of one table and category.

#include "import/CProjectDataTool.h"

#include "db/CatalogueDatabase.h"
#include "db/CADORecordset.h"
#include "db/GlobalConnections.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingMessageService.h"
#include "support/RecordingProgress.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <map>
#include <set>

namespace
{
CategoryFlags flagsOf(std::initializer_list<int> categories)
{
    CategoryFlags flags{};
    for (int c : categories)
        flags[size_t(c)] = 1;
    return flags;
}

// The tables and categories a project of categories 0 and 1 gets a copy of.
const std::map<std::string, std::set<int>> kCopiedTables = {
    {"g_GongCheng", {0, 1}},    {"g_GongChengCommon", {0, 1}}, {"u_ShiNeiSYXM", {1}},   {"u_JiShuBL", {0, 1}},
    {"u_KanChaLX", {0}},        {"u_QuYangQi", {0}},           {"u_ShenDuHF", {0}},     {"u_YaLiHF", {0}},
    {"u_TuZhiFZCD", {0}},       {"u_YanShiFZCD", {0}},         {"u_ZhuanYe", {0}},      {"u_QiWenXS", {0}},
    {"u_JieDuan", {0}},         {"u_FuDongXS", {0}},           {"u_GaoChengXS", {0}},   {"u_ZhuanYeTZXS", {0}},
    {"u_TiaoZhengSX", {0}},     {"u_TanJingJJ", {0}},          {"u_ZuanKongJJ", {0}},   {"u_YuanWeiCSJJ", {0}},
    {"u_QuYangJJ", {0}},        {"u_YTKTYYWFJTZXS", {0}},      {"u_ShiNeiSYZJJJ", {1}}, {"u_YanYangJGJJ", {1}},
    {"u_TuGongSYJJ", {1}},      {"u_ShuiZhiFXJJ", {1}},        {"u_YanShiWLFXJJ", {1}}, {"u_YanShiHXFXJJ", {1}},
};

class NewProject : public CatalogueDatabase
{
protected:
    // Creates a project as the New dialog does and returns its number.
    int createProject(const std::string& code)
    {
        int found = -1;
        int number = m_tool.LoadProjectNumbers(code, found);
        EXPECT_EQ(0, found);
        m_session.projectNo = number;
        NewProjectValues values;
        values.code = code;
        values.name = code + "工程";
        Status status = m_tool.InitNewProject(values, flagsOf({0, 1}), &m_status);
        EXPECT_TRUE(status.ok()) << status.message();
        return number;
    }

    // The rows of a table that a copy carries (every column but the project number), for one
    // project and the given categories, in category and table order.
    std::vector<std::string> copiedRows(const std::string& table, int project, const std::set<int>& categories) const
    {
        std::string columns;
        for (const std::string& name : column("SELECT name FROM pragma_table_info('" + table + "')")) {
            // The project's own values are written over the copy: checked apart.
            static const std::set<std::string> kProjectValues = {"GCBH", "GCMC", "QiWen", "QiShiGaoCheng",
                                                                 "ZhongZhiGaoCheng", "TouZeE", "YTDengJi"};
            if (name == "GongChengXuHao" || (table == "g_GongCheng" && kProjectValues.count(name)))
                continue;
            columns += (columns.empty() ? "" : ", ") + name;
        }
        std::vector<std::string> out;
        for (int category : categories)
            for (const std::string& row : rows("SELECT " + columns + " FROM " + table + " WHERE GongChengXuHao = " +
                                               std::to_string(project) +
                                               " AND BiaoZhunXuHao = " + std::to_string(category) + " ORDER BY rowid"))
                out.push_back(row);
        return out;
    }

    // Every row of the project in every table, as "table|row".
    std::vector<std::string> rowsOfProject(int project) const
    {
        std::vector<std::string> out;
        for (const std::string& table : column("SELECT m.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                               "WHERE m.type = 'table' AND p.name = 'GongChengXuHao' ORDER BY m.name"))
            for (const std::string& row :
                 rows("SELECT * FROM " + table + " WHERE GongChengXuHao = " + std::to_string(project)))
                out.push_back(table + "|" + row);
        return out;
    }

    std::vector<std::string> rowCounts() const { return FixtureDatabase::rowCounts(m_path); }

    FeeSession m_session{g_Databases[2]};

    CProjectDataTool m_tool{m_session};
    RecordingProgress m_status;
};

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// The first of names that text mentions, or "".
std::string firstNamed(const std::string& text, const std::vector<std::string>& names)
{
    size_t best = std::string::npos;
    std::string found;
    for (const std::string& name : names) {
        // A whole name: "u_JiShuBL" is not found inside a longer one.
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            const size_t end = at + name.size();
            const bool whole = end == text.size() || !(std::isalnum((unsigned char)text[end]) || text[end] == '_');
            if (whole && at < best) {
                best = at;
                found = name;
            }
        }
    }
    return found;
}

class TemplateCopy : public CatalogueDatabase
{
protected:
    void SetUp() override
    {
        openWithFixtures({"catalogue_templates.sql", "catalogue_projects.sql"});
        m_session.projectNo = 3;
    }
    FeeSession m_session{g_Databases[2]};
    CProjectDataTool m_tool{m_session};
};
} // namespace

TEST_F(NewProject, GetsExactlyTheTemplateRowsOfItsCategoriesOnce)
{
    openFreshDatabase();
    ASSERT_EQ(0, createProject("N1"));
    EXPECT_EQ((std::vector<std::string>{"text 正在导入一般数据...", "text 正在导入基价数据......"}), m_status.calls);

    auto check = [&]() {
        size_t total = 0;
        for (const auto& [table, categories] : kCopiedTables) {
            SCOPED_TRACE(table);
            auto copy = copiedRows(table, 0, categories);
            EXPECT_EQ(copiedRows(table, -1, categories), copy);
            total += copy.size();
        }
        // Nothing else: every row of the project is one of the copies above.
        EXPECT_EQ(total, rowsOfProject(0).size());
        EXPECT_GT(total, 100u);
    };
    check();
    EXPECT_EQ((std::vector<std::string>{"N1|N1工程|20.0|0.0|0.0|200.0", "N1|N1工程|20.0|0.0|0.0|200.0"}),
              rows("SELECT GCBH, GCMC, QiWen, QiShiGaoCheng, ZhongZhiGaoCheng, TouZeE FROM g_GongCheng "
                   "WHERE GongChengXuHao = 0"));

    // Copying again replaces the copies.
    auto first = rowsOfProject(0);
    Status again = m_tool.InitNewProject(NewProjectValues{"N1", "N1工程"}, flagsOf({0, 1}), nullptr);
    EXPECT_TRUE(again.ok()) << again.message();
    check();
    EXPECT_EQ(first, rowsOfProject(0));
}

TEST_F(NewProject, DeletedProjectLeavesNothingForTheNextOne)
{
    openFreshDatabase();
    ASSERT_EQ(0, createProject("N1"));
    exec("INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuCengBianHao) VALUES (0, 0, 1, '1');"
         "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao) VALUES (0, 0, 1);"
         "INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao) VALUES (0, 0, 1, 1);"
         "INSERT INTO g_TJResult (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, dSum) VALUES (0, 0, 1, 5.0);");
    RecordingMessageService messages;
    ASSERT_EQ(1, m_tool.DeleteProjectCompletely(0, messages));
    EXPECT_EQ(std::vector<std::string>{}, rowsOfProject(0));

    // The next project takes the number again and has only its fresh copies.
    FeeSession secondSession(g_Databases[2]);
    CProjectDataTool second(secondSession);
    int found = -1;
    ASSERT_EQ(0, second.LoadProjectNumbers("N2", found));
    m_session.projectNo = -2;
    ASSERT_EQ(0, createProject("N2"));
    size_t copies = 0;
    for (const auto& [table, categories] : kCopiedTables)
        copies += copiedRows(table, -1, categories).size();
    EXPECT_EQ(copies, rowsOfProject(0).size());
}

TEST_F(TemplateCopy, CopyReplacesTheCategoryRowsAndLeavesOthersAlone)
{
    auto otherProjects = rows("SELECT * FROM u_ZuanKongJJ WHERE GongChengXuHao <> 3 ORDER BY rowid");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(1, m_tool.CopyTemplateRows("u_ZuanKongJJ", 0, nullptr));
        EXPECT_EQ((std::vector<std::string>{"3|0|1|1|1|1|71.0", "3|0|2|1|1|2|84.0", "3|0|3|2|1|1|95.5"}),
                  rows("SELECT * FROM u_ZuanKongJJ WHERE GongChengXuHao = 3 ORDER BY rowid"));
    }
    EXPECT_EQ(otherProjects, rows("SELECT * FROM u_ZuanKongJJ WHERE GongChengXuHao <> 3 ORDER BY rowid"));
}

TEST_F(TemplateCopy, OneTableCarriesBothCategoriesApart)
{
    EXPECT_EQ(1, m_tool.CopyTemplateRows("u_JiShuBL", 1, nullptr));
    // Category 0 keeps the project's own ratio; the laboratory row arrives with its empty text as null.
    EXPECT_EQ((std::vector<std::string>{"0|甲级|9.9", "1|<null>|0.5"}),
              rows("SELECT BiaoZhunXuHao, ifnull(XiangMu1, '<null>'), JiShuBiLi FROM u_JiShuBL "
                   "WHERE GongChengXuHao = 3 ORDER BY BiaoZhunXuHao, rowid"));
}

TEST_F(TemplateCopy, CategoryWithoutTemplatesKeepsTheProjectsRows)
{
    EXPECT_EQ(0, m_tool.CopyTemplateRows("u_YaLiHF", 0, nullptr));
    EXPECT_EQ((std::vector<std::string>{"3|0|1|0.0|>=|400.0|<="}),
              rows("SELECT * FROM u_YaLiHF WHERE GongChengXuHao = 3"));
}

TEST_F(TemplateCopy, FailureMidwayKeepsTheProjectsRows)
{
    exec("CREATE TRIGGER fail_second BEFORE INSERT ON u_ZuanKongJJ WHEN NEW.GongChengXuHao = 3 AND NEW.ShunXuHao = 2 "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    EXPECT_EQ(0, m_tool.CopyTemplateRows("u_ZuanKongJJ", 0, nullptr));
    EXPECT_EQ((std::vector<std::string>{"77.7", "88.8"}),
              column("SELECT ShouFeiJiJia FROM u_ZuanKongJJ WHERE GongChengXuHao = 3 ORDER BY rowid"));
}

TEST_F(TemplateCopy, RefusesWithoutDatabaseProjectOrLibraryTable)
{
    auto before = rows("SELECT * FROM u_ZuanKongJJ ORDER BY rowid");
    struct Case
    {
        const char* what;
        int target;
        const char* table;
        int databaseOpen;
    };
    const Case cases[] = {
        {"template project", -1, "u_ZuanKongJJ", 1},
        {"no project", -2, "u_ZuanKongJJ", 1},
        {"database closed", 3, "u_ZuanKongJJ", 0},
        {"no such table", 3, "u_Missing", 1},
        {"table without project number", 3, "x_BiaoZhun", 1},
    };
    CADODataBase closed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FeeSession session(c.databaseOpen ? g_Databases[2] : closed);
        session.projectNo = c.target;
        EXPECT_EQ(0, CProjectDataTool(session).CopyTemplateRows(c.table, 0, nullptr));
    }
    EXPECT_EQ(before, rows("SELECT * FROM u_ZuanKongJJ ORDER BY rowid"));
}

TEST_F(TemplateCopy, ColumnsOfOtherTypesGetTheirDefaults)
{
    exec("CREATE TABLE u_Probe (GongChengXuHao SMALLINT, BiaoZhunXuHao SMALLINT, Flag BIT DEFAULT 0, Day DATETIME, "
         "Note LONGTEXT, Price DOUBLE, Ratio FLOAT4, Label VARCHAR(20), Kind TINYINT);"
         "INSERT INTO u_Probe VALUES (-1, 0, 1, '2020-01-01 00:00:00', 'memo', 2.5, 0.25, 'x', 7);");
    EXPECT_EQ(1, m_tool.CopyTemplateRows("u_Probe", 0, nullptr));
    EXPECT_EQ((std::vector<std::string>{"3|0|0|||2.5|0.25|x|7"}), rows("SELECT * FROM u_Probe WHERE GongChengXuHao = 3"));
}

TEST_F(TemplateCopy, CallersGridMovesOnByTheRowsCopied)
{
    CADORecordset grid(&g_Databases[2]);
    ASSERT_TRUE(grid.Open("SELECT * FROM u_ShenDuHF WHERE GongChengXuHao = -1 ORDER BY rowid"));
    grid.MoveFirst();
    grid.MoveNext();
    EXPECT_EQ(1, m_tool.CopyTemplateRows("u_ShenDuHF", 0, &grid));
    EXPECT_TRUE(grid.IsEof());
}

TEST_F(TemplateCopy, SetUpStopsAtTheFirstFailedCopyAndKeepsNoneOfIt)
{
    m_session.projectNo = 8;
    // Empty library tables (u_YaLiHF, u_JieDuan, ...) are no failure.
    Status library = m_tool.InitProjectLibrary(flagsOf({0, 1}));
    EXPECT_TRUE(library.ok()) << library.message();

    exec("DELETE FROM g_GongCheng WHERE GongChengXuHao = -1 AND BiaoZhunXuHao = 2;"
         "CREATE TRIGGER fail_lab BEFORE INSERT ON u_ShiNeiSYZJJJ WHEN NEW.GongChengXuHao >= 0 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    m_session.projectNo = 9;
    // Category 2 has no project record to copy: the table and why are named.
    Status records = m_tool.InitProjectLibrary(flagsOf({0, 2}));
    EXPECT_EQ(1u, occurrences(records.message(), "g_GongCheng")) << records.message();
    EXPECT_NE(std::string::npos, records.message().find("没有工作类别 2 的记录")) << records.message();
    Status prices = m_tool.InitProjectBasePrices(flagsOf({0, 1}));
    EXPECT_EQ(1u, occurrences(prices.message(), "u_ShiNeiSYZJJJ")) << prices.message();
    EXPECT_NE(std::string::npos, prices.message().find("refused")) << prices.message();
    // The copies before the failed one are undone with it: no half a set-up.
    EXPECT_EQ(0u, count("SELECT * FROM u_ZuanKongJJ WHERE GongChengXuHao = 9"));
    EXPECT_EQ(0u, count("SELECT * FROM g_GongCheng WHERE GongChengXuHao = 9"));
    EXPECT_EQ(0u, count("SELECT * FROM u_KanChaLX WHERE GongChengXuHao = 9"));
}

TEST_F(NewProject, CreateProjectStoresTheGradeOnEveryRecordAndRefusesAnExistingCode)
{
    openFreshDatabase();
    NewProjectValues values{"G-1", "乙级工程"};
    values.grade = 1;
    values.investment = 350.0;
    int number = -9;
    Status created = m_tool.CreateProject(values, flagsOf({0, 1}), false, &m_status, number);
    ASSERT_TRUE(created.ok()) << created.message();
    EXPECT_EQ(0, number);
    EXPECT_EQ(0, m_session.projectNo);
    EXPECT_EQ((std::vector<std::string>{"0|G-1|1|350.0", "1|G-1|1|350.0"}),
              rows("SELECT BiaoZhunXuHao, GCBH, YTDengJi, TouZeE FROM g_GongCheng WHERE GongChengXuHao = 0 "
                   "ORDER BY BiaoZhunXuHao"));

    // The same code again: refused, nothing changes, unless it is to be re-initialised.
    const auto before = rowsOfProject(0);
    values.grade = 2;
    Status refused = m_tool.CreateProject(values, flagsOf({0}), false, nullptr, number);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(std::string::npos, refused.message().find("G-1")) << refused.message();
    EXPECT_EQ(before, rowsOfProject(0));
    Status reinitialised = m_tool.CreateProject(values, flagsOf({0}), true, nullptr, number);
    ASSERT_TRUE(reinitialised.ok()) << reinitialised.message();
    EXPECT_EQ(0, number);
    EXPECT_EQ((std::vector<std::string>{"0|G-1|2|350.0"}),
              rows("SELECT BiaoZhunXuHao, GCBH, YTDengJi, TouZeE FROM g_GongCheng WHERE GongChengXuHao = 0"));
}

// Without any chosen category a project is not created, and an existing one asked to be
// re-initialised keeps its records.
TEST_F(NewProject, CreateProjectRefusesWithoutAnyCategory)
{
    openFreshDatabase();
    NewProjectValues values{"G-2", "无类别工程"};
    int number = 0;
    Status refused = m_tool.CreateProject(values, flagsOf({}), false, nullptr, number);
    EXPECT_EQ("工程没有选择任何工作类别，不能建立工程。", refused.message());
    EXPECT_EQ(-2, number);
    EXPECT_EQ(0u, count("SELECT * FROM g_GongCheng WHERE GCBH = 'G-2'"));

    int created = -2;
    ASSERT_TRUE(m_tool.CreateProject(values, flagsOf({0}), false, nullptr, created).ok());
    const auto before = rowsOfProject(created);
    ASSERT_FALSE(before.empty());
    CategoryFlags professionsFlagOnly{};
    professionsFlagOnly[15] = 1;
    EXPECT_FALSE(m_tool.CreateProject(values, professionsFlagOnly, true, nullptr, number).ok());
    EXPECT_EQ(before, rowsOfProject(created));
}

// Another program holds the write lock for longer than the connection waits: the creation waits
// once (not once per table), then fails with nothing written and says why in Chinese.
TEST_F(NewProject, CreationUnderAHeldWriteLockWaitsOnceAndWritesNothing)
{
    openFreshDatabase();
    const auto before = rowCounts();
    sqlite3* other = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(m_path.c_str(), &other));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));

    // Each wait starts with a call of count 0; two more tries, then the wait is given up.
    static int waits = 0;
    waits = 0;
    sqlite3_busy_handler(
        g_Databases[2].Handle(),
        [](void*, int tries) {
            if (tries == 0)
                ++waits;
            return tries < 2 ? 1 : 0;
        },
        nullptr);
    int number = 7;
    Status locked = m_tool.CreateProject(NewProjectValues{"L-1", "锁定"}, flagsOf({0, 1}), false, &m_status, number);
    g_Databases[2].SetBusyTimeout(5000);
    EXPECT_EQ(1, waits);
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(-2, number);
    EXPECT_NE(std::string::npos, locked.message().find("其他程序")) << locked.message();
    EXPECT_NE(std::string::npos, locked.message().find("没有写入任何数据")) << locked.message();

    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr));
    sqlite3_close(other);
    EXPECT_EQ(before, rowCounts());
    // Once the other program is done the same creation goes through.
    Status created = m_tool.CreateProject(NewProjectValues{"L-1", "锁定"}, flagsOf({0, 1}), false, nullptr, number);
    ASSERT_TRUE(created.ok()) << created.message();
    EXPECT_EQ(0, number);
}

// The disk fills at each point of the creation in turn (the file may grow by 0, 1, 2 ... pages):
// every failure leaves every table as it was and names the table and the reason once; with room
// enough the project is made. (A refused project record is tested with the refused copies.)
TEST_F(NewProject, ADiskFullAnywhereInTheCreationWritesNothing)
{
    openFreshDatabase();
    // Small pages: nearly every copy needs a new one, so the disk fills at each step in turn.
    g_Databases[2].Close();
    exec("PRAGMA journal_mode = DELETE; PRAGMA page_size = 512; VACUUM;");
    ASSERT_TRUE(g_Databases[2].Open(FixtureDatabase::connectionString(m_path)));
    const auto before = rowCounts();
    sqlite3* db = g_Databases[2].Handle();
    sqlite3_stmt* pages = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &pages, nullptr));
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(pages));
    const int size = sqlite3_column_int(pages, 0);
    sqlite3_finalize(pages);

    std::vector<std::string> tables;
    for (const auto& [table, categories] : kCopiedTables)
        tables.push_back(table);
    std::set<std::string> failedAt;
    Status created = Status::Error("");
    int number = -2;
    for (int room = 0; room < 1000 && !created.ok(); ++room) {
        SCOPED_TRACE(room);
        ASSERT_TRUE(g_Databases[2].Execute("PRAGMA max_page_count = " + std::to_string(size + room)));
        created = m_tool.CreateProject(NewProjectValues{"F-1", "满盘"}, flagsOf({0, 1}), false, nullptr, number);
        if (created.ok())
            break;
        const std::string& message = created.message();
        EXPECT_EQ(-2, number);
        EXPECT_EQ(1u, occurrences(message, "磁盘空间已满")) << message;
        const std::string table = firstNamed(message, tables);
        EXPECT_NE("", table) << message;
        EXPECT_EQ(1u, occurrences(message, table)) << message;
        failedAt.insert(table);
        ASSERT_EQ(before, rowCounts());
    }
    ASSERT_TRUE(created.ok()) << created.message();
    EXPECT_EQ(0, number);
    // Failures fell on library tables of both categories and on base-price tables of both.
    for (const char* table : {"u_KanChaLX", "u_ShiNeiSYXM", "u_ZuanKongJJ", "u_TuGongSYJJ"})
        EXPECT_EQ(1u, failedAt.count(table)) << table;
}

// A copy the database refuses, for a new project and for the re-initialisation of one: nothing of
// the creation stays (a re-initialised project keeps its records and library as they were), and
// the message names the table and the database's reason.
TEST_F(NewProject, ARefusedCopyLeavesTheDatabaseAsItWas)
{
    openFreshDatabase();
    int number = -2;
    ASSERT_TRUE(m_tool.CreateProject(NewProjectValues{"R-0", "原有"}, flagsOf({0, 1}), false, nullptr, number).ok());
    struct Case
    {
        const char* where;
        const char* table;
        const char* trigger;
    };
    const Case cases[] = {
        {"project records", "g_GongChengCommon", "BEFORE INSERT ON g_GongChengCommon"},
        {"library", "u_ShenDuHF", "BEFORE INSERT ON u_ShenDuHF"},
        {"project values", "g_GongCheng", "BEFORE UPDATE ON g_GongCheng"},
        {"base prices", "u_TuGongSYJJ", "BEFORE INSERT ON u_TuGongSYJJ"},
    };
    for (const bool reinitialise : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.where) + (reinitialise ? ", re-initialised" : ", new"));
            exec(std::string("CREATE TRIGGER refuse ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
            const auto counts = rowCounts();
            const auto project = rowsOfProject(0);
            const NewProjectValues values{reinitialise ? "R-0" : "R-1", "新名称"};
            Status failed = m_tool.CreateProject(values, flagsOf({0, 1}), reinitialise, nullptr, number);
            exec("DROP TRIGGER refuse;");
            ASSERT_FALSE(failed.ok());
            EXPECT_EQ(1u, occurrences(failed.message(), c.table)) << failed.message();
            EXPECT_NE(std::string::npos, failed.message().find("refused")) << failed.message();
            EXPECT_EQ(-2, number);
            EXPECT_EQ(counts, rowCounts());
            EXPECT_EQ(project, rowsOfProject(0));
        }
    }
}
