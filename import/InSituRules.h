#pragma once
// The row rules of the in-situ import: the segments that the readings of a method give, the
// start of a standard penetration segment, and the layer type in which a segment ends. Readings
// come in the order hole, depth; holes are told apart without regard to letter case.

#include "db/DbValue.h"
#include "import/InvestigationImport.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace InSituRules
{
// The four in-situ methods.
enum class Method { StandardPenetration, DynamicCone, StaticCone, VaneShear };

// The suffix a test code gets after its hole code: "-标准贯入"; "-动力触探-" and 轻型, 重型, 超重型
// for kinds 1 to 3; "-静力触探-" and 单桥, 双桥, 多桥, followed by "-加测孔压" when the test's
// first reading measured pore pressure; "-十字板剪切". kind is 1 to 3 for the cone methods.
std::string TestCodeSuffix(Method method, int kind = 1, bool porePressure = false);

// The hole code of a test code that ends with one of the suffixes above (the code without it);
// nothing for a code without such an ending (a test typed in by hand).
std::optional<std::string> HoleOfTestCode(const std::string& testCode);

// One reading as the segment pass sees it.
struct Reading
{
    // Hole code, trimmed.
    std::string hole;
    // Depth of the reading, metres (the segment's end; 0 for a null).
    double depth = 0;
    // Standard penetration only: the segment's start (SptStart).
    double start = 0;
    // False when the reading belongs to no test (it then gives no row but still moves the chain).
    bool hasTest = true;
};

// One segment to write.
struct Segment
{
    // Index of its reading.
    size_t reading = 0;
    // CengXuHao: running number within the hole, from 1.
    int layer = 0;
    double from = 0;
    double to = 0;
};

// The segments of a method's readings. Chained methods (dynamic and static cone penetration,
// vane shear): a hole's readings form one run of contiguous segments, from 0 down to the first
// and from each reading's depth down to the next, whatever the kind; standard penetration:
// each reading stands for itself, from its start to its depth. A reading at depth 0 (below
// 0.001 m) gives no segment and leaves the chain as it was. One running number per hole.
std::vector<Segment> Segments(const std::vector<Reading>& readings, bool chained);

// The start of a standard penetration segment: its depth minus the penetration length, which
// is in centimetres in edition 9.0 and in metres before; a null length is 30 cm (0.3 m).
double SptStart(double depth, const DbValue& length, bool edition9);

// The layer type of a segment of hole ending at depth: the first layer of the hole's record
// whose bottom lies below the depth (both rounded to 3 decimals, as the segment is stored: a
// segment ending on a bottom takes the layer below), looked up by its normalised code; 1 when
// the hole has no record, no layer lies below, the code is empty or has no type. Codes compare
// without regard to letter case.
int LayerTypeAt(const std::vector<LayerDepthRecord>& records, const LayerTypeMap& types,
                const std::string& hole, double depth);
} // namespace InSituRules
