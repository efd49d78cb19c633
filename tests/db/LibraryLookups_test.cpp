// Library items by description, and the renumbering of sequence columns.

#include "import/CProjectDataTool.h"
#include "db/GlobalConnections.h"

#include "db/CatalogueDatabase.h"
#include "support/FixtureDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace
{
class ItemLookUp : public CatalogueDatabase
{
protected:
    void SetUp() override { openWithFixtures({"catalogue_templates.sql", "catalogue_projects.sql"}); }
    FeeSession m_session{g_Databases[2]};
    CProjectDataTool m_tool{m_session};
};

struct LookUpCase
{
    const char* d1;
    const char* d2;
    int project;
    int category;
    int expected;
};

// A sequence table with room for gaps, duplicates and nulls (no unique key), a group column, and
// a log of every number written.
const char* const kSequenceTables =
    "CREATE TABLE t_Seq (GongChengXuHao SMALLINT, BiaoZhunXuHao SMALLINT, Grp INTEGER, Ord INTEGER, Seq SMALLINT);"
    "CREATE TABLE t_Log (Seq INTEGER);"
    "CREATE TRIGGER t_Seq_log AFTER UPDATE OF Seq ON t_Seq BEGIN INSERT INTO t_Log VALUES (NEW.Seq); END;"
    "CREATE TRIGGER g_TJResult_log AFTER UPDATE OF ShunXuHao ON g_TJResult BEGIN INSERT INTO t_Log VALUES "
    "(NEW.ShunXuHao); END;";

class Renumbering : public CatalogueDatabase
{
protected:
    void SetUp() override
    {
        openWithFixtures({"catalogue_templates.sql", "catalogue_projects.sql"});
        exec(kSequenceTables);
        m_session.projectNo = 7;
    }
    // Seq of project 7 by Ord, then rowid; "" for null.
    std::vector<std::string> sequence() const
    {
        return column("SELECT Seq FROM t_Seq WHERE GongChengXuHao = 7 ORDER BY Ord, rowid");
    }
    std::vector<std::string> logged() const { return column("SELECT Seq FROM t_Log ORDER BY rowid"); }

    FeeSession m_session{g_Databases[2]};

    CProjectDataTool m_tool{m_session};
};

using Strings = std::vector<std::string>;
} // namespace

TEST_F(ItemLookUp, LabTestItemsMatchTrimmedTextsWithoutLetterCase)
{
    const LookUpCase cases[] = {
        {"标准固结", "快速法", -1, 1, 21},
        {"标准固结", "慢速法", -1, 1, 22},
        {"标准固结", "", -1, 1, 21},         // no second text: the first matching item
        {"  标准固结 ", "\t慢速法 ", -1, 1, 22}, // blanks around the texts do not count
        {"三轴压缩", "cu", -1, 1, 30},        // letter case does not count
        {"O'Brien试验", "a'b", -1, 1, 31},   // quotes are text like any other
        {"o'brien试验", "", -1, 1, 31},
        {"含水率", "", -1, 1, 1},             // the item's second text is null
        {"含水率", "烘干法", -1, 1, -1},
        {"含水率", "烘干法", 0, 1, 7},        // the project's own library
        {"标准固结", "快速法", -1, 0, -1},    // another category
        {"标准固结", "快速法", 5, 1, -1},     // a project without a library
        {"'; DROP TABLE u_ShiNeiSYXM; --", "", -1, 1, -1},
    };
    for (const LookUpCase& c : cases) {
        SCOPED_TRACE(std::string(c.d1) + "/" + c.d2);
        EXPECT_EQ(c.expected, m_tool.FindLabTestItem(c.d1, c.d2, c.project, c.category));
    }
    EXPECT_EQ(5u, count("SELECT * FROM u_ShiNeiSYXM WHERE GongChengXuHao = -1"));
}

TEST_F(ItemLookUp, InvestigationTypesMatchTrimmedTextsWithoutLetterCase)
{
    const LookUpCase cases[] = {
        {"静力触探试验", "双桥", -1, 0, 6},
        {"静力触探试验", "", -1, 0, 5},
        {" 钻孔 ", "", -1, 0, 1},
        {"x'y型", "z'W", -1, 0, 9},
        {"X'Y型", "Z", -1, 0, -1},
        {"静力触探试验", "双桥", -1, 1, -1},
    };
    for (const LookUpCase& c : cases) {
        SCOPED_TRACE(std::string(c.d1) + "/" + c.d2);
        EXPECT_EQ(c.expected, m_tool.FindInvestigationType(c.d1, c.d2, c.project, c.category));
    }
}

