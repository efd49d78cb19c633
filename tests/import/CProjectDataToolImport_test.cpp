// The import sequences: one transaction, a savepoint per step, one summary of what failed; the
// project record from the investigation project; the missing-item question.
#include "import/ImportTestDatabase.h"

#include "db/GlobalConnections.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(m_messages.shown().size(), 0u) << m_messages.texts().front();
        std::filesystem::remove(m_dir / "source.db");
    }
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong WHERE GongChengXuHao = 0"), Strings{"8"});
    EXPECT_EQ(column("PRAGMA foreign_key_check"), Strings{});
}

TEST_F(ImportSequence, AFailedStepKeepsItsOldRowsTheOthersGoOnAndOneSummaryNamesIt)
{
    openSource(Edition::V9, {"import_source_holes.sql"});
    exec("INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) VALUES (0, 0, 1, 'OLD');"
         "INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, JieShuShenDu) "
         "VALUES (0, 0, 1, 1, 0, 4.5);"
         // The fee database refuses the fourth hole's segments half way through the step.
         "CREATE TRIGGER refuse BEFORE INSERT ON g_ZuanKongMX WHEN NEW.ZuanKongXuHao = 4 "
         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
    tool().RunFullImportSequence();

    // The old borehole stays; the test-pit step, finding no borehole of the deep pit TJ1, adds one
    // under the next number with the pit's layers below 3.0 m, as it does without a borehole import.
    EXPECT_EQ(rows("SELECT ZuanKongXuHao, ZuanKongBianHao FROM g_ZuanKong WHERE GongChengXuHao = 0"),
              (Strings{"1|OLD", "2|TJ1"}));
    EXPECT_EQ(rows("SELECT ZuanKongXuHao, CengXuHao, KaiShiShenDu, JieShuShenDu FROM g_ZuanKongMX "
                   "WHERE GongChengXuHao = 0 ORDER BY ZuanKongXuHao, CengXuHao"),
              (Strings{"1|1|0.0|4.5", "2|1|3.0|5.0", "2|2|5.0|8.0"}));
    // The steps before and after it did their work.
    EXPECT_EQ(column("SELECT count(*) FROM g_TuCeng WHERE GongChengXuHao = 0"), Strings{"8"});
    EXPECT_EQ(column("SELECT count(*) FROM g_TanJing WHERE GongChengXuHao = 0"), Strings{"2"});
    ASSERT_EQ(m_messages.shown().size(), 1u);
    const auto& summary = m_messages.shown().front();
    EXPECT_EQ(summary.caption, "警告");
    EXPECT_NE(summary.text.find("钻孔表"), std::string::npos) << summary.text;
    EXPECT_NE(summary.text.find("refused by the test"), std::string::npos) << summary.text;
    EXPECT_EQ(summary.text.find("探井表"), std::string::npos) << summary.text;
    EXPECT_EQ(tool().m_arrImportFailures, Strings{});
    // The progress bar is hidden at the end of the sequence.
    ASSERT_FALSE(m_progress.calls.empty());
    EXPECT_EQ(m_progress.calls.back(), "hide");
}

TEST_F(ImportSequence, WithoutAProjectNothingIsWritten)
{
    openSource(Edition::V9, {"import_source_holes.sql"});
    tool().m_nTargetProjectNo = -2;
    tool().RunFullImportSequence();
    EXPECT_EQ(column("SELECT count(*) FROM g_TuCeng WHERE GongChengXuHao < 0 AND TuCengBianHao = '3-10'"), Strings{"0"});
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"0"});
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_NE(m_messages.shown().front().text.find("没有打开的工程"), std::string::npos);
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

TEST_F(ImportSequence, TheEditionIsToldWithoutRegardToCase)
{
    EXPECT_TRUE(CProjectDataTool::IsEdition9("QUIRN9.0(工勘版)"));
    EXPECT_TRUE(CProjectDataTool::IsEdition9("quirn9.0(工勘版)"));
    EXPECT_FALSE(CProjectDataTool::IsEdition9("QUIRN8.0(工勘版)"));
    EXPECT_FALSE(CProjectDataTool::IsEdition9(""));
    openSource(Edition::Older, {});
    EXPECT_EQ(g_strSourceEdition, "QUIRN8.0(工勘版)");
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

    CProjectDataTool silent;
    EXPECT_EQ(silent.ConfirmMissingItem("室内试验类型表", "密度", ""), 7);
}
} // namespace
