// Laboratory rows (g_ShiNeiSY) from the samples' routine tests and from the laboratory tables.
#include "import/ImportTestDatabase.h"

#include <gtest/gtest.h>

namespace
{
using Strings = std::vector<std::string>;
using Answer = IMessageService::Answer;

class LabImport : public ImportTestDatabase
{
protected:
    void openOlder() { openSource(Edition::Older, {"import_source_holes.sql", "import_source_samples.sql", "import_source_samples_older.sql"}); }
    void openV9() { openSource(Edition::V9, {"import_source_holes.sql", "import_source_samples.sql", "import_source_samples_v9.sql"}); }

    // ShunXuHao|ShiYanBiaoHao|ShiYanXiangMuXuHao of the project's laboratory rows.
    Strings lab() const
    {
        return rows("SELECT ShunXuHao, ShiYanBiaoHao, ShiYanXiangMuXuHao FROM g_ShiNeiSY WHERE GongChengXuHao = 0 AND "
                    "BiaoZhunXuHao = 1 ORDER BY ShunXuHao");
    }
};

TEST_F(LabImport, TheRoutineTestsOfEverySampleAreRowsNumberedByItem)
{
    openOlder();
    tool().ImportLabTests();
    EXPECT_EQ(tool().m_arrImportFailures, Strings{});
    // Written in sample order, test order (density 2, specific gravity 4, moisture 1, liquid limit
    // 10, plastic limit 12, free swell 38, swelling pressure 40), then numbered by item. The
    // density of exactly 0.0001 counts (single-precision bound); -12.5 counts by its magnitude;
    // the sample repeated in other case is tested again.
    EXPECT_EQ(lab(), (Strings{
                         "1|ZK1-QY1-取土不扰动-2.50含水率|1",
                         "2|ZK1-QY1-取土扰动-2.50含水率|1",
                         "3|ZK2-QY2-取土不扰动-4.00含水率|1",
                         "4|ZK2-YS1-取岩-6.00含水率|1",
                         "5|ZK1-QY1-取土不扰动-2.50质量密度|2",
                         "6|zk1-qy1-取土不扰动-2.50质量密度|2",
                         "7|ZK2-QY2-取土不扰动-4.00质量密度|2",
                         "8|ZK2-QY2-取土不扰动-4.00比重|4",
                         "9|ZK2-QY2-取土不扰动-4.00液限|10",
                         "10|ZK2-QY2-取土不扰动-4.00塑限|12",
                         "11|ZK2-QY2-取土不扰动-4.00自由膨胀率|38",
                         "12|ZK2-QY2-取土不扰动-4.00膨胀力|40",
                     }));
    EXPECT_EQ(tool().m_arrImportNotes, Strings{"室内试验表: 样品 ZK3-QY9 的取样类型(QYLX)无法识别"});
}

TEST_F(LabImport, Edition9TestsRockSamplesToo)
{
    openV9();
    tool().ImportLabTestsV9();
    const Strings rows = lab();
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[3], "4|ZK2-YS1-取岩-6.00含水率|1");
    EXPECT_EQ(rows[12], "13|zk2-ys1-取岩-7.00膨胀力|40");
}

TEST_F(LabImport, Edition9WithoutSoilSamplesStillTestsTheRockSamples)
{
    openSource(Edition::V9, {"import_source_samples_v9.sql"});
    exec("INSERT INTO g_ShiNeiSY (BiaoZhunXuHao, GongChengXuHao, ShunXuHao, ShiYanBiaoHao, ShiYanXiangMuXuHao) "
         "VALUES (1, 0, 1, 'OLD', 1)");
    tool().ImportLabTestsV9();
    EXPECT_EQ(lab(), (Strings{"1|ZK2-YS1-取岩-6.00含水率|1", "2|zk2-ys1-取岩-7.00膨胀力|40"}));
}

