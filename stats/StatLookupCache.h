#pragma once
// The library look-ups of one computation of CStatCalculator, for one project. The statistics ask
// for the same few coefficients, types and layer grades for every piece, so each table is read
// once per computation and each answer kept. The cache is emptied when an outermost computation
// starts and whenever the project changes, so an edited library or another project is always
// read afresh; a cached value is exactly the value the look-up computed, and nothing is dropped
// for size, so caching never changes a figure.
// Mend: the caches used to outlive library edits and project changes, to keep a 2-decimal copy
// (1.125 came back as 1.13, so equal pieces stopped merging) and to stop caching after 100 keys.
//
// Internal to the engine (stats/ only).

#include "db/DepthBands.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

// A row of u_GaoChengXS or u_QiWenXS: a range of the project's elevation or temperature.
struct RangeCoefficientRow
{
    DepthDivision range;
    double coefficient = 1.0;
};

// A row of u_YTKTYYWFJTZXS joined with its depth band, in ShunXuHao order.
struct SpecialCoefficientRow
{
    int typeNo = -1;
    std::string text1;
    std::string text2;
    double coefficient = 1.0;
    DepthDivision band;
};

struct LayerGradeRow
{
    int grade = 1;
    int kind = 1;
};

// One layer interval of a hole with its hole's conditions, as the hole routines read them;
// -1 (the site text empty) where a column is null.
struct StatHoleItem
{
    int itemNo = -1;
    double start = -1.0;
    double end = -1.0;
    int layerType = -1;
    int layerKind = -1;
    int drillingKind = -1;
    int vertical = -1;
    int tunnel = -1;
    int lineWork = -1;
    int onWater = -1;
    int nightWork = -1;
    double waterDepth = -1.0;
    int waterKind = -1;
    std::string site;
    // ShiFouJiuZK is 0: the hole counts in the new-holes pass.
    bool newHole = false;
    // The project's g_TuCeng has the layer type (boreholes price only such layers).
    bool layerKnown = true;
};

// A participating sample as the sampling statistics read it; -1 (texts empty) where a column is
// null.
struct StatSampleItem
{
    // TuYangXuHao.
    int itemNo = -1;
    // QuYangShenDu (m).
    double depth = -1.0;
    // QuYangQiXuHao.
    int sampler = -1;
    // The project's u_QuYangQi has the sampler: only such samples are priced.
    bool samplerKnown = false;
    int lineWork = -1;
    int onWater = -1;
    int nightWork = -1;
    double waterDepth = -1.0;
    int waterKind = -1;
    std::string site;
    // TuYangBianHao: finds the sample's hole.
    std::string code;
};

// A participating laboratory test with its item, as the laboratory statistics read it.
struct StatLabItem
{
    // ShiYanXiangMuXuHao of the test.
    int itemNo = -1;
    // ShiYanBiaoHao: finds the hole and asks for extra prices.
    std::string code;
    // XiangShu: number of items, the quantity (0 when empty).
    int count = 0;
    // ShiFouXianChang: 1 a test done on site (0 when empty).
    int onSite = 0;
    // ShiYanLeiXing of the item: its price table 1..5.
    int kind = -1;
    // XiangMuMiaoShu1 and 2 of the item.
    std::string text1;
    std::string text2;
    // The project's u_ShiNeiSYXM has the item: only such tests are priced.
    bool itemKnown = false;
};

// One tested interval of a participating in-situ test point.
struct StatInSituItem
{
    // YuanWeiXuHao.
    int pointNo = -1;
    // KaiShiShenDu, JieShuShenDu (m).
    double start = -1.0;
    double end = -1.0;
    // TuCengLeiXingXuHao.
    int layerType = -1;
    // YuanWeiBianHao: the static cone flags come from it.
    std::string code;
    double waterDepth = -1.0;
    int lineWork = -1;
    int onWater = -1;
    int waterKind = -1;
    std::string site;
    // ShiFouJiuZK is 0: the point counts in the new-holes pass.
    bool newHole = false;
};

