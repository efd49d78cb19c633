// The import sequences: one transaction, a savepoint per step, one summary of what failed; the
// project record from the investigation project; the missing-item question.
#include "import/ImportTestDatabase.h"

#include "db/GlobalConnections.h"
#include "support/AnotherProgram.h"
#include "support/FileBytes.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingFileChooser.h"
#include "support/RecordingProjectChooser.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace
{
using Strings = std::vector<std::string>;
using Answer = IMessageService::Answer;

const char* const kImportedTables[] = {"g_TuCeng", "g_ZuanKong", "g_ZuanKongMX", "g_TanJing", "g_TanJingMX", "g_GongCheng"};

class ImportSequence : public ImportTestDatabase
{
protected:
    // Every row of the imported tables, table by table.
    Strings snapshot() const
    {
        Strings all;
        for (const char* table : kImportedTables) {
            for (const std::string& row : rows(std::string("SELECT * FROM ") + table + " ORDER BY rowid"))
                all.push_back(std::string(table) + ": " + row);
        }
        return all;
    }
};

TEST_F(ImportSequence, ImportingTwiceGivesIdenticalTables)
{
    for (Edition edition : {Edition::V9, Edition::Older}) {
        SCOPED_TRACE(edition == Edition::V9 ? "9.0" : "older");
        openSource(edition, {"import_source_holes.sql"});
        tool().RunFullImportSequence();
        const Strings first = snapshot();
        tool().RunFullImportSequence();
        EXPECT_EQ(snapshot(), first);
        // Each run tells only of the fixture's hole without a code.
        ASSERT_EQ(m_messages.shown().size(), 2u);
        for (const auto& shown : m_messages.shown()) {
            EXPECT_EQ(shown.caption, "提示");
            EXPECT_NE(shown.text.find("钻孔表: 1 个钻孔没有编号(ZKBH)"), std::string::npos) << shown.text;
        }
        m_messages.clear();
        std::filesystem::remove(m_dir / "source.db");
    }
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong WHERE GongChengXuHao = 0"), Strings{"8"});
    EXPECT_EQ(column("PRAGMA foreign_key_check"), Strings{});
}

// An import is one change or none: a step that fails undoes the steps before it too. The layer
// step used to keep the source's layer types while the borehole step kept the old boreholes,
// whose segments then named the new types; a refused import must leave every table as it was.
TEST_F(ImportSequence, ARefusedImportLeavesEveryTableAsItWas)
{
    const Strings holes = {"import_source_holes.sql"};
    const Strings withSamples = {"import_source_holes.sql", "import_source_samples.sql", "import_source_samples_v9.sql"};
    // 32768 holes: the last one's number does not fit the borehole number column.
    const std::string manyHoles = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32768) "
                                  "INSERT INTO z_ZuanKong (GCSY, ZKBH, ZKLX, ZKSFCY, ZKH, ZKV) "
                                  "SELECT 1, 'H' || i, '钻孔', 1, 100 + i, 1 FROM n;";
    const struct
    {
        const char* name;
        Strings fixtures;
        std::string source;
        std::string fee;
        std::vector<Answer> answers;
        std::string failure;
    } cases[] = {
        {"soil turned rock, text in a depth",
         holes,
         "UPDATE z_g_TuCeng SET TCLM = '硬质岩石', TCJYCD = '坚硬岩'; "
         "UPDATE z_g_TuCeng SET TCCDSD = 'abc' WHERE ZKBH = 'ZK3';",
         "",
         {},
         "钻孔表: 勘察数据库中的数据有误: 表z_g_TuCeng中ZKBH为ZK3的记录：TCCDSD的值“abc”不是数值"},
        {"too many holes",
         holes,
         "UPDATE z_g_TuCeng SET TCLM = '硬质岩石';" + manyHoles,
         "",
         {},
         "钻孔表: 钻孔序号 32768 超出了允许的范围"},
        {"the fee database refuses a segment",
         holes,
         "",
         "CREATE TRIGGER refuse BEFORE INSERT ON g_ZuanKongMX WHEN NEW.ZuanKongXuHao = 4 "
         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;",
         {},
         "钻孔表: 数据库拒绝了对表g_ZuanKongMX的操作: refused by the test"},
        // A late step: the layers, holes, pits, samples and in-situ tests before it go back too.
        {"No to a missing laboratory item",
         withSamples,
         "",
         "DELETE FROM u_ShiNeiSYXM WHERE GongChengXuHao = 0 AND ShiYanXiangMuXuHao = 2;",
         {Answer::No},
         "室内试验表(样品试验): "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The project holds an earlier import of the unchanged source.
        std::filesystem::remove(m_dir / "source.db");
        openSource(Edition::V9, c.fixtures);
        ASSERT_EQ(tool().RunFullImportSequence(), 0);
        exec(c.fee);
        const Strings before = FixtureDatabase::allRows(m_feePath);
        ASSERT_NE(column("SELECT count(*) FROM g_ZuanKongMX WHERE GongChengXuHao = 0"), Strings{"0"});

        std::filesystem::remove(m_dir / "source.db");
        openSource(Edition::V9, c.fixtures, c.source);
        m_messages.clear();
        m_messages.script(c.answers);
        tool().m_strCurProjectCode = "TQ-NEW";
        EXPECT_EQ(tool().RunFullImportSequence(true), 1);
        EXPECT_EQ(FixtureDatabase::allRows(m_feePath), before);
        const std::string summary = m_messages.texts().back();
        EXPECT_EQ(summary.rfind("导入勘察数据失败，全部数据没有导入，工程的所有数据保持导入前的样子。", 0), 0u)
            << summary;
        EXPECT_NE(summary.find(c.failure), std::string::npos) << summary;
        EXPECT_EQ(m_messages.shown().back().caption, "警告");
        EXPECT_EQ(tool().m_arrImportFailures, Strings{});
        ASSERT_FALSE(m_progress.calls.empty());
        EXPECT_EQ(m_progress.calls.back(), "hide");
        exec("DROP TRIGGER IF EXISTS refuse");
        tool().m_strCurProjectCode = "TQ-001";
    }

    // The soil turned rock imports when nothing refuses it: the layers and the segments agree.
    std::filesystem::remove(m_dir / "source.db");
    openSource(Edition::V9, holes, "UPDATE z_g_TuCeng SET TCLM = '硬质岩石';");
    m_messages.clear();
    EXPECT_EQ(tool().RunFullImportSequence(true), 0);
    EXPECT_EQ(column("SELECT DISTINCT TuShiLeiXing FROM g_TuCeng WHERE GongChengXuHao = 0"), Strings{"0"});
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKongMX d LEFT JOIN g_TuCeng t ON t.GongChengXuHao = d.GongChengXuHao "
                     "AND t.BiaoZhunXuHao = d.BiaoZhunXuHao AND t.TuCengLeiXingXuHao = d.TuCengLeiXingXuHao "
                     "WHERE d.GongChengXuHao = 0 AND t.TuCengLeiXingXuHao IS NULL"),
              Strings{"0"});
}