TEST_F(LabImport, EachTestTableGivesItsRows)
{
    struct Case
    {
        const char* name;
        void (CProjectDataTool::*import)();
        Strings rows;
    } cases[] = {
        // A hydrometer test with a fraction below 0.002 mm (found in spite of blanks and case).
        {"grain size", &CProjectDataTool::ImportGrainSizeTests,
         {"1|ZK2-QY2-颗粒分析-筛析法|5", "2|ZK1-QY1-颗粒分析-比重计法-002|8"}},
        // "常规" is slow; an empty method quick, with its rebound index named.
        {"consolidation", &CProjectDataTool::ImportConsolidationTests,
         {"1|ZK2-QY2-标准固结--回弹指数|20", "2|ZK1-QY1-标准固结-常规|21"}},
        // "固结慢剪" gives no row, "慢剪" is consolidated slow shear.
        {"direct shear", &CProjectDataTool::ImportDirectShearTests,
         {"1|ZK1-QY1-直接剪切-快剪|34", "2|ZK3-QY9-直接剪切-慢剪|36"}},
        // ZK2's stages stay at the bound: no pore pressure. Quotes in codes reach the stages.
        {"triaxial", &CProjectDataTool::ImportTriaxialTests,
         {"1|ZK2-QY2-三轴压缩-固结不排水剪|29", "2|Z'K5-QY'1-三轴压缩-固结不排水剪|30",
          "3|ZK1-QY1-三轴压缩-固结不排水剪|30", "4|ZK3-QY9-三轴压缩-固结排水剪|31"}},
        {"high-pressure consolidation", &CProjectDataTool::ImportHighPressureConsolidationTests,
         {"1|ZK1-QY1-高压固结-快速法|22"}},
        // ZK1's coefficient is not measured; its initial pressure counts on its own.
        {"collapsibility", &CProjectDataTool::ImportCollapsibilityTests,
         {"1|ZK2-QY2-黄土湿陷系数|24", "2|ZK1-QY1-黄土自重湿陷系数|25", "3|ZK1-QY1-黄土自重起始压力|26"}},
        {"expansive soil", &CProjectDataTool::ImportExpansiveSoilTests,
         {"1|ZK2-QY2-自由膨胀率|38", "2|ZK2-QY2-膨胀率|39", "3|ZK2-QY2-收缩|41"}},
        // A full analysis is a simple one too; 0.345 m prints as 0.35.
        {"water", &CProjectDataTool::ImportWaterAnalyses,
         {"1|ZK1-SY1-水质简分析-地下水-1.20|48", "2|ZK2-SY2-水质简分析-地表水-0.35|48",
          "3|ZK1-SY1-一般水质全分析-地下水-1.20|49"}},
    };
    openOlder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM g_ShiNeiSY");
        (tool().*c.import)();
        EXPECT_EQ(tool().m_arrImportFailures, Strings{});
        EXPECT_EQ(lab(), c.rows);
    }
    EXPECT_EQ(m_messages.shown().size(), 0u);
}

TEST_F(LabImport, TheLaboratorySequenceTwiceGivesTheSameRows)
{
    openV9();
    EXPECT_EQ(tool().RunTableImportSequence("室内试验表"), 1);
    const Strings first = lab();
    EXPECT_EQ(first.size(), 30u);
    EXPECT_EQ(tool().RunTableImportSequence("室内试验表"), 1);
    EXPECT_EQ(lab(), first);
    // The expansive-soil table replaces every free-swell and swelling-pressure row, those of the
    // samples' routine tests included: ZK2/QY2's come from the table only, zk2/ys1's is gone.
    EXPECT_EQ(column("SELECT ShiYanBiaoHao FROM g_ShiNeiSY WHERE ShiYanXiangMuXuHao IN (38, 40)"),
              Strings{"ZK2-QY2-自由膨胀率"});
    // Only the unknown sample kind was noted.
    ASSERT_EQ(m_messages.shown().size(), 2u);
    EXPECT_EQ(m_messages.shown()[0].caption, "提示");
}

