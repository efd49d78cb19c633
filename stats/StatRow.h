#pragma once
// The records the statistics routines price with: StatRow, one priced piece of work, and
// StatWorkRecord, the conditions of the piece being priced. Plain values, shared by the engine
// (CStatCalculator) and its pure pricing functions (StatPricing).

#include <cstdint>
#include <vector>

// One priced piece of work. The routines collect pieces, merge equal ones and write them.
struct StatRow
{
    // Unique within one array (its size + 1 when the piece was built); identifies rows in a merge.
    int32_t sequenceNo = 0;
    // Item the piece belongs to (ZuanKongXuHao, TanJingXuHao, ...).
    int32_t itemNo = 0;
    // Type number: for holes the layer grade (JiBieXuHao), written to TuShiLeiXingXuHao.
    int32_t gradeNo = 0;
    // ShenDuXuHao of the band that priced the piece, written to ShenDuHuaFenXuHao.
    int32_t depthNo = 0;
    // ShuLiang: metres (or a count); summed by the merge.
    double quantity = 0.0;
    // DanJia: unit price, yuan.
    double unitPrice = 0.0;
    // XiShu: the additional adjustment coefficient.
    double coefficient = 0.0;
    // Not read by the merge or the writers: amounts are always recomputed from the three above.
    double amount = 0.0;
    // 1 when the piece was priced by the beyond-depth price row (ShunXuHao -1), else 0.
    int32_t beyond = 0;
    // For holes 1 soil, 0 rock (written to TuShiLeiXing).
    int32_t soilRock = 0;
};

using StatRowArray = std::vector<StatRow>;

// The conditions of the piece being priced, handed to GetAdjustCoefficient. A flag set to -1
// enables no factor (every test asks for exactly 1 or exactly 0).
struct StatWorkRecord
{
    // Project elevation, argument of the elevation coefficient (m).
    double elevation = 0.0;
    // Project temperature, argument of the temperature coefficient (°C).
    double temperature = 0.0;
    // Not 0: the price row is the beyond-depth row and the depth-step factor applies.
    int32_t beyond = 0;
    // Depth at which the first depth step begins (m): the beyond-depth band's start.
    double divisionStart = 0.0;
    // Width of one depth step in whole metres (the beyond-depth row's TuShiHuaFen).
    int32_t divisionWidth = 0;
    // Start of the piece (m); advanced past each cut by the splitting walk.
    double pieceStart = 0.0;
    // End of the piece (m).
    double pieceEnd = 0.0;
    // The step multiplier: the unit price is multiplied by it once more for every further step.
    double unitPrice = 1.0;
    // Water depth (m), the depth argument of the lakes-and-rivers factor.
    double waterDepth = 0.0;
    // Drilling: 0 horizontal or inclined hole. Static cone penetration: 0 double-bridge probe.
    int32_t vertical = 1;
    // 1: complex site.
    int32_t complexSite = 0;
    // Drilling: 1 work in a tunnel. Static cone penetration: 1 pore pressure measured.
    int32_t tunnel = 0;
    // 1: work along a line (laboratory: an on-site test).
    int32_t lineWork = 0;
    // 1: work on water.
    int32_t onWater = 0;
    // ShuiLeiXing: 1 "滨海", 2 "湖江河", 3 "塘、沼泽地", 4 "积水区（含水稻田）" (laboratory: 1 fast method).
    int32_t waterKind = 0;
    // 1: night work (laboratory: a standard consolidation by the fast or slow method).
    int32_t nightWork = 0;
    // 1: one of the special drilling methods.
    int32_t drillingKind = 0;

    void Reset() { *this = StatWorkRecord(); }
};
