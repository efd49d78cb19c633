#pragma once
// The row rules of the investigation import, as functions of the values of one source row: what
// an importer writes for a row, apart from reading and writing the databases. Codes and kind texts
// compare without regard to letter case after blanks are cut at both ends; depths are rounded
// with NumberFormat::RoundDecimal.

#include "db/DbValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ImportRules
{
// The project number GCSY of an investigation project as the import can use it: a whole number
// from 0 to 2147483647 (every source query filters on it as a 32-bit number). "" with the number
// in number when it is one; otherwise why the project cannot be imported ("没有工程序号",
// "工程序号 4294967303 超出范围", "工程序号 7.5 不是整数", "工程序号“abc”不是数值"), number -1.
std::string SourceProjectNumber(const DbValue& value, int32_t& number);

// The text SourceProjectNumber gives a project without a number.
inline constexpr const char* kNoProjectNumber = "没有工程序号";

// Water depth of a hole from its collar elevation ZKBG and water level elevation ZKHSBG (each 0
// when null): ZKHSBG - ZKBG rounded to 2 decimals; below 0.0001 (negative included) it is 0.
double WaterDepth(const DbValue& collarElevation, const DbValue& waterElevation);

// Hole kind ZKLX "已成钻孔" or "已完成钻孔": an existing hole (ShiFouJiuZK 1).
bool IsOldHole(const std::string& kind);
// Hole kind ZKLX "斜钻孔": an inclined hole (ShiFouChuiZhi 0).
bool IsInclinedHole(const std::string& kind);
// Layer kind TCLM "硬质岩石" or "软质岩石": a rock layer (TuShiLeiXing 0).
bool IsRockLayer(const std::string& kind);

// The raw layer code of the main, sub and sub-sub layer numbers: "%s-%s-%s" of their texts (a
// null as "0") when the source keeps them as text, else "%d-%d-%d" of their values (null 0).
std::string LayerCode(const DbValue& main, const DbValue& sub, const DbValue& subSub, bool textColumns);

// The hole kinds that the test-pit import takes.
const std::vector<std::string>& PitKinds();

// One piece of a pit's layer: pit detail (in the pit) or borehole detail (below the pit).
struct PitSegment
{
    bool inPit = true;
    double from = 0;
    double to = 0;
};

// A layer from top to bottom of a pit dug to pitDepth, split where the pit ends (exact
// comparisons on the values as read): wholly above (bottom <= pit depth) it is pit detail;
// across it gives borehole detail from the pit depth down first, then pit detail down to it;
// wholly below (top >= pit depth) it is borehole detail.
std::vector<PitSegment> SplitPitLayer(double top, double bottom, double pitDepth);

// The kind text of a sample kind QYLX (a null counts as 0): 0 "取土不扰动", 1 "取土扰动", and,
// in editions before 9.0 (whose rock and water samples share the sample table), 2 "取岩" and
// 3 "取水". Nothing for any other value.
std::optional<std::string> SampleKindText(const DbValue& kind, bool edition9);

// A sample's code, its identity in the project: hole-sample-kind ("ZK1-3-取土扰动").
std::string SampleCode(const std::string& hole, const std::string& sample, const std::string& kind);

// The label of a sample's laboratory rows: hole-sample-kind-depth, the depth to 2 decimals
// ("ZK1-QY1-取土不扰动-2.50"); a test's suffix follows it directly.
std::string SampleLabel(const std::string& hole, const std::string& sample, const std::string& kind, double depth);
} // namespace ImportRules