// The project data tool ignores letter case also in a database whose description columns were
// made without NOCASE (the statistics then compare case for case: tests/stats).
TEST_F(ItemLookUp, LetterCaseIsIgnoredAlsoWhereTheColumnsDoNotIgnoreIt)
{
    g_Databases[2].Close();
    for (const char* table : {"u_KanChaLX", "u_ShiNeiSYXM"})
        ASSERT_TRUE(FixtureDatabase::withoutNoCase(m_path, table));
    ASSERT_TRUE(g_Databases[2].Open(FixtureDatabase::connectionString(m_path))) << g_Databases[2].GetLastErrorString();
    EXPECT_EQ(0u, count("SELECT * FROM u_ShiNeiSYXM WHERE XiangMuMiaoShu2 = 'cu'")); // the column counts case now
    EXPECT_EQ(30, m_tool.FindLabTestItem("三轴压缩", "cu", -1, 1));
    EXPECT_EQ(30, m_tool.FindLabTestItem("三轴压缩", "CU", -1, 1));
    EXPECT_EQ(9, m_tool.FindInvestigationType("X'Y型", "z'w", -1, 0));
}

TEST_F(ItemLookUp, UnreadableLibraryGivesNoItem)
{
    exec("DROP TABLE u_KanChaLX; DROP TABLE u_ShiNeiSYXM;");
    EXPECT_EQ(-1, m_tool.FindInvestigationType("钻孔", "", -1, 0));
    EXPECT_EQ(-1, m_tool.FindLabTestItem("含水率", "", -1, 1));
}

TEST_F(Renumbering, GapsDuplicatesAndNullsBecomeOneToNInOrder)
{
    // Rows (Ord, Seq) in insertion order; equal Ord values keep that order.
    exec("INSERT INTO t_Seq (GongChengXuHao, BiaoZhunXuHao, Ord, Seq) VALUES "
         "(7, 0, 3, 5), (7, 1, 1, NULL), (7, 0, 2, 5), (7, 0, 2, 9), (7, 1, 5, NULL), (8, 0, 1, 5), (8, 0, 2, 9);");
    ASSERT_TRUE(m_tool.RenumberColumn("t_Seq", "Seq", "Ord"));
    EXPECT_EQ((Strings{"1", "2", "3", "4", "5"}), sequence());
    // Above the old maximum 9 first, then 1..n.
    EXPECT_EQ((Strings{"10", "11", "12", "13", "14", "1", "2", "3", "4", "5"}), logged());
    EXPECT_EQ((Strings{"5", "9"}), column("SELECT Seq FROM t_Seq WHERE GongChengXuHao = 8 ORDER BY rowid"));
}

TEST_F(Renumbering, UniqueNumbersStayUniqueThroughout)
{
    exec("INSERT INTO g_TJResult (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, dSum) VALUES "
         "(7, 0, 12, 1.0), (7, 0, 5, 2.0), (7, 1, 9, 3.0);");
    ASSERT_TRUE(m_tool.RenumberColumn("g_TJResult", "ShunXuHao", "ShunXuHao"));
    EXPECT_EQ((Strings{"2.0|1", "3.0|2", "1.0|3"}),
              rows("SELECT dSum, ShunXuHao FROM g_TJResult WHERE GongChengXuHao = 7 ORDER BY ShunXuHao"));
    EXPECT_EQ((Strings{"13", "14", "15", "1", "2", "3"}), logged());
    EXPECT_EQ((Strings{"1|1", "3|1"}), rows("SELECT GongChengXuHao, ShunXuHao FROM g_TJResult "
                                            "WHERE GongChengXuHao <> 7 ORDER BY GongChengXuHao"));
}

TEST_F(Renumbering, NumbersBeyondSixteenBitsOnTheWay)
{
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
         "INSERT INTO t_Seq (GongChengXuHao, BiaoZhunXuHao, Ord, Seq) SELECT 7, 0, i, 32750 + i FROM n;");
    ASSERT_TRUE(m_tool.RenumberColumn("t_Seq", "Seq", "Ord"));
    EXPECT_EQ((Strings{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}), sequence());
    EXPECT_EQ("32770", logged()[9]);
}