TEST_F(ImportSequence, AFailureThatUndoesTheWholeTransactionEndsTheSequenceWithNothingWritten)
{
    // Some failures (a full disk, a trigger's ROLLBACK) make the database undo the whole
    // transaction, the steps before included: no later step may then write on its own.
    openSource(Edition::V9, {"import_source_holes.sql", "import_source_samples.sql", "import_source_samples_v9.sql"});
    exec("INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) VALUES (0, 0, 1, 'OLD');"
         "CREATE TRIGGER undo BEFORE INSERT ON g_TanJing BEGIN SELECT RAISE(ROLLBACK, 'undone by the test'); END;");
    EXPECT_EQ(tool().RunFullImportSequence(), 1);
    EXPECT_EQ(column("SELECT ZuanKongBianHao FROM g_ZuanKong"), Strings{"OLD"});
    for (const char* table : {"g_TuCeng", "g_ZuanKongMX", "g_TanJing", "g_QuYang", "g_ShiNeiSY", "g_YuanWeiCS"})
        EXPECT_EQ(column(std::string("SELECT count(*) FROM ") + table + " WHERE GongChengXuHao = 0"), Strings{"0"})
            << table;
    ASSERT_EQ(m_messages.shown().size(), 1u);
    const std::string& text = m_messages.shown().front().text;
    EXPECT_NE(text.find("全部数据没有导入"), std::string::npos) << text;
    EXPECT_NE(text.find("探井表"), std::string::npos) << text;
    EXPECT_NE(text.find("undone by the test"), std::string::npos) << text;
}

