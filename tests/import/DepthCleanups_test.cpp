/*
 * Checks how probe readings become depth intervals, how these find the borehole they belong to,
 * and how the detail rows of that borehole are then cut by them. The interval tests compare the
 * result of one call as text. The cutting tests build rows with hole() and intervals with
 * matched(), let one function change the rows in place, and compare what left() shows of them.
 * Removed rows stay in the vector with their deleted mark, so left() has to filter them out.
 */
#include "import/DepthCleanups.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
using namespace DepthCleanups;
using Strings = std::vector<std::string>;

// %g keeps six significant digits and drops trailing zeros: 10.0 reads "10", 0.1 + 0.2 reads
// "0.3", and 2.0004 still shows its last digit. A difference beyond the sixth digit goes unseen in
// the expected strings.
std::string depth(double d)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", d);
    return text;
}

// Each segment ends in "; ", the last one too, so expected strings need that ending; an empty list
// gives "".
std::string text(const std::vector<ProbeSegment>& segments)
{
    std::string out;
    for (const ProbeSegment& s : segments)
        out += s.code + " " + depth(s.from) + "-" + depth(s.to) + "; ";
    return out;
}

// The rows left, as "owner/layer start-end" ("+" marks a row added, "*" one changed).
Strings left(const std::vector<DetailRow>& rows)
{
    Strings out;
    for (const DetailRow& r : rows)
        if (!r.deleted)
            out.push_back(std::to_string(r.owner) + "/" + std::to_string(r.layer) + " " + depth(r.start) + "-" +
                          depth(r.end) + (r.id == 0 ? "+" : r.changed ? "*" : ""));
    return out;
}

// Layers count from 1 in the order the spans are given. One call makes the rows of one owner; for
// two owners the results have to be joined.
std::vector<DetailRow> hole(std::initializer_list<std::pair<double, double>> spans, int owner = 1)
{
    std::vector<DetailRow> rows;
    int layer = 1;
    for (const auto& [s, e] : spans) {
        DetailRow row;
        // Must not be 0, because left() takes id 0 for a row added by the cut.
        row.id = layer;
        row.owner = owner;
        row.layer = layer++;
        row.start = s;
        row.end = e;
        row.layerType = 3;
        rows.push_back(row);
    }
    return rows;
}

// Sets the owner directly, so the cutting tests do not depend on MatchSegments. The code is "K1"
// whatever the owner, which shows that the cuts go by the owner and not by the code.
std::vector<ProbeSegment> matched(std::initializer_list<std::pair<double, double>> spans, int owner = 1)
{
    std::vector<ProbeSegment> segments;
    for (const auto& [f, t] : spans)
        segments.push_back({"K1", f, t, owner});
    return segments;
}

// Puts the value into the field its kind is judged by and 1.0 into the other: kind 1 with value 0
// gives 0, 1.0, 1.0, while kind 2 with value 0 gives 1.0, 0, 1.0. A zero therefore tests one field
// at a time.
CptReading cpt(const char* hole, std::optional<double> at, int kind, double value, double second = 1.0)
{
    return {hole, at, kind, kind == 1 ? value : 1.0, kind == 1 ? 1.0 : value, second};
}

