#include "import/DepthCleanups.h"

#include "import/InSituRules.h"
#include "platform/AsciiText.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace
{
using namespace DepthCleanups;

constexpr double kTolerance = 0.001;

bool atLeast(double a, double b)
{
    return a > b || Level(a, b);
}

bool atMost(double a, double b)
{
    return a < b || Level(a, b);
}

// a within from..to, ends included, tolerantly.
bool within(double a, double from, double to)
{
    return atLeast(a, from) && atMost(a, to);
}

double rounded(double depth)
{
    return NumberFormat::RoundDecimal(depth, 3);
}

// Sets a depth of a row, noting a change only when the value changes.
void setDepth(DetailRow& row, double& field, double depth)
{
    const double value = rounded(depth);
    if (field != value) {
        field = value;
        row.changed = true;
    }
}

bool carriesValues(const CptReading& r)
{
    if (r.kind == 1)
        return std::fabs(r.single) > kTolerance;
    if (r.kind == 2 || r.kind == 3)
        return std::fabs(r.tip) > kTolerance && std::fabs(r.friction) > kTolerance;
    return false;
}

bool withoutValues(const CptReading& r)
{
    if (r.kind == 1)
        return std::fabs(r.single) < kTolerance;
    if (r.kind == 2 || r.kind == 3)
        return std::fabs(r.tip) < kTolerance && std::fabs(r.friction) < kTolerance;
    return false;
}

// Walks readings of one probe type hole by hole, calling take(reading, from, to) with the depth of
// the hole's reading before it (0 for the first) for every reading with a depth.
// Mend: a reading without a depth took the depth read last, at a hole's first reading the last
// depth of the hole before, and so cut the wrong hole; it is passed over.
template <class Reading, class Take>
void walkHoles(const std::vector<Reading>& readings, bool skipSurface, Take take)
{
    std::string hole;
    bool first = true;
    double previous = 0;
    for (const Reading& r : readings) {
        if (!r.depth)
            continue;
        if (first || !AsciiText::equalsNoCase(r.hole, hole)) {
            hole = r.hole;
            previous = 0;
            first = false;
        }
        // A reading at the surface has no segment in the in-situ detail and starts none.
        if (skipSurface && std::fabs(*r.depth) < kTolerance)
            continue;
        take(r, previous, *r.depth);
        previous = *r.depth;
    }
}

// The rows of each owner as indexes into rows, in the order of rows; a row added later goes to the
// end of its owner's list, as it lies at the end of rows. Each segment walks only its owner's rows.
using OwnerRows = std::unordered_map<int, std::vector<size_t>>;

OwnerRows rowsByOwner(const std::vector<DetailRow>& rows)
{
    OwnerRows owners;
    for (size_t i = 0; i < rows.size(); ++i)
        owners[rows[i].owner].push_back(i);
    return owners;
}

// The first row of an owner whose start lies strictly above depth and whose end strictly below
// it, split at depth; largest is raised for the new row's layer number.
void splitAt(std::vector<DetailRow>& rows, std::vector<size_t>& ownRows, double depth, int& largest)
{
    for (const size_t i : ownRows) {
        DetailRow& row = rows[i];
        if (row.deleted || !(row.start < depth && depth < row.end))
            continue;
        DetailRow rest = row;
        rest.id = 0;
        rest.layer = ++largest;
        rest.start = rounded(depth);
        rest.end = rounded(row.end);
        rest.changed = true;
        row.end = rounded(depth);
        row.changed = true;
        rows.push_back(rest);
        ownRows.push_back(rows.size() - 1);
        return;
    }
}
} // namespace