TEST_F(Renumbering, DetailRowsFollowTheirRenumberedTests)
{
    exec("INSERT INTO g_YuanWeiCS (BiaoZhunXuHao, GongChengXuHao, XuHao, YuanWeiXuHao, YuanWeiBianHao) VALUES "
         "(0, 7, 6, 1, 'ZK2'), (0, 7, 5, 2, 'ZK9'), (0, 7, 5, 4, 'ZK1');"
         "INSERT INTO g_YuanWeiMX1 (BiaoZhunXuHao, GongChengXuHao, XuHao, YuanWeiXuHao, CengXuHao) VALUES "
         "(0, 7, 6, 1, 1), (0, 7, 5, 4, 1), (0, 7, 5, 4, 2);");
    ASSERT_TRUE(m_tool.RenumberColumn("g_YuanWeiCS", "YuanWeiXuHao", "XuHao,YuanWeiBianHao"));
    EXPECT_EQ((Strings{"ZK1|1", "ZK9|2", "ZK2|3"}),
              rows("SELECT YuanWeiBianHao, YuanWeiXuHao FROM g_YuanWeiCS WHERE GongChengXuHao = 7 ORDER BY YuanWeiXuHao"));
    EXPECT_EQ((Strings{"1|1", "1|2", "3|1"}),
              rows("SELECT YuanWeiXuHao, CengXuHao FROM g_YuanWeiMX1 WHERE GongChengXuHao = 7 "
                   "ORDER BY YuanWeiXuHao, CengXuHao"));
}

// A row that has its number already is not written: the others move above the old maximum and
// then to their number, past the numbers that stay, and detail rows follow only their own test.
TEST_F(Renumbering, RowsThatKeepTheirNumberAreNotWritten)
{
    exec("INSERT INTO t_Seq (GongChengXuHao, BiaoZhunXuHao, Ord, Seq) VALUES "
         "(7, 0, 1, 1), (7, 0, 2, 2), (7, 0, 3, 3);");
    ASSERT_TRUE(m_tool.RenumberColumn("t_Seq", "Seq", "Ord"));
    ASSERT_TRUE(m_tool.RenumberColumnByGroup("t_Seq", "", "Ord", "Seq"));
    EXPECT_EQ((Strings{"1", "2", "3"}), sequence());
    EXPECT_EQ(Strings{}, logged());

    // 1 and 4 stay; 3 and 2 change places and 9 becomes 5, by way of 10, 11 and 12.
    exec("DELETE FROM t_Seq; INSERT INTO t_Seq (GongChengXuHao, BiaoZhunXuHao, Ord, Seq) VALUES "
         "(7, 0, 1, 1), (7, 0, 2, 3), (7, 0, 3, 2), (7, 0, 4, 4), (7, 0, 5, 9);");
    ASSERT_TRUE(m_tool.RenumberColumn("t_Seq", "Seq", "Ord"));
    EXPECT_EQ((Strings{"1", "2", "3", "4", "5"}), sequence());
    EXPECT_EQ((Strings{"10", "11", "12", "2", "3", "5"}), logged());

    exec("INSERT INTO g_YuanWeiCS (BiaoZhunXuHao, GongChengXuHao, XuHao, YuanWeiXuHao, YuanWeiBianHao) VALUES "
         "(0, 7, 5, 1, 'ZK1'), (0, 7, 5, 3, 'ZK2'), (0, 7, 5, 2, 'ZK3');"
         "INSERT INTO g_YuanWeiMX1 (BiaoZhunXuHao, GongChengXuHao, XuHao, YuanWeiXuHao, CengXuHao) VALUES "
         "(0, 7, 5, 1, 1), (0, 7, 5, 3, 1), (0, 7, 5, 2, 1), (0, 7, 5, 2, 2);"
         "CREATE TABLE t_Moved (Old INTEGER, New INTEGER);"
         "CREATE TRIGGER g_YuanWeiMX1_log AFTER UPDATE OF YuanWeiXuHao ON g_YuanWeiMX1 BEGIN "
         "INSERT INTO t_Moved VALUES (OLD.YuanWeiXuHao, NEW.YuanWeiXuHao); END;");
    ASSERT_TRUE(m_tool.RenumberColumn("g_YuanWeiCS", "YuanWeiXuHao", "XuHao,YuanWeiBianHao"));
    EXPECT_EQ(
        (Strings{"ZK1|1", "ZK2|2", "ZK3|3"}),
        rows("SELECT YuanWeiBianHao, YuanWeiXuHao FROM g_YuanWeiCS WHERE GongChengXuHao = 7 ORDER BY YuanWeiXuHao"));
    EXPECT_EQ((Strings{"1|1", "2|1", "3|1", "3|2"}),
              rows("SELECT YuanWeiXuHao, CengXuHao FROM g_YuanWeiMX1 WHERE GongChengXuHao = 7 "
                   "ORDER BY YuanWeiXuHao, CengXuHao"));
    EXPECT_EQ(Strings{}, column("SELECT Old FROM t_Moved WHERE Old = 1 OR New = 1"));
}