TEST_F(LabImport, AMissingItemIsAskedOnceAndNoKeepsTheOldRows)
{
    openOlder();
    exec("DELETE FROM u_ShiNeiSYXM WHERE GongChengXuHao = 0 AND ShiYanXiangMuXuHao = 2;"
         "INSERT INTO g_ShiNeiSY (BiaoZhunXuHao, GongChengXuHao, ShunXuHao, ShiYanBiaoHao, ShiYanXiangMuXuHao) "
         "VALUES (1, 0, 1, 'OLD', 1)");
    m_messages.script({Answer::No});
    tool().ImportLabTests();
    EXPECT_EQ(lab(), Strings{"1|OLD|1"});
    ASSERT_EQ(tool().m_arrImportFailures.size(), 1u);
    EXPECT_NE(tool().m_arrImportFailures[0].find("密度"), std::string::npos) << tool().m_arrImportFailures[0];

    // Yes: three density rows take the fallback number 2, after one question.
    FeeSession yesSession(g_Databases[2]);
    yesSession.source = session().source;
    CProjectDataTool yes(yesSession);
    yesSession.projectNo = kProject;
    yes.m_nSourceProjectIndex = 1;
    yesSession.categories[1] = 1;
    yesSession.messages = &m_messages;
    m_messages.clear();
    m_messages.script({Answer::Yes});
    yes.ImportLabTests();
    EXPECT_EQ(m_messages.texts(),
              Strings{"在<室内试验类型表>中，没有找到<密度>的<环刀法>项目，请首先增加该项目！\n\n如果继续则可能用到别的类型，继续吗?"});
    EXPECT_EQ(column("SELECT count(*) FROM g_ShiNeiSY WHERE ShiYanXiangMuXuHao = 2"), Strings{"3"});
}

TEST_F(LabImport, AReimportReplacesEveryRowOfTheTablesItems)
{
    openOlder();
    // Six direct-shear items (the old program deleted the rows of five), and a library without
    // "黄土自重起始压力" (the old program then deleted nothing of collapsibility).
    exec("INSERT INTO u_ShiNeiSYXM (GongChengXuHao, BiaoZhunXuHao, ShiYanXiangMuXuHao, ShiYanLeiXing, XiangMuMiaoShu1, "
         "XiangMuMiaoShu2) VALUES (0, 1, 70, 1, '直接剪切', '甲'), (0, 1, 71, 1, '直接剪切', '乙'), "
         "(0, 1, 72, 1, '直接剪切', '丙');"
         "DELETE FROM u_ShiNeiSYXM WHERE GongChengXuHao = 0 AND ShiYanXiangMuXuHao = 26;"
         "INSERT INTO g_ShiNeiSY (BiaoZhunXuHao, GongChengXuHao, ShunXuHao, ShiYanBiaoHao, ShiYanXiangMuXuHao) VALUES "
         "(1, 0, 1, 'OLD SHEAR', 72), (1, 0, 2, 'OLD 24', 24), (1, 0, 3, 'OLD 26', 26), (1, 0, 4, 'KEPT', 1)");
    m_messages.script({Answer::Yes});
    tool().ImportDirectShearTests();
    tool().ImportCollapsibilityTests();
    EXPECT_EQ(column("SELECT ShiYanBiaoHao FROM g_ShiNeiSY WHERE GongChengXuHao = 0 ORDER BY ShunXuHao"),
              (Strings{"KEPT", "ZK2-QY2-黄土湿陷系数", "ZK1-QY1-黄土自重湿陷系数", "ZK1-QY1-黄土自重起始压力",
                       "ZK1-QY1-直接剪切-快剪", "ZK3-QY9-直接剪切-慢剪"}));
    EXPECT_EQ(column("SELECT ShiYanXiangMuXuHao FROM g_ShiNeiSY WHERE ShiYanBiaoHao = 'ZK1-QY1-黄土自重起始压力'"),
              Strings{"26"});
}

TEST_F(LabImport, LaboratoryNotChosenTouchesNoLaboratoryRow)
{
    openOlder();
    exec("INSERT INTO g_ShiNeiSY (BiaoZhunXuHao, GongChengXuHao, ShunXuHao, ShiYanBiaoHao, ShiYanXiangMuXuHao) "
         "VALUES (1, 0, 1, 'OLD', 34)");
    session().categories[1] = 0;
    tool().RunTableImportSequence("室内试验表");
    EXPECT_EQ(lab(), Strings{"1|OLD|34"});
}
} // namespace
