#include "stats/CStatCalculator.h"

#include "StatProjectTest.h"
#include "db/CADODataBase.h"
#include "stats/StatTableRegistry.h"
#include "support/AnotherProgram.h"
#include "support/RecordingProgress.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <regex>
#include <sqlite3.h>
#include <string>
#include <vector>

// The fixture project of tests/fixtures/stats_project.sql, worked out by hand.
//
// Coefficients. Every piece gets the elevation factor 1.1 (elevation (1500 + 2500) / 2 = 2000 m
// lies in [1000, 3000]) and the temperature factor 1.05 (35 °C lies in (30, 9999]). Factors add
// their surcharges: 1 + 0.1 + 0.05 = 1.15.
//   ZK2 works on a lake (water kind 2) 12 m deep: band [10, 20) gives 1.5, so 1.15 + 0.5 = 1.65.
//   ZK3 works at night: 1.2, so 1.15 + 0.2 = 1.35.
//   TJ2 lies on a landslide ("滑坡", a complex site): 1.3, so 1.15 + 0.3 = 1.45.
//
// Boreholes (bands 1 = [0, 10), 2 = [10, 20), 3 = (20, open); a cut restarts 0.0001 m lower):
//   ZK1 (old)  0-8 grade 1 soil    band 1: 8 m × 10                                   -> 1.15 × 10 × 8      =  92.0
//              8-12 grade 2 soil   band 1: 8-10 = 2 m × 20                            -> 1.15 × 20 × 2      =  46.0
//                                  band 2: 10.0001-12 = 1.9999 m (2.000) × 25         -> 1.15 × 25 × 2      =  57.5
//   ZK2 (new)  0-6 grade 1 soil    band 1: 6 m × 10                                   -> 1.65 × 10 × 6      =  99.0
//              6-25 grade 3 rock   band 1: 6-10 = 4 m × 40                            -> 1.65 × 40 × 4      = 264.0
//                                  band 2: 10.0001-20 = 9.9999 m (10.000) × 50        -> 1.65 × 50 × 10     = 825.0
//                                  beyond (step width 0 = one step): 20.0001-25 = 4.9999 m (5.000),
//                                  last ordinary price 50 × 1.2 = 60                  -> 1.65 × 60 × 5      = 495.0
//   ZK3 (new)  0-3, 3-6 grade 1    band 1: merged 6 m × 10                            -> 1.35 × 10 × 6      =  81.0
//   ZK4        takes no part
//   ZK5 (new)  0-4 grade 1         band 1: 4 m × 10                                   -> 1.15 × 10 × 4      =  46.0
//   pass 1 (all holes) = 92 + 46 + 57.5 + 99 + 264 + 825 + 495 + 81 + 46 = 2005.5
//   pass 0 (new holes) = 99 + 264 + 825 + 495 + 81 + 46                   = 1810.0
//   Summary: ZK1's and ZK5's band-1 grade-1 rows (same price and coefficient) merge: 12 m × 10 × 1.15 = 138.0.
//
// Test pits (the beyond-depth row of band 3 steps by 5 m from 20 m, × 1.1 per step):
//   TJ1 (new)  15-32 grade 1       band 2: 15-20 = 5 m × 12                           -> 1.15 × 12 × 5      =  69.0
//                                  beyond, last ordinary price 12:
//                                  20.0001-25 = 4.9999 (5.000) × 12 × 1.1   = 13.2    -> 1.15 × 13.2 × 5    =  75.9
//                                  25.0001-30 = 4.9999 (5.000) × 12 × 1.21  = 14.52   -> 1.15 × 14.52 × 5   =  83.49 -> 83.5
//                                  30.0001-32 = 1.9999 (2.000) × 12 × 1.331 = 15.972  -> 1.15 × 15.972 × 2  =  36.7356 -> 36.7
//   TJ2 (old)  0-2 grade 1         band 1: 2 m × 10                                   -> 1.45 × 10 × 2      =  29.0
//   pass 1 = 69 + 75.9 + 83.5 + 36.7 + 29 = 294.1, pass 0 = 265.1

