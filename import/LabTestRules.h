#pragma once
// The laboratory rules of the investigation import: which rows of g_ShiNeiSY one source row of a
// sample or of a laboratory test table gives, each with its label and the library item it stands
// for (u_ShiNeiSYXM: the test category XiangMuMiaoShu1, its variant XiangMuMiaoShu2, and the item
// number to take when the library lacks the item and the user goes on).
//
// Hole and sample codes come in trimmed; method texts and other label parts are used as read.
// A value counts as measured when it exceeds its bound (strictly); a routine test of a sample is
// done when its result's magnitude exceeds 0.0001 taken as a single-precision value.

#include <string>
#include <vector>

namespace LabTestRules
{
// One row to write.
struct LabTestRow
{
    // ShiYanBiaoHao.
    std::string label;
    // XiangMuMiaoShu1 and XiangMuMiaoShu2 ("" when the item has no variant).
    std::string item;
    std::string variant;
    // ShiYanXiangMuXuHao when the library lacks the item.
    int fallback = 0;
};

// A routine test of a sample: the result column, the item, the suffix of the label.
struct RoutineTest
{
    const char* column;
    const char* item;
    const char* variant;
    const char* suffix;
    int fallback;
};

// The seven tests of a soil sample, in the order they are written.
const std::vector<RoutineTest>& SoilSampleTests();
// The two tests of a rock sample.
const std::vector<RoutineTest>& RockSampleTests();
// Whether a routine test's result counts as done: |value| > 0.0001f.
bool IsDone(double value);

// Whether a grain-size method is the hydrometer ("比重计法", "密度计法"), whose fractions tell
// whether the label ends "-002".
bool IsHydrometer(const std::string& method);
// Grain size: a hydrometer method ("比重计法", "密度计法") with fractions finer than 0.002 mm gets the
// label ending "-002"; every other method is a sieve analysis.
std::vector<LabTestRow> GrainSize(const std::string& hole, const std::string& sample, const std::string& method,
                                  bool finerThan002);
// Standard consolidation: "常规", "慢速", "常规法", "慢速法" are the slow method, every other the quick
// one; a rebound index above 0.001 in magnitude is named in the label.
std::vector<LabTestRow> Consolidation(const std::string& hole, const std::string& sample, const std::string& method,
                                      double reboundIndex);
// Direct shear: "快剪", "慢剪" (as consolidated slow shear) and "固结快剪"; any other method, no row.
std::vector<LabTestRow> DirectShear(const std::string& hole, const std::string& sample, const std::string& method);
// Whether a triaxial method is the consolidated undrained one, whose stages tell the pore pressure.
bool IsConsolidatedUndrained(const std::string& method);
// Triaxial: "不固结不排水剪", "固结不排水剪" (with pore pressure when a stage measured it) and
// "固结排水剪"; any other method, no row.
std::vector<LabTestRow> Triaxial(const std::string& hole, const std::string& sample, const std::string& method,
                                 bool porePressure);
// Whether a triaxial stage measured the pore pressure: SHKXYL > 0.0001 and SHKXDS > 0.001.
bool StageMeasuresPorePressure(double pressure, double reading);
// High-pressure consolidation: every row, the quick method.
std::vector<LabTestRow> HighPressureConsolidation(const std::string& hole, const std::string& sample);
// Loess collapsibility: the coefficient (when measured and above 0.0001), the self-weight
// coefficient (the same) and the initial pressure (above 0.0001), each on its own.
std::vector<LabTestRow> Collapsibility(const std::string& hole, const std::string& sample, double coefficient,
                                       bool coefficientMeasured, double selfWeight, bool selfWeightMeasured,
                                       double initialPressure);
// Expansive soil: free swell, swelling ratio (any of three), swelling pressure (any of three),
// shrinkage, each above 0.0001.
std::vector<LabTestRow> ExpansiveSoil(const std::string& hole, const std::string& sample, double freeSwell,
                                      const double (&ratios)[3], const double (&pressures)[3], double shrinkage);
// Water analysis: the simple analysis when SZSW > 0.0001 or any of the six texts is not empty, the
// full analysis besides when SZSW > 0.0001 and all six are not empty; labelled with the text SZSA
// and the depth to 2 decimals.
std::vector<LabTestRow> WaterAnalysis(const std::string& hole, const std::string& sample, double sw,
                                      const std::vector<std::string>& texts, const std::string& labelText,
                                      double depth);
} // namespace LabTestRules
