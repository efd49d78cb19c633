// The per-hole layer table and the layer-code map that the in-situ import reads.
#include "import/ImportTestDatabase.h"

#include <gtest/gtest.h>

namespace
{
using Strings = std::vector<std::string>;

class LayerDepthMap : public ImportTestDatabase
{
};

TEST_F(LayerDepthMap, OneRecordPerHoleCodesTrimmedAndWithoutCaseAndTheTypesOfTheTarget)
{
    openSource(Edition::Older, {"import_source_holes.sql"});
    tool().ImportSoilLayers();
    ASSERT_TRUE(tool().BuildLayerDepthMap());
    Strings records;
    for (const LayerDepthRecord& record : tool().m_arrLayerDepths) {
        std::string line = record.holeCode + ":";
        for (size_t i = 0; i < record.layerCodes.size(); ++i)
            line += " " + record.layerCodes[i] + "@" + std::to_string(int(record.bottomDepths[i] * 10));
        records.push_back(line);
    }
    // Rows without a hole code come first and form one record; " zk1 " joins ZK1.
    EXPECT_EQ(records, (Strings{
                           ": 1-0-0@20",
                           "TJ1: 1-0-0@20 3-1-0@50 4-0-0@80",
                           "TJ2: 1-0-0@15",
                           "TJ3: 2-0-0@25",
                           "Z'K5: 3-20-0@10",
                           "ZK1: 1-0-0@20 3-1-0@50 3-1-0@70 3-10-0@95",
                           "ZK2: 1-0-0@15 5-0-0@40",
                           "ZK3: 2-0-0@30",
                           "ZK4: 9-0-0@20",
                       }));
    const LayerTypeMap types = {{"1", 1}, {"3-1", 2}, {"3-10", 3}, {"5", 4},
                                              {"2", 5}, {"9", 6},   {"4", 7},    {"3-20", 8}};
    EXPECT_EQ(tool().m_mapLayerIndex, types);
}

TEST_F(LayerDepthMap, FailsWithoutLayersOrWithoutLayerTypes)
{
    openSource(Edition::V9, {"import_source_holes.sql"});
    // The target project has no layer types yet: the records are built, the map is not.
    EXPECT_FALSE(tool().BuildLayerDepthMap());
    EXPECT_EQ(tool().m_arrLayerDepths.size(), 9u);
    tool().m_nSourceProjectIndex = 3;
    EXPECT_FALSE(tool().BuildLayerDepthMap());
}
} // namespace
