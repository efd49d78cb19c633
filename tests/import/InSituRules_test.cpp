#include "import/InSituRules.h"

#include <gtest/gtest.h>

namespace
{
using namespace InSituRules;

TEST(InSituRules, StandardPenetrationStartsAtItsLengthAboveTheReading)
{
    struct Case
    {
        DbValue length;
        bool edition9;
        double start;
    } cases[] = {{30, true, 4.7}, {0.3, false, 4.7}, {DbValue(), true, 4.7}, {DbValue(), false, 4.7}, {45, true, 4.55}};
    for (const Case& c : cases)
        EXPECT_NEAR(SptStart(5.0, c.length, c.edition9), c.start, 1e-12) << c.length.toText();
}

TEST(InSituRules, ATestCodeIsItsHoleCodeAndTheEndingOfItsMethod)
{
    struct Case
    {
        Method method;
        int kind;
        bool pore;
        const char* suffix;
    } cases[] = {
        {Method::StandardPenetration, 1, false, "-标准贯入"},       {Method::DynamicCone, 1, false, "-动力触探-轻型"},
        {Method::DynamicCone, 3, false, "-动力触探-超重型"},        {Method::StaticCone, 2, false, "-静力触探-双桥"},
        {Method::StaticCone, 3, true, "-静力触探-多桥-加测孔压"}, {Method::VaneShear, 1, false, "-十字板剪切"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TestCodeSuffix(c.method, c.kind, c.pore), c.suffix);
        // The hole code comes back whole, dashes and all.
        EXPECT_EQ(HoleOfTestCode(std::string("ZK-1") + c.suffix), "ZK-1") << c.suffix;
    }
    EXPECT_EQ(HoleOfTestCode("K1-动力触探-重型"), "K1");
    EXPECT_EQ(HoleOfTestCode("K1-补测"), std::nullopt);
    EXPECT_EQ(HoleOfTestCode("-标准贯入"), std::nullopt);
}

TEST(InSituRules, ChainedReadingsFormOneRunPerHole)
{
    // Readings of two kinds interleaved in K1, one at 0 m, one without a test, then K2.
    const std::vector<Reading> readings = {
        {"K1", 0.0, 0, true}, {"K1", 1.0, 0, true}, {"k1", 2.0, 0, true}, {"K1", 2.5, 0, false},
        {"K1", 3.5, 0, true}, {"K2", 0.5, 0, true},
    };
    std::string out;
    for (const Segment& s : Segments(readings, true))
        out += std::to_string(s.reading) + ":" + std::to_string(s.layer) + " " + std::to_string(s.from).substr(0, 3) +
               "-" + std::to_string(s.to).substr(0, 3) + "; ";
    EXPECT_EQ(out, "1:1 0.0-1.0; 2:2 1.0-2.0; 4:3 2.5-3.5; 5:1 0.0-0.5; ");

    // A hole whose first reading has no test: the next segment starts below that reading.
    const std::vector<Segment> below = Segments({{"K3", 1.0, 0, false}, {"K3", 2.0, 0, true}}, true);
    ASSERT_EQ(below.size(), 1u);
    EXPECT_EQ(below[0].layer, 1);
    EXPECT_EQ(below[0].from, 1.0);
    EXPECT_EQ(below[0].to, 2.0);

    const std::vector<Reading> spt = {{"K1", 5.0, 4.7, true}, {"K1", 8.0, 7.7, true}, {"K2", 3.0, 2.7, true}};
    const std::vector<Segment> segments = Segments(spt, false);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[1].layer, 2);
    EXPECT_EQ(segments[1].from, 7.7);
    EXPECT_EQ(segments[2].layer, 1);
}

TEST(InSituRules, ASegmentTakesTheLayerItEndsIn)
{
    const std::vector<LayerDepthRecord> records = {{"K1", {"1-0-0", "3-1-0", "4-0-0"}, {2.0, 5.0, 8.0}},
                                                   {"K2", {"5-0-0", "6-0-0"}, {2.1, 5.2}},
                                                   {"K3", {"8-a-0"}, {4.0}}};
    const LayerTypeMap types = {{"1", 1}, {"3-1", 2}, {"5", 5}, {"6", 6}, {"8-A", 7}};
    struct Case
    {
        const char* hole;
        double end;
        int type;
    } cases[] = {
        {"K1", 1.5, 1}, {"k1", 2.0, 2}, // ending on a bottom: the layer below
        {"K1", 6.0, 1},                 // code 4 has no type
        {"K1", 9.0, 1},                 // below every layer
        {"K9", 1.0, 1},                 // a hole without layers
        // Depths as stored, to the millimetre: a reading kept as a single-precision number
        // (2.0999999046...) ends on the bottom 2.1 as its segment 0.000-2.100 shows.
        {"K2", double(2.1f), 6},
        {"K2", 2.0996, 6},
        {"K2", 2.0994, 5},
        // The layer import made one type of 8-A and 8-a.
        {"K3", 1.0, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerTypeAt(records, types, c.hole, c.end), c.type) << c.hole << " " << c.end;
}
} // namespace
