// The steps of an import sequence share what they read of the source (the layer rows are read
// once for the layer, borehole, test-pit and in-situ steps); a step run on its own reads for
// itself. Both ways must write the same rows, row for row, and tell the same.
#include "import/ImportTestDatabase.h"

#include "db/GlobalConnections.h"
#include "support/FixtureDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{
using Strings = std::vector<std::string>;

// Layers stored out of the order the borehole import walks them: hole ZK7 (also written "zk7 ")
// is stored deepest layer first, A1 holds a layer without a bottom, a blank thickness and two
// layers of one bottom, and the first stored rows of the new codes 8, 7-1 and 6 lie in holes that
// sort after others. The fixture's own codes are types 1 to 8; these become 9 (8), 10 (7-1) and
// 11 (6).
const char* const kOddLayers =
    "INSERT INTO z_ZuanKong (GCSY, ZKBH, ZKLX, ZKSFCY, ZKH, ZKV) VALUES (1, 'ZK7', '钻孔', 1, 10, 1), "
    "(1, 'A1', '钻孔', 1, 11, 1);"
    "INSERT INTO z_g_TuCeng (GCSY, ZKBH, TCCDSD, TCHD, TCZCBH, TCYCBH, TCCYCBH, TCLM, TCMSD) VALUES "
    "(1, 'ZK7', 6.0, 2.0, 8, NULL, NULL, '砾砂', '密实'),"
    "(1, 'zk7 ', 2.0, 2.0, 7, 1, NULL, '黏土', '可塑'),"
    "(1, 'A1', 4.0, '', 6, NULL, NULL, '粉土', '稍密'),"
    "(1, 'ZK7', 4.0, 2.0, 8, 0, 0, '砾砂', '松散'),"
    "(1, 'A1', 4.0, 1.0, 7, 1, 0, NULL, NULL),"
    "(1, 'A1', NULL, 1.0, 6, NULL, NULL, NULL, NULL);";

// Every hole code without blanks at its ends ("zk7 " becomes "zk7", " zk1 " "zk1"): the layers
// then come in the order of the source's index of hole code and depth.
const char* const kTrimmedCodes = "UPDATE z_g_TuCeng SET ZKBH = trim(ZKBH); UPDATE z_ZuanKong SET ZKBH = trim(ZKBH);";

// 1,200 layers of hole ZK1, one code per layer but for six codes first met at stored rows 1,
// 500, 501, 502, 900 and 1,200: the layer step reads the first row of a code whole, a few hundred
// rows at a time.
const char* const kManyLayers =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
    "INSERT INTO z_g_TuCeng (GCSY, ZKBH, TCCDSD, TCHD, TCZCBH, TCYCBH, TCCYCBH, TCLM, TCMSD) "
    "SELECT 1, 'ZK1', 20.0 + i * 0.5, 0.5, 40 + (CASE WHEN i IN (1, 500, 501, 502, 900, 1200) THEN i ELSE 1 END), "
    "NULL, NULL, '粉土', '第' || i || '层' FROM n;";

class SequenceAndSteps : public ImportTestDatabase
{
protected:
    struct Run
    {
        Strings tables;
        Strings failures;
        Strings messages;
    };

    // The fee database as it is now, kept to start each run from.
    void keepFeeDatabase()
    {
        g_Databases[2].Close();
        std::filesystem::copy_file(m_feePath, m_dir / "kept.db", std::filesystem::copy_options::overwrite_existing);
        reopenFee();
    }
    void restoreFeeDatabase()
    {
        g_Databases[2].Close();
        std::filesystem::copy_file(m_dir / "kept.db", m_feePath, std::filesystem::copy_options::overwrite_existing);
        reopenFee();
    }
    void reopenFee()
    {
        ASSERT_TRUE(g_Databases[2].Open(FixtureDatabase::connectionString(m_feePath)))
            << g_Databases[2].GetLastErrorString();
    }

    // The full sequence, or its steps one by one in its order, on a source made afresh.
    // What kOddLayers gives (after the fixture's holes).
    void expectOddLayers();

