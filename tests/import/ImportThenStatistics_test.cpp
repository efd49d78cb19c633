// An imported project priced by "tqadmin stats all": every sample and laboratory test either has
// its price or is counted in the report with the reason.
#include "import/ImportTestDatabase.h"

#include "tools/tqadmin/StatsCommand.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using Strings = std::vector<std::string>;

class ImportThenStatistics : public ImportTestDatabase, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ImportThenStatistics, EveryImportedSampleAndLaboratoryTestIsPricedOrNamedWithItsReason)
{
    const bool v9 = GetParam();
    openSource(v9 ? Edition::V9 : Edition::Older,
               {"import_source_holes.sql", "import_source_samples.sql",
                v9 ? "import_source_samples_v9.sql" : "import_source_samples_older.sql", "import_source_insitu.sql",
                v9 ? "import_source_insitu_v9.sql" : "import_source_insitu_older.sql"});
    ASSERT_EQ(tool().RunFullImportSequence(), 0);
    std::ostringstream out, err;
    ASSERT_EQ(StatsCommand::Run({m_feePath.string(), "0", "all"}, out, err), StatsCommand::kDone) << err.str();

    // Each laboratory row counts once under its item in the laboratory statistics.
    EXPECT_EQ(rows("SELECT ShiNeiXiangMuXuHao, CAST(sum(ShuLiang) AS INTEGER) FROM g_ShiNeiSYTJ WHERE GongChengXuHao = 0 "
                   "GROUP BY 1 ORDER BY 1"),
              rows("SELECT ShiYanXiangMuXuHao, count(*) FROM g_ShiNeiSY WHERE GongChengXuHao = 0 AND ShiFouCanYu = 1 "
                   "GROUP BY 1 ORDER BY 1"));
    // Those whose library price is empty are the ones the report names.
    const std::string emptyPrice =
        column("SELECT CAST(sum(ShuLiang) AS INTEGER) FROM g_ShiNeiSYTJ WHERE GongChengXuHao = 0 AND DanJia = 0")[0];
    EXPECT_EQ(emptyPrice, "8");
    EXPECT_NE(out.str().find("g_ShiNeiSYTJ: " + emptyPrice + " 项的单价为空，按 0 计费"), std::string::npos) << out.str();
    // The import gives a sample no sampler, so none can be priced: the report says so for all.
    const std::string samples = column("SELECT count(*) FROM g_QuYang WHERE GongChengXuHao = 0")[0];
    EXPECT_EQ(samples, v9 ? "7" : "6");
    EXPECT_NE(out.str().find("g_QuYangTJ: " + samples + " 项没有匹配的单价，未计费"), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ImportThenStatistics, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Edition9" : "Older"; });
} // namespace
