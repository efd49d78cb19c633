// In-situ tests (g_YuanWeiCS, g_YuanWeiMX1) and the depth clean-ups after an import.
#include "import/ImportTestDatabase.h"

#include "db/GlobalConnections.h"
#include "db/QueryRows.h"
#include "support/FileBytes.h"
#include "support/FixtureDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using Strings = std::vector<std::string>;

class InSituImport : public ImportTestDatabase, public ::testing::WithParamInterface<bool>
{
protected:
    Edition edition() const { return GetParam() ? Edition::V9 : Edition::Older; }
    std::filesystem::path make()
    {
        return makeSource(edition(), {"import_source_holes.sql", "import_source_samples.sql",
                                      edition() == Edition::V9 ? "import_source_samples_v9.sql"
                                                               : "import_source_samples_older.sql",
                                      "import_source_insitu.sql",
                                      edition() == Edition::V9 ? "import_source_insitu_v9.sql"
                                                               : "import_source_insitu_older.sql"});
    }
    void open()
    {
        Status opened = tool().OpenInvestigationSource(make().string());
        ASSERT_TRUE(opened.ok()) << opened.message();
    }
    Strings tests() const
    {
        return rows("SELECT YuanWeiXuHao, XuHao, YuanWeiBianHao, ShuiWeiShenDu, ShiFouJiuZK FROM g_YuanWeiCS "
                    "WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 0 ORDER BY YuanWeiXuHao");
    }
    Strings segments() const
    {
        return rows("SELECT YuanWeiXuHao, XuHao, CengXuHao, KaiShiShenDu, JieShuShenDu, TuCengLeiXingXuHao FROM "
                    "g_YuanWeiMX1 WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 0 ORDER BY YuanWeiXuHao, CengXuHao");
    }
    Strings boreholeDetail() const
    {
        return rows("SELECT ZuanKongXuHao, CengXuHao, KaiShiShenDu, JieShuShenDu, TuCengLeiXingXuHao FROM g_ZuanKongMX "
                    "WHERE GongChengXuHao = 0 ORDER BY ZuanKongXuHao, CengXuHao");
    }
    // Every row of the ten tables an import writes.
    Strings tables() const
    {
        Strings all;
        for (const char* table : {"g_GongCheng", "g_TuCeng", "g_ZuanKong", "g_ZuanKongMX", "g_TanJing", "g_TanJingMX",
                                  "g_QuYang", "g_ShiNeiSY", "g_YuanWeiCS", "g_YuanWeiMX1"})
            for (const std::string& row : rows(std::string("SELECT * FROM ") + table + " ORDER BY rowid"))
                all.push_back(std::string(table) + ": " + row);
        return all;
    }
};