    Run run(Edition edition, const Strings& fixtures, const std::string& sql, bool asSequence)
    {
        restoreFeeDatabase();
        std::filesystem::remove(m_dir / "source.db");
        openSource(edition, fixtures, sql);
        m_messages.clear();
        CProjectDataTool& t = tool();
        if (asSequence) {
            t.RunFullImportSequence();
        } else {
            const bool v9 = edition == Edition::V9;
            const std::vector<std::function<void()>> steps = {
                [&] { t.ImportSoilLayers(); },
                [&] { t.ImportBoreholes(); },
                [&] { t.ImportTestPits(); },
                [&] { v9 ? t.ImportSamplesV9() : t.ImportSamples(); },
                [&] { t.ImportSptTests(); },
                [&] { t.ImportDynamicPenetrationTests(); },
                [&] { v9 ? t.ImportCptTestsMerged() : t.ImportCptTests("z_y_JingTan", 1); },
                [&] { t.ImportVaneShearTests(); },
                [&] { v9 ? t.ImportLabTestsV9() : t.ImportLabTests(); },
                [&] { t.ImportHighPressureConsolidationTests(); },
                [&] { t.ImportConsolidationTests(); },
                [&] { t.ImportCollapsibilityTests(); },
                [&] { t.ImportDirectShearTests(); },
                [&] { t.ImportTriaxialTests(); },
                [&] { t.ImportExpansiveSoilTests(); },
                [&] { t.ImportWaterAnalyses(); },
                [&] { t.ImportGrainSizeTests(); },
                [&] { t.SplitBoreholeSegmentsByProbes(); },
                [&] { t.SplitInSituSegmentsByProbes(); },
                [&] {
                    if (session().options.cutInSituBeyondLayer)
                        t.TruncateInSituBelowLayers();
                },
            };
            for (const auto& step : steps)
                step();
        }
        Run result;
        result.failures = t.m_arrImportFailures;
        if (!asSequence)
            t.ReportImportFailures();
        result.messages = m_messages.texts();
        result.tables = FixtureDatabase::allRows(m_feePath);
        t.m_arrImportFailures.clear();
        t.m_arrImportNotes.clear();
        return result;
    }
};