namespace DepthCleanups
{
bool Level(double a, double b)
{
    return std::fabs(a - b) < kTolerance;
}

std::vector<ProbeSegment> CptIntervalsWithValues(const std::vector<CptReading>& readings)
{
    std::vector<ProbeSegment> segments;
    walkHoles(readings, false, [&](const CptReading& r, double from, double to) {
        if (carriesValues(r))
            segments.push_back({r.hole, from, to, -1});
    });
    return segments;
}

std::vector<ProbeSegment> IntervalsWithoutReadings(const std::vector<DptReading>& dpt,
                                                   const std::vector<CptReading>& cpt)
{
    // Mend: every change of kind in a hole restarted the interval at 0 m, so one zero reading
    // between readings of another kind removed the hole's depth from the surface down; the
    // interval is the segment the in-situ import made for the reading.
    std::vector<ProbeSegment> segments;
    walkHoles(dpt, true, [&](const DptReading& r, double from, double to) {
        if (r.kind >= 1 && r.kind <= 3 && std::fabs(r.blows) < kTolerance)
            segments.push_back({r.hole + InSituRules::TestCodeSuffix(InSituRules::Method::DynamicCone, r.kind), from,
                                to, -1});
    });
    walkHoles(cpt, true, [&](const CptReading& r, double from, double to) {
        if (withoutValues(r))
            segments.push_back({r.hole + InSituRules::TestCodeSuffix(InSituRules::Method::StaticCone, r.kind), from,
                                to, -1});
    });
    return segments;
}

void MatchSegments(std::vector<ProbeSegment>& segments, const std::vector<std::pair<std::string, int>>& owners)
{
    std::unordered_map<std::string, int, AsciiText::NoCaseHash, AsciiText::NoCaseEqual> numbers;
    for (const auto& [code, number] : owners)
        numbers[code] = number;
    for (ProbeSegment& segment : segments)
        if (auto found = numbers.find(segment.code); found != numbers.end())
            segment.matched = found->second;
}

void CutBoreholeDetail(std::vector<DetailRow>& rows, const std::vector<ProbeSegment>& segments)
{
    OwnerRows owners = rowsByOwner(rows);
    for (const ProbeSegment& segment : segments) {
        auto own = owners.find(segment.matched);
        if (segment.matched < 0 || own == owners.end())
            continue;
        bool fromFound = false, toFound = false;
        int largest = -1;
        for (const size_t i : own->second) {
            const DetailRow& row = rows[i];
            if (row.deleted)
                continue;
            largest = std::max(largest, row.layer);
            fromFound = fromFound || Level(row.start, segment.from) || Level(row.end, segment.from);
            toFound = toFound || Level(row.start, segment.to) || Level(row.end, segment.to);
            if (fromFound && toFound)
                break;
        }
        if (!fromFound)
            splitAt(rows, own->second, segment.from, largest);
        if (!toFound)
            splitAt(rows, own->second, segment.to, largest);
    }
    for (const ProbeSegment& segment : segments) {
        auto own = owners.find(segment.matched);
        if (segment.matched < 0 || own == owners.end())
            continue;
        const double f = segment.from, t = segment.to;
        for (const size_t i : own->second) {
            DetailRow& row = rows[i];
            if (row.deleted || !atMost(row.start, row.end))
                continue;
            const bool top = within(row.start, f, t), bottom = within(row.end, f, t);
            if (top && bottom) {
                row.deleted = true;
            } else if (top) {
                setDepth(row, row.start, t);
            } else if (bottom) {
                setDepth(row, row.end, f);
            }
        }
    }
}

void CutInSituDetail(std::vector<DetailRow>& rows, const std::vector<ProbeSegment>& segments)
{
    const OwnerRows owners = rowsByOwner(rows);
    for (const ProbeSegment& segment : segments) {
        auto own = owners.find(segment.matched);
        if (segment.matched < 0 || own == owners.end())
            continue;
        const double f = segment.from, t = segment.to;
        for (const size_t i : own->second) {
            DetailRow& row = rows[i];
            if (row.deleted || row.start > row.end)
                continue;
            const bool top = within(row.start, f, t), bottom = within(row.end, f, t);
            if (top && bottom) {
                row.deleted = true;
            } else if (top && row.end > t) {
                setDepth(row, row.start, t);
            } else if (bottom && row.start < f) {
                setDepth(row, row.end, f);
            }
        }
    }
}

void CutBelowBottom(std::vector<DetailRow>& rows, const std::function<double(const DetailRow&)>& bottom)
{
    for (DetailRow& row : rows) {
        if (row.deleted || row.owner < 0)
            continue;
        const double depth = bottom(row);
        if (row.start > depth) {
            row.deleted = true;
        } else if (row.end > depth) {
            // Mend: the first row of a test took the bottom unrounded, the later ones rounded.
            setDepth(row, row.end, depth);
        }
    }
}
} // namespace DepthCleanups