// Both editions give the same tests and segments: 9.0 keeps its double-bridge readings in a table
// of their own, its penetration lengths in centimetres.
TEST_P(InSituImport, TheWholeSequenceGivesTheExpectedTestsSegmentsAndBoreholeDetail)
{
    const std::filesystem::path source = make();
    const std::string before = readBytes(source);
    ASSERT_TRUE(tool().OpenInvestigationSource(source.string()).ok());
    EXPECT_EQ(tool().RunFullImportSequence(), 0);

    // Numbered by type, then code; the cone tests of one hole are one per kind; a test whose
    // first reading measures pore pressure is named so; ZK3 is an existing hole.
    EXPECT_EQ(tests(), (Strings{
                           "1|5|ZK1-标准贯入|2.5|0",
                           "2|5|ZK2-标准贯入|0.0|0",
                           "3|6|ZK1-动力触探-轻型|2.5|0",
                           "4|6|ZK2-动力触探-轻型|0.0|0",
                           "5|7|ZK1-动力触探-重型|2.5|0",
                           "6|9|TJ1-静力触探-单桥-加测孔压|3.46|0",
                           "7|9|ZK3-静力触探-单桥|0.0|1",
                           "8|10|ZK2-静力触探-双桥|0.0|0",
                           "9|12|Z'K5-十字板剪切|0.0|0",
                       }));
    EXPECT_EQ(segments(), (Strings{
                              // 30 cm (0.3 m) above each reading; a null length is 30 cm too.
                              "1|5|1|4.7|5.0|2",
                              "1|5|2|7.7|8.0|3",
                              "2|5|1|2.7|3.0|4",
                              // ZK1's light and heavy readings chain in one run (1, 2, 3); the
                              // light one at 3.5 m without blows loses its segment 2.0-3.5.
                              "3|6|1|0.0|1.0|1",
                              "4|6|1|0.0|1.5|4",
                              "5|7|2|1.0|2.0|2",
                              // TJ1's reading without value at 2 m removes 1-2 from the pore-pressure test.
                              "6|9|1|0.0|1.0|1",
                              // ZK3: 1-2 has no value; 3-4 is cut at the deepest layer (3.0 m),
                              // 4-5 lies below it.
                              "7|9|1|0.0|1.0|5",
                              "7|9|3|2.0|3.0|1",
                              "7|9|4|3.0|3.0|1",
                              "8|10|1|0.0|2.5|4",
                              "9|12|1|0.0|0.5|8",
                              "9|12|2|0.5|1.0|1",
                          }));
    // Drilling minus the depth the cone readings with values cover: ZK2 loses 0-2.5 (double
    // bridge, in 9.0 too), ZK3 keeps 1-2, TJ1 loses 0-1. The borehole without a code keeps
    // its row though it has no detail.
    EXPECT_EQ(boreholeDetail(), (Strings{
                                    "1|1|0.0|2.0|1",
                                    "1|2|2.0|5.0|2",
                                    "1|3|5.0|7.0|2",
                                    "1|4|7.0|9.5|3",
                                    "2|1|2.5|4.0|4",
                                    "3|1|1.0|2.0|5",
                                    "4|1|1.0|2.0|1",
                                    "4|2|2.0|5.0|2",
                                    "4|3|5.0|8.0|7",
                                    "5|1|0.0|1.0|8",
                                    "7|1|0.0|1.5|1",
                                    "8|1|0.0|2.5|5",
                                }));
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong WHERE GongChengXuHao = 0"), Strings{"8"});
    // The clean-ups show what they do.
    for (const char* text : {"text 正在根据动探、静探数据重新划分钻孔表中的分段...", "text 正在根据动探、静探数据修改钻孔表...",
                             "text 正在根据动探、静探数据修改原位测试明细表..."})
        EXPECT_NE(std::find(m_progress.calls.begin(), m_progress.calls.end(), text), m_progress.calls.end()) << text;
    // The readings that were left out are named once.
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_NE(m_messages.texts()[0].find("原位测试表(动力触探): 1 条读数的类型(DTLX)无法识别"), std::string::npos);
    EXPECT_EQ(column("PRAGMA foreign_key_check"), Strings{});
    EXPECT_EQ(readBytes(source), before);

    const Strings first = tables();
    EXPECT_EQ(tool().RunFullImportSequence(), 0);
    EXPECT_EQ(tables(), first);
}

TEST_P(InSituImport, WithTheCutOffSegmentsBelowTheLayersStay)
{
    open();
    session().options.cutInSituBeyondLayer = 0;
    tool().RunFullImportSequence();
    EXPECT_EQ(rows("SELECT CengXuHao, KaiShiShenDu, JieShuShenDu FROM g_YuanWeiMX1 WHERE YuanWeiXuHao = 7 ORDER BY 1"),
              (Strings{"1|0.0|1.0", "3|2.0|3.0", "4|3.0|4.0", "5|4.0|5.0"}));
}