// A reading without a value gives no interval of its own but still sets the start of the next: 4 m
// without and 6 m with a value give 4-6, not 0-6. In the double bridge case the reading at 1 m has
// a second value of 0, so only 1-2 comes out.
TEST(DepthCleanups, ConeReadingsWithValuesGiveTheIntervalsFromTheReadingBefore)
{
    struct Case
    {
        const char* what;
        std::vector<CptReading> readings;
        const char* intervals;
    } cases[] = {
        {"all with values", {cpt("K1", 1, 1, 2), cpt("K1", 2, 1, 2), cpt("K1", 3, 1, 2)}, "K1 0-1; K1 1-2; K1 2-3; "},
        {"the last without", {cpt("K1", 1, 1, 2), cpt("K1", 2, 1, 2), cpt("K1", 3, 1, 0)}, "K1 0-1; K1 1-2; "},
        {"a later with, after one without", {cpt("K1", 4, 1, 0), cpt("K1", 6, 1, 2)}, "K1 4-6; "},
        {"a new hole starts at 0, case ignored", {cpt("K1", 2, 1, 2), cpt("k1", 3, 1, 2), cpt("K2", 5, 1, 2)},
         "K1 0-2; k1 2-3; K2 0-5; "},
        {"double bridge needs both readings", {cpt("K1", 1, 2, 2, 0), cpt("K1", 2, 2, 2, 2)}, "K1 1-2; "},
        {"a kind without readings of its own", {cpt("K1", 1, 4, 2)}, ""},
        // A reading without depth is passed over; it does not take the hole before's depth.
        {"no depth", {cpt("K0", 7, 1, 2), cpt("K1", std::nullopt, 1, 2), cpt("K1", 2, 1, 2)}, "K0 0-7; K1 0-2; "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(CptIntervalsWithValues(c.readings)), c.intervals) << c.what;
}

// The start is the depth of the reading before in the same hole, whatever its kind. A value as
// small as 0.0005 counts as no reading, so K2 gives 0-1.
TEST(DepthCleanups, IntervalsWithoutReadingsChainEveryKindOfAHole)
{
    const std::vector<DptReading> dpt = {
        {"K1", 0.0, 1, 0},   // at the surface: no segment, no start
        {"K1", 1.0, 1, 5},
        {"K1", 2.0, 2, 7},
        {"K1", 3.5, 1, 0},   // the light reading after a heavy one: 2.0-3.5, not 0-3.5
        {"K2", 1.0, 3, 0.0005},
    };
    // The reading at 3 m has one value of 0 and a second of 1.0 and is not listed; the one at 4 m
    // has 0 in both and gives 3-4, starting at the unlisted reading.
    const std::vector<CptReading> cones = {cpt("K3", 1, 1, 2), cpt("K3", 2, 1, 0), cpt("K3", 3, 2, 0, 1.0),
                                           cpt("K3", 4, 3, 0, 0)};
    EXPECT_EQ(text(IntervalsWithoutReadings(dpt, cones)),
              "K1-动力触探-轻型 2-3.5; K2-动力触探-超重型 0-1; K3-静力触探-单桥 1-2; K3-静力触探-多桥 3-4; ");
}

// "zk1" fits both "ZK1" (3) and "zK1" (5), and the later entry wins. A code without an owner keeps
// its -1, which the cuts then pass over.
TEST(DepthCleanups, SegmentsMatchTheLastOwnerOfTheirCodeWithoutCase)
{
    std::vector<ProbeSegment> segments = {{"zk1", 0, 1, -1}, {"ZK2", 0, 1, -1}, {"ZK9", 0, 1, -1}};
    MatchSegments(segments, {{"ZK1", 3}, {"Zk2", 4}, {"zK1", 5}});
    EXPECT_EQ(segments[0].matched, 5);
    EXPECT_EQ(segments[1].matched, 4);
    EXPECT_EQ(segments[2].matched, -1);
}

// A case of a clean-up: rows and intervals in, the rows left out.
struct CutCase
{
    const char* what;
    std::vector<DetailRow> rows;
    std::vector<ProbeSegment> segments;
    Strings left;
};

// The layer numbers show the renumbering after a split: 0-10 cut by 4-6 becomes layer 1 (0-4),
// layer 2 (4-6, deleted) and layer 3 (6-10, added). With 0-2 and 2-5 cut by 1-3, two splits make
// four layers, and 1 and 4 remain.
TEST(DepthCleanups, BoreholeDetailIsSplitAndCutByTheIntervals)
{
    CutCase cases[] = {
        {"readings at 1, 2, 3 on one row", hole({{0, 10}}), matched({{0, 1}, {1, 2}, {2, 3}}), {"1/4 3-10+"}},
        {"an interval inside a row cuts it in three", hole({{0, 10}}), matched({{4, 6}}), {"1/1 0-4*", "1/3 6-10+"}},
        {"touching rows: no split, both covered ends move", hole({{0, 2}, {2, 5}, {5, 8}}), matched({{2, 5}}),
         {"1/1 0-2", "1/3 5-8"}},
        {"overlapping two rows", hole({{0, 2}, {2, 5}}), matched({{1, 3}}), {"1/1 0-1*", "1/4 3-5+"}},
        {"an interval below the last row cuts only at its top", hole({{0, 4}}), matched({{3, 9}}), {"1/1 0-3*"}},
        // Within 0.001 counts as the row end: no split, the row beyond takes the rounded end.
        {"within the tolerance", hole({{0, 2.0004}, {2.0004, 5}}), matched({{2.0, 3.0}}),
         {"1/1 0-2*", "1/3 3-5+"}},
        {"another borehole's interval", hole({{0, 10}}), matched({{4, 6}}, 2), {"1/1 0-10"}},
        {"an unmatched interval", hole({{0, 10}}), matched({{4, 6}}, -1), {"1/1 0-10"}},
        {"a row covered whole", hole({{0, 3}}), matched({{0, 3}}), {}},
    };
    for (CutCase& c : cases) {
        CutBoreholeDetail(c.rows, c.segments);
        EXPECT_EQ(left(c.rows), c.left) << c.what;
    }
    // A split row passes its water levels, layer type and drilling kind on.
    std::vector<DetailRow> rows = hole({{0, 10}});
    rows[0].waterStart = 1.5;
    rows[0].drillKind = 1;
    CutBoreholeDetail(rows, matched({{4, 6}}));
    // The covered part 4-6 is still counted, though left() would show two rows. The assertion also
    // stops the test before rows[2] is read from a shorter vector.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].waterStart, DbValue(1.5));
    EXPECT_EQ(rows[2].layerType, DbValue(3));
    EXPECT_EQ(rows[2].drillKind, DbValue(1));
}

// Here a row can lose its top, its bottom or all of itself, but never becomes two: 0-10 around 4-6
// stays whole, where the borehole cut leaves 0-4 and 6-10. The remaining rows keep their layer
// numbers, as "1/2 2.5-9*" shows after layer 1 is gone.
TEST(DepthCleanups, InSituDetailLosesTheDepthWithoutReadingsWithoutSplits)
{
    CutCase cases[] = {
        {"the last segment", hole({{0, 1}, {1, 2}, {2, 3}}), matched({{2, 3}}), {"1/1 0-1", "1/2 1-2"}},
        {"a row reaching over the interval", hole({{0, 3}}), matched({{2, 3}}), {"1/1 0-2*"}},
        {"a row around the interval stays", hole({{0, 10}}), matched({{4, 6}}), {"1/1 0-10"}},
        {"a row ending within 0.001 of the top", hole({{0, 2.0005}, {2.0005, 4}}), matched({{2, 4}}), {"1/1 0-2*"}},
        {"nested: the row inside goes", hole({{1, 2}, {2, 9}}), matched({{0.5, 2.5}}), {"1/2 2.5-9*"}},
    };
    for (CutCase& c : cases) {
        CutInSituDetail(c.rows, c.segments);
        EXPECT_EQ(left(c.rows), c.left) << c.what;
    }
}

TEST(DepthCleanups, InSituDetailIsCutAtTheDeepestLayer)
{
    std::vector<DetailRow> rows = hole({{10, 13}, {13, 15}, {9, 12.5}});
    DetailRow other = hole({{0, 20}}, 2)[0];
    rows.push_back(other);
    // The bottom is asked for row by row, so each owner can have its own. The 1000.0 for owner 2
    // lies below its row 0-20, which must come through unmarked.
    CutBelowBottom(rows, [](const DetailRow& r) { return r.owner == 1 ? 12.5004 : 1000.0; });
    // Ends below the bottom take it rounded; a row starting below it goes; a row ending on it stays.
    EXPECT_EQ(left(rows), (Strings{"1/1 10-12.5*", "1/3 9-12.5", "2/1 0-20"}));
}

// Unlike the cuts by intervals, this one has no 0.001 tolerance: a row from 3.0004 is removed,
// while one from exactly 3.0 is kept and shortened to 3-3.
TEST(DepthCleanups, TheCutAtTheDeepestLayerComparesExactly)
{
    // A hole whose layers end at 3.0 m.
    struct Case
    {
        const char* what;
        std::pair<double, double> row;
        Strings left;
    } cases[] = {
        {"ending on the bottom", {2.0, 3.0}, {"1/1 2-3"}},
        {"starting on the bottom: kept, with no length", {3.0, 4.0}, {"1/1 3-3*"}},
        {"starting 0.0004 below it", {3.0004, 4.0}, {}},
        {"ending 0.0004 below it", {2.0, 3.0004}, {"1/1 2-3*"}},
    };
    for (const Case& c : cases) {
        std::vector<DetailRow> rows = hole({c.row});
        CutBelowBottom(rows, [](const DetailRow&) { return 3.0; });
        EXPECT_EQ(left(rows), c.left) << c.what;
    }
    // A row of no test is passed over.
    std::vector<DetailRow> orphan = hole({{5.0, 6.0}}, -1);
    CutBelowBottom(orphan, [](const DetailRow&) { return 3.0; });
    EXPECT_EQ(left(orphan), Strings{"-1/1 5-6"});
}
} // namespace