// Another program holds the fee database's write lock past the busy timeout: the import writes
// nothing and its one summary gives the reason in Chinese alone, without the connection's frame.
TEST_F(ImportSequence, ABusyDatabaseIsToldInChineseAlone)
{
    openSource(Edition::V9, {"import_source_holes.sql"});
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_feePath.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    g_Databases[2].SetBusyTimeout(50);
    EXPECT_EQ(tool().RunFullImportSequence(), 1);
    g_Databases[2].SetBusyTimeout(5000);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"0"});
    ASSERT_EQ(m_messages.texts().size(), 1u);
    const std::string text = m_messages.texts().front();
    EXPECT_EQ(text.rfind("导入勘察数据失败，全部数据没有导入，工程的所有数据保持导入前的样子。", 0), 0u) << text;
    EXPECT_NE(text.find("数据库正被其他程序或窗口写入，等待后仍无法访问。"), std::string::npos) << text;
    for (const char* frame : {"Connection String", "CADODataBase Error", "BEGIN"})
        EXPECT_EQ(text.find(frame), std::string::npos) << text;
}

TEST_F(ImportSequence, WithoutAProjectNothingIsWritten)
{
    openSource(Edition::V9, {"import_source_holes.sql"});
    session().projectNo = -2;
    tool().RunFullImportSequence();
    EXPECT_EQ(column("SELECT count(*) FROM g_TuCeng WHERE GongChengXuHao < 0 AND TuCengBianHao = '3-10'"), Strings{"0"});
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"0"});
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_NE(m_messages.shown().front().text.find("没有打开的工程"), std::string::npos);
}

// An owner that never gave the project's categories gets a refusal, not an import that quietly
// did nothing.
TEST_F(ImportSequence, WithoutAnyCategoryNothingIsWritten)
{
    openSource(Edition::V9, {"import_source_holes.sql"});
    session().categories = {};
    EXPECT_EQ(tool().RunTableImportSequence("土层表"), 1);
    tool().RunFullImportSequence();
    EXPECT_EQ(column("SELECT count(*) FROM g_TuCeng WHERE GongChengXuHao >= 0"), Strings{"0"});
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"0"});
    ASSERT_EQ(m_messages.shown().size(), 2u);
    for (const auto& shown : m_messages.shown())
        EXPECT_NE(shown.text.find("工程没有选择任何工作类别"), std::string::npos) << shown.text;
}

TEST_F(ImportSequence, ATableTitleRunsOnlyItsImporters)
{
    openSource(Edition::V9, {"import_source_holes.sql"});
    EXPECT_EQ(tool().RunTableImportSequence("土层表"), 1);
    EXPECT_EQ(column("SELECT count(*) FROM g_TuCeng WHERE GongChengXuHao = 0"), Strings{"8"});
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"0"});
    EXPECT_EQ(tool().RunTableImportSequence("探井明细表"), 1);
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"8"});
    EXPECT_EQ(column("SELECT count(*) FROM g_TanJing"), Strings{"2"});
    EXPECT_EQ(tool().RunTableImportSequence("钻孔统计表"), 0);
}

TEST_F(ImportSequence, RenumberingBoreholesKeepsTheirSegmentsAttached)
{
    openSource(Edition::V9, {"import_source_holes.sql"});
    tool().RunFullImportSequence();
    const Strings before = rows("SELECT h.ZuanKongBianHao, d.CengXuHao, d.KaiShiShenDu, d.JieShuShenDu FROM g_ZuanKongMX d "
                                "JOIN g_ZuanKong h USING (GongChengXuHao, BiaoZhunXuHao, ZuanKongXuHao) "
                                "WHERE h.ZuanKongBianHao <> 'ZK2' ORDER BY h.ZuanKongBianHao, d.CengXuHao");
    exec("DELETE FROM g_ZuanKong WHERE ZuanKongBianHao = 'ZK2'");
    ASSERT_TRUE(tool().RenumberColumnByGroup("g_ZuanKong", "", "ZuanKongXuHao", "ZuanKongXuHao"))
        << g_Databases[2].GetLastErrorString();
    EXPECT_EQ(column("SELECT ZuanKongXuHao FROM g_ZuanKong WHERE ZuanKongBianHao = 'ZK3'"), Strings{"2"});
    EXPECT_EQ(rows("SELECT h.ZuanKongBianHao, d.CengXuHao, d.KaiShiShenDu, d.JieShuShenDu FROM g_ZuanKongMX d "
                   "JOIN g_ZuanKong h USING (GongChengXuHao, BiaoZhunXuHao, ZuanKongXuHao) "
                   "ORDER BY h.ZuanKongBianHao, d.CengXuHao"),
              before);
    EXPECT_EQ(column("PRAGMA foreign_key_check"), Strings{});
}