// Hash of a text for maps that are looked up by a part of a text without copying it.
struct TextHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The memory of item lists read before, kept (emptied) for the next reading: a large project's
// items are read into the same memory by every computation, not into fresh pages from the kernel.
struct StatItemStorage
{
    std::vector<std::vector<StatHoleItem>> holeItems;
    std::vector<StatSampleItem> samples;
    std::vector<StatLabItem> labTests;
    std::vector<std::vector<StatInSituItem>> inSituItems;
};

// The kept list of the largest capacity, emptied; a new one when none is kept.
template <class Item>
std::vector<Item> TakeKeptList(std::vector<std::vector<Item>>& kept)
{
    if (kept.empty())
        return {};
    auto largest = std::max_element(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return a.capacity() < b.capacity();
    });
    std::vector<Item> list = std::move(*largest);
    kept.erase(largest);
    list.clear();
    return list;
}

struct StatLookupCache
{
    // The project the cached values belong to.
    int project = INT_MIN;

    // Rows of the range tables, read on first use (empty when the table cannot be read).
    std::optional<std::vector<RangeCoefficientRow>> elevationRows;
    std::optional<std::vector<RangeCoefficientRow>> temperatureRows;
    std::map<double, double> elevationValues;
    std::map<double, double> temperatureValues;
    // The last value asked for and its answer: every piece of a pass asks for the same one.
    std::optional<std::pair<double, double>> lastElevation;
    std::optional<std::pair<double, double>> lastTemperature;

    // Special coefficients: rows read on first use; answers by type, both texts and the depth
    // exactly as asked (SpecialKey).
    std::optional<std::vector<SpecialCoefficientRow>> specialRows;
    std::unordered_map<std::string, double> specialValues;
    // The key of the last question, its memory kept for the next: every piece asks.
    std::string specialKey;
    // Laboratory extra prices by "item,text1,text2" (nothing: no row fits).
    std::unordered_map<std::string, std::optional<double>> labExtraPrices;

    // Type and test-item look-ups by (category, text1, text2), after trimming.
    std::map<std::tuple<int, std::string, std::string>, int> investigationTypes;
    std::map<std::tuple<int, std::string, std::string>, int> labTestItems;
    // The last type look-up as asked (every piece of a routine asks for its own type again).
    struct LastType
    {
        int category = -1;
        std::string text1;
        std::string text2;
        int type = -1;
    };
    std::optional<LastType> lastType;
    // The laboratory items the extra-price rules name (ClassifyLabItem), in the order of the rules.
    std::optional<std::array<int, 10>> labRuleItems;

    // Layer intervals of the participating holes by per-hole table ("g_ZuanKongDKTJ", ...), in
    // hole and layer order: both passes of a computation walk one reading.
    std::map<std::string, std::vector<StatHoleItem>> holeItems;

    // g_TuCeng of the project by layer type (the last row of a type wins); read on first use.
    std::optional<std::unordered_map<int, LayerGradeRow>> layers;

    // Old-hole flag (ShiFouJiuZK) by hole code of the category-0 boreholes and test pits, and the
    // lengths of those codes, longest first.
    std::optional<std::unordered_map<std::string, int, TextHash, std::equal_to<>>> holeFlags;
    std::vector<std::size_t> holeCodeLengths;
    // Participating samples and laboratory tests in the order the routines take them, and the
    // tested intervals of the participating in-situ points by test type (XuHao): both passes
    // of a computation walk one reading.
    std::optional<std::vector<StatSampleItem>> samples;
    std::optional<std::vector<StatLabItem>> labTests;
    std::map<int, std::vector<StatInSituItem>> inSituItems;

    // Memory for the item lists, from the cache before.
    StatItemStorage storage;
    // Every item list, emptied, with the memory kept before: what the next cache reads into.
    StatItemStorage TakeStorage()
    {
        StatItemStorage kept = std::move(storage);
        for (auto& entry : holeItems) {
            entry.second.clear();
            kept.holeItems.push_back(std::move(entry.second));
        }
        for (auto& entry : inSituItems) {
            entry.second.clear();
            kept.inSituItems.push_back(std::move(entry.second));
        }
        if (samples && samples->capacity() > kept.samples.capacity()) {
            samples->clear();
            kept.samples = std::move(*samples);
        }
        if (labTests && labTests->capacity() > kept.labTests.capacity()) {
            labTests->clear();
            kept.labTests = std::move(*labTests);
        }
        return kept;
    }
};