namespace
{
const std::vector<std::string> expectedBoreholeRows = {
    // ShunXuHao|hole|band|grade|soil|ShuLiang|DanJia|XiShu|JinE
    "1|1|1|1|1|8.0|10.0|1.15|92.0",   "2|1|1|2|1|2.0|20.0|1.15|46.0",  "3|1|2|2|1|2.0|25.0|1.15|57.5",
    "4|2|1|1|1|6.0|10.0|1.65|99.0",   "5|2|1|3|0|4.0|40.0|1.65|264.0", "6|2|2|3|0|10.0|50.0|1.65|825.0",
    "7|2|3|3|0|5.0|60.0|1.65|495.0",  "8|3|1|1|1|6.0|10.0|1.35|81.0",  "9|5|1|1|1|4.0|10.0|1.15|46.0",
};
const std::vector<std::string> expectedBoreholeSummary = {
    // ShunXuHao|band|grade|soil|ShuLiang|DanJia|XiShu|JinE
    "1|1|1|1|12.0|10.0|1.15|138.0", "2|1|2|1|2.0|20.0|1.15|46.0",  "3|2|2|1|2.0|25.0|1.15|57.5",
    "4|1|1|1|6.0|10.0|1.65|99.0",   "5|1|3|0|4.0|40.0|1.65|264.0", "6|2|3|0|10.0|50.0|1.65|825.0",
    "7|3|3|0|5.0|60.0|1.65|495.0",  "8|1|1|1|6.0|10.0|1.35|81.0",
};
const std::vector<std::string> expectedPitRows = {
    "1|1|2|1|1|5.0|12.0|1.15|69.0",   "2|1|3|1|1|5.0|13.2|1.15|75.9", "3|1|3|1|1|5.0|14.52|1.15|83.5",
    "4|1|3|1|1|2.0|15.972|1.15|36.7", "5|2|1|1|1|2.0|10.0|1.45|29.0",
};
const std::vector<std::string> expectedPitSummary = {
    "1|2|1|1|5.0|12.0|1.15|69.0",   "2|3|1|1|5.0|13.2|1.15|75.9", "3|3|1|1|5.0|14.52|1.15|83.5",
    "4|3|1|1|2.0|15.972|1.15|36.7", "5|1|1|1|2.0|10.0|1.45|29.0",
};

const char* const allHoleTables[] = {"g_ZuanKongDKTJ", "g_ZuanKongTJ", "g_TanJingDKTJ", "g_TanJingTJ"};

std::array<int, 16> fieldWork()
{
    std::array<int, 16> flags{};
    flags[0] = 1;
    return flags;
}

class CStatCalculatorTest : public StatProjectTest
{
protected:
    std::vector<std::string> boreholeRows(int project = 1)
    {
        return rows("SELECT ShunXuHao, ZuanKongXuHao, ShenDuHuaFenXuHao, TuShiLeiXingXuHao, TuShiLeiXing, ShuLiang, "
                    "DanJia, XiShu, JinE FROM g_ZuanKongDKTJ WHERE GongChengXuHao=" +
                    std::to_string(project) + " ORDER BY ShunXuHao");
    }
    std::vector<std::string> summaryRows(const std::string& table)
    {
        return rows("SELECT ShunXuHao, ShenDuHuaFenXuHao, TuShiLeiXingXuHao, TuShiLeiXing, ShuLiang, DanJia, XiShu, "
                    "JinE FROM " +
                    table + " WHERE GongChengXuHao=1 ORDER BY ShunXuHao");
    }
    std::vector<std::string> pitRows()
    {
        return rows("SELECT ShunXuHao, TanJingXuHao, ShenDuHuaFenXuHao, TuShiLeiXingXuHao, TuShiLeiXing, ShuLiang, "
                    "DanJia, XiShu, JinE FROM g_TanJingDKTJ WHERE GongChengXuHao=1 ORDER BY ShunXuHao");
    }
    // Everything the four tables and their sums hold, for before/after comparisons.
    std::vector<std::string> snapshot()
    {
        std::vector<std::string> all;
        for (const auto& part : {rows("SELECT * FROM g_ZuanKongDKTJ ORDER BY GongChengXuHao, ShunXuHao"),
                                 rows("SELECT * FROM g_ZuanKongTJ ORDER BY GongChengXuHao, ShunXuHao"),
                                 rows("SELECT * FROM g_TanJingDKTJ ORDER BY GongChengXuHao, ShunXuHao"),
                                 rows("SELECT * FROM g_TanJingTJ ORDER BY GongChengXuHao, ShunXuHao"),
                                 rows("SELECT * FROM g_TJResult ORDER BY GongChengXuHao, ShunXuHao")}) {
            all.insert(all.end(), part.begin(), part.end());
            all.push_back("--");
        }
        return all;
    }
    // The sums of one pass of the project, by table, in a fixed order.
    std::vector<std::string> passSums(int pass)
    {
        return rows("SELECT TableName || '|' || dSum FROM g_TJResult WHERE GongChengXuHao = 1 AND HaveJiuZuanKong = " +
                    std::to_string(pass) + " ORDER BY TableName, dSum");
    }
    // Runs the new-holes pass of every two-pass routine on its own, each a computation of its own
    // (which prices every item again).
    void runNewHolesPassesAlone()
    {
        std::vector<Status> results = {m_calculator.StatZuanKongDK(0), m_calculator.StatTanJingDK(0),
                                       m_calculator.StatQuYang(0), m_calculator.StatShiNeiSY(0),
                                       m_calculator.StatInSituByCount(0, "标准贯入试验", ""),
                                       m_calculator.StatInSituByCount(0, "十字板剪切试验", "")};
        for (const char* subKind : {"轻型", "重型", "超重型"})
            results.push_back(m_calculator.StatInSituByLength(0, "圆锥动力触探试验", subKind));
        for (const char* subKind : {"单桥", "双桥", "加测孔压"})
            results.push_back(m_calculator.StatInSituByLength(0, "静力触探试验", subKind));
        for (const Status& status : results)
            ASSERT_TRUE(status.ok()) << status.message();
    }
    void computeAll()
    {
        for (const char* table : allHoleTables) {
            Status status = m_calculator.ComputeTable(table);
            ASSERT_TRUE(status.ok()) << table << ": " << status.message();
        }
    }
};

TEST_F(CStatCalculatorTest, ComputesTheHandCheckedProject)
{
    computeAll();

    EXPECT_EQ(boreholeRows(), expectedBoreholeRows);
    EXPECT_EQ(summaryRows("g_ZuanKongTJ"), expectedBoreholeSummary);
    EXPECT_EQ(pitRows(), expectedPitRows);
    EXPECT_EQ(summaryRows("g_TanJingTJ"), expectedPitSummary);
    EXPECT_EQ(resultRows(), (std::vector<std::string>{"1|0|g_ZuanKongDKTJ|1|2005.5", "2|0|g_ZuanKongDKTJ|0|1810.0",
                                                      "3|0|g_TanJingDKTJ|1|294.1", "4|0|g_TanJingDKTJ|0|265.1"}));
    // The other project's rows are untouched.
    EXPECT_EQ(boreholeRows(2), (std::vector<std::string>{"1|1|1|1|1|3.0|10.0|1.0|30.0"}));
    EXPECT_EQ(resultRows(2), (std::vector<std::string>{"1|0|g_ZuanKongDKTJ|1|30.0", "2|0|g_ZuanKongDKTJ|0|30.0"}));
}

TEST_F(CStatCalculatorTest, RecomputingGivesIdenticalTables)
{
    computeAll();
    const auto first = snapshot();
    computeAll();
    EXPECT_EQ(snapshot(), first);

    // A fresh engine on the same rows agrees too (no state carried between computations).
    FeeSession otherSession(m_db);
    otherSession.projectNo = 1;
    otherSession.projectCode = "P1";
    otherSession.categories = fieldWork();
    CStatCalculator other(otherSession);
    for (const char* table : allHoleTables)
        ASSERT_TRUE(other.ComputeTable(table).ok());
    EXPECT_EQ(snapshot(), first);
}

TEST_F(CStatCalculatorTest, TableNamesIgnoreCaseAndUnknownNamesDoNothing)
{
    ASSERT_TRUE(m_calculator.ComputeTable("G_ZUANKONGDKTJ").ok());
    EXPECT_EQ(boreholeRows(), expectedBoreholeRows);
    ASSERT_TRUE(m_calculator.ComputeTable("g_tanjingtj").ok());
    EXPECT_EQ(summaryRows("g_TanJingTJ"), expectedPitSummary);

    const auto before = snapshot();
    for (const char* name : {"g_NoSuchTJ", "", "ZuanKongDKTJ"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(m_calculator.ComputeTable(name).ok());
    }
    EXPECT_EQ(snapshot(), before);
}

// The six other tables have routines of their own: computing them (named in any case) writes their
// sums and changes neither the hole tables nor the hole sums.
TEST_F(CStatCalculatorTest, TablesOfOtherRoutinesLeaveTheHoleTablesAlone)
{
    computeAll();
    auto holeRows = [&]() {
        std::vector<std::string> all;
        for (const auto& part : {boreholeRows(), summaryRows("g_ZuanKongTJ"), pitRows(), summaryRows("g_TanJingTJ"),
                                 rows("SELECT TableName, HaveJiuZuanKong, dSum FROM g_TJResult WHERE GongChengXuHao=1 "
                                      "AND TableName IN ('g_ZuanKongDKTJ', 'g_TanJingDKTJ') ORDER BY ShunXuHao")})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const auto before = holeRows();
    m_session.categories = chosen({0, 1});
    for (const char* name : {"g_QuYangTJ", "G_SHINEISYTJ", "g_ShiZiBanTJ", "g_jingtantj", "g_BiaoGuanTJ", "g_DongTanTJ"}) {
        SCOPED_TRACE(name);
        compute(name);
        EXPECT_NE(rows(std::string("SELECT count(*) FROM g_TJResult WHERE GongChengXuHao=1 AND TableName='") + name +
                       "'"),
                  std::vector<std::string>{"0"});
    }
    EXPECT_EQ(holeRows(), before);
}

TEST_F(CStatCalculatorTest, CategoryNotChosenKeepsTheOldRows)
{
    computeAll();
    const auto before = snapshot();
    exec("UPDATE u_ZuanKongJJ SET ShouFeiJiJia = 99 WHERE GongChengXuHao = 1; "
         "UPDATE u_TanJingJJ SET ShouFeiJiJia = 99 WHERE GongChengXuHao = 1");

    std::array<int, 16> laboratoryOnly{};
    laboratoryOnly[1] = 1;
    m_session.categories = laboratoryOnly;
    computeAll();
    EXPECT_EQ(snapshot(), before);

}

// Without a project or without any work category the engine refuses, rather than answer Ok
// having computed nothing; the tables keep their rows.
TEST_F(CStatCalculatorTest, RefusesWithoutProjectOrCategories)
{
    computeAll();
    const auto before = snapshot();
    exec("UPDATE u_ZuanKongJJ SET ShouFeiJiJia = 99 WHERE GongChengXuHao = 1");
    struct Case
    {
        int project;
        std::array<int, 16> flags;
        const char* message;
    };
    std::array<int, 16> professionsFlagOnly{};
    professionsFlagOnly[15] = 1;
    const Case cases[] = {
        {-2, fieldWork(), "没有打开的工程，不能统计。"},
        {1, {}, "工程没有选择任何工作类别，不能统计。"},
        {1, professionsFlagOnly, "工程没有选择任何工作类别，不能统计。"},
    };
    for (const Case& c : cases) {
        m_session.projectNo = c.project;
        m_session.categories = c.flags;
        for (const char* table : allHoleTables) {
            SCOPED_TRACE(std::to_string(c.project) + " " + table);
            Status status = m_calculator.ComputeTable(table);
            EXPECT_FALSE(status.ok());
            EXPECT_EQ(status.message(), c.message);
        }
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CStatCalculatorTest, ResultRowsAreNumberedOneToNInTheirOrder)
{
    exec("INSERT INTO g_TJResult (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, TableName, HaveJiuZuanKong, dSum) VALUES "
         "(1, 0, 5, 'g_QuYangTJ', 1, 7.0), (1, 0, 9, 'g_BiaoGuanTJ', 1, 8.0), (1, 1, 12, 'g_ShiNeiSYTJ', 1, 9.0)");
    ASSERT_TRUE(m_calculator.ComputeTable("g_ZuanKongDKTJ").ok());
    EXPECT_EQ(resultRows(), (std::vector<std::string>{"1|0|g_QuYangTJ|1|7.0", "2|0|g_BiaoGuanTJ|1|8.0",
                                                      "3|1|g_ShiNeiSYTJ|1|9.0", "4|0|g_ZuanKongDKTJ|1|2005.5",
                                                      "5|0|g_ZuanKongDKTJ|0|1810.0"}));
    EXPECT_EQ(resultRows(2), (std::vector<std::string>{"1|0|g_ZuanKongDKTJ|1|30.0", "2|0|g_ZuanKongDKTJ|0|30.0"}));
}

// A pass that finds nothing to price still leaves the numbers 1..n. After the first computation
// the sums are 1 boreholes/all, 2 boreholes/new, 3 pits/all, 4 pits/new. With every borehole old,
// the all-holes pass replaces its sum (the others move up to 1..3, it becomes 4) and the new-holes
// pass deletes its sum (number 1) and prices nothing: the rest is numbered 1..3 again.
TEST_F(CStatCalculatorTest, APassWithNothingToPriceStillLeavesTheSumsNumberedOneToN)
{
    computeAll();
    exec("UPDATE g_ZuanKong SET ShiFouJiuZK = 1 WHERE GongChengXuHao = 1");
    ASSERT_TRUE(m_calculator.ComputeTable("g_ZuanKongDKTJ").ok());
    EXPECT_EQ(resultRows(), (std::vector<std::string>{"1|0|g_TanJingDKTJ|1|294.1", "2|0|g_TanJingDKTJ|0|265.1",
                                                      "3|0|g_ZuanKongDKTJ|1|2005.5"}));

    // The same when the library has no prices at all: both sums go, the pits' stay numbered 1..2.
    exec("DELETE FROM u_ZuanKongJJ WHERE GongChengXuHao = 1");
    ASSERT_TRUE(m_calculator.ComputeTable("g_ZuanKongDKTJ").ok());
    EXPECT_EQ(resultRows(), (std::vector<std::string>{"1|0|g_TanJingDKTJ|1|294.1", "2|0|g_TanJingDKTJ|0|265.1"}));
}

TEST_F(CStatCalculatorTest, AFailureMidPassKeepsEveryPreviousRowAndIsReported)
{
    computeAll();
    const auto before = snapshot();
    // A changed library would change every amount, so rows that survive are the old ones.
    exec("UPDATE u_ZuanKongJJ SET ShouFeiJiJia = ShouFeiJiJia + 1 WHERE GongChengXuHao = 1");

    struct Case
    {
        const char* table;
        const char* trigger;
    };
    const Case cases[] = {
        // The new-holes pass fails after the all-holes pass has replaced the per-hole rows.
        {"g_ZuanKongDKTJ", "CREATE TRIGGER injected BEFORE INSERT ON g_TJResult WHEN NEW.HaveJiuZuanKong = 0 "
                           "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"},
        // The summary fails after it has recomputed the per-hole table and both sums.
        {"g_ZuanKongTJ", "CREATE TRIGGER injected BEFORE INSERT ON g_ZuanKongTJ "
                         "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"},
        // The renumbering fails on its last step.
        {"g_ZuanKongDKTJ", "CREATE TRIGGER injected BEFORE UPDATE ON g_TJResult WHEN NEW.ShunXuHao = 2 "
                           "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        exec(c.trigger);
        Status status = m_calculator.ComputeTable(c.table);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.message().find("injected failure"), std::string::npos) << status.message();
        EXPECT_NE(status.message().find("原有统计数据保持不变"), std::string::npos) << status.message();
        // The table is named by its title, never by its database name (the database's own
        // description below may name it).
        const std::string first = status.message().substr(0, status.message().find('\n'));
        EXPECT_EQ(first.find("g_"), std::string::npos) << first;
        EXPECT_EQ(snapshot(), before);
        exec("DROP TRIGGER injected");
    }

    // With the fault gone the same call goes through and takes the new prices.
    ASSERT_TRUE(m_calculator.ComputeTable("g_ZuanKongDKTJ").ok());
    EXPECT_NE(boreholeRows(), expectedBoreholeRows);
}

// A statistics row the database refuses is reported with the database's reason and the statement
// that wrote it, the table's columns in the order they are written.
TEST_F(CStatCalculatorTest, ARefusedRowIsReportedWithItsStatement)
{
    exec("CREATE TRIGGER injected BEFORE INSERT ON g_QuYangTJ BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    Status status = m_calculator.ComputeTable("g_QuYangTJ");
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("injected failure (INSERT INTO g_QuYangTJ (GongChengXuHao, BiaoZhunXuHao, "
                                    "ShunXuHao, QuYangQiXuHao, ShenDuXuHao, ShuLiang, DanJia, XiShu, JinE) VALUES "
                                    "(?,?,?,?,?,?,?,?,?))"),
              std::string::npos)
        << status.message();
}

TEST_F(CStatCalculatorTest, SummaryRecomputesThePerHoleTableOnlyWhenAskedOrEmpty)
{
    StatOptions options;
    options.statSingleHoleFirst = 0;
    m_session.options = options;

    // Empty per-hole table: computed first even with the option off.
    ASSERT_TRUE(m_calculator.ComputeTable("g_ZuanKongTJ").ok());
    EXPECT_EQ(boreholeRows(), expectedBoreholeRows);
    EXPECT_EQ(summaryRows("g_ZuanKongTJ"), expectedBoreholeSummary);

    // An edited per-hole row without a quantity counts as 1 m: 1.15 × 20 × 1 = 23.0.
    exec("UPDATE g_ZuanKongDKTJ SET ShuLiang = NULL WHERE GongChengXuHao = 1 AND ShunXuHao = 2");
    ASSERT_TRUE(m_calculator.ComputeTable("g_ZuanKongTJ").ok());
    EXPECT_EQ(summaryRows("g_ZuanKongTJ").at(1), "2|1|2|1|1.0|20.0|1.15|23.0");

    options.statSingleHoleFirst = 1;
    m_session.options = options;
    ASSERT_TRUE(m_calculator.ComputeTable("g_ZuanKongTJ").ok());
    EXPECT_EQ(boreholeRows(), expectedBoreholeRows);
    EXPECT_EQ(summaryRows("g_ZuanKongTJ"), expectedBoreholeSummary);
}

// The per-hole table and then its summary, computed by one engine with the option ALL_TJ_DK on
// (the default), as the all-statistics command does. The summary takes the per-hole table as just
// computed, without computing it a second time, only while nothing it was computed from can have
// changed; after a change of rows through any connection, a change of a schema that writes no
// row, a rollback of the caller's transaction that held the per-hole table, or another choice of
// categories, it computes the per-hole table again and shows the change. Either way the summary
// tells what the per-hole table could not price.
TEST_F(CStatCalculatorTest, ASummaryTakesTheJustComputedPerHoleTableOnlyWhileNothingChanged)
{
    const std::string longerZK5 = "UPDATE %T SET JieShuShenDu = 5 WHERE GongChengXuHao = 1 AND ZuanKongXuHao = 5";
    auto on = [](std::string sql, const std::string& table) { return sql.replace(sql.find("%T"), 2, table); };
    struct Case
    {
        const char* name;
        // On the engine's connection before the per-hole table is computed.
        std::vector<std::string> before;
        // The per-hole table is computed inside the caller's transaction, which is then rolled back.
        bool rolledBack;
        // After the per-hole table, before the summary: on the engine's connection, or on another.
        std::vector<std::string> between;
        bool betweenElsewhere;
        bool laboratoryChosenToo;
        // The summary computes the per-hole table again; ZK5 then reads 0-5 m instead of 0-4 m.
        bool recomputed;
        bool longer;
        // The statements of between run on another connection at once when the per-hole table's
        // commit has ended, before the engine takes any further step.
        bool rightAfterCommit = false;
    } cases[] = {
        {"nothing changed", {}, false, {}, false, false, false, false},
        {"a layer changed on the engine's connection", {}, false, {on(longerZK5, "g_ZuanKongMX")}, false, false, true, true},
        {"a layer changed on another connection", {}, false, {on(longerZK5, "g_ZuanKongMX")}, true, false, true, true},
        {"a layer changed on another connection right after the per-hole commit",
         {},
         false,
         {on(longerZK5, "g_ZuanKongMX")},
         true,
         false,
         true,
         true,
         true},
        {"the layers replaced by a table made before",
         {"CREATE TABLE zk_changed AS SELECT * FROM g_ZuanKongMX", on(longerZK5, "zk_changed")},
         false,
         {"ALTER TABLE g_ZuanKongMX RENAME TO zk_old", "ALTER TABLE zk_changed RENAME TO g_ZuanKongMX"},
         false,
         false,
         true,
         true},
        {"the layers hidden by a temporary table made before",
         {"CREATE TEMP TABLE zk_changed AS SELECT * FROM g_ZuanKongMX", on(longerZK5, "temp.zk_changed")},
         false,
         {"ALTER TABLE temp.zk_changed RENAME TO g_ZuanKongMX"},
         false,
         false,
         true,
         true},
        {"the per-hole table rolled back with the caller's transaction", {}, true, {}, false, false, true, false},
        {"other categories chosen", {}, false, {}, false, true, true, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_path = m_dir / ("fee" + std::to_string(++number) + ".db");
        ASSERT_TRUE(FeeDatabaseFixture::Create(m_path, FeeDatabaseFixture::Content::Schema, {"stats_project.sql"}));
        // A layer of a type the project does not know: no price takes it.
        exec("INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, "
             "JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 1, 3, 3, 6, 7, 99)");
        CADODataBase db;
        ASSERT_TRUE(db.Open(FixtureDatabase::connectionString(m_path))) << db.GetLastErrorString();
        RecordingProgress progress;
        FeeSession session(db);
        session.projectNo = 1;
        session.projectCode = "P1";
        session.categories = chosen({0});
        session.progress = &progress;
        CStatCalculator calculator(session);

        for (const std::string& sql : c.before)
            ASSERT_TRUE(db.Execute(sql)) << db.GetLastErrorString();
        ASSERT_TRUE(!c.rolledBack || db.Execute("BEGIN"));
        // SQLite calls a connection's WAL hook after each of its commits, once the write lock is
        // released: the earliest moment another connection can commit.
        struct AtCommit
        {
            std::filesystem::path path;
            const std::vector<std::string>* sql;
            bool done = false;
        } atCommit{m_path, &c.between};
        if (c.rightAfterCommit)
            sqlite3_wal_hook(
                db.Handle(),
                [](void* context, sqlite3*, const char*, int) {
                    auto* at = static_cast<AtCommit*>(context);
                    if (!at->done) {
                        at->done = true;
                        for (const std::string& sql : *at->sql)
                            EXPECT_TRUE(FixtureDatabase::exec(at->path, sql));
                    }
                    return SQLITE_OK;
                },
                &atCommit);
        ASSERT_TRUE(calculator.ComputeTable("g_ZuanKongDKTJ").ok());
        sqlite3_wal_hook(db.Handle(), nullptr, nullptr);
        EXPECT_EQ(atCommit.done, c.rightAfterCommit);
        ASSERT_TRUE(!c.rolledBack || db.Execute("ROLLBACK"));
        for (const std::string& sql : c.rightAfterCommit ? std::vector<std::string>{} : c.between) {
            if (c.betweenElsewhere) {
                exec(sql);
            } else {
                ASSERT_TRUE(db.Execute(sql)) << db.GetLastErrorString();
            }
        }
        if (c.laboratoryChosenToo)
            session.categories = chosen({0, 1});

        progress.calls.clear();
        Status status = calculator.ComputeTable("g_ZuanKongTJ");
        ASSERT_TRUE(status.ok()) << status.message();
        const bool perHoleShown = std::find(progress.calls.begin(), progress.calls.end(),
                                            "text 正在统计全部钻孔单孔数据...") != progress.calls.end();
        EXPECT_EQ(perHoleShown, c.recomputed);
        ASSERT_EQ(calculator.GetUnpricedCounts().size(), 1u);
        EXPECT_EQ(calculator.GetUnpricedCounts()[0].table, "g_ZuanKongDKTJ");
        EXPECT_EQ(calculator.GetUnpricedCounts()[0].unmatchedItems, 1);
        EXPECT_EQ(calculator.GetUnpricedCounts()[0].emptyPrices, 0);

        std::vector<std::string> detail = expectedBoreholeRows, summary = expectedBoreholeSummary;
        std::vector<std::string> sums = {"g_ZuanKongDKTJ|1|2005.5", "g_ZuanKongDKTJ|0|1810.0"};
        if (c.longer) {
            // 1 m more at 10 × 1.15 = 11.5, merged with ZK1's 8 m in the summary.
            detail[8] = "9|5|1|1|1|5.0|10.0|1.15|57.5";
            summary[0] = "1|1|1|1|13.0|10.0|1.15|149.5";
            sums = {"g_ZuanKongDKTJ|1|2017.0", "g_ZuanKongDKTJ|0|1821.5"};
        }
        EXPECT_EQ(boreholeRows(), detail);
        EXPECT_EQ(sumsOf("g_ZuanKongDKTJ"), sums);
        EXPECT_EQ(summaryRows("g_ZuanKongTJ"), summary);
    }
}

// A summary that takes the per-hole table as just computed sums its rows as they were written:
// each quantity rounded to 3 decimals, the pieces below 1 mm left out. ZK5's 5.0004 m and the
// 1.0004 m of ZK6 to ZK9 give 17.0 m with ZK1's 8 m, not 17.002 m; the 0.0004 m of grade 2 in
// ZK6 is not written and adds nothing. An engine that reads the per-hole table back gives the same.
TEST_F(CStatCalculatorTest, ASummaryOfTheJustComputedPerHoleTableSumsItsRowsAsWritten)
{
    for (int hole = 6; hole <= 9; ++hole)
        exec("INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao, ShiFouChuiZhi, "
             "ShiFouJiuZK, ShiFouCanYu) VALUES (0, 1, " + std::to_string(hole) + ", 'ZK" + std::to_string(hole) +
             "', 1, 0, 1);"
             "INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, "
             "JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 1, " + std::to_string(hole) + ", 1, 0, 1.0004, 1);");
    exec("INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, "
         "JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 1, 5, 2, 4, 5.0004, 1), (0, 1, 6, 2, 1.0004, 1.0008, 2)");
    std::vector<std::string> summary = expectedBoreholeSummary;
    summary[0] = "1|1|1|1|17.0|10.0|1.15|195.5";
    for (int singleHoleFirst : {1, 0}) {
        SCOPED_TRACE(singleHoleFirst);
        m_session.options.statSingleHoleFirst = singleHoleFirst;
        ASSERT_TRUE(m_calculator.ComputeTable("g_ZuanKongDKTJ").ok());
        RecordingProgress progress;
        m_session.progress = &progress;
        ASSERT_TRUE(m_calculator.ComputeTable("g_ZuanKongTJ").ok());
        m_session.progress = nullptr;
        // Taken as computed: the per-hole table was not computed again.
        EXPECT_EQ(std::count(progress.calls.begin(), progress.calls.end(), "text 正在统计全部钻孔单孔数据..."), 0);
        EXPECT_EQ(summaryRows("g_ZuanKongTJ"), summary);

        FeeSession again = m_session;
        again.options.statSingleHoleFirst = 0;
        CStatCalculator reader(again);
        exec("DELETE FROM g_ZuanKongTJ");
        ASSERT_TRUE(reader.ComputeTable("g_ZuanKongTJ").ok());
        EXPECT_EQ(summaryRows("g_ZuanKongTJ"), summary);
    }
}

TEST_F(CStatCalculatorTest, ReportsProgressPerPassAndHidesItAtTheEnd)
{
    RecordingProgress progress;
    m_session.progress = &progress;
    ASSERT_TRUE(m_calculator.ComputeTable("g_TanJingDKTJ").ok());
    // Range: the layer intervals of the pass; position: the pieces collected so far (1 at first).
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"text 正在统计全部探井单孔数据...", "range 0 2", "layout",
                                                        "show", "pos 1", "pos 4", "hide",
                                                        "text 正在统计探井单孔数据(仅新钻孔)...", "range 0 1",
                                                        "layout", "show", "pos 1", "hide"}));

    progress.calls.clear();
    exec("CREATE TRIGGER injected BEFORE INSERT ON g_TanJingTJ BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    EXPECT_FALSE(m_calculator.ComputeTable("g_TanJingTJ").ok());
    ASSERT_FALSE(progress.calls.empty());
    EXPECT_EQ(progress.calls.back(), "hide");
}

// ---- All ten tables ----

// The ten statistics tables in computing order.
std::vector<std::string> allTables()
{
    std::vector<std::string> tables;
    for (const StatTableInfo& table : StatTableRegistry::Tables())
        tables.emplace_back(table.tableName);
    return tables;
}

// Every row of the ten statistics tables and of the sums, table by table, as stored.
std::vector<std::string> allStatisticsRows(const std::filesystem::path& path)
{
    std::vector<std::string> all;
    std::vector<std::string> tables = allTables();
    tables.push_back("g_TJResult");
    for (const std::string& table : tables) {
        all.push_back("-- " + table);
        const auto part = FixtureDatabase::rows(path, "SELECT * FROM " + table + " ORDER BY GongChengXuHao, rowid");
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST_F(CStatCalculatorTest, AllTablesComputedTwiceGiveIdenticalTables)
{
    m_session.categories = chosen({0, 1});
    for (const std::string& table : allTables())
        compute(table);
    const auto first = allStatisticsRows(m_path);
    // Four hole sums, two each of samples, laboratory tests, standard penetration and vane shear,
    // five of dynamic cone (no super-heavy test is new) and six of static cone penetration.
    EXPECT_EQ(rows("SELECT count(*), min(ShunXuHao), max(ShunXuHao) FROM g_TJResult WHERE GongChengXuHao = 1"),
              std::vector<std::string>{"23|1|23"});

    for (const std::string& table : allTables())
        compute(table);
    EXPECT_EQ(allStatisticsRows(m_path), first);
}

// The new-holes sums of a computation are those its new-holes passes give run alone, each in a
// computation of its own (which prices every item again): with some old holes, and with none,
// where a new-holes pass takes the rows of its all-holes pass.
TEST_F(CStatCalculatorTest, TheNewHolesSumsAreThoseOfTheNewHolesPassesRunAlone)
{
    m_session.categories = chosen({0, 1});
    auto sums = [&](int pass) { return passSums(pass); };
    auto newHolesPassesAlone = [&]() { runNewHolesPassesAlone(); };
    struct Case
    {
        const char* name;
        const char* change;
        bool someOld;
    };
    const Case cases[] = {
        {"some old holes", "", true},
        // ZK7's rock layer lies wholly beyond the ordinary bands: it takes the price of the layer priced
        // before it, the old ZK6's (20) in the all-holes pass, ZK5's (10) among the new holes.
        {"a new hole beginning beyond the bands after an old one",
         "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao, ShiFouChuiZhi, "
         "ShiFouJiuZK, ShiFouCanYu) VALUES (0, 1, 6, 'ZK6', 1, 1, 1), (0, 1, 7, 'ZK7', 1, 0, 1);"
         "INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, "
         "JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 1, 6, 1, 0, 8, 2), (0, 1, 7, 1, 21, 25, 3)",
         true},
        {"no old hole",
         "UPDATE g_ZuanKong SET ShiFouJiuZK = 0; UPDATE g_TanJing SET ShiFouJiuZK = 0; "
         "UPDATE g_YuanWeiCS SET ShiFouJiuZK = 0",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(c.change);
        for (const std::string& table : allTables())
            compute(table);
        const auto computed = sums(0);
        if (c.someOld)
            EXPECT_NE(computed, sums(1));
        else
            EXPECT_EQ(computed, sums(1));
        newHolesPassesAlone();
        EXPECT_EQ(sums(0), computed);
    }
}

// The same on projects made at random: holes old or new, taking part or not, layers of any type
// cut anywhere down to 40 m (beyond the ordinary bands at 20 m too, also wholly), and samples
// and laboratory tests of those holes.
TEST_F(CStatCalculatorTest, RandomProjectsGiveTheNewHolesSumsOfTheNewHolesPassesRunAlone)
{
    m_session.categories = chosen({0, 1});
    std::mt19937 random(7);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string sql;
        for (int h = 0; h < 25; ++h) {
            const int hole = 100 + round * 25 + h;
            const std::string code = "'R" + std::to_string(hole) + "'";
            sql += "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao, "
                   "ShiFouChuiZhi, ShiFouJiuZK, ShiFouCanYu) VALUES (0, 1, " +
                   std::to_string(hole) + ", " + code + ", 1, " + std::to_string(pick(0, 9) < 4 ? 1 : 0) + ", " +
                   std::to_string(pick(0, 9) < 9 ? 1 : 0) + ");";
            double depth = pick(0, 1) == 0 ? 18.0 + pick(0, 8) : 0.0;
            for (int layer = 1, layers = pick(1, 4); layer <= layers; ++layer) {
                const double bottom = depth + pick(1, 12) * 0.75;
                sql += "INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, "
                       "KaiShiShenDu, JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 1, " +
                       std::to_string(hole) + ", " + std::to_string(layer) + ", " + std::to_string(depth) + ", " +
                       std::to_string(bottom) + ", " + std::to_string(pick(1, 3)) + ");";
                depth = bottom;
            }
            const std::string sample = "'R" + std::to_string(hole) + "-" + std::to_string(pick(1, 3)) + "'";
            sql += "INSERT INTO g_QuYang (BiaoZhunXuHao, GongChengXuHao, TuYangXuHao, TuYangBianHao, QuYangShenDu, "
                   "QuYangQiXuHao, ShiFouCanYu, ShiFouYeJianZuoYe) VALUES (0, 1, " +
                   std::to_string(1000 + hole) + ", " + sample + ", " + std::to_string(pick(1, 30)) +
                   ", 2, 1, 0);"
                   "INSERT INTO g_ShiNeiSY (BiaoZhunXuHao, GongChengXuHao, ShunXuHao, ShiYanBiaoHao, "
                   "ShiYanXiangMuXuHao, XiangShu, ShiFouXianChang, ShiFouCanYu) VALUES (1, 1, " +
                   std::to_string(1000 + hole) + ", " + sample + ", " + std::to_string(pick(1, 4)) + ", " +
                   std::to_string(pick(1, 3)) + ", 0, 1);";
        }
        exec(sql);
        for (const std::string& table : allTables())
            compute(table);
        const auto computed = passSums(0);
        runNewHolesPassesAlone();
        EXPECT_EQ(passSums(0), computed);
    }
}

// A fee database made while a number column's check was "typeof(x) IN ('real', 'integer', 'null')
// AND abs(x) < 9e999" (which built a temporary index for every row written) is used as it is: it
// gives the same rows as a new database, and it still refuses text.
TEST_F(CStatCalculatorTest, AFeeDatabaseWithTheEarlierNumberChecksComputesAsANewOne)
{
    const std::filesystem::path earlier = m_dir / "earlier.db";
    ASSERT_TRUE(FeeDatabaseFixture::Create(earlier, FeeDatabaseFixture::Content::Schema, {"stats_project.sql"}));
    const std::regex present(R"(typeof\((\w+)\) IN \('real', 'integer'\) AND abs\(\1\) < 9e999 OR \1 IS NULL)");
    std::string rewrite = "PRAGMA writable_schema = ON;";
    for (const std::string& table :
         FixtureDatabase::column(earlier, "SELECT name FROM sqlite_master WHERE type = 'table'")) {
        std::string sql =
            FixtureDatabase::column(earlier, "SELECT sql FROM sqlite_master WHERE name = '" + table + "'").at(0);
        sql = std::regex_replace(sql, present, "typeof($1) IN ('real', 'integer', 'null') AND abs($1) < 9e999");
        for (std::size_t at = 0; (at = sql.find('\'', at)) != std::string::npos; at += 2)
            sql.insert(at, 1, '\'');
        rewrite += "UPDATE sqlite_master SET sql = '" + sql + "' WHERE type = 'table' AND name = '" + table + "';";
    }
    ASSERT_TRUE(FixtureDatabase::exec(earlier, rewrite + "PRAGMA writable_schema = OFF;"));
    ASSERT_EQ(FixtureDatabase::column(earlier, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    ASSERT_EQ(FixtureDatabase::column(earlier, "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%9e999 OR%'"),
              std::vector<std::string>{"0"});
    CADODataBase db;
    ASSERT_TRUE(db.Open(FixtureDatabase::connectionString(earlier))) << db.GetLastErrorString();
    // The earlier checks indeed: a temporary index per row (a read-only connection plans no checks).
    sqlite3_stmt* plan = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.Handle(), "EXPLAIN INSERT INTO g_ZuanKongDKTJ DEFAULT VALUES", -1, &plan, nullptr),
              SQLITE_OK);
    int temporaryIndexes = 0;
    while (sqlite3_step(plan) == SQLITE_ROW)
        temporaryIndexes += std::string(reinterpret_cast<const char*>(sqlite3_column_text(plan, 1))) == "OpenEphemeral";
    sqlite3_finalize(plan);
    EXPECT_EQ(temporaryIndexes, 4);

    m_session.categories = chosen({0, 1});
    for (const std::string& table : allTables())
        compute(table);
    FeeSession session(db);
    session.projectNo = 1;
    session.projectCode = "P1";
    session.categories = chosen({0, 1});
    CStatCalculator calculator(session);
    for (const std::string& table : allTables()) {
        Status status = calculator.ComputeTable(table);
        ASSERT_TRUE(status.ok()) << table << ": " << status.message();
    }
    EXPECT_EQ(allStatisticsRows(earlier), allStatisticsRows(m_path));
    EXPECT_FALSE(db.Execute("UPDATE g_ZuanKongDKTJ SET ShuLiang = 'abc'"));
    EXPECT_NE(db.GetLastErrorString().find("CHECK constraint failed"), std::string::npos) << db.GetLastErrorString();
}

TEST_F(CStatCalculatorTest, AFailureInAnyTableKeepsTheOldRowsOfEveryTable)
{
    m_session.categories = chosen({0, 1});
    for (const std::string& table : allTables())
        compute(table);
    const auto before = allStatisticsRows(m_path);
    // New prices would change every amount, so rows that survive are the old ones.
    exec("UPDATE u_QuYangJJ SET ShouFeiJiJia = ShouFeiJiJia + 1; UPDATE u_TuGongSYJJ SET JiJia = JiJia + 1;"
         "UPDATE u_YuanWeiCSJJ SET ShouFeiJiJia = ShouFeiJiJia + 1");

    // Each fails on its first new-holes sum, after the all-holes pass has replaced the table's rows.
    for (const char* table :
         {"g_QuYangTJ", "g_ShiNeiSYTJ", "g_BiaoGuanTJ", "g_DongTanTJ", "g_JingTanTJ", "g_ShiZiBanTJ"}) {
        SCOPED_TRACE(table);
        exec(std::string("CREATE TRIGGER injected BEFORE INSERT ON g_TJResult WHEN NEW.TableName = '") + table +
             "' AND NEW.HaveJiuZuanKong = 0 BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
        Status status = m_calculator.ComputeTable(table);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.message().find("injected failure"), std::string::npos) << status.message();
        EXPECT_NE(status.message().find("原有统计数据保持不变"), std::string::npos) << status.message();
        EXPECT_EQ(allStatisticsRows(m_path), before);
        exec("DROP TRIGGER injected");
    }
}

// Issue 11: a number an integer read cannot take (out of the 32-bit range, not finite, no number)
// was cut to an integer without a check (undefined behaviour). Now it stops the computation with a
// message naming the table, the row and the column, and every statistics row stays as it was.
// A stored value the engine must refuse: the cell, the value, the table whose computation meets
// it and what the message names (the table, the row, the column with its value and the reason).
struct RefusedValue
{
    const char* table;
    const char* column;
    const char* where;
    const char* value;
    const char* computed;
    std::vector<std::string> named;
};

class RefusedValueTest : public CStatCalculatorTest
{
protected:
    // Stores each value in turn (with the CHECK constraints off, as a database made before them
    // holds it) and computes its table: the computation fails naming the value, and every
    // statistics row stays as it was.
    void expectRefused(const std::vector<RefusedValue>& cases)
    {
        m_session.categories = chosen({0, 1});
        for (const std::string& table : allTables())
            compute(table);
        const auto before = allStatisticsRows(m_path);
        for (const RefusedValue& c : cases) {
            SCOPED_TRACE(std::string(c.table) + "." + c.column + " = " + c.value);
            const std::string where = std::string(" WHERE GongChengXuHao = 1 AND ") + c.where;
            const auto old = rows(std::string("SELECT quote(") + c.column + ") FROM " + c.table + where);
            ASSERT_FALSE(old.empty());
            exec(std::string("PRAGMA ignore_check_constraints = ON; UPDATE ") + c.table + " SET " + c.column +
                 " = " + c.value + where);
            Status status = m_calculator.ComputeTable(c.computed);
            EXPECT_FALSE(status.ok());
            EXPECT_NE(status.message().find("原有统计数据保持不变"), std::string::npos) << status.message();
            for (const std::string& part : c.named)
                EXPECT_NE(status.message().find(part), std::string::npos) << part << " in " << status.message();
            // Put back first: the refused value may stand in a statistics table itself.
            exec(std::string("UPDATE ") + c.table + " SET " + c.column + " = " + old.front() + where);
            EXPECT_EQ(allStatisticsRows(m_path), before);
        }
    }
};

TEST_F(RefusedValueTest, AnIntegerOutOfRangeStopsTheComputationNamingItsRow)
{
    const std::vector<RefusedValue> cases = {
        {"g_TuCeng", "JiBieXuHao", "TuCengLeiXingXuHao = 2", "1e300", "g_ZuanKongDKTJ",
         {"表g_TuCeng中", "TuCengLeiXingXuHao为2的记录", "JiBieXuHao的值1e+300超出整数范围"}},
        {"g_ZuanKong", "ShuiLeiXing", "ZuanKongXuHao = 3", "-1e300", "g_ZuanKongDKTJ",
         {"表g_ZuanKong中ZuanKongBianHao为ZK3的记录：ShuiLeiXing的值-1e+300超出整数范围"}},
        {"g_ZuanKong", "ShuiLeiXing", "ZuanKongXuHao = 2", "'NaN'", "g_ZuanKongTJ",
         {"表g_ZuanKong中ZuanKongBianHao为ZK2的记录：ShuiLeiXing的值“NaN”不是数值"}},
        {"g_TuCeng", "TuShiLeiXing", "TuCengLeiXingXuHao = 1", "2147483648", "g_ZuanKongDKTJ",
         // Read with the layer's interval: named by the interval's hole.
         {"表g_ZuanKong中ZuanKongBianHao为ZK1的记录所对应的表g_TuCeng的记录：TuShiLeiXing的值2147483648超出整数范围"}},
        // The step width of the beyond-depth row.
        {"u_TanJingJJ", "TuShiHuaFen", "ShunXuHao = -1", "9e999", "g_TanJingDKTJ",
         {"表u_TanJingJJ中", "ShunXuHao为-1的记录", "TuShiHuaFen的值inf不是有限的数值"}},
        {"g_ShiNeiSY", "XiangShu", "ShiYanXiangMuXuHao = 1", "3e9", "g_ShiNeiSYTJ",
         {"表g_ShiNeiSY中", "XiangShu的值3000000000超出整数范围"}},
    };
    expectRefused(cases);
}

// Issue 11: a depth was used as stored. An end depth of 1e6 cut a test pit into 100,000 depth
// steps (half a minute), 1e308 never ended. A depth below 0, not finite or beyond the open end
// (9999 m) now stops the computation, naming the table, the hole and the value.
TEST_F(RefusedValueTest, ADepthOutsideZeroTo9999MetresStopsTheComputationNamingItsHole)
{
    const std::vector<RefusedValue> cases = {
        {"g_TanJingMX", "JieShuShenDu", "TanJingXuHao = 1", "1e6", "g_TanJingDKTJ",
         {"表g_TanJing中TanJingBianHao为TJ1的记录所对应的表g_TanJingMX的记录：JieShuShenDu的值1000000不在0～9999米之内"}},
        {"g_TanJingMX", "JieShuShenDu", "TanJingXuHao = 1", "1e308", "g_TanJingTJ",
         {"TanJingBianHao为TJ1", "JieShuShenDu的值1e+308不在0～9999米之内"}},
        {"g_TanJingMX", "KaiShiShenDu", "TanJingXuHao = 2", "-9e999", "g_TanJingDKTJ",
         {"TanJingBianHao为TJ2", "KaiShiShenDu的值-inf"}},
        {"g_ZuanKongMX", "KaiShiShenDu", "ZuanKongXuHao = 2 AND CengXuHao = 2", "-0.5", "g_ZuanKongDKTJ",
         {"表g_ZuanKong中ZuanKongBianHao为ZK2的记录所对应的表g_ZuanKongMX的记录：KaiShiShenDu的值-0.5不在0～9999米之内"}},
        {"g_ZuanKongMX", "JieShuShenDu", "ZuanKongXuHao = 5", "9999.001", "g_ZuanKongDKTJ",
         {"ZuanKongBianHao为ZK5", "JieShuShenDu的值9999.001不在0～9999米之内"}},
        {"g_YuanWeiMX1", "JieShuShenDu", "YuanWeiXuHao = 2 AND CengXuHao = 1", "1e6", "g_BiaoGuanTJ",
         {"YuanWeiBianHao为ZK3-标贯", "表g_YuanWeiMX1", "JieShuShenDu的值1000000不在0～9999米之内"}},
        {"g_QuYang", "QuYangShenDu", "TuYangXuHao = 2", "-30", "g_QuYangTJ",
         {"表g_QuYang中TuYangBianHao为ZK2-1的记录：QuYangShenDu的值-30不在0～9999米之内"}},
    };
    expectRefused(cases);
}

// Issue 11: text in a number column was read as 0 ('abc' as a depth silently changed the totals),
// an infinite value reached the amounts, and an amount beyond the doubles was written as inf (or
// as a NULL sum). Each now stops the computation naming the row, as in a database made before
// its number columns refused such values.
TEST_F(RefusedValueTest, TextInfinityOrAnAmountBeyondTheDoublesStopsTheComputationNamingItsRow)
{
    const std::vector<RefusedValue> cases = {
        {"g_ZuanKongMX", "JieShuShenDu", "ZuanKongXuHao = 5", "'abc'", "g_ZuanKongDKTJ",
         {"ZuanKongBianHao为ZK5", "JieShuShenDu的值“abc”不是数值"}},
        {"u_ZuanKongJJ", "ShouFeiJiJia", "ShunXuHao = 1", "9e999", "g_ZuanKongDKTJ",
         {"表u_ZuanKongJJ中ShunXuHao为1的记录：ShouFeiJiJia的值inf不是有限的数值"}},
        // A blob is told by its size: its bytes (a 0 cut the message short) are no text.
        {"u_ZuanKongJJ", "ShouFeiJiJia", "ShunXuHao = 1", "x'00ff'", "g_ZuanKongDKTJ",
         {"表u_ZuanKongJJ中ShunXuHao为1的记录：ShouFeiJiJia的值（2 字节的二进制数据）不是数值。请改正后重新统计。"}},
        // Read with the project's conditions by every routine.
        {"g_GongCheng", "QiWen", "BiaoZhunXuHao = 0", "'hot'", "g_QuYangTJ",
         {"表g_GongCheng中GongChengXuHao为1的记录：QiWen的值“hot”不是数值"}},
        // ZK1's 8 m at 10 yuan with an elevation factor of 1.7e308: 1.36e310.
        {"u_GaoChengXS", "TiaoZhengXiShu", "KaiShiGaoCheng = 1000", "1.7e308", "g_ZuanKongDKTJ",
         {"第1行（ZuanKongXuHao为1）的金额超出数值范围：系数1.7e+308、单价10、数量8"}},
        // TJ1's second depth step: 12 × 1e200 × 1e200.
        {"u_TanJingJJ", "ShouFeiJiJia", "ShunXuHao = -1", "1e200", "g_TanJingDKTJ",
         {"第3行（TanJingXuHao为1）的金额超出数值范围", "单价inf"}},
    };
    expectRefused(cases);
}

// Issue 40: a negative price, ratio or coefficient of the library was taken and gave negative
// amounts. The schema refuses one at entry; one in a database made before stops the computation,
// naming the library row.
TEST_F(RefusedValueTest, ANegativePriceOrCoefficientOfTheLibraryStopsTheComputationNamingItsRow)
{
    const std::vector<RefusedValue> cases = {
        {"u_ZuanKongJJ", "ShouFeiJiJia", "ShunXuHao = 1", "-46", "g_ZuanKongDKTJ",
         {"表u_ZuanKongJJ中ShunXuHao为1的记录：ShouFeiJiJia的值-46为负数，价格、比例和系数不能为负。请改正后重新统计。"}},
        {"u_TuGongSYJJ", "JiJia", "ShiYanXiangMuXuHao = 2", "-80", "g_ShiNeiSYTJ",
         {"表u_TuGongSYJJ中", "JiJia的值-80为负数"}},
        {"u_GaoChengXS", "TiaoZhengXiShu", "KaiShiGaoCheng = 1000", "-1.1", "g_ZuanKongDKTJ",
         {"表u_GaoChengXS中", "TiaoZhengXiShu的值-1.1为负数"}},
        {"u_YTKTYYWFJTZXS", "TiaoZhengXiShu", "ShunXuHao = 3", "-1.2", "g_ZuanKongDKTJ",
         {"表u_YTKTYYWFJTZXS中ShunXuHao为3的记录：TiaoZhengXiShu的值-1.2为负数"}},
        {"u_ShiNeiSYZJJJ", "ZengJiaJiJia2", "ShunXuHao = 2", "-5", "g_ShiNeiSYTJ",
         {"表u_ShiNeiSYZJJJ中ShunXuHao为2的记录：ZengJiaJiJia2的值-5为负数"}},
    };
    expectRefused(cases);
}

// A per-hole statistics row edited by hand is summed as it stands (with ALL_TJ_DK off), and a
// laboratory test counts as many times as its XiangShu says: a negative quantity, price or
// coefficient there made a negative amount and a negative sum, which the fee report then refused
// as if a new computation would mend it. The computation that reads it refuses it, naming the row.
TEST_F(RefusedValueTest, ANegativeQuantityPriceOrCoefficientItReadsStopsTheComputationNamingItsRow)
{
    m_session.options.statSingleHoleFirst = 0;
    const std::vector<RefusedValue> cases = {
        {"g_ZuanKongDKTJ", "XiShu", "ShunXuHao = 2", "-2", "g_ZuanKongTJ",
         {"表g_ZuanKongDKTJ中ShunXuHao为2的记录：XiShu的值-2为负数，价格、比例和系数不能为负。请改正后重新统计。"}},
        {"g_ZuanKongDKTJ", "DanJia", "ShunXuHao = 1", "-10", "g_ZuanKongTJ",
         {"表g_ZuanKongDKTJ中ShunXuHao为1的记录：DanJia的值-10为负数"}},
        {"g_TanJingDKTJ", "ShuLiang", "ShunXuHao = 1", "-3", "g_TanJingTJ",
         {"表g_TanJingDKTJ中ShunXuHao为1的记录：ShuLiang的值-3为负数，工作量不能为负"}},
        {"g_ShiNeiSY", "XiangShu", "ShiYanXiangMuXuHao = 1", "-3", "g_ShiNeiSYTJ",
         {"表g_ShiNeiSY中", "XiangShu的值-3为负数，工作量不能为负"}},
    };
    expectRefused(cases);
}

// The open end itself is a legal depth: a pit down to 9999 m is cut into its 1,996 depth steps
// of 5 m below 20 m, each written (the first at 12 × 1.1, the last 4.9999 m at 12 × 1.1^1996).
TEST_F(CStatCalculatorTest, ADepthOfExactly9999MetresIsComputed)
{
    exec("UPDATE g_TanJingMX SET JieShuShenDu = 9999 WHERE GongChengXuHao = 1 AND TanJingXuHao = 1");
    compute("g_TanJingDKTJ");
    // Band 2 (15-20 m), 1,996 beyond-depth steps, TJ2's 2 m.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM g_TanJingDKTJ WHERE GongChengXuHao = 1"),
              (std::vector<std::string>{"1998"}));
}

// Issue 26: an interval whose start lies deeper than its end gave a negative quantity that the
// merge took off the hole's other pieces, without a word. Now it stops the computation as a depth
// outside 0-9999 m does, naming the table, the hole and both values; an end left empty under a
// start counts as such an interval (it read as -1 m).
TEST_F(RefusedValueTest, AnIntervalWhoseStartLiesDeeperThanItsEndStopsTheComputationNamingItsHole)
{
    const std::vector<RefusedValue> cases = {
        {"g_ZuanKongMX", "JieShuShenDu", "ZuanKongXuHao = 1 AND CengXuHao = 2", "3", "g_ZuanKongDKTJ",
         {"表g_ZuanKong中ZuanKongBianHao为ZK1的记录所对应的表g_ZuanKongMX的记录：KaiShiShenDu的值8大于JieShuShenDu的值3"}},
        {"g_ZuanKongMX", "JieShuShenDu", "ZuanKongXuHao = 1 AND CengXuHao = 2", "3", "g_ZuanKongTJ",
         {"ZuanKongBianHao为ZK1", "KaiShiShenDu的值8大于JieShuShenDu的值3"}},
        {"g_ZuanKongMX", "JieShuShenDu", "ZuanKongXuHao = 5", "NULL", "g_ZuanKongDKTJ",
         {"ZuanKongBianHao为ZK5", "KaiShiShenDu的值0，而JieShuShenDu为空"}},
        {"g_TanJingMX", "JieShuShenDu", "TanJingXuHao = 1", "2", "g_TanJingDKTJ",
         {"表g_TanJing中TanJingBianHao为TJ1的记录所对应的表g_TanJingMX的记录：KaiShiShenDu的值15大于JieShuShenDu的值2"}},
        {"g_YuanWeiMX1", "KaiShiShenDu", "YuanWeiXuHao = 2 AND CengXuHao = 1", "8", "g_BiaoGuanTJ",
         {"表g_YuanWeiCS中YuanWeiBianHao为ZK3-标贯的记录所对应的表g_YuanWeiMX1的记录：KaiShiShenDu的值8大于JieShuShenDu的值3.3"}},
        {"g_YuanWeiMX1", "JieShuShenDu", "YuanWeiXuHao = 4", "2", "g_DongTanTJ",
         {"YuanWeiBianHao为ZK2-重型", "KaiShiShenDu的值5大于JieShuShenDu的值2"}},
    };
    expectRefused(cases);
}

// Issue 26: the depth steps of the beyond-depth row are counted from its band start, one turn of
// the walk per step from there to the piece: a band start of -1e9 m took seconds, -1e15 m never
// ended. That start is now read as a depth: outside 0-9999 m it stops the computation, naming the
// price row's band (band 3 is the beyond-depth band of the pits and of the boreholes).
TEST_F(RefusedValueTest, ABeyondDepthBandStartOutsideZeroTo9999MetresStopsTheComputation)
{
    const std::vector<RefusedValue> cases = {
        {"u_ShenDuHF", "ShenDuQiShiZhi", "ShenDuXuHao = 3", "-1e15", "g_TanJingDKTJ",
         {"表u_TanJingJJ中ShunXuHao为-1的记录所对应的表u_ShenDuHF的记录：ShenDuQiShiZhi的值-1e+15不在0～9999米之内"}},
        {"u_ShenDuHF", "ShenDuQiShiZhi", "ShenDuXuHao = 3", "-1e9", "g_TanJingTJ",
         {"ShunXuHao为-1", "ShenDuQiShiZhi的值-1000000000不在0～9999米之内"}},
        {"u_ShenDuHF", "ShenDuQiShiZhi", "ShenDuXuHao = 3", "-0.5", "g_ZuanKongDKTJ",
         {"表u_ZuanKongJJ中ShunXuHao为-1的记录所对应的表u_ShenDuHF的记录：ShenDuQiShiZhi的值-0.5不在0～9999米之内"}},
        {"u_ShenDuHF", "ShenDuQiShiZhi", "ShenDuXuHao = 3", "10000", "g_ZuanKongTJ",
         {"ShenDuQiShiZhi的值10000不在0～9999米之内"}},
    };
    expectRefused(cases);
}

// The case as it was met: a hole drilled 0-8 m at 46 per metre (368) got a second layer 8 -> 3 m
// and was priced 3 m (138). Now the computation stops and the 368 stays.
TEST_F(CStatCalculatorTest, AnUpwardLayerNoLongerTakesMetresOffItsHole)
{
    exec("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH) VALUES (6, 0, 'P6');"
         "INSERT INTO u_ShenDuHF VALUES (6, 0, 1, 0, '>=', 10, '<');"
         "INSERT INTO u_ZuanKongJJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, ShenDuXuHao, TuShiHuaFen, TuShiLeiBie,"
         " ShouFeiJiJia) VALUES (6, 0, 1, 1, 1, 1, 46.0);"
         "INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuShiLeiXing, JiBieXuHao) "
         "VALUES (0, 6, 1, 1, 1);"
         "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) VALUES (0, 6, 9, 'ZK9');"
         "INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, "
         "JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 6, 9, 1, 0, 8, 1)");
    m_session.projectNo = 6;
    m_session.projectCode = "P6";
    compute("g_ZuanKongTJ");
    const std::vector<std::string> priced = {"1|9|1|1|1|8.0|46.0|1.0|368.0"};
    const std::vector<std::string> sums = {"1|0|g_ZuanKongDKTJ|1|368.0", "2|0|g_ZuanKongDKTJ|0|368.0"};
    ASSERT_EQ(boreholeRows(6), priced);
    ASSERT_EQ(resultRows(6), sums);

    exec("INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, "
         "JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 6, 9, 2, 8, 3, 1)");
    for (const char* table : {"g_ZuanKongDKTJ", "g_ZuanKongTJ"}) {
        SCOPED_TRACE(table);
        Status status = m_calculator.ComputeTable(table);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.message().find("表g_ZuanKong中ZuanKongBianHao为ZK9的记录所对应的表g_ZuanKongMX的记录："
                                        "KaiShiShenDu的值8大于JieShuShenDu的值3"),
                  std::string::npos)
            << status.message();
        EXPECT_EQ(boreholeRows(6), priced);
        EXPECT_EQ(resultRows(6), sums);
        EXPECT_EQ(rows("SELECT ShuLiang, JinE FROM g_ZuanKongTJ WHERE GongChengXuHao = 6"),
                  std::vector<std::string>{"8.0|368.0"});
    }
}

// A zero-length interval does not run upward: it is computed as before, as a piece of 0 m that
// is not written (ZK5's 4 m and their 46.0 leave both sums, the light cone point's 4 m their 138.0).
TEST_F(CStatCalculatorTest, AZeroLengthIntervalIsStillComputed)
{
    exec("UPDATE g_ZuanKongMX SET KaiShiShenDu = 4 WHERE GongChengXuHao = 1 AND ZuanKongXuHao = 5;"
         "UPDATE g_YuanWeiMX1 SET KaiShiShenDu = 4 WHERE GongChengXuHao = 1 AND YuanWeiXuHao = 6");
    compute("g_ZuanKongDKTJ");
    EXPECT_EQ(boreholeRows(), std::vector<std::string>(expectedBoreholeRows.begin(), expectedBoreholeRows.end() - 1));
    EXPECT_EQ(resultRows(), (std::vector<std::string>{"1|0|g_ZuanKongDKTJ|1|1959.5", "2|0|g_ZuanKongDKTJ|0|1764.0"}));
    compute("g_DongTanTJ");
    EXPECT_EQ(sumsOf("g_DongTanTJ"),
              (std::vector<std::string>{"g_DongTanTJ|1|0.0", "g_DongTanTJ|1|632.5", "g_DongTanTJ|1|2760.0",
                                        "g_DongTanTJ|0|0.0", "g_DongTanTJ|0|632.5"}));
}

// A project of one band [0, 10) priced 1000 per metre, with no coefficient tables (coefficient 1).
class SmallQuantityTest : public CStatCalculatorTest
{
protected:
    void SetUp() override
    {
        CStatCalculatorTest::SetUp();
        exec("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH) VALUES (3, 0, 'P3');"
             "INSERT INTO u_ShenDuHF VALUES (3, 0, 1, 0, '>=', 10, '<');"
             "INSERT INTO u_ZuanKongJJ VALUES (3, 0, 1, 1, 1, 1, 1000.0);"
             "INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuShiLeiXing, JiBieXuHao) "
             "VALUES (0, 3, 1, 1, 1);"
             "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao) VALUES (0, 3, 1), (0, 3, 2);"
             "INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, "
             "JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 3, 1, 1, 0, 0.0004, 1), (0, 3, 2, 1, 5, 5.0008, 1)");
        m_session.projectNo = 3;
    m_session.projectCode = "P3";
    }
};

TEST_F(SmallQuantityTest, PiecesBelowAMillimetreAreNotWrittenButTheNewHolesSumCountsThem)
{
    // 0.0004 m: not written, amount r1(1 × 1000 × r3(0.0004) = 0) = 0.
    // 0.0008 m: not written (below 0.001), yet r3(0.0008) = 0.001 gives 1 × 1000 × 0.001 = 1.0,
    // which the new-holes pass adds and the all-holes pass does not.
    ASSERT_TRUE(m_calculator.ComputeTable("g_ZuanKongDKTJ").ok());
    EXPECT_EQ(boreholeRows(3), std::vector<std::string>{});
    EXPECT_EQ(resultRows(3), (std::vector<std::string>{"1|0|g_ZuanKongDKTJ|1|0.0", "2|0|g_ZuanKongDKTJ|0|1.0"}));
}

TEST_F(SmallQuantityTest, AProjectWithoutPricesKeepsNoRowsAndNoSums)
{
    exec("DELETE FROM u_ZuanKongJJ WHERE GongChengXuHao = 3;"
         "INSERT INTO g_ZuanKongDKTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, ShuLiang) VALUES (3, 0, 1, 2.0);"
         "INSERT INTO g_TJResult VALUES (3, 0, 1, 'g_ZuanKongDKTJ', 1, 5.0)");
    ASSERT_TRUE(m_calculator.ComputeTable("g_ZuanKongDKTJ").ok());
    EXPECT_EQ(boreholeRows(3), std::vector<std::string>{});
    EXPECT_EQ(resultRows(3), std::vector<std::string>{});
}

// The start sign of the beyond-depth band (from 20 m) decides which ordinary rows price a pit of
// 5-15 m over bands [0, 10) at 10 and [10, 20) at 12: ">=" reads only bands ending before 20, so
// 10.0001-15 stays unpriced; ">" also reads the band ending at 20; a band without a sign reads all.
TEST_F(CStatCalculatorTest, TheBeyondDepthSignChoosesTheOrdinaryRows)
{
    struct Case
    {
        const char* sign;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {">=", {"1|4|1|1|1|5.0|10.0|1.0|50.0"}},
        {">", {"1|4|1|1|1|5.0|10.0|1.0|50.0", "2|4|2|1|1|5.0|12.0|1.0|60.0"}},
        {"≥", {"1|4|1|1|1|5.0|10.0|1.0|50.0", "2|4|2|1|1|5.0|12.0|1.0|60.0"}},
    };
    exec("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH) VALUES (4, 0, 'P4');"
         "INSERT INTO u_ShenDuHF VALUES (4, 0, 1, 0, '>=', 10, '<'), (4, 0, 2, 10, '>=', 20, '<');"
         "INSERT INTO u_TanJingJJ VALUES (4, 0, 1, 1, 1, 1, 10.0), (4, 0, 2, 2, 1, 1, 12.0), (4, 0, -1, 3, 5, 1, 1.0);"
         "INSERT INTO g_TanJing (BiaoZhunXuHao, GongChengXuHao, TanJingXuHao) VALUES (0, 4, 4);"
         "INSERT INTO g_TanJingMX (BiaoZhunXuHao, GongChengXuHao, TanJingXuHao, CengXuHao, KaiShiShenDu, JieShuShenDu,"
         " TuCengLeiXingXuHao) VALUES (0, 4, 4, 1, 5, 15, 1)");
    m_session.projectNo = 4;
    m_session.projectCode = "P4";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sign);
        exec(std::string("DELETE FROM u_ShenDuHF WHERE GongChengXuHao = 4 AND ShenDuXuHao = 3;"
                         "INSERT INTO u_ShenDuHF VALUES (4, 0, 3, 20, '") +
             c.sign + "', 9999, '<=')");
        ASSERT_TRUE(m_calculator.ComputeTable("g_TanJingDKTJ").ok());
        EXPECT_EQ(rows("SELECT ShunXuHao, TanJingXuHao, ShenDuHuaFenXuHao, TuShiLeiXingXuHao, TuShiLeiXing, ShuLiang, "
                       "DanJia, XiShu, JinE FROM g_TanJingDKTJ WHERE GongChengXuHao = 4 ORDER BY ShunXuHao"),
                  c.rows);
    }
}

// Two price rows that tie in the scan order (same grade, same band start) take a layer in the order
// they were added, whatever their numbers: the one added first (ShunXuHao 2, band 0-10 at 10)
// prices the pit's 1-3 m, not the one numbered first (ShunXuHao 1, band 0-5 at 20).
TEST_F(CStatCalculatorTest, PriceRowsThatTieTakeTheirTurnInTheOrderTheyWereAdded)
{
    exec("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH) VALUES (5, 0, 'P5');"
         "INSERT INTO u_ShenDuHF VALUES (5, 0, 1, 0, '>=', 5, '<'), (5, 0, 2, 0, '>=', 10, '<');"
         "INSERT INTO u_TanJingJJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, ShenDuXuHao, TuShiHuaFen, TuShiLeiBie,"
         " ShouFeiJiJia) VALUES (5, 0, 2, 2, 1, 1, 10.0), (5, 0, 1, 1, 1, 1, 20.0);"
         "INSERT INTO g_TanJing (BiaoZhunXuHao, GongChengXuHao, TanJingXuHao) VALUES (0, 5, 1);"
         "INSERT INTO g_TanJingMX (BiaoZhunXuHao, GongChengXuHao, TanJingXuHao, CengXuHao, KaiShiShenDu, JieShuShenDu,"
         " TuCengLeiXingXuHao) VALUES (0, 5, 1, 1, 1, 3, 1)");
    m_session.projectNo = 5;
    m_session.projectCode = "P5";
    compute("g_TanJingDKTJ");
    EXPECT_EQ(rows("SELECT ShenDuHuaFenXuHao, ShuLiang, DanJia, JinE FROM g_TanJingDKTJ WHERE GongChengXuHao = 5"),
              std::vector<std::string>{"2|2.0|10.0|20.0"});
}

// ---- Merge and amount ----

StatRow piece(int item, int depth, int grade, int soil, double quantity, double price, double coefficient)
{
    StatRow row;
    row.itemNo = item;
    row.depthNo = depth;
    row.gradeNo = grade;
    row.soilRock = soil;
    row.quantity = quantity;
    row.unitPrice = price;
    row.coefficient = coefficient;
    return row;
}

std::string describe(const StatRowArray& rows)
{
    std::string text;
    for (const StatRow& row : rows)
        text += std::to_string(row.itemNo) + "/" + std::to_string(row.depthNo) + ":" + std::to_string(row.quantity) +
                "@" + std::to_string(row.unitPrice) + "x" + std::to_string(row.coefficient) + " ";
    return text;
}

TEST(MergeStatRows, GroupsEqualPiecesByTheirFirstRow)
{
    struct Case
    {
        const char* what;
        int mode;
        StatRowArray in;
        StatRowArray out;
    };
    const Case cases[] = {
        {"coefficients 0.0005 apart merge",
         1,
         {piece(1, 1, 1, 1, 3.0, 10.0, 1.2), piece(1, 1, 1, 1, 2.0, 10.0, 1.2005)},
         {piece(1, 1, 1, 1, 5.0, 10.0, 1.2)}},
        {"coefficients 0.002 apart stay apart",
         1,
         {piece(1, 1, 1, 1, 3.0, 10.0, 1.2), piece(1, 1, 1, 1, 2.0, 10.0, 1.202)},
         {piece(1, 1, 1, 1, 3.0, 10.0, 1.2), piece(1, 1, 1, 1, 2.0, 10.0, 1.202)}},
        {"prices 0.002 apart stay apart",
         2,
         {piece(1, 1, 1, 1, 3.0, 10.0, 1.2), piece(2, 1, 1, 1, 2.0, 10.002, 1.2)},
         {piece(1, 1, 1, 1, 3.0, 10.0, 1.2), piece(2, 1, 1, 1, 2.0, 10.002, 1.2)}},
        {"tolerance is measured from the group's first row, not chained",
         2,
         {piece(1, 1, 1, 1, 1.0, 10.0, 1.0), piece(1, 1, 1, 1, 2.0, 10.0, 1.0009), piece(1, 1, 1, 1, 4.0, 10.0, 1.0018)},
         {piece(1, 1, 1, 1, 3.0, 10.0, 1.0), piece(1, 1, 1, 1, 4.0, 10.0, 1.0018)}},
        {"groups keep the order of their first rows",
         2,
         {piece(1, 2, 1, 1, 1.0, 12.0, 1.0), piece(1, 1, 1, 1, 2.0, 10.0, 1.0), piece(2, 2, 1, 1, 4.0, 12.0, 1.0),
          piece(1, 1, 1, 0, 8.0, 10.0, 1.0)},
         {piece(1, 2, 1, 1, 5.0, 12.0, 1.0), piece(1, 1, 1, 1, 2.0, 10.0, 1.0), piece(1, 1, 1, 0, 8.0, 10.0, 1.0)}},
        {"mode 1 keeps holes apart",
         1,
         {piece(1, 1, 1, 1, 3.0, 10.0, 1.0), piece(2, 1, 1, 1, 3.0, 10.0, 1.0), piece(1, 1, 1, 1, 3.0, 10.0, 1.0)},
         {piece(1, 1, 1, 1, 6.0, 10.0, 1.0), piece(2, 1, 1, 1, 3.0, 10.0, 1.0)}},
        {"different grades stay apart",
         2,
         {piece(1, 1, 1, 1, 3.0, 10.0, 1.0), piece(1, 1, 2, 1, 3.0, 10.0, 1.0)},
         {piece(1, 1, 1, 1, 3.0, 10.0, 1.0), piece(1, 1, 2, 1, 3.0, 10.0, 1.0)}},
        {"another mode changes nothing",
         3,
         {piece(1, 1, 1, 1, 3.0, 10.0, 1.0), piece(1, 1, 1, 1, 3.0, 10.0, 1.0)},
         {piece(1, 1, 1, 1, 3.0, 10.0, 1.0), piece(1, 1, 1, 1, 3.0, 10.0, 1.0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatRowArray rows = c.in;
        CStatCalculator::MergeStatRows(&rows, c.mode);
        EXPECT_EQ(describe(rows), describe(c.out));
    }
    CStatCalculator::MergeStatRows(nullptr, 1);
}

// The merge as defined, one row after another: the earliest row left takes every later row left
// of equal whole numbers whose coefficient and unit price lie within 0.001 of its own, summing
// their quantities in row order.
StatRowArray mergedRowByRow(const StatRowArray& rows, int mode)
{
    StatRowArray merged;
    std::vector<char> taken(rows.size(), 0);
    for (std::size_t a = 0; a < rows.size(); ++a) {
        if (taken[a])
            continue;
        StatRow first = rows[a];
        for (std::size_t b = a + 1; b < rows.size(); ++b) {
            const StatRow& other = rows[b];
            if (!taken[b] && other.depthNo == first.depthNo && other.gradeNo == first.gradeNo &&
                other.soilRock == first.soilRock && (mode != 1 || other.itemNo == first.itemNo) &&
                std::fabs(other.coefficient - first.coefficient) < 0.001 &&
                std::fabs(other.unitPrice - first.unitPrice) < 0.001) {
                first.quantity += other.quantity;
                taken[b] = 1;
            }
        }
        merged.push_back(first);
    }
    return merged;
}

// Every field of every row, numbers to the last bit.
std::string describeExactly(const StatRowArray& rows)
{
    std::string text;
    char buffer[160];
    for (const StatRow& row : rows) {
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d/%d/%d:%a@%a x%a ", row.sequenceNo, row.itemNo, row.depthNo,
                      row.gradeNo, row.soilRock, row.quantity, row.unitPrice, row.coefficient);
        text += buffer;
    }
    return text;
}

// Issue 11: the merge compared every row with every later one, so a pit cut into 100,000 depth
// steps took minutes. It now finds each row's matches among its neighbours; the groups, their
// sums to the last bit and their order are those of the row-by-row merge, also for values at the
// tolerance's edge, very large ones and ones that are not finite.
TEST(MergeStatRows, GivesTheGroupsSumsAndOrderOfTheRowByRowMerge)
{
    // Values 0.0005 apart, so that chains of rows within 0.001 of their neighbour are common.
    const double coefficients[] = {1.0,    1.0005, 1.001,  1.0015, 1.002, -0.0004, 0.0,     -0.0,
                                   1e13,   1e13,   3e305,  3e305,  1e308, NAN,     INFINITY, 0.9995};
    const double prices[] = {10.0,   10.0004, 10.0009, 10.0013, 9.9996, 10.0,     1e16,     1e16 + 2,
                             7e305,  7e305,   -1e300,  NAN,     INFINITY, -INFINITY, 0.0009, -0.0009};
    std::mt19937 random(11);
    auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    for (int round = 0; round < 400; ++round) {
        StatRowArray rows;
        const std::size_t size = 1 + pick(80);
        for (std::size_t i = 0; i < size; ++i) {
            StatRow row = piece(static_cast<int>(1 + pick(3)), static_cast<int>(1 + pick(2)), 1,
                                static_cast<int>(pick(2)), 0.1 * static_cast<double>(1 + pick(97)),
                                prices[pick(std::size(prices))], coefficients[pick(std::size(coefficients))]);
            row.sequenceNo = static_cast<int32_t>(i + 1);
            rows.push_back(row);
        }
        for (int mode : {1, 2}) {
            SCOPED_TRACE("round " + std::to_string(round) + " mode " + std::to_string(mode));
            StatRowArray merged = rows;
            CStatCalculator::MergeStatRows(&merged, mode);
            ASSERT_EQ(describeExactly(merged), describeExactly(mergedRowByRow(rows, mode)));
        }
    }
}

// Whole numbers drawn from wide ranges and their extremes, as a per-hole table has them: most sets
// of equal numbers hold one row, some two or a handful, a few many; numbers that differ only in one
// field, or only in sign, stay apart. The rows come in any order, and as a routine writes them:
// each item's rows together, the items ascending, items of a few rows and of hundreds. Merged one
// array after another, the groups, sums and order are those of the row-by-row merge.
TEST(MergeStatRows, WithManyDistinctWholeNumbersGivesTheRowByRowMerge)
{
    const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
    const double prices[] = {10.0, 10.0004, 10.002, 12.0, NAN};
    const double coefficients[] = {1.0, 1.0009, 1.2, INFINITY};
    std::mt19937 random(41);
    auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    auto number = [&](std::size_t spread) {
        return pick(5) == 0 ? extremes[pick(std::size(extremes))]
                            : static_cast<int32_t>(pick(spread)) - static_cast<int32_t>(spread / 2);
    };
    for (int round = 0; round < 60; ++round) {
        StatRowArray rows;
        // From sets of one row (wide spreads) to sets of dozens (narrow ones).
        const std::size_t spread = round % 3 == 0 ? 3 : round % 3 == 1 ? 40 : 5000;
        const std::size_t size = 1 + pick(round % 4 == 0 ? 2000 : 300);
        for (std::size_t i = 0; i < size; ++i) {
            StatRow row = piece(number(spread), number(spread), number(3), number(2),
                                0.1 * static_cast<double>(1 + pick(97)), prices[pick(std::size(prices))],
                                coefficients[pick(std::size(coefficients))]);
            row.sequenceNo = static_cast<int32_t>(i + 1);
            rows.push_back(row);
        }
        StatRowArray byItem = rows;
        std::stable_sort(byItem.begin(), byItem.end(),
                         [](const StatRow& a, const StatRow& b) { return a.itemNo < b.itemNo; });
        for (const StatRowArray* given : {&rows, &byItem}) {
            for (int mode : {1, 2}) {
                SCOPED_TRACE("round " + std::to_string(round) + " mode " + std::to_string(mode) +
                             (given == &byItem ? " by item" : ""));
                StatRowArray merged = *given;
                CStatCalculator::MergeStatRows(&merged, mode);
                ASSERT_EQ(describeExactly(merged), describeExactly(mergedRowByRow(*given, mode)));
            }
        }
    }
}

// Prices and coefficients on fine grids (steps of a third and two thirds of the tolerance), so that
// a group's first row meets rows in several cells on each side, in neighbouring coefficient cells
// and among thousands of cells; arrays up to thousands of rows, merged one after another.
TEST(MergeStatRows, OnFineGridsGivesTheRowByRowMerge)
{
    std::mt19937 random(5);
    auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    struct Grid
    {
        double priceStep;
        std::size_t prices;
        double coefficientStep;
        std::size_t coefficients;
        std::size_t size;
    } grids[] = {
        {0.0003, 40, 0.0007, 6, 300},    // crowded: chains across cells and coefficient cells
        {0.0007, 3000, 0.0, 1, 3000},    // one coefficient, thousands of cells
        {0.01, 5000, 0.0003, 4, 4000},   // far apart prices, close coefficients
        {0.0003, 6, 0.0003, 6, 60},      // few values, many repeats
    };
    for (const Grid& grid : grids) {
        for (int round = 0; round < 6; ++round) {
            StatRowArray rows;
            const std::size_t size = 1 + pick(grid.size);
            for (std::size_t i = 0; i < size; ++i) {
                StatRow row = piece(static_cast<int>(1 + pick(3)), static_cast<int>(1 + pick(2)), 1, 1,
                                    0.1 * static_cast<double>(1 + pick(97)),
                                    100.0 + grid.priceStep * static_cast<double>(pick(grid.prices)),
                                    1.0 + grid.coefficientStep * static_cast<double>(pick(grid.coefficients)));
                row.sequenceNo = static_cast<int32_t>(i + 1);
                rows.push_back(row);
            }
            for (int mode : {1, 2}) {
                SCOPED_TRACE("step " + std::to_string(grid.priceStep) + " round " + std::to_string(round) + " mode " +
                             std::to_string(mode));
                StatRowArray merged = rows;
                CStatCalculator::MergeStatRows(&merged, mode);
                ASSERT_EQ(describeExactly(merged), describeExactly(mergedRowByRow(rows, mode)));
            }
        }
    }
}

TEST(StatAmount, RoundsEachFactorToThreeDecimalsAndTheAmountToOne)
{
    struct Case
    {
        double coefficient, price, quantity, amount;
    };
    const Case cases[] = {
        {1.2, 10.5, 3.3333, 42.0},  // 1.2 × 10.5 × 3.333 = 41.9958
        {1.0, 10.5, 2.5, 26.3},     // 26.25: halves go away from zero
        {1.0, 54.9, 5.5, 302.0},    // 301.95 as read, not the double 301.9499...
        {1.15, 10.0, 8.0, 92.0},    // 1.15 × 10 is 11.4999... as a double
        {1.0004, 10.0004, 1.0, 10.0},
        {1.0, 1000.0, 0.0004, 0.0}, // r3(0.0004) = 0
        {1.0, 1000.0, 0.0008, 1.0}, // r3(0.0008) = 0.001
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coefficient) + " " + std::to_string(c.price) + " " + std::to_string(c.quantity));
        EXPECT_EQ(CStatCalculator::StatAmount(c.coefficient, c.price, c.quantity), c.amount);
    }
}
} // namespace

