// Layers, boreholes and test pits of an investigation project into the fee database.
#include "import/ImportTestDatabase.h"

#include "db/CADODataBase.h"
#include "db/SqliteHandle.h"
#include "import/SourceDatabaseLoader.h"

#include <gtest/gtest.h>

namespace
{
using Strings = std::vector<std::string>;

class HolesImport : public ImportTestDatabase, public ::testing::WithParamInterface<bool>
{
protected:
    Edition edition() const { return GetParam() ? Edition::V9 : Edition::Older; }

    void importLayersHolesAndPits()
    {
        openSource(edition(), {"import_source_holes.sql"});
        tool().ImportSoilLayers();
        tool().ImportBoreholes();
        tool().ImportTestPits();
        EXPECT_EQ(tool().m_arrImportFailures, Strings{});
    }

    Strings layers() const
    {
        return rows("SELECT BiaoZhunXuHao, TuCengLeiXingXuHao, TuShiLeiXing, TuCengBianHao, MiShiDu, TuZhuangTai, "
                    "TuShiDu, quote(DiXiaShuiWei), JiBieXuHao FROM g_TuCeng WHERE GongChengXuHao = 0 "
                    "ORDER BY TuCengLeiXingXuHao");
    }
    Strings boreholes() const
    {
        return rows("SELECT ZuanKongXuHao, quote(ZuanKongBianHao), ShuiWeiShenDu, ShiFouChuiZhi, ShiFouJiuZK, "
                    "ShiFouCanYu FROM g_ZuanKong WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 0 ORDER BY ZuanKongXuHao");
    }
    Strings boreholeDetail() const
    {
        return rows("SELECT ZuanKongXuHao, CengXuHao, KaiShiShenDu, JieShuShenDu, TuCengLeiXingXuHao FROM g_ZuanKongMX "
                    "WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 0 ORDER BY ZuanKongXuHao, CengXuHao");
    }
    Strings pits() const
    {
        return rows("SELECT TanJingXuHao, quote(TanJingBianHao), ShuiWeiShenDu, ShiFouJiuZK FROM g_TanJing "
                    "WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 0 ORDER BY TanJingXuHao");
    }
    Strings pitDetail() const
    {
        return rows("SELECT TanJingXuHao, CengXuHao, KaiShiShenDu, JieShuShenDu, TuCengLeiXingXuHao FROM g_TanJingMX "
                    "WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 0 ORDER BY TanJingXuHao, CengXuHao");
    }
};

// The fixture's rows of both editions (layer numbers as text in 9.0, as integers in the other)
// give the same tables.
TEST_P(HolesImport, ImportsTheExpectedRowsOfLayersHolesAndPits)
{
    importLayersHolesAndPits();
    // One type per normalised code in the stored order; rock from " 软质岩石 " takes the rock
    // descriptions; the first row of a code gives its descriptions; project 2's "7" is absent.
    EXPECT_EQ(layers(), (Strings{
                            "0|1|1|1|稍密|可塑|湿|' '|1",
                            "0|2|1|3-1|中密|硬塑|稍湿|' '|1",
                            "0|3|1|3-10|密实||饱和|' '|1",
                            "0|4|0|5|较软岩|较破碎|强风化|' '|1",
                            "0|5|1|2|坚硬|硬塑|稍湿|' '|1",
                            "0|6|1|9||||' '|1",
                            "0|7|1|4|中密||饱和|' '|1",
                            "0|8|1|3-20||||' '|1",
                        }));
    // Holes in ZKH order, ZK4 (no part) left out, " zk1 " the same hole as ZK1; water depths
    // 102.5 - 100 = 2.5, 103.456 - 100 = 3.456 -> 3.46, negative and 0.00004 -> 0.
    EXPECT_EQ(boreholes(), (Strings{
                               "1|'ZK1'|2.5|1|0|1",
                               "2|'ZK2'|0.0|0|0|1",
                               "3|'ZK3'|0.0|1|1|1",
                               "4|'TJ1'|3.46|1|0|1",
                               "5|'Z''K5'|0.0|1|0|1",
                               "6|NULL|0.0|1|0|1",
                               "7|'TJ2'|0.0|1|0|1",
                               "8|'TJ3'|0.0|1|0|1",
                           }));
    // ZK1's own layers and the " zk1 " layer numbered on as one hole, by bottom depth.
    EXPECT_EQ(boreholeDetail(), (Strings{
                                    "1|1|0.0|2.0|1",
                                    "1|2|2.0|5.0|2",
                                    "1|3|5.0|7.0|2",
                                    "1|4|7.0|9.5|3",
                                    "2|1|0.0|1.5|1",
                                    "2|2|1.5|4.0|4",
                                    "3|1|0.0|3.0|5",
                                    "4|1|0.0|2.0|1",
                                    "4|2|2.0|5.0|2",
                                    "4|3|5.0|8.0|7",
                                    "5|1|0.0|1.0|8",
                                    "7|1|0.0|1.5|1",
                                    "8|1|0.0|2.5|5",
                                }));
    // Every pit already has its borehole (the borehole import takes all holes), so no pit is
    // split: all its layers are pit detail.
    EXPECT_EQ(pits(), (Strings{"1|'TJ1'|3.46|0", "2|'TJ2'|0.0|0"}));
    EXPECT_EQ(pitDetail(), (Strings{"1|1|0.0|2.0|1", "1|2|2.0|5.0|2", "1|3|5.0|8.0|7", "2|1|0.0|1.5|1"}));
}

TEST_P(HolesImport, ADeepPitWithoutItsBoreholeIsSplitAtThePitDepth)
{
    openSource(edition(), {"import_source_holes.sql"});
    tool().ImportSoilLayers();
    tool().ImportTestPits();
    EXPECT_EQ(tool().m_arrImportFailures, Strings{});
    // TJ1: pit 3.0 m in a hole of 8.0 m with layers 0-2, 2-5, 5-8: the pit keeps 0-2 and 2-3,
    // a borehole row of its own (number 0: the project had no borehole) takes 3-5 and 5-8.
    EXPECT_EQ(pitDetail(), (Strings{"1|1|0.0|2.0|1", "1|2|2.0|3.0|2", "2|1|0.0|1.5|1"}));
    EXPECT_EQ(boreholes(), (Strings{"0|'TJ1'|3.46|1|0|1"}));
    EXPECT_EQ(boreholeDetail(), (Strings{"0|1|3.0|5.0|2", "0|2|5.0|8.0|7"}));
}

// The import reads the source of the session it was given, not the program's source connection:
// with the program's connection closed and another copy of the source in the session, the same
// rows come over.
TEST_P(HolesImport, ReadsTheSourceOfItsSessionNotTheProgramsConnection)
{
    openSource(edition(), {"import_source_holes.sql"}); // sets the source's edition
    tool().CloseInvestigationSource();
    ASSERT_FALSE(g_bDatabaseOpen[0]);
    const std::filesystem::path file = makeSource(edition(), {"import_source_holes.sql"}, {}, "other.db");
    SqliteHandle copy;
    ASSERT_TRUE(SourceDatabaseLoader::Load(file, copy));
    CADODataBase other;
    ASSERT_TRUE(other.OpenPrivateCopy(std::move(copy), file.string()));
    session().source = &other;

    tool().ImportSoilLayers();
    tool().ImportBoreholes();
    EXPECT_EQ(tool().m_arrImportFailures, Strings{});
    EXPECT_EQ(layers().size(), 8u);
    EXPECT_EQ(boreholes().size(), 8u);
    session().source = nullptr;
}

INSTANTIATE_TEST_SUITE_P(BothEditions, HolesImport, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Edition9" : "Older"; });

class HolesImportCases : public ImportTestDatabase
{
};

TEST_F(HolesImportCases, ASourceProjectWithoutHolesOrLayersLeavesNoOldRows)
{
    openSource(Edition::V9, {"import_source_holes.sql"});
    tool().ImportSoilLayers();
    tool().ImportBoreholes();
    tool().ImportTestPits();
    ASSERT_FALSE(column("SELECT count(*) FROM g_ZuanKongMX WHERE GongChengXuHao = 0") == Strings{"0"});
    tool().m_nSourceProjectIndex = 3;
    tool().ImportSoilLayers();
    tool().ImportBoreholes();
    tool().ImportTestPits();
    EXPECT_EQ(tool().m_arrImportFailures, Strings{});
    for (const char* table : {"g_TuCeng", "g_ZuanKong", "g_ZuanKongMX", "g_TanJing", "g_TanJingMX"})
        EXPECT_EQ(column(std::string("SELECT count(*) FROM ") + table + " WHERE GongChengXuHao = 0"), Strings{"0"})
            << table;
}

TEST_F(HolesImportCases, FieldWorkNotChosenTouchesNothing)
{
    openSource(Edition::V9, {"import_source_holes.sql"});
    exec("INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) VALUES (0, 0, 1, 'OLD');"
         "INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuCengBianHao) VALUES (0, 0, 1, 'OLD')");
    session().categories[0] = 0;
    tool().ImportSoilLayers();
    tool().ImportBoreholes();
    tool().ImportTestPits();
    EXPECT_EQ(column("SELECT ZuanKongBianHao FROM g_ZuanKong WHERE GongChengXuHao = 0"), Strings{"OLD"});
    EXPECT_EQ(column("SELECT TuCengBianHao FROM g_TuCeng WHERE GongChengXuHao = 0"), Strings{"OLD"});
    EXPECT_EQ(column("SELECT count(*) FROM g_TanJing"), Strings{"0"});
}

// Deep pits without a code (empty and null): the borehole import took them as the one borehole
// without a code; the pit import added a second (and a third) borehole row with a null code.
TEST_F(HolesImportCases, ADeepPitWithoutACodeAddsNoBorehole)
{
    openSource(Edition::V9, {"import_source_holes.sql"},
               "INSERT INTO z_ZuanKong (GCSY, ZKBH, ZKLX, ZKSFCY, ZKH, ZKV, ZKSD, ZKTJSD) VALUES "
               "(1, '', '探井', 1, 10, 1, 6.0, 2.0), (1, NULL, '取水井孔', 1, 11, 1, 5.0, 1.0);"
               "INSERT INTO z_g_TuCeng (GCSY, ZKBH, TCCDSD, TCHD, TCZCBH) VALUES (1, '', 6.0, 6.0, '1');");
    tool().ImportSoilLayers();
    tool().ImportBoreholes();
    const Strings holes = rows("SELECT * FROM g_ZuanKong ORDER BY rowid");
    const Strings detail = rows("SELECT * FROM g_ZuanKongMX ORDER BY rowid");
    tool().ImportTestPits();
    EXPECT_EQ(tool().m_arrImportFailures, Strings{});
    EXPECT_EQ(rows("SELECT * FROM g_ZuanKong ORDER BY rowid"), holes);
    EXPECT_EQ(rows("SELECT * FROM g_ZuanKongMX ORDER BY rowid"), detail);
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong WHERE ZuanKongBianHao IS NULL"), Strings{"1"});
    // The pit itself is imported with a null code, without detail, as before.
    EXPECT_EQ(column("SELECT count(*) FROM g_TanJing WHERE TanJingBianHao IS NULL"), Strings{"1"});
}

// Holes and pits without a code are imported without one and their layers are dropped; the
// summary says so with the counts (it said nothing).
TEST_F(HolesImportCases, HolesWithoutACodeAreToldWithTheirCounts)
{
    const struct
    {
        const char* name;
        std::string sql;
        // Borehole rows imported without a code.
        const char* uncoded;
        Strings notes;
    } cases[] = {
        {"the fixture's one hole without a code",
         "",
         "1",
         {"钻孔表: 1 个钻孔没有编号(ZKBH)，导入时不带编号；没有编号的 1 条土层记录(z_g_TuCeng)没有导入"}},
        {"every hole has a code",
         "DELETE FROM z_ZuanKong WHERE ZKBH IS NULL; DELETE FROM z_g_TuCeng WHERE ZKBH IS NULL;",
         "0",
         {}},
        {"layers without a code but no such hole",
         "DELETE FROM z_ZuanKong WHERE ZKBH IS NULL;",
         "0",
         {"钻孔表: 没有编号的 1 条土层记录(z_g_TuCeng)没有导入"}},
        {"three holes and two pits without a code, blanks are none",
         "INSERT INTO z_ZuanKong (GCSY, ZKBH, ZKLX, ZKSFCY, ZKH, ZKV) VALUES (1, '  ', '钻孔', 1, 20, 1), "
         "(1, '', '探井', 1, 21, 1), (1, NULL, '取水井孔', 1, 22, 1);"
         "INSERT INTO z_g_TuCeng (GCSY, ZKBH, TCCDSD, TCHD, TCZCBH) VALUES (1, ' ', 6.0, 6.0, '1');",
         "1",
         {"钻孔表: 4 个钻孔没有编号(ZKBH)，只导入了其中第一个(不带编号)；没有编号的 2 条土层记录(z_g_TuCeng)没有导入",
          "探井表: 2 个探井没有编号(ZKBH)，只导入了其中第一个(不带编号)；没有编号的 2 条土层记录(z_g_TuCeng)没有导入"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_dir / "source.db");
        openSource(Edition::V9, {"import_source_holes.sql"}, c.sql);
        tool().ImportSoilLayers();
        tool().ImportBoreholes();
        tool().ImportTestPits();
        EXPECT_EQ(tool().m_arrImportFailures, Strings{});
        EXPECT_EQ(tool().m_arrImportNotes, c.notes);
        EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong WHERE GongChengXuHao = 0 AND ZuanKongBianHao IS NULL"),
                  Strings{c.uncoded});
        tool().m_arrImportNotes.clear();
    }
    // The sequence shows them in its one summary, as information.
    m_messages.clear();
    EXPECT_EQ(tool().RunFullImportSequence(), 0);
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].caption, "提示");
    EXPECT_NE(m_messages.texts()[0].find("探井表: 2 个探井没有编号(ZKBH)"), std::string::npos) << m_messages.texts()[0];
}

TEST_F(HolesImportCases, ASegmentWhoseLayerHasNoTypeGetsTypeOne)
{
    // No layer import before: the layer types of g_TuCeng do not know the codes.
    openSource(Edition::V9, {"import_source_holes.sql"});
    exec("INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuCengBianHao) VALUES (0, 0, 6, '3-1')");
    tool().ImportBoreholes();
    EXPECT_EQ(column("SELECT TuCengLeiXingXuHao FROM g_ZuanKongMX WHERE ZuanKongXuHao = 1 ORDER BY CengXuHao"),
              (Strings{"1", "6", "6", "1"}));
}
} // namespace
