#pragma once
// The depth clean-ups after an import, as functions over rows: the probe readings of the source
// become depth intervals (ProbeSegment), and the intervals cut the detail rows of the boreholes
// (g_ZuanKongMX) or of the in-situ tests (g_YuanWeiMX1). The caller reads the rows, runs these
// and writes back what changed; nothing here touches a database.
//
// Depths compare with a tolerance of 0.001 m where said: two depths are level when they differ by
// less than 0.001; a >= b is a > b or level, a <= b is a < b or level. Every depth written is
// rounded to 3 decimals.

#include "db/DbValue.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One depth interval taken from probe readings.
struct ProbeSegment
{
    // The hole code of the readings (borehole clean-up) or the test name (in-situ clean-up).
    std::string code;
    // From and to depth, metres.
    double from = 0;
    double to = 0;
    // The number of the borehole or test whose code equals code; -1 while none matches.
    int32_t matched = -1;
};

namespace DepthCleanups
{
// One static cone penetration reading (z_y_JingTan): its hole, depth (none when null), kind
// (JTLX, 1 when null) and readings (each 1.0 when null): single bridge JTBGRZL, double and multi
// bridge JTZTZL and JTCMZ.
struct CptReading
{
    std::string hole;
    std::optional<double> depth;
    int kind = 1;
    double single = 1.0;
    double tip = 1.0;
    double friction = 1.0;
};

// One dynamic cone penetration reading (z_y_DongTan): hole, depth, kind (DTLX, 1 when null) and
// blow count (DTJS, 1.0 when null).
struct DptReading
{
    std::string hole;
    std::optional<double> depth;
    int kind = 1;
    double blows = 1.0;
};

// One detail row: a depth segment of a borehole or test.
struct DetailRow
{
    // rowid of the stored row; 0 for a row added here.
    long long id = 0;
    // ZuanKongXuHao of the borehole, or YuanWeiXuHao of the test.
    int owner = -1;
    // CengXuHao.
    int layer = 0;
    double start = 0;
    double end = 0;
    // Columns a split copies to its new row (borehole detail only).
    DbValue waterStart;
    DbValue waterEnd;
    DbValue layerType;
    DbValue drillKind;
    // Set by the clean-ups: the row goes, or its depths changed.
    bool deleted = false;
    bool changed = false;
};

bool Level(double a, double b);

// The intervals of the cone readings that carry values (kind 1 with |single| > 0.001, kinds 2
// and 3 with both |tip| and |friction| > 0.001), in reading order: a hole's first reading stands
// for the depth from 0 down to it, every later one for the depth from the reading before it
// (with values or not) down to its own. Readings come ordered by hole and depth; a change of
// hole is told without regard to case.
std::vector<ProbeSegment> CptIntervalsWithValues(const std::vector<CptReading>& readings);

// The intervals of the readings without values, named as the in-situ import names their tests
// ("K1-动力触探-轻型", "K1-静力触探-双桥", ...): dynamic cone readings whose blow count is below
// 0.001 in magnitude, then cone readings of kind 1 whose single reading, or of kinds 2 and 3
// whose two readings, are below 0.001 in magnitude. An interval runs from the hole's reading
// before it (of whatever kind; a hole's first reading from 0) down to the reading, as the in-situ
// import chains the segments of a hole; a reading at depth 0 gives no segment and is no start.
std::vector<ProbeSegment> IntervalsWithoutReadings(const std::vector<DptReading>& dpt,
                                                   const std::vector<CptReading>& cpt);

// Gives every segment whose code equals an owner's code (letter case ignored) that owner's
// number; a later owner of the same code wins.
void MatchSegments(std::vector<ProbeSegment>& segments, const std::vector<std::pair<std::string, int>>& owners);

// Borehole detail minus the depth the cone readings cover. For each matched segment, the first row
// of its borehole that strictly holds an end of the segment (no row end level with it) is split
// there: the row ends at it and a new row (layer one above the borehole's greatest) takes the
// rest, copying the water-level depths, the layer type and the drilling kind. Then each row of
// the borehole lies inside a segment (deleted), has its top covered (start := to) or its bottom
// covered (end := from); a row that reaches above and below a segment stays. rows come in the
// order borehole, layer, start; new rows are appended.
void CutBoreholeDetail(std::vector<DetailRow>& rows, const std::vector<ProbeSegment>& segments);

// In-situ detail minus the depth without readings: as CutBoreholeDetail without the splits; a
// top is covered only when the row ends below the segment, a bottom only when it starts above it.
void CutInSituDetail(std::vector<DetailRow>& rows, const std::vector<ProbeSegment>& segments);

// In-situ detail cut at the bottom of its hole's deepest layer: a row starting below it goes, a
// row ending below it ends at it. bottom gives the depth for a row's test.
void CutBelowBottom(std::vector<DetailRow>& rows, const std::function<double(const DetailRow&)>& bottom);
} // namespace DepthCleanups
