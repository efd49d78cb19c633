/*
 * Turns the method texts and measured values of one laboratory record into labelled result rows,
 * held in memory for the caller to write. Labels are built by one joining helper and keep the
 * method text as read, while item, variant and fallback number come from fixed choices here.
 * IsHydrometer and IsConsolidatedUndrained tell a caller when the finerThan002 and porePressure
 * flags matter; GrainSize and Triaxial repeat those checks, so a flag passed with another method
 * has no effect. Apart from two constant tables no state is kept, so calls may come in any order.
 */
#include "import/LabTestRules.h"

#include "platform/AsciiText.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace
{
using LabTestRules::LabTestRow;

bool methodIs(const std::string& method, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const char* name) { return AsciiText::equalsNoCase(method, name); });
}

// The parts joined by "-" (an empty hole code still leaves its "-").
std::string join(std::initializer_list<std::string> parts)
{
    // An empty part still gets its separator: "ZK1", "", "膨胀率" gives "ZK1--膨胀率", so the positions
    // in a label stay fixed.
    std::string text;
    for (const std::string& part : parts) {
        // Finds the first part by address, not by content. This works only while part is a
        // reference into the list; a copy would put "-" before the first part too.
        if (&part != parts.begin())
            text += '-';
        text += part;
    }
    return text;
}
} // namespace

