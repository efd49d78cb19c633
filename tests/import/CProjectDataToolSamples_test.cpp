// Samples of both editions into g_QuYang.
#include "import/ImportTestDatabase.h"

#include <gtest/gtest.h>

namespace
{
using Strings = std::vector<std::string>;

class SamplesImport : public ImportTestDatabase
{
protected:
    Strings samples() const
    {
        return rows("SELECT TuYangXuHao, TuYangBianHao, ShuiWeiShenDu, QuYangShenDu, BiaoZhunXuHao FROM g_QuYang "
                    "WHERE GongChengXuHao = 0 ORDER BY TuYangXuHao");
    }
};

TEST_F(SamplesImport, OlderEditionsTakeEveryKindFromTheSampleTableWithTheHolesWaterDepth)
{
    openSource(Edition::Older, {"import_source_holes.sql", "import_source_samples.sql", "import_source_samples_older.sql"});
    tool().ImportSamples();
    EXPECT_EQ(tool().m_arrImportFailures, Strings{});
    // Order hole, sample, depth; " zk1 "/" qy1" repeats ZK1/QY1 of kind 0 and is left out; a sample
    // without a kind is undisturbed soil; ZK1's water depth is 2.5.
    EXPECT_EQ(samples(), (Strings{
                             "1|Z'K5-QY'1-取土不扰动|0.0|1.0|0",
                             "2|ZK1-QY1-取土不扰动|2.5|2.5|0",
                             "3|ZK1-QY1-取土扰动|2.5|2.5|0",
                             "4|ZK1-SY1-取水|2.5|1.2|0",
                             "5|ZK2-QY2-取土不扰动|0.0|4.0|0",
                             "6|ZK2-YS1-取岩|0.0|6.0|0",
                         }));
    // The sample of kind 7 has no code: it is left out and named.
    EXPECT_EQ(tool().m_arrImportNotes, Strings{"取样表: 样品 ZK3-QY9 的取样类型(QYLX)无法识别"});
}

TEST_F(SamplesImport, Edition9TakesRockAndWaterSamplesFromTheirOwnTablesInOneNumbering)
{
    openSource(Edition::V9, {"import_source_holes.sql", "import_source_samples.sql", "import_source_samples_v9.sql"});
    tool().ImportSamplesV9();
    EXPECT_EQ(tool().m_arrImportFailures, Strings{});
    // Soil 1-4, rock 5-6 (a repeated code written again), water 7; no water depths.
    EXPECT_EQ(samples(), (Strings{
                             "1|Z'K5-QY'1-取土不扰动|0.0|1.0|0",
                             "2|ZK1-QY1-取土不扰动|0.0|2.5|0",
                             "3|ZK1-QY1-取土扰动|0.0|2.5|0",
                             "4|ZK2-QY2-取土不扰动|0.0|4.0|0",
                             "5|ZK2-YS1-取岩|0.0|6.0|0",
                             "6|zk2-ys1-取岩|0.0|7.0|0",
                             "7|ZK1-SY1-取水|0.0|1.2|0",
                         }));
}

TEST_F(SamplesImport, Edition9WithoutSoilSamplesStillTakesRockAndWater)
{
    openSource(Edition::V9, {"import_source_samples_v9.sql"});
    exec("INSERT INTO g_QuYang (BiaoZhunXuHao, GongChengXuHao, TuYangXuHao, TuYangBianHao) VALUES (0, 0, 1, 'OLD')");
    tool().ImportSamplesV9();
    EXPECT_EQ(column("SELECT TuYangBianHao FROM g_QuYang WHERE GongChengXuHao = 0 ORDER BY TuYangXuHao"),
              (Strings{"ZK2-YS1-取岩", "zk2-ys1-取岩", "ZK1-SY1-取水"}));
    // No sample at all: the old rows go, none come.
    tool().m_nSourceProjectIndex = 3;
    tool().ImportSamplesV9();
    EXPECT_EQ(column("SELECT count(*) FROM g_QuYang WHERE GongChengXuHao = 0"), Strings{"0"});
}

TEST_F(SamplesImport, FieldWorkNotChosenLeavesTheSamples)
{
    openSource(Edition::Older, {"import_source_holes.sql", "import_source_samples.sql"});
    exec("INSERT INTO g_QuYang (BiaoZhunXuHao, GongChengXuHao, TuYangXuHao, TuYangBianHao) VALUES (0, 0, 1, 'OLD')");
    session().categories[0] = 0;
    tool().ImportSamples();
    EXPECT_EQ(column("SELECT TuYangBianHao FROM g_QuYang WHERE GongChengXuHao = 0"), Strings{"OLD"});
}
} // namespace