TEST_F(ImportSequence, TheProjectRecordTakesCodeNameAndCollarElevations)
{
    openSource(Edition::V9, {"import_source_holes.sql"});
    ASSERT_TRUE(tool().UpdateProjectFromInvestigation("KC-2024-01", "滨江花园勘察"));
    // Lowest collar 99.9 (a hole that takes no part counts too), highest 101.2345 -> 101.235.
    EXPECT_EQ(rows("SELECT BiaoZhunXuHao, GCBH, GCMC, QiShiGaoCheng, ZhongZhiGaoCheng FROM g_GongCheng "
                   "WHERE GongChengXuHao = 0 ORDER BY BiaoZhunXuHao"),
              (Strings{"0|KC-2024-01|滨江花园勘察|99.9|101.235", "1|KC-2024-01|滨江花园勘察|99.9|101.235"}));
    tool().m_nSourceProjectIndex = 3;
    ASSERT_TRUE(tool().UpdateProjectFromInvestigation("TQ-001", "测试工程"));
    EXPECT_EQ(rows("SELECT GCBH, QiShiGaoCheng, ZhongZhiGaoCheng FROM g_GongCheng WHERE GongChengXuHao = 0"),
              (Strings{"TQ-001|0.0|0.0", "TQ-001|0.0|0.0"}));
}