namespace LabTestRules
{
const std::vector<RoutineTest>& SoilSampleTests()
{
    // Entries are filled by position in the order of RoutineTest's fields. Four of these are plain
    // strings, so swapping fields there would still compile and mix up item, variant and suffix.
    static const std::vector<RoutineTest> tests = {
        {"QYZLMD", "密度", "环刀法", "质量密度", 2},   {"QYBZ", "比重", "", "比重", 4},
        {"QYHSL", "含水率", "", "含水率", 1},           {"QYYX", "液限", "碟式仪法", "液限", 10},
        {"QYSY", "塑限", "", "塑限", 12},               {"QYZYPZL", "自由膨胀率", "", "自由膨胀率", 38},
        {"QYPZYL", "膨胀力", "", "膨胀力", 40},
    };
    return tests;
}

const std::vector<RoutineTest>& RockSampleTests()
{
    static const std::vector<RoutineTest> tests = {
        {"HSL", "含水率", "", "含水率", 1},
        {"PZXSY_PZLI", "膨胀力", "", "膨胀力", 40},
    };
    return tests;
}

// The sign is ignored, so -0.5 counts as done. The "> 0.0001" checks further down compare signed
// values with the double constant, so there neither 0.0001 nor a negative value passes.
bool IsDone(double value)
{
    // The bound was a single-precision constant, a little below 0.0001: 0.0001 itself counts.
    return std::fabs(value) > double(0.0001f);
}

bool IsHydrometer(const std::string& method)
{
    return methodIs(method, {"比重计法", "密度计法"});
}

std::vector<LabTestRow> GrainSize(const std::string& hole, const std::string& sample, const std::string& method,
                                  bool finerThan002)
{
    if (IsHydrometer(method))
        return {{join({hole, sample, "颗粒分析", method}) + (finerThan002 ? "-002" : ""), "颗粒分析", "密度计法", 8}};
    return {{join({hole, sample, "颗粒分析", method}), "颗粒分析", "筛析法（砂、砾）", 5}};
}

// An unknown or empty method is not refused but becomes the quick method, number 20. A rebound
// index of -0.02 adds the suffix, one of exactly 0.001 does not.
std::vector<LabTestRow> Consolidation(const std::string& hole, const std::string& sample, const std::string& method,
                                      double reboundIndex)
{
    const bool slow = methodIs(method, {"常规", "慢速", "常规法", "慢速法"});
    std::string label = join({hole, sample, "标准固结", method});
    if (std::fabs(reboundIndex) > 0.001)
        label += "-回弹指数";
    return {{label, "标准固结", slow ? "慢速法" : "快速法", slow ? 21 : 20}};
}

std::vector<LabTestRow> DirectShear(const std::string& hole, const std::string& sample, const std::string& method)
{
    const std::string label = join({hole, sample, "直接剪切", method});
    if (methodIs(method, {"快剪"}))
        return {{label, "直接剪切", "快剪", 34}};
    // The label keeps "慢剪" as read, while the variant carries the library's wording "固结慢剪".
    if (methodIs(method, {"慢剪"}))
        return {{label, "直接剪切", "固结慢剪", 36}};
    if (methodIs(method, {"固结快剪"}))
        return {{label, "直接剪切", "固结快剪", 35}};
    return {};
}

bool IsConsolidatedUndrained(const std::string& method)
{
    return methodIs(method, {"固结不排水剪"});
}

bool StageMeasuresPorePressure(double pressure, double reading)
{
    return pressure > 0.0001 && reading > 0.001;
}

std::vector<LabTestRow> Triaxial(const std::string& hole, const std::string& sample, const std::string& method,
                                 bool porePressure)
{
    // Variant and number are placeholders until a branch below sets both; an unknown method
    // returns no row, so number 0 never leaves this function.
    LabTestRow row{join({hole, sample, "三轴压缩", method}), "三轴压缩（低压≤600kPa）", "", 0};
    if (methodIs(method, {"不固结不排水剪"})) {
        row.variant = "不固结不排水";
        row.fallback = 28;
    } else if (IsConsolidatedUndrained(method)) {
        row.variant = porePressure ? "固结不排水测孔压" : "固结不排水";
        row.fallback = porePressure ? 30 : 29;
    } else if (methodIs(method, {"固结排水剪"})) {
        row.variant = "固结排水";
        row.fallback = 31;
    } else {
        return {};
    }
    return {row};
}

std::vector<LabTestRow> HighPressureConsolidation(const std::string& hole, const std::string& sample)
{
    return {{join({hole, sample, "高压固结", "快速法"}), "压缩", "快速法", 22}};
}

std::vector<LabTestRow> Collapsibility(const std::string& hole, const std::string& sample, double coefficient,
                                       bool coefficientMeasured, double selfWeight, bool selfWeightMeasured,
                                       double initialPressure)
{
    std::vector<LabTestRow> rows;
    // The three checks are independent. A measured coefficient of 0.02, an unmeasured self-weight
    // value of 0.01 and an initial pressure of 50 give two rows, numbers 24 and 26.
    if (coefficient > 0.0001 && coefficientMeasured)
        rows.push_back({join({hole, sample, "黄土湿陷系数"}), "黄土湿陷系数", "", 24});
    if (selfWeight > 0.0001 && selfWeightMeasured)
        rows.push_back({join({hole, sample, "黄土自重湿陷系数"}), "黄土自重湿陷系数", "", 25});
    if (initialPressure > 0.0001)
        rows.push_back({join({hole, sample, "黄土自重起始压力"}), "黄土自重起始压力", "单线法", 26});
    return rows;
}

std::vector<LabTestRow> ExpansiveSoil(const std::string& hole, const std::string& sample, double freeSwell,
                                      const double (&ratios)[3], const double (&pressures)[3], double shrinkage)
{
    // Taking the array by reference keeps its size, which std::end needs. However many of the
    // three values pass, one row results: {0, 0, 1.2} gives a single one.
    auto any = [](const double (&values)[3]) {
        return std::any_of(std::begin(values), std::end(values), [](double v) { return v > 0.0001; });
    };
    std::vector<LabTestRow> rows;
    if (freeSwell > 0.0001)
        rows.push_back({join({hole, sample, "自由膨胀率"}), "自由膨胀率", "", 38});
    if (any(ratios))
        rows.push_back({join({hole, sample, "膨胀率"}), "膨胀率", "", 39});
    if (any(pressures))
        rows.push_back({join({hole, sample, "膨胀力"}), "膨胀力", "", 40});
    if (shrinkage > 0.0001)
        rows.push_back({join({hole, sample, "收缩"}), "收缩", "线缩、体缩、缩限", 41});
    return rows;
}

std::vector<LabTestRow> WaterAnalysis(const std::string& hole, const std::string& sample, double sw,
                                      const std::vector<std::string>& texts, const std::string& labelText,
                                      double depth)
{
    const bool anyText = std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); });
    // all_of is true for an empty list, so the caller must pass every text, blank ones included;
    // with no texts, sw alone would bring the full analysis as well.
    const bool allTexts = std::all_of(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); });
    const std::string at = NumberFormat::Fixed(depth, 2);
    std::vector<LabTestRow> rows;
    if (sw > 0.0001 || anyText)
        rows.push_back({join({hole, sample, "水质简分析", labelText, at}), "水质简分析", "", 48});
    if (sw > 0.0001 && allTexts)
        rows.push_back({join({hole, sample, "一般水质全分析", labelText, at}), "一般水质全分析", "", 49});
    return rows;
}
} // namespace LabTestRules