// The project computed is the project chosen: another program that deletes it between the
// choice and the computation (and perhaps makes a project that takes its number) gets no
// statistics rows under the number, and the computation says why.
TEST(CStatCalculatorProjectTest, AProjectDeletedOrReplacedAfterItsChoiceGetsNoRows)
{
    const struct
    {
        const char* table;
        bool replace;
    } cases[] = {{"g_ZuanKongDKTJ", false}, {"g_ZuanKongDKTJ", true}, {"g_ZuanKongTJ", true}, {"g_QuYangTJ", true}};
    TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + (c.replace ? ", replaced" : ", deleted"));
        const std::filesystem::path path = dir / ("fee" + std::to_string(++n) + ".db");
        ASSERT_TRUE(FeeDatabaseFixture::Create(path, FeeDatabaseFixture::Content::Schema, {"stats_project.sql"}));
        CADODataBase db;
        ASSERT_TRUE(db.Open(FixtureDatabase::connectionString(path))) << db.GetLastErrorString();
        FeeSession session(db);
        session.projectNo = 1;
        session.projectCode = "P1";
        session.categories[0] = 1;
        std::vector<std::string> made;
        int hooks = 0;
        session.beforeProjectWrite = [&] {
            if (hooks++ > 0)
                return;
            ASSERT_TRUE(AnotherProgram::DeleteProject(path, 1));
            if (c.replace) {
                ASSERT_TRUE(FixtureDatabase::exec(path, "INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, "
                                                        "GCMC) VALUES (1, 0, 'XY', '丙'), (1, 1, 'XY', '丙');"
                                                        "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, "
                                                        "ZuanKongXuHao, ZuanKongBianHao) VALUES (0, 1, 1, 'XY1');"));
            }
            made = FixtureDatabase::allRows(path);
        };
        CStatCalculator calculator(session);
        const Status status = calculator.ComputeTable(c.table);
        EXPECT_EQ(hooks, 1);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.message().find(c.replace ? "工程“P1”（工程序号1）已被删除，它的工程序号已属于另一个工程“XY”"
                                                  : "工程“P1”（工程序号1）已被删除，可能是另一个程序删除了它。"),
                  std::string::npos)
            << status.message();
        EXPECT_EQ(FixtureDatabase::allRows(path), made);
    }
}