TEST_F(Renumbering, FailedWriteKeepsTheOldNumbers)
{
    exec("INSERT INTO t_Seq (GongChengXuHao, BiaoZhunXuHao, Grp, Ord, Seq) VALUES "
         "(7, 0, 1, 1, 4), (7, 0, 1, 2, 8), (7, 0, 1, 3, 6);"
         "CREATE TRIGGER t_Seq_fail BEFORE UPDATE OF Seq ON t_Seq WHEN NEW.Seq = 2 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_FALSE(m_tool.RenumberColumn("t_Seq", "Seq", "Ord"));
    EXPECT_EQ((Strings{"4", "8", "6"}), sequence());
    EXPECT_FALSE(m_tool.RenumberColumnByGroup("t_Seq", "Grp", "Ord", "Seq"));
    EXPECT_EQ((Strings{"4", "8", "6"}), sequence());
    EXPECT_EQ(Strings{}, logged());
}

TEST_F(Renumbering, NoProjectNoRenumbering)
{
    exec("INSERT INTO t_Seq (GongChengXuHao, BiaoZhunXuHao, Ord, Seq) VALUES (-1, 0, 1, 4), (-2, 0, 1, 8);");
    for (int target : {-1, -2}) {
        SCOPED_TRACE(target);
        m_session.projectNo = target;
        EXPECT_FALSE(m_tool.RenumberColumn("t_Seq", "Seq", "Ord"));
        EXPECT_FALSE(m_tool.RenumberColumnByGroup("t_Seq", "", "Ord", "Seq"));
    }
    EXPECT_EQ((Strings{"4", "8"}), column("SELECT Seq FROM t_Seq ORDER BY rowid"));
}

TEST_F(Renumbering, EachGroupCountsFromOneAndRowsWithoutGroupStay)
{
    // (Grp, Ord, Seq); the group column is 32-bit.
    exec("INSERT INTO t_Seq (GongChengXuHao, BiaoZhunXuHao, Grp, Ord, Seq) VALUES "
         "(7, 0, 100000, 2, 4), (7, 0, 2, 1, NULL), (7, 0, 100000, 1, 7), (7, 0, NULL, 3, 8), (7, 0, -1, 4, 9), "
         "(7, 0, 2, 2, 3), (8, 0, 2, 1, 6);");
    ASSERT_TRUE(m_tool.RenumberColumnByGroup("t_Seq", "Grp", "Ord", "Seq"));
    EXPECT_EQ((Strings{"100000|2|2", "2|1|1", "100000|1|1", "|3|8", "-1|4|9", "2|2|2"}),
              rows("SELECT Grp, Ord, Seq FROM t_Seq WHERE GongChengXuHao = 7 ORDER BY rowid"));
    // Each group first above its own largest number (7; then 3, a null counting as -1).
    EXPECT_EQ((Strings{"8", "9", "1", "2", "4", "5", "1", "2"}), logged());
    EXPECT_EQ((Strings{"6"}), column("SELECT Seq FROM t_Seq WHERE GongChengXuHao = 8"));
}

TEST_F(Renumbering, WithoutGroupColumnTheProjectIsOneGroup)
{
    exec("INSERT INTO t_Seq (GongChengXuHao, BiaoZhunXuHao, Grp, Ord, Seq) VALUES "
         "(7, 0, 1, 3, 3), (7, 0, 2, 1, 10), (7, 0, NULL, 2, NULL);");
    ASSERT_TRUE(m_tool.RenumberColumnByGroup("t_Seq", "", "Ord", "Seq"));
    EXPECT_EQ((Strings{"1", "2", "3"}), sequence());
}

namespace
{
// The renumbering by group as it was first written, kept as the reference of its results: the
// groups in the order first met (by rowid), then per group one query of its rows, lifted above
// the group's largest number and numbered 1..n, writing only the rows whose number changes.
class ReferenceRenumbering
{
public:
    explicit ReferenceRenumbering(const std::filesystem::path& path) { sqlite3_open(path.c_str(), &m_db); }
    ~ReferenceRenumbering() { sqlite3_close(m_db); }

    bool run(const std::string& table, int project)
    {
        std::vector<int64_t> groups;
        for (const auto& [rowid, value] : read("Select rowid, Grp from " + table + " Where GongchengXuhao=" +
                                               std::to_string(project) + " Order by rowid")) {
            const int64_t group = integerOr(value, -1);
            if (group != -1 && std::find(groups.begin(), groups.end(), group) == groups.end())
                groups.push_back(group);
        }
        exec("BEGIN");
        for (int64_t group : groups) {
            const auto rows = read("Select rowid, Seq from " + table + " Where GongchengXuhao=" +
                                   std::to_string(project) + " AND Grp = " + std::to_string(group) +
                                   " Order By Ord, rowid");
            int64_t largest = -1;
            for (const auto& row : rows)
                largest = std::max(largest, integerOr(row.second, -1));
            std::vector<std::pair<int64_t, int64_t>> moved;
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].second.type() != DbValue::Type::Integer || rows[i].second.integer() != int64_t(i) + 1)
                    moved.emplace_back(rows[i].first, int64_t(i) + 1);
            int64_t number = largest + 1;
            for (const auto& row : moved)
                exec("UPDATE " + table + " SET Seq = " + std::to_string(number++) + " WHERE rowid = " +
                     std::to_string(row.first));
            for (const auto& row : moved)
                exec("UPDATE " + table + " SET Seq = " + std::to_string(row.second) + " WHERE rowid = " +
                     std::to_string(row.first));
        }
        return exec("COMMIT");
    }

private:
    static int64_t integerOr(const DbValue& value, int64_t fallback)
    {
        if (value.type() == DbValue::Type::Integer)
            return value.integer();
        if (value.type() == DbValue::Type::Real)
            return int64_t(value.real());
        return fallback;
    }
    std::vector<std::pair<int64_t, DbValue>> read(const std::string& sql)
    {
        std::vector<std::pair<int64_t, DbValue>> out;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            DbValue value;
            switch (sqlite3_column_type(statement, 1)) {
            case SQLITE_INTEGER:
                value = DbValue(int64_t(sqlite3_column_int64(statement, 1)));
                break;
            case SQLITE_FLOAT:
                value = DbValue(sqlite3_column_double(statement, 1));
                break;
            case SQLITE_TEXT:
                value = DbValue(std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))));
                break;
            default:
                break;
            }
            out.emplace_back(sqlite3_column_int64(statement, 0), value);
        }
        sqlite3_finalize(statement);
        return out;
    }
    bool exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

    sqlite3* m_db = nullptr;
};