TEST_F(SequenceAndSteps, TheSequenceWritesRowForRowWhatItsStepsWriteAlone)
{
    session().options.cutInSituBeyondLayer = 1;
    keepFeeDatabase();
    const Strings holes = {"import_source_holes.sql"};
    const Strings v9 = {"import_source_holes.sql", "import_source_insitu.sql", "import_source_insitu_v9.sql",
                        "import_source_samples.sql", "import_source_samples_v9.sql"};
    const Strings older = {"import_source_holes.sql", "import_source_insitu.sql", "import_source_insitu_older.sql",
                           "import_source_samples.sql", "import_source_samples_older.sql"};
    const struct
    {
        const char* name;
        Edition edition;
        Strings fixtures;
        std::string sql;
    } cases[] = {
        {"9.0, every kind of row", Edition::V9, v9, ""},
        {"older, every kind of row", Edition::Older, older, ""},
        {"layers out of order, with readings", Edition::V9, v9, kOddLayers},
        {"layers out of order, integer layer numbers", Edition::Older, older, kOddLayers},
        {"holes and layers only", Edition::V9, holes, kOddLayers},
        {"hole codes without blanks", Edition::V9, v9, std::string(kOddLayers) + kTrimmedCodes},
        {"codes first met far apart", Edition::V9, v9, kManyLayers},
        {"no layers", Edition::V9, v9, "DELETE FROM z_g_TuCeng;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Run steps = run(c.edition, c.fixtures, c.sql, false);
        const Run sequence = run(c.edition, c.fixtures, c.sql, true);
        EXPECT_EQ(steps.failures, Strings{});
        EXPECT_EQ(sequence.failures, Strings{});
        EXPECT_EQ(sequence.messages, steps.messages);
        EXPECT_EQ(sequence.tables, steps.tables);
        EXPECT_GT(sequence.tables.size(), 100u);
    }
}

// What the odd layers give, worked out by hand: the types numbered in stored order, the segments
// of each hole by bottom depth (a layer without a bottom first, equal bottoms in stored order).
TEST_F(SequenceAndSteps, LayersStoredOutOfOrderAreNumberedAndCutAsTheyAreMeant)
{
    for (const std::string& sql : {std::string(kOddLayers), std::string(kOddLayers) + kTrimmedCodes}) {
        SCOPED_TRACE(sql);
        std::filesystem::remove(m_dir / "source.db");
        openSource(Edition::V9, {"import_source_holes.sql"}, sql);
        ASSERT_EQ(tool().RunFullImportSequence(), 0);
        expectOddLayers();
    }
}

void SequenceAndSteps::expectOddLayers()
{
    EXPECT_EQ(rows("SELECT TuCengLeiXingXuHao, TuCengBianHao, TuShiLeiXing, MiShiDu FROM g_TuCeng "
                   "WHERE GongChengXuHao = 0 AND TuCengLeiXingXuHao > 8 ORDER BY TuCengLeiXingXuHao"),
              (Strings{"9|8|1|密实", "10|7-1|1|可塑", "11|6|1|稍密"}));
    EXPECT_EQ(
        rows("SELECT z.ZuanKongBianHao, d.CengXuHao, d.KaiShiShenDu, d.JieShuShenDu, d.TuCengLeiXingXuHao "
             "FROM g_ZuanKongMX d JOIN g_ZuanKong z ON z.GongChengXuHao = d.GongChengXuHao AND "
             "z.BiaoZhunXuHao = d.BiaoZhunXuHao AND z.ZuanKongXuHao = d.ZuanKongXuHao "
             "WHERE d.GongChengXuHao = 0 AND z.ZuanKongBianHao IN ('ZK7', 'A1') ORDER BY d.ZuanKongXuHao, d.CengXuHao"),
        (Strings{"ZK7|1|0.0|2.0|10", "ZK7|2|2.0|4.0|9", "ZK7|3|4.0|6.0|9", "A1|1|-1.0|0.0|11", "A1|2|4.0|4.0|11",
                 "A1|3|3.0|4.0|10"}));
}

// A value that is no number is told by the step that reads it first, whether the layers were read
// for it alone or shared with the steps before: here the layer step (a layer number of an older
// source) and the first in-situ step (the depth of a layer of a hole that takes no part, which no
// earlier step reads).
TEST_F(SequenceAndSteps, AValueThatIsNoNumberIsToldByTheSameStep)
{
    keepFeeDatabase();
    const Strings fixtures = {"import_source_holes.sql", "import_source_insitu.sql"};
    const struct
    {
        Edition edition;
        std::string sql;
        std::string failure;
    } cases[] = {
        {Edition::Older, "UPDATE z_g_TuCeng SET TCYCBH = 'x' WHERE ZKBH = 'ZK3';",
         "土层表: 勘察数据库中的数据有误: 表z_g_TuCeng中ZKBH为ZK3的记录：TCYCBH的值“x”不是数值"},
        {Edition::V9, "UPDATE z_g_TuCeng SET TCCDSD = 'deep' WHERE ZKBH = 'ZK4';",
         "原位测试表(标准贯入): 勘察数据库中的数据有误: 表z_g_TuCeng中ZKBH为ZK4的记录：TCCDSD的值“deep”不是数值"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        const Strings with = c.edition == Edition::V9 ? Strings{"import_source_insitu_v9.sql"}
                                                      : Strings{"import_source_insitu_older.sql"};
        Strings all = fixtures;
        all.insert(all.end(), with.begin(), with.end());
        const Run steps = run(c.edition, all, c.sql, false);
        const Run sequence = run(c.edition, all, c.sql, true);
        ASSERT_FALSE(steps.failures.empty());
        EXPECT_EQ(steps.failures.front().rfind(c.failure, 0), 0u) << steps.failures.front();
        ASSERT_EQ(sequence.messages.size(), 1u);
        EXPECT_NE(sequence.messages.front().find("失败的一项：\n" + steps.failures.front()), std::string::npos)
            << sequence.messages.front();
    }
}
} // namespace