// Holes that cannot be read, or a collar elevation that is no finite number: the project keeps
// its elevations and the summary says that they were not updated (they became 0 and 0, or inf).
// Holes the borehole step cannot read refuse the whole import, the project record included.
TEST_F(ImportSequence, ElevationsThatCannotBeReadKeepTheProjectsOwn)
{
    const struct
    {
        const char* sql;
        const char* why;
        bool refused;
    } cases[] = {
        {"UPDATE z_ZuanKong SET ZKBG = 'abc' WHERE ZKBH = 'ZK3'",
         "表z_ZuanKong中ZKBH为ZK3的记录：ZKBG的值“abc”不是数值", true},
        {"UPDATE z_ZuanKong SET ZKBG = 1e999 WHERE ZKBH = 'ZK3'", "孔口高程(ZKBG)的值inf不是有限的数值", false},
        {"DROP TABLE z_ZuanKong", "钻孔表: 读取勘察数据库失败", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        std::filesystem::remove(m_dir / "source.db");
        openSource(Edition::V9, {"import_source_holes.sql"}, std::string(c.sql) + ";");
        exec("UPDATE g_GongCheng SET GCBH = 'TQ-001', QiShiGaoCheng = 1.5, ZhongZhiGaoCheng = 2.5 "
             "WHERE GongChengXuHao = 0");
        m_messages.clear();
        tool().m_strCurProjectCode = "TQ-NEW";
        EXPECT_EQ(tool().RunFullImportSequence(true), c.refused ? 1 : 0);
        // The code and name are written with the rows, the elevations are not.
        EXPECT_EQ(
            rows("SELECT DISTINCT GCBH, QiShiGaoCheng, ZhongZhiGaoCheng FROM g_GongCheng WHERE GongChengXuHao = 0"),
            Strings{c.refused ? "TQ-001|1.5|2.5" : "TQ-NEW|1.5|2.5"});
        ASSERT_EQ(m_messages.shown().size(), 1u);
        const std::string summary = m_messages.texts()[0];
        EXPECT_EQ(summary.find("工程高程: 没有更新，工程的起始高程和终止高程保持原值") != std::string::npos, !c.refused)
            << summary;
        EXPECT_EQ(summary.find("全部数据没有导入") != std::string::npos, c.refused) << summary;
        EXPECT_NE(summary.find(c.why), std::string::npos) << summary;
        EXPECT_EQ(summary.find("not an error"), std::string::npos) << summary;
    }
    // The renaming after a new project's import says it too.
    m_messages.clear();
    tool().m_strSourceCode = "KC-2024-01";
    tool().m_strSourceName = "滨江花园勘察";
    m_messages.script({Answer::No});
    tool().MatchProjectToInvestigation();
    EXPECT_EQ(rows("SELECT DISTINCT QiShiGaoCheng, ZhongZhiGaoCheng FROM g_GongCheng WHERE GongChengXuHao = 0"),
              Strings{"1.5|2.5"});
    ASSERT_EQ(m_messages.shown().size(), 2u);
    EXPECT_NE(m_messages.texts()[1].find("工程高程: 没有更新"), std::string::npos) << m_messages.texts()[1];
}

// The question after a new project's import may stay open while another program deletes the
// project and makes one that takes its number: neither answer writes the old code, name or
// elevations into the other project's record, and the user is told once why.
TEST_F(ImportSequence, AProjectGoneBeforeItsRecordIsMatchedKeepsTheOtherProjectsRecord)
{
    openSource(Edition::V9, {"import_source_holes.sql"});
    ASSERT_EQ(tool().RunFullImportSequence(), 0);
    tool().m_strSourceCode = "KC-2024-01";
    tool().m_strSourceName = "滨江花园勘察";
    const struct
    {
        Answer answer;
        const char* told; // the start of the one message
    } cases[] = {
        {Answer::Yes, "修改工程编号及工程名称失败!"},
        {Answer::No, "导入勘察数据时，以下各项没有导入，其数据保持导入前的样子：\n\n工程高程: 没有更新（"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer == Answer::Yes ? "renamed" : "own code kept");
        exec("UPDATE g_GongCheng SET GCBH = 'TQ-001', GCMC = '测试工程' WHERE GongChengXuHao = 0");
        m_messages.clear();
        m_messages.script({c.answer});
        Strings made;
        session().beforeProjectWrite = [&] {
            if (!made.empty())
                return;
            ASSERT_TRUE(AnotherProgram::DeleteProject(m_feePath, kProject));
            ASSERT_EQ(AnotherProgram::CreateProject(m_feePath, "XY", "丙"), kProject);
            made = FixtureDatabase::allRows(m_feePath);
        };
        tool().MatchProjectToInvestigation();
        session().beforeProjectWrite = {};
        ASSERT_FALSE(made.empty()) << "the record was not written";
        EXPECT_EQ(FixtureDatabase::allRows(m_feePath), made);
        ASSERT_EQ(m_messages.texts().size(), 2u); // the question, then why nothing was written
        const std::string told = m_messages.texts()[1];
        EXPECT_EQ(told.find(c.told), 0u) << told;
        EXPECT_NE(told.find("工程“TQ-001”（工程序号0）已被删除，它的工程序号已属于另一个工程“XY”"), std::string::npos)
            << told;
        EXPECT_EQ(tool().m_strCurProjectCode, "TQ-001");
    }
}

// Text in a number column of the source ("deep" for a depth) refuses the first step that reads
// it, naming the table, the row and the column; it was stored as 0 without a word. The import is
// refused and the project keeps its old rows; blank text reads as no value.
TEST_F(ImportSequence, TextInANumberColumnOfTheSourceIsRefusedWhereItStands)
{
    const struct
    {
        const char* sql;
        const char* step;
        const char* named;
    } cases[] = {
        {"UPDATE z_g_TuCeng SET TCCDSD = 'deep' WHERE ZKBH = 'ZK2' AND TCCDSD = 4.0",
         "钻孔表: ", "表z_g_TuCeng中ZKBH为ZK2的记录：TCCDSD的值“deep”不是数值"},
        // The borehole step reads every hole's water level, the pits' included.
        {"UPDATE z_ZuanKong SET ZKHSBG = '高' WHERE ZKBH = 'TJ1'",
         "钻孔表: ", "表z_ZuanKong中ZKBH为TJ1的记录：ZKHSBG的值“高”不是数值"},
        {"INSERT INTO z_y_DongTan (GCSY, ZKBH, CY, DTDSD, DTLX) VALUES (1, 'ZK1', 1, '1,5', 1)",
         "原位测试表(动力触探): ", "表z_y_DongTan中ZKBH为ZK1的记录：DTDSD的值“1,5”不是数值"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        std::filesystem::remove(m_dir / "source.db");
        openSource(Edition::V9, {"import_source_holes.sql"});
        tool().RunFullImportSequence();
        const Strings before = snapshot();
        const Strings tests = rows("SELECT * FROM g_YuanWeiCS ORDER BY rowid");
        std::filesystem::remove(m_dir / "source.db");
        openSource(Edition::V9, {"import_source_holes.sql"}, std::string(c.sql) + ";");
        m_messages.clear();
        EXPECT_GE(tool().RunFullImportSequence(), 1);
        ASSERT_EQ(m_messages.shown().size(), 1u);
        const std::string summary = m_messages.texts()[0];
        EXPECT_NE(summary.find(std::string(c.step) + "勘察数据库中的数据有误: " + c.named), std::string::npos) << summary;
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(rows("SELECT * FROM g_YuanWeiCS ORDER BY rowid"), tests);
    }
    // Blank text is no value: a water level of blanks counts as none (0), as a null does.
    std::filesystem::remove(m_dir / "source.db");
    openSource(Edition::V9, {"import_source_holes.sql"}, "UPDATE z_ZuanKong SET ZKHSBG = '  ' WHERE ZKBH = 'ZK1';");
    m_messages.clear();
    EXPECT_EQ(tool().RunFullImportSequence(), 0);
    EXPECT_EQ(column("SELECT ShuiWeiShenDu FROM g_ZuanKong WHERE ZuanKongBianHao = 'ZK1'"), Strings{"0.0"});
}

TEST_F(ImportSequence, TheEditionIsToldWithoutRegardToCase)
{
    EXPECT_TRUE(CProjectDataTool::IsEdition9("QUIRN9.0(工勘版)"));
    EXPECT_TRUE(CProjectDataTool::IsEdition9("quirn9.0(工勘版)"));
    EXPECT_FALSE(CProjectDataTool::IsEdition9("QUIRN8.0(工勘版)"));
    EXPECT_FALSE(CProjectDataTool::IsEdition9(""));
    openSource(Edition::Older, {});
    EXPECT_EQ(session().sourceEdition, "QUIRN8.0(工勘版)");
}

TEST_F(ImportSequence, AMissingItemIsAskedOncePerItem)
{
    m_messages.script({Answer::Yes, Answer::No});
    EXPECT_EQ(tool().ConfirmMissingItem("室内试验类型表", " 密度 ", "环刀法"), 6);
    EXPECT_EQ(tool().ConfirmMissingItem("室内试验类型表", "密度", "环刀法"), 6);
    EXPECT_EQ(tool().ConfirmMissingItem("室内试验类型表", "比重", "  "), 7);
    EXPECT_EQ(tool().ConfirmMissingItem("室内试验类型表", "比重", ""), 7);
    EXPECT_EQ(m_messages.texts(),
              (Strings{"在<室内试验类型表>中，没有找到<密度>的<环刀法>项目，请首先增加该项目！\n\n如果继续则可能用到别的类型，继续吗?",
                       "在<室内试验类型表>中，没有找到<比重>项目，请首先增加该项目！\n\n如果继续则可能用到别的类型，继续吗?"}));
    EXPECT_EQ(m_messages.shown().front().caption, "警告");
    EXPECT_EQ(m_messages.shown().front().buttons, IMessageService::Buttons::YesNo);

    FeeSession silentSession(g_Databases[2]);
    CProjectDataTool silent(silentSession);
    EXPECT_EQ(silent.ConfirmMissingItem("室内试验类型表", "密度", ""), 7);
}

// The whole import of a new project from a database file of either edition, through the choosers
// and the renaming question, on fixtures with rows of every kind: the ten tables it writes. The
// rows are those each step gives on its own (pinned, hand-worked, by the tests of the steps); here
// they must all arrive together, the depth clean-ups applied, with the project renamed.
class NewProjectFullImport : public ImportTestDatabase, public ::testing::WithParamInterface<bool>
{
protected:
    Edition edition() const { return GetParam() ? Edition::V9 : Edition::Older; }
    // Rows of some columns of a table of project 0 in the order given.
    Strings table(const std::string& columns, const std::string& table, const std::string& order) const
    {
        return rows("SELECT " + columns + " FROM " + table + " WHERE GongChengXuHao = 0 ORDER BY " + order);
    }
};

TEST_P(NewProjectFullImport, GivesTheExpectedTenTables)
{
    const bool v9 = GetParam();
    const std::filesystem::path source =
        makeSource(edition(), {"import_source_holes.sql", "import_source_samples.sql",
                               v9 ? "import_source_samples_v9.sql" : "import_source_samples_older.sql",
                               "import_source_insitu.sql", v9 ? "import_source_insitu_v9.sql" : "import_source_insitu_older.sql"});
    const std::string before = readBytes(source);
    RecordingFileChooser files;
    RecordingProjectChooser projects;
    files.script({source.string()});
    projects.script({0});
    tool().m_pFileChooser = &files;
    tool().m_pProjectChooser = &projects;
    tool().m_nSourceMode = 1;
    tool().m_nProjectOpenMode = 1;
    m_messages.script({Answer::Yes});
    tool().ImportInvestigationData();

    // The rows left out are named in one summary; then the renaming question, answered Yes.
    ASSERT_EQ(m_messages.texts().size(), 2u);
    EXPECT_EQ(m_messages.shown()[0].caption, "提示");
    EXPECT_EQ(m_messages.texts()[1], "修改工程编号及工程名称使它和工程地质勘察对应的工程一致吗?");

    // Code and name of the investigation project; lowest collar 99.9, highest 101.2345 -> 101.235.
    EXPECT_EQ(table("BiaoZhunXuHao, GCBH, GCMC, QiShiGaoCheng, ZhongZhiGaoCheng", "g_GongCheng", "BiaoZhunXuHao"),
              (Strings{"0|KC-2024-01|滨江花园勘察|99.9|101.235", "1|KC-2024-01|滨江花园勘察|99.9|101.235"}));
    // One layer type per normalised code, in the stored order of the source rows.
    EXPECT_EQ(table("TuCengLeiXingXuHao, TuShiLeiXing, TuCengBianHao", "g_TuCeng", "TuCengLeiXingXuHao"),
              (Strings{"1|1|1", "2|1|3-1", "3|1|3-10", "4|0|5", "5|1|2", "6|1|9", "7|1|4", "8|1|3-20"}));
    // Every hole keeps its row: ZK2 and TJ1 keep the depth their cone readings do not cover.
    EXPECT_EQ(table("ZuanKongXuHao, quote(ZuanKongBianHao), ShuiWeiShenDu, ShiFouChuiZhi, ShiFouJiuZK", "g_ZuanKong",
                    "ZuanKongXuHao"),
              (Strings{"1|'ZK1'|2.5|1|0", "2|'ZK2'|0.0|0|0", "3|'ZK3'|0.0|1|1", "4|'TJ1'|3.46|1|0",
                       "5|'Z''K5'|0.0|1|0", "6|NULL|0.0|1|0", "7|'TJ2'|0.0|1|0", "8|'TJ3'|0.0|1|0"}));
    // Drilling minus the depth the cone readings with values cover (ZK2 0-2.5, ZK3 0-1 and 2-5,
    // TJ1 0-1); in 9.0 the double-bridge reading comes from its own table.
    EXPECT_EQ(table("ZuanKongXuHao, CengXuHao, KaiShiShenDu, JieShuShenDu, TuCengLeiXingXuHao", "g_ZuanKongMX",
                    "ZuanKongXuHao, CengXuHao"),
              (Strings{"1|1|0.0|2.0|1", "1|2|2.0|5.0|2", "1|3|5.0|7.0|2", "1|4|7.0|9.5|3", "2|1|2.5|4.0|4",
                       "3|1|1.0|2.0|5", "4|1|1.0|2.0|1", "4|2|2.0|5.0|2", "4|3|5.0|8.0|7", "5|1|0.0|1.0|8",
                       "7|1|0.0|1.5|1", "8|1|0.0|2.5|5"}));
    // The pits keep every layer: the cone clean-up cuts borehole detail only.
    EXPECT_EQ(table("TanJingXuHao, TanJingBianHao, ShuiWeiShenDu", "g_TanJing", "TanJingXuHao"),
              (Strings{"1|TJ1|3.46", "2|TJ2|0.0"}));
    EXPECT_EQ(table("TanJingXuHao, CengXuHao, KaiShiShenDu, JieShuShenDu, TuCengLeiXingXuHao", "g_TanJingMX",
                    "TanJingXuHao, CengXuHao"),
              (Strings{"1|1|0.0|2.0|1", "1|2|2.0|5.0|2", "1|3|5.0|8.0|7", "2|1|0.0|1.5|1"}));
    // 9.0: soil, then rock and water from their own tables, without water depths; the other
    // editions: every kind from the sample table with its hole's water depth.
    EXPECT_EQ(table("TuYangXuHao, TuYangBianHao, ShuiWeiShenDu, QuYangShenDu", "g_QuYang", "TuYangXuHao"),
              v9 ? (Strings{"1|Z'K5-QY'1-取土不扰动|0.0|1.0", "2|ZK1-QY1-取土不扰动|0.0|2.5", "3|ZK1-QY1-取土扰动|0.0|2.5",
                            "4|ZK2-QY2-取土不扰动|0.0|4.0", "5|ZK2-YS1-取岩|0.0|6.0", "6|zk2-ys1-取岩|0.0|7.0",
                            "7|ZK1-SY1-取水|0.0|1.2"})
                 : (Strings{"1|Z'K5-QY'1-取土不扰动|0.0|1.0", "2|ZK1-QY1-取土不扰动|2.5|2.5", "3|ZK1-QY1-取土扰动|2.5|2.5",
                            "4|ZK1-SY1-取水|2.5|1.2", "5|ZK2-QY2-取土不扰动|0.0|4.0", "6|ZK2-YS1-取岩|0.0|6.0"}));
    // Both editions give the same laboratory rows, numbered by item: the routine tests of the
    // samples (the rock sample's moisture included), then each test table's rows; the expansive-soil
    // table replaces the samples' free-swell and swelling-pressure rows.
    EXPECT_EQ(table("ShunXuHao, ShiYanBiaoHao, ShiYanXiangMuXuHao, BiaoZhunXuHao", "g_ShiNeiSY", "ShunXuHao"),
              (Strings{
                  "1|ZK1-QY1-取土不扰动-2.50含水率|1|1",      "2|ZK1-QY1-取土扰动-2.50含水率|1|1",
                  "3|ZK2-QY2-取土不扰动-4.00含水率|1|1",      "4|ZK2-YS1-取岩-6.00含水率|1|1",
                  "5|ZK1-QY1-取土不扰动-2.50质量密度|2|1",    "6|zk1-qy1-取土不扰动-2.50质量密度|2|1",
                  "7|ZK2-QY2-取土不扰动-4.00质量密度|2|1",    "8|ZK2-QY2-取土不扰动-4.00比重|4|1",
                  "9|ZK2-QY2-颗粒分析-筛析法|5|1",            "10|ZK1-QY1-颗粒分析-比重计法-002|8|1",
                  "11|ZK2-QY2-取土不扰动-4.00液限|10|1",      "12|ZK2-QY2-取土不扰动-4.00塑限|12|1",
                  "13|ZK2-QY2-标准固结--回弹指数|20|1",       "14|ZK1-QY1-标准固结-常规|21|1",
                  "15|ZK1-QY1-高压固结-快速法|22|1",          "16|ZK2-QY2-黄土湿陷系数|24|1",
                  "17|ZK1-QY1-黄土自重湿陷系数|25|1",         "18|ZK1-QY1-黄土自重起始压力|26|1",
                  "19|ZK2-QY2-三轴压缩-固结不排水剪|29|1",    "20|Z'K5-QY'1-三轴压缩-固结不排水剪|30|1",
                  "21|ZK1-QY1-三轴压缩-固结不排水剪|30|1",    "22|ZK3-QY9-三轴压缩-固结排水剪|31|1",
                  "23|ZK1-QY1-直接剪切-快剪|34|1",            "24|ZK3-QY9-直接剪切-慢剪|36|1",
                  "25|ZK2-QY2-自由膨胀率|38|1",               "26|ZK2-QY2-膨胀率|39|1",
                  "27|ZK2-QY2-收缩|41|1",                     "28|ZK1-SY1-水质简分析-地下水-1.20|48|1",
                  "29|ZK2-SY2-水质简分析-地表水-0.35|48|1",   "30|ZK1-SY1-一般水质全分析-地下水-1.20|49|1",
              }));
    // The in-situ tests and their segments, worked out in InSituImport.TheWholeSequence...
    EXPECT_EQ(table("YuanWeiXuHao, XuHao, YuanWeiBianHao", "g_YuanWeiCS", "YuanWeiXuHao"),
              (Strings{"1|5|ZK1-标准贯入", "2|5|ZK2-标准贯入", "3|6|ZK1-动力触探-轻型", "4|6|ZK2-动力触探-轻型",
                       "5|7|ZK1-动力触探-重型", "6|9|TJ1-静力触探-单桥-加测孔压", "7|9|ZK3-静力触探-单桥",
                       "8|10|ZK2-静力触探-双桥", "9|12|Z'K5-十字板剪切"}));
    EXPECT_EQ(table("YuanWeiXuHao, CengXuHao, KaiShiShenDu, JieShuShenDu", "g_YuanWeiMX1", "YuanWeiXuHao, CengXuHao"),
              (Strings{"1|1|4.7|5.0", "1|2|7.7|8.0", "2|1|2.7|3.0", "3|1|0.0|1.0", "4|1|0.0|1.5", "5|2|1.0|2.0",
                       "6|1|0.0|1.0", "7|1|0.0|1.0", "7|3|2.0|3.0", "7|4|3.0|3.0", "8|1|0.0|2.5", "9|1|0.0|0.5",
                       "9|2|0.5|1.0"}));
    // No other project got a row, every detail row has its owner, and the file is as it was.
    for (const char* t : {"g_TuCeng", "g_ZuanKong", "g_ZuanKongMX", "g_TanJing", "g_TanJingMX", "g_QuYang", "g_ShiNeiSY",
                          "g_YuanWeiCS", "g_YuanWeiMX1"})
        EXPECT_EQ(column(std::string("SELECT count(*) FROM ") + t + " WHERE GongChengXuHao <> 0"), Strings{"0"}) << t;
    EXPECT_EQ(column("PRAGMA foreign_key_check"), Strings{});
    EXPECT_EQ(readBytes(source), before);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, NewProjectFullImport, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Edition9" : "Older"; });
} // namespace