// Two like tables, each logging the numbers written to it: t_Ref for the reference, t_New for the
// renumbering under test. The group column has no declared type, so that a group may also be
// met as a real (3.0 is group 3, 2.5 makes group 2 known but belongs to none) or as text.
const char* const kTwinTables =
    "CREATE TABLE t_Ref (GongChengXuHao SMALLINT, BiaoZhunXuHao SMALLINT, Grp, Ord INTEGER, Seq SMALLINT);"
    "CREATE TABLE t_New (GongChengXuHao SMALLINT, BiaoZhunXuHao SMALLINT, Grp, Ord INTEGER, Seq SMALLINT);"
    "CREATE TABLE t_RefLog (Id INTEGER, Seq INTEGER); CREATE TABLE t_NewLog (Id INTEGER, Seq INTEGER);"
    "CREATE TRIGGER t_Ref_log AFTER UPDATE OF Seq ON t_Ref BEGIN INSERT INTO t_RefLog VALUES (NEW.rowid, NEW.Seq); END;"
    "CREATE TRIGGER t_New_log AFTER UPDATE OF Seq ON t_New BEGIN INSERT INTO t_NewLog VALUES (NEW.rowid, NEW.Seq); END;";
} // namespace

// Renumbers the rows of t_Ref with the reference and a copy of them in t_New with the renumbering
// under test; the rows as "rowid|Grp|Seq" after both, which must agree, as must the numbers
// written on the way.
class RenumberingByGroup : public Renumbering
{
protected:
    void SetUp() override
    {
        Renumbering::SetUp();
        exec(kTwinTables);
    }
    Strings renumberBoth(const std::string& values)
    {
        exec("DELETE FROM t_Ref; DELETE FROM t_New; DELETE FROM t_RefLog; DELETE FROM t_NewLog;"
             "INSERT INTO t_Ref (GongChengXuHao, BiaoZhunXuHao, Grp, Ord, Seq) VALUES " + values + ";"
             "INSERT INTO t_New SELECT * FROM t_Ref ORDER BY rowid;");
        EXPECT_TRUE(ReferenceRenumbering(m_path).run("t_Ref", 7));
        EXPECT_TRUE(m_tool.RenumberColumnByGroup("t_New", "Grp", "Ord", "Seq"));
        const Strings reference = rows("SELECT rowid, Grp, Seq FROM t_Ref ORDER BY rowid");
        EXPECT_EQ(reference, rows("SELECT rowid, Grp, Seq FROM t_New ORDER BY rowid"));
        EXPECT_EQ(written("t_RefLog"), written("t_NewLog"));
        return reference;
    }
    Strings written(const std::string& log) const { return rows("SELECT Id, Seq FROM " + log + " ORDER BY rowid"); }
};