// The cut below a hole's layers takes the hole's deepest layer whatever blanks and letter case its
// code has there: ZK1's deepest layer (9.5 m) stored as " zk1 " cuts its tests as "ZK1" does.
TEST_P(InSituImport, TheCutTakesAHolesDeepestLayerWhateverBlanksOrCaseItsCodeHas)
{
    open();
    ASSERT_EQ(tool().RunFullImportSequence(), 0);
    const Strings asStored = segments();
    std::filesystem::remove(m_dir / "source.db");
    const std::filesystem::path source = make();
    ASSERT_TRUE(
        FixtureDatabase::exec(source, "UPDATE z_g_TuCeng SET ZKBH = ' zk1 ' WHERE ZKBH = 'ZK1' AND TCCDSD = 9.5"));
    Status opened = tool().OpenInvestigationSource(source.string());
    ASSERT_TRUE(opened.ok()) << opened.message();
    ASSERT_EQ(tool().RunFullImportSequence(), 0);
    EXPECT_EQ(segments(), asStored);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, InSituImport, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Edition9" : "Older"; });

class InSituCases : public ImportTestDatabase
{
protected:
    void openV9() { openSource(Edition::V9, {"import_source_holes.sql", "import_source_insitu.sql", "import_source_insitu_v9.sql"}); }
};

TEST_F(InSituCases, AMissingTypeStopsTheMethodBeforeAnythingIsDeleted)
{
    openV9();
    tool().ImportSoilLayers();
    tool().ImportBoreholes();
    tool().ImportDynamicPenetrationTests();
    const Strings before = rows("SELECT * FROM g_YuanWeiCS ORDER BY rowid");
    ASSERT_EQ(before.size(), 3u);
    exec("DELETE FROM u_KanChaLX WHERE GongChengXuHao = 0 AND LeiXingMiaoShu2 = '重型'");
    tool().ImportDynamicPenetrationTests();
    EXPECT_EQ(rows("SELECT * FROM g_YuanWeiCS ORDER BY rowid"), before);
    ASSERT_EQ(tool().m_arrImportFailures.size(), 1u);
    EXPECT_NE(tool().m_arrImportFailures[0].find("<圆锥动力触探试验>的<重型>"), std::string::npos)
        << tool().m_arrImportFailures[0];
}

// The layer import makes one layer type of codes equal but for letter case; the segments of a
// test find it under either spelling (a segment in K2's "8-a" got type 1).
TEST_F(InSituCases, ALayerCodeOfAnotherCaseTakesItsLayersType)
{
    openSource(Edition::V9, {},
               "INSERT INTO x_GongCheng VALUES ('KC', '大小写', 1, 0);"
               "INSERT INTO z_ZuanKong (GCSY, ZKBH, ZKLX, ZKSFCY, ZKH, ZKV) VALUES (1, 'K1', '钻孔', 1, 1, 1), "
               "(1, 'K2', '钻孔', 1, 2, 1);"
               "INSERT INTO z_g_TuCeng (GCSY, ZKBH, TCCDSD, TCHD, TCZCBH, TCYCBH, TCCYCBH, TCLM) VALUES "
               "(1, 'K1', 2.0, 2.0, '1', NULL, NULL, '黏土'), (1, 'K1', 6.0, 4.0, '8', 'A', NULL, '粉土'), "
               "(1, 'K2', 6.0, 6.0, '8', 'a', '0', '粉土');"
               "INSERT INTO z_y_BiaoGuan (GCSY, ZKBH, CY, BGDSD, BGYZCD) VALUES (1, 'K1', 1, 3.0, 30), (1, 'K2', 1, 3.0, 30);"
               "INSERT INTO z_y_DongTan (GCSY, ZKBH, CY, DTDSD, DTLX) VALUES (1, 'K2', 1, 1.0, 1);");
    tool().ImportSoilLayers();
    tool().ImportBoreholes();
    tool().ImportSptTests();
    tool().ImportDynamicPenetrationTests();
    ASSERT_EQ(tool().m_arrImportFailures, Strings{});
    EXPECT_EQ(rows("SELECT TuCengBianHao, TuCengLeiXingXuHao FROM g_TuCeng WHERE GongChengXuHao = 0 ORDER BY 2"),
              (Strings{"1|1", "8-A|2"}));
    EXPECT_EQ(rows("SELECT c.YuanWeiBianHao, d.TuCengLeiXingXuHao FROM g_YuanWeiMX1 d JOIN g_YuanWeiCS c "
                   "USING (GongChengXuHao, BiaoZhunXuHao, YuanWeiXuHao) ORDER BY c.YuanWeiBianHao"),
              (Strings{"K1-标准贯入|2", "K2-动力触探-轻型|2", "K2-标准贯入|2"}));
    // The boreholes read it so already.
    EXPECT_EQ(column("SELECT DISTINCT TuCengLeiXingXuHao FROM g_ZuanKongMX WHERE ZuanKongXuHao = 2"), Strings{"2"});
}

// A type the library lacks matters only when the source has readings of it: the source has no
// super-heavy dynamic cone reading (the import failed all the same, a warning and exit 1), but
// has vane shear readings.
TEST_F(InSituCases, AMissingTypeFailsOnlyWhenItsReadingsAreThere)
{
    openV9();
    const struct
    {
        const char* missing;
        const char* failure;
    } cases[] = {
        {"LeiXingMiaoShu2 = '超重型'", nullptr},
        {"LeiXingMiaoShu1 = '十字板剪切试验'", "原位测试表(十字板剪切): 岩土工程勘察类型表中没有<十字板剪切试验>项目"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        exec(std::string("DELETE FROM u_KanChaLX WHERE GongChengXuHao = 0 AND ") + c.missing);
        m_messages.clear();
        const int failed = tool().RunFullImportSequence();
        EXPECT_EQ(failed, c.failure ? 1 : 0);
        ASSERT_EQ(m_messages.shown().size(), 1u);
        EXPECT_EQ(m_messages.texts()[0].find(c.failure ? c.failure : "没有导入，其数据保持导入前的样子") != std::string::npos,
                  c.failure != nullptr)
            << m_messages.texts()[0];
        // The light and heavy tests are imported in either case.
        EXPECT_EQ(column("SELECT count(*) FROM g_YuanWeiCS WHERE YuanWeiBianHao LIKE '%动力触探%'"), Strings{"3"});
    }
}

TEST_F(InSituCases, TheMergeOfEdition9WorksOnTheCopyAndIsImportedWithItsKind)
{
    openV9();
    tool().ImportCptTestsMerged();
    tool().ImportCptTestsMerged();
    EXPECT_EQ(column("SELECT YuanWeiBianHao FROM g_YuanWeiCS WHERE XuHao = 10"), Strings{"ZK2-静力触探-双桥"});
    EXPECT_EQ(column("SELECT count(*) FROM g_YuanWeiMX1 WHERE XuHao = 10"), Strings{"1"});
    // The private copy holds the project's double-bridge reading once, whatever the number of
    // merges; the file holds none.
    QueryRows copy(g_Databases[0], "SELECT count(*) FROM z_y_JingTan WHERE JTLX = 2 AND GCSY = 1");
    EXPECT_EQ(copy.integer(0, 0), 1);
    EXPECT_EQ(FixtureDatabase::column(m_dir / "source.db", "SELECT count(*) FROM z_y_JingTan WHERE JTLX = 2"),
              Strings{"0"});
}

TEST_F(InSituCases, ABoreholeWhoseDepthTheConeCoversGoesTheOthersKeepTheirSegments)
{
    // ZK2 (rows 0-1.5 and 1.5-4.0) is sounded with values at 2.0 and 4.0 m: all its depth goes.
    openSource(Edition::V9, {"import_source_holes.sql"},
               "INSERT INTO z_y_JingTan (GCSY, ZKBH, CY, JTDSD, JTLX, JTKXYL, JTBGRZL) VALUES "
               "(1, 'zk2', 1, 2.0, 1, 0, 2.5), (1, 'ZK2', 1, 4.0, 1, 0, 3.0);");
    tool().ImportSoilLayers();
    tool().ImportBoreholes();
    tool().ImportTestPits();
    const std::string byCode = "SELECT h.ZuanKongBianHao, d.CengXuHao, d.KaiShiShenDu, d.JieShuShenDu FROM g_ZuanKongMX d "
                               "JOIN g_ZuanKong h USING (GongChengXuHao, BiaoZhunXuHao, ZuanKongXuHao) "
                               "ORDER BY h.ZuanKongBianHao, d.CengXuHao";
    Strings before = rows(byCode);
    before.erase(std::remove_if(before.begin(), before.end(),
                                [](const std::string& r) { return r.rfind("ZK2|", 0) == 0; }),
                 before.end());
    ASSERT_EQ(before.size(), 11u);
    tool().SplitBoreholeSegmentsByProbes();
    EXPECT_EQ(tool().m_arrImportFailures, Strings{});
    // The boreholes after ZK2 move up by one; each keeps its segments; the hole without a code,
    // which never had any, stays.
    EXPECT_EQ(rows("SELECT ZuanKongXuHao, quote(ZuanKongBianHao) FROM g_ZuanKong WHERE GongChengXuHao = 0 "
                   "ORDER BY ZuanKongXuHao"),
              (Strings{"1|'ZK1'", "2|'ZK3'", "3|'TJ1'", "4|'Z''K5'", "5|NULL", "6|'TJ2'", "7|'TJ3'"}));
    EXPECT_EQ(rows(byCode), before);
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKongMX WHERE GongChengXuHao = 0"), Strings{"11"});
    EXPECT_EQ(column("PRAGMA foreign_key_check"), Strings{});
}

TEST_F(InSituCases, FieldWorkNotChosenTouchesNoTest)
{
    openV9();
    exec("INSERT INTO g_YuanWeiCS (BiaoZhunXuHao, GongChengXuHao, XuHao, YuanWeiXuHao, YuanWeiBianHao) "
         "VALUES (0, 0, 6, 1, 'OLD')");
    session().categories[0] = 0;
    tool().RunTableImportSequence("原位测试表");
    EXPECT_EQ(column("SELECT YuanWeiBianHao FROM g_YuanWeiCS"), Strings{"OLD"});
}

TEST_F(InSituCases, ATestsHoleIsFoundByItsWholeCode)
{
    // Holes "ZK" (layers to 3.0 m) and "ZK-1" (to 8.25 m), and "K'1" with a quote.
    openSource(Edition::V9, {},
               "INSERT INTO z_g_TuCeng (GCSY, ZKBH, TCCDSD) VALUES (1, 'ZK', 3.0), (1, 'ZK-1', 5.0), (1, 'ZK-1', 8.25), "
               "(1, 'K''1', 4.0004), (1, 'E', NULL);");
    exec("INSERT INTO g_YuanWeiCS (BiaoZhunXuHao, GongChengXuHao, XuHao, YuanWeiXuHao, YuanWeiBianHao) VALUES "
         "(0, 0, 5, 1, 'ZK-1-标准贯入'), (0, 0, 5, 2, 'ZK-标准贯入'), (0, 0, 5, 3, 'K''1-标准贯入'), "
         "(0, 0, 5, 4, 'ZK10-标准贯入'), (0, 0, 5, 5, 'E-标准贯入'), (0, 0, 5, 6, NULL), "
         // Hole "ZK-2" has no layers: its test is not cut at the layers of "ZK".
         "(0, 0, 5, 8, 'ZK-2-标准贯入'), (0, 0, 9, 9, 'zk-1-静力触探-单桥-加测孔压'), "
         // A name typed in by hand: the longest hole code before a "-".
         "(0, 0, 5, 10, 'ZK-1-补测')");
    struct Case
    {
        int test;
        double bottom;
    } cases[] = {{1, 8.25},   {2, 3.0},    {3, 4.0}, {4, 1000.0}, {5, 1000.0}, {6, 1000.0},
                 {7, 1000.0}, {8, 1000.0}, {9, 8.25}, {10, 8.25}};
    for (const Case& c : cases)
        EXPECT_EQ(tool().GetTestHoleLayerBottom(c.test), c.bottom) << "test " << c.test;
}
} // namespace
