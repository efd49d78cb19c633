#include "import/InSituRules.h"
#include "platform/NumberFormat.h"

#include "platform/AsciiText.h"

#include <cmath>

namespace InSituRules
{
std::string TestCodeSuffix(Method method, int kind, bool porePressure)
{
    static const char* const kDynamic[] = {"轻型", "重型", "超重型"};
    static const char* const kStatic[] = {"单桥", "双桥", "多桥"};
    const size_t k = size_t(kind >= 1 && kind <= 3 ? kind - 1 : 0);
    switch (method) {
    case Method::StandardPenetration: return "-标准贯入";
    case Method::DynamicCone: return std::string("-动力触探-") + kDynamic[k];
    case Method::StaticCone: return std::string("-静力触探-") + kStatic[k] + (porePressure ? "-加测孔压" : "");
    case Method::VaneShear: return "-十字板剪切";
    }
    return {};
}

std::optional<std::string> HoleOfTestCode(const std::string& testCode)
{
    std::vector<std::string> suffixes = {TestCodeSuffix(Method::StandardPenetration), TestCodeSuffix(Method::VaneShear)};
    for (int kind = 1; kind <= 3; ++kind)
        for (bool pore : {false, true}) {
            suffixes.push_back(TestCodeSuffix(Method::StaticCone, kind, pore));
            if (!pore)
                suffixes.push_back(TestCodeSuffix(Method::DynamicCone, kind));
        }
    for (const std::string& suffix : suffixes)
        if (testCode.size() > suffix.size() &&
            testCode.compare(testCode.size() - suffix.size(), suffix.size(), suffix) == 0)
            return testCode.substr(0, testCode.size() - suffix.size());
    return std::nullopt;
}

std::vector<Segment> Segments(const std::vector<Reading>& readings, bool chained)
{
    std::vector<Segment> segments;
    std::string previousHole;
    bool started = false;
    // True until the first reading of a hole with a depth: that reading's segment starts at 0.
    bool atSurface = true;
    double previousDepth = 0;
    int counter = 1;
    for (size_t i = 0; i < readings.size(); ++i) {
        const Reading& r = readings[i];
        if (std::fabs(r.depth) < 0.001)
            continue;
        const bool newHole = !started || !AsciiText::equalsNoCase(r.hole, previousHole);
        if (newHole) {
            counter = 1;
            atSurface = true;
        }
        // A reading without a test still ends the depth it stands for: the next segment starts
        // below it, not at the surface.
        const double start = !chained ? r.start : (atSurface ? 0.0 : previousDepth);
        atSurface = false;
        previousDepth = r.depth;
        previousHole = r.hole;
        started = true;
        if (!r.hasTest)
            continue;
        segments.push_back({i, counter++, start, r.depth});
    }
    return segments;
}

double SptStart(double depth, const DbValue& length, bool edition9)
{
    // Mend: a null length counted 0.3 before edition 9.0's division by 100, a segment of 3 mm.
    if (edition9)
        return depth - (length.isNull() ? 30.0 : length.toDouble()) / 100.0;
    return depth - (length.isNull() ? 0.3 : length.toDouble());
}

int LayerTypeAt(const std::vector<LayerDepthRecord>& records, const LayerTypeMap& types,
                const std::string& hole, double depth)
{
    // Mend: the depths were compared as read, so a reading kept in single precision (2.0999999 for
    // 2.1) took the layer above a bottom that its stored segment ends on; both are compared as
    // stored, to 3 decimals.
    const double end = NumberFormat::RoundDecimal(depth, 3);
    for (const LayerDepthRecord& record : records) {
        if (!AsciiText::equalsNoCase(record.holeCode, hole))
            continue;
        for (size_t i = 0; i < record.bottomDepths.size(); ++i) {
            if (NumberFormat::RoundDecimal(record.bottomDepths[i], 3) <= end)
                continue;
            const std::string code = InvestigationImport::NormalizeLayerCode(record.layerCodes[i]);
            // Mend: a code without a type took the type of the segment before (or the kind code).
            auto found = code.empty() ? types.end() : types.find(code);
            return found == types.end() ? 1 : found->second;
        }
        return 1;
    }
    return 1;
}
} // namespace InSituRules