// The groups met in any order (a later group first, a group whose rows lie far apart, a group
// met as a real): the numbers of the reference, written in the same order and only where a
// number changes; rows whose group is null, -1, text or a fraction stay as they are.
TEST_F(RenumberingByGroup, GivesTheNumbersOfTheReference)
{
    const Strings numbered = renumberBoth(
        "(7, 0, 5, 3, 9), (7, 0, 2, 1, NULL), (7, 1, 5, 1, 4), (7, 0, 3.0, 2, 2), (7, 0, NULL, 1, 8), "
        "(7, 0, -1, 2, 1), (7, 0, 2.5, 1, 7), (7, 0, 3, 1, 1), (7, 0, 'x', 1, 5), (7, 0, 2, 1, 3), "
        "(8, 0, 2, 1, 6), (7, 1, 100000, 4, 1), (7, 0, 5, 3, 2), (7, 0, -2.5, 1, 3), (7, 0, -2, 2, 2), "
        "(7, 0, 6, 1, 1), (7, 0, 6, 2, 2)");
    // Group 5 (category 1's row among them) by Ord, then rowid; group 2, its null counting as -1;
    // 3 and 3.0 one group, already numbered, as 100000 and 6 are; -2.
    EXPECT_EQ((Strings{"1|5|2", "2|2|1", "3|5|1", "4|3.0|2", "5||8", "6|-1|1", "7|2.5|7", "8|3|1", "9|x|5",
                       "10|2|2", "11|2|6", "12|100000|1", "13|5|3", "14|-2.5|3", "15|-2|1", "16|6|1", "17|6|2"}),
              numbered);
    // Each group in the order first met, above its own largest number first.
    EXPECT_EQ((Strings{"3|10", "1|11", "13|12", "3|1", "1|2", "13|3", "2|4", "10|5", "2|1", "10|2", "15|3", "15|1"}),
              written("t_NewLog"));
}

// Many groups met in random order, with ties, gaps, duplicates and nulls, in two projects.
TEST_F(RenumberingByGroup, RandomProjectsGiveTheNumbersOfTheReference)
{
    uint32_t seed = 41;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        std::string values;
        for (int i = 0; i < 300; ++i) {
            const uint32_t g = next(40);
            const std::string group = g == 0   ? "NULL"
                                      : g == 1 ? "-1"
                                      : g == 2 ? "4.0"
                                      : g == 3 ? "4.5"
                                               : std::to_string(g * 37 % 61);
            const uint32_t s = next(30);
            values += std::string(values.empty() ? "" : ", ") + "(" + (next(10) == 0 ? "8" : "7") + ", " +
                      std::to_string(next(2)) + ", " + group + ", " + std::to_string(next(5)) + ", " +
                      (s == 0 ? "NULL" : std::to_string(s)) + ")";
        }
        renumberBoth(values);
        EXPECT_LT(100u, count("SELECT * FROM t_NewLog"));
    }
}
