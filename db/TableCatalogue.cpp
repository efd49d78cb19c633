/*
 * Answers questions about the database's tables from one constant array, kTables, which holds a
 * row per table. Each lookup is a linear scan, and most methods go through Find and then read one
 * field of the row, with a fallback for an unknown name. Nothing is allocated for the rows or
 * changed at run time, so the pointers and names handed out stay valid for the whole program. A
 * new table needs just a new row, but its place there sets the order in which Tables and Group
 * list it.
 */
#include "db/TableCatalogue.h"

#include <algorithm>
#include <iterator>

namespace
{
using namespace CategoryBit;
// For a table whose template rows cover both categories, so that SetupTables finds it under either
// one.
constexpr unsigned kBoth = FieldWork | Laboratory;
// Also what ListRules gives for an unknown table.
constexpr TableListRules kNoRules{nullptr, nullptr, false};
// The complexity levels of a statistics table's soil or rock kind.
constexpr TableListRules kStatLevels{nullptr, "TuShiLeiXingXuHao", false};
// The complexity levels of a field-work price table's soil or rock class.
constexpr TableListRules kPriceLevels{nullptr, "TuShiLeiBie", false};

// A field-work library table copied by a set-up step.
constexpr TableInfo fieldLibrary(const char* name, const char* title, const char* standardTitle, ProjectSetup step,
                                 int order, TableListRules lists = kNoRules)
{
    // Fixes the field-work side of a row: category 0, no laboratory kind and the FieldWork bit
    // alone. The order counts only among tables of the same step and category.
    return {name, title, standardTitle, TableGroup::Library, 0, LabKind::None, 0, FieldWork, step, order, lists};
}

// A laboratory library table copied by a set-up step.
constexpr TableInfo labLibrary(const char* name, const char* title, const char* standardTitle, LabKind lab,
                               int priceKind, ProjectSetup step, int order)
{
    // The laboratory counterpart, with category 1 and the Laboratory bit. priceKind matters for
    // LabKind::Prices and is 0 for the other kinds.
    return {name, title, standardTitle, TableGroup::Library, 1, lab, priceKind, Laboratory, step, order, kNoRules};
}

// A table of any other group.
constexpr TableInfo nonLibrary(const char* name, const char* title, TableGroup group, int category,
                          LabKind lab = LabKind::None, TableListRules lists = kNoRules)
{
    // No standard title, no template categories and no set-up step, so SetupTables never picks
    // such a table and FindByTitle knows it by its one title, if it has one.
    return {name, title, nullptr, group, category, lab, 0, 0, ProjectSetup::None, 0, lists};
}

constexpr ProjectSetup kLibrary = ProjectSetup::Library;
constexpr ProjectSetup kPrices = ProjectSetup::BasePrices;

// The set-up orders are the orders in which a new project has always copied the tables.
constexpr TableInfo kTables[] = {
    // The library, in the order of its commands and titles.
    fieldLibrary("u_FuDongXS", "浮动系数表", "标准浮动系数表", kLibrary, 10),
    // The one library table with rows of both categories; its captions are field work's.
    {"u_JiShuBL", "技术比例表", "标准技术比例表", TableGroup::Library, 0, LabKind::None, 0, kBoth, kLibrary, 12,
     {nullptr, nullptr, true}},
    fieldLibrary("u_QiWenXS", "气温调整系数表", "标准气温调整系数表", kLibrary, 8),
    fieldLibrary("u_GaoChengXS", "高程调整系数表", "标准高程调整系数表", kLibrary, 11),
    fieldLibrary("u_TiaoZhengSX", "各阶段比例系数表", "标准各阶段比例系数表", kLibrary, 14),
    fieldLibrary("u_ZhuanYeTZXS", "专业调整系数表", "标准专业调整系数表", kLibrary, 13),
    // No project gets a copy of it; its restore puts back category 0.
    fieldLibrary("u_ZhunBeiBL", "作业准备比例系数表", "标准作业准备比例系数表", ProjectSetup::None, 0),
    fieldLibrary("u_YTKTYYWFJTZXS", "岩土工程调整系数表", "标准岩土工程调整系数表", kPrices, 5),
    fieldLibrary("u_TuZhiFZCD", "土质复杂程度表", "标准土质复杂程度表", kLibrary, 5),
    fieldLibrary("u_YanShiFZCD", "石质复杂程度表", "标准石质复杂程度表", kLibrary, 6),
    fieldLibrary("u_ShenDuHF", "深度划分表", "标准深度划分表", kLibrary, 3),
    fieldLibrary("u_YaLiHF", "压力划分表", "标准压力划分表", kLibrary, 4),
    fieldLibrary("u_KanChaLX", "岩土工程勘察类型表", "标准岩土工程勘察类型表", kLibrary, 1),
    labLibrary("u_ShiNeiSYXM", "室内试验项目表", "标准室内试验项目表", LabKind::Items, 0, kLibrary, 1),
    fieldLibrary("u_JieDuan", "阶段表", "标准阶段表", kLibrary, 9),
    fieldLibrary("u_ZhuanYe", "专业表", "标准专业表", kLibrary, 7),
    fieldLibrary("u_QuYangQi", "取样器表", "标准取样器表", kLibrary, 2),
    fieldLibrary("u_ZuanKongJJ", "钻孔基价表", "标准钻孔基价表", kPrices, 2, kPriceLevels),
    fieldLibrary("u_TanJingJJ", "探井基价表", "标准探井基价表", kPrices, 1, kPriceLevels),
    fieldLibrary("u_QuYangJJ", "取样基价表", "标准取样基价表", kPrices, 4),
    fieldLibrary("u_YuanWeiCSJJ", "原位测试基价表", "标准原位测试基价表", kPrices, 3, kPriceLevels),
    labLibrary("u_ShiNeiSYZJJJ", "室内试验项目增加基价表", "标准室内试验项目增加基价表", LabKind::ExtraPrices, 0,
               kPrices, 1),
    labLibrary("u_ShuiZhiFXJJ", "水质试验基价表", "标准水质试验基价表", LabKind::Prices, 2, kPrices, 4),
    labLibrary("u_TuGongSYJJ", "土工试验基价表", "标准土工试验基价表", LabKind::Prices, 1, kPrices, 3),
    labLibrary("u_YanYangJGJJ", "岩样加工基价表", "标准岩样加工基价表", LabKind::Prices, 3, kPrices, 2),
    labLibrary("u_YanShiWLFXJJ", "岩石物理力学分析基价表", "标准岩石物理力学分析基价表", LabKind::Prices, 4,
               kPrices, 5),
    labLibrary("u_YanShiHXFXJJ", "岩石化学分析基价表", "标准岩石化学分析基价表", LabKind::Prices, 5, kPrices, 6),

    // The project data tables.
    nonLibrary("g_TuCeng", "土层表", TableGroup::ProjectData, 0, LabKind::None, {"TuShiLeiXing", "JiBieXuHao", false}),
    nonLibrary("g_ZuanKong", "钻孔表", TableGroup::ProjectData, 0),
    nonLibrary("g_TanJing", "探井表", TableGroup::ProjectData, 0),
    nonLibrary("g_QuYang", "取样表", TableGroup::ProjectData, 0),
    nonLibrary("g_YuanWeiCS", "原位测试表", TableGroup::ProjectData, 0),
    nonLibrary("g_ZuanKongMX", "钻孔明细表", TableGroup::ProjectData, 0),
    nonLibrary("g_TanJingMX", "探井明细表", TableGroup::ProjectData, 0),
    nonLibrary("g_YuanWeiMX1", "原位测试明细表一", TableGroup::ProjectData, 0),
    nonLibrary("g_YuanWeiMX2", "原位测试明细表二", TableGroup::ProjectData, 0),
    nonLibrary("g_ShiNeiSY", "室内试验表", TableGroup::ProjectData, 1, LabKind::Tests),

    // The statistics tables, in the order of their commands.
    nonLibrary("g_ZuanKongDKTJ", "钻孔单孔统计表", TableGroup::Statistics, 0, LabKind::None, kStatLevels),
    nonLibrary("g_ZuanKongTJ", "钻孔统计表", TableGroup::Statistics, 0, LabKind::None, kStatLevels),
    nonLibrary("g_TanJingDKTJ", "探井单孔统计表", TableGroup::Statistics, 0, LabKind::None, kStatLevels),
    nonLibrary("g_TanJingTJ", "探井统计表", TableGroup::Statistics, 0, LabKind::None, kStatLevels),
    nonLibrary("g_BiaoGuanTJ", "标贯统计表", TableGroup::Statistics, 0, LabKind::None, kStatLevels),
    nonLibrary("g_DongTanTJ", "动探统计表", TableGroup::Statistics, 0, LabKind::None, kStatLevels),
    nonLibrary("g_JingTanTJ", "静探统计表", TableGroup::Statistics, 0, LabKind::None, kStatLevels),
    nonLibrary("g_ShiZiBanTJ", "十字板剪切统计表", TableGroup::Statistics, 0, LabKind::None, kStatLevels),
    nonLibrary("g_QuYangTJ", "取样统计表", TableGroup::Statistics, 0),
    nonLibrary("g_ShiNeiSYTJ", "室内试验统计表", TableGroup::Statistics, 1, LabKind::Statistics),

    // The system tables.
    nonLibrary("u_PeiZhi", "数据库配置表", TableGroup::System, -1),
    nonLibrary("g_ZiDuan", "数据库字段表", TableGroup::System, -1),
    nonLibrary("g_DuiZhao", "数据库对照表", TableGroup::System, -1),

    // The tables no window shows.
    nonLibrary("g_GongCheng", nullptr, TableGroup::ProjectRecords, -1),
    nonLibrary("g_GongChengCommon", nullptr, TableGroup::ProjectRecords, -1),
    nonLibrary("g_TJResult", nullptr, TableGroup::StatisticsSums, -1),
    nonLibrary("x_BiaoZhun", nullptr, TableGroup::Administration, -1),
};

// A table without a caption has a null title, which must not reach the comparison: a string_view
// cannot be made from null. Such a title matches nothing, not even an empty text.
bool equals(const char* text, std::string_view other)
{
    return text && other == text;
}
} // namespace

// A view of the array itself, in its order; the caller owns nothing.
std::span<const TableInfo> TableCatalogue::Tables()
{
    return kTables;
}

// The match is exact, letter case included: "G_TUCENG" does not find g_TuCeng. Null for an unknown
// name, which callers must check.
const TableInfo* TableCatalogue::Find(std::string_view tableName)
{
    for (const TableInfo& table : kTables)
        if (tableName == table.name)
            return &table;
    return nullptr;
}

// Either caption leads to the same row: "浮动系数表" and "标准浮动系数表" both give u_FuDongXS. The caller
// therefore cannot tell from the result which of the two was asked for.
const TableInfo* TableCatalogue::FindByTitle(std::string_view title)
{
    for (const TableInfo& table : kTables)
        if (equals(table.title, title) || equals(table.standardTitle, title))
            return &table;
    return nullptr;
}

// Keeps the array's order, which for the library and the statistics tables is that of their
// commands.
std::vector<const TableInfo*> TableCatalogue::Group(TableGroup group)
{
    std::vector<const TableInfo*> tables;
    for (const TableInfo& table : kTables)
        if (table.group == group)
            tables.push_back(&table);
    return tables;
}

// Goes by the laboratory kind, not by the category, and an unknown name counts as no laboratory
// table.
bool TableCatalogue::IsLaboratoryTable(std::string_view tableName)
{
    const TableInfo* table = Find(tableName);
    return table && table->lab != LabKind::None;
}

// Derived from the template bits: u_FuDongXS gives {0}, u_TuGongSYJJ {1} and u_JiShuBL, which has
// both, {1, 0}. An unknown table, or one without template rows such as g_TuCeng, also gives {0},
// so the result is never empty and does not prove that the table has a template.
std::vector<int> TableCatalogue::RestoreCategories(std::string_view tableName)
{
    const TableInfo* table = Find(tableName);
    const unsigned categories = table ? table->templateCategories : 0;
    if (!(categories & Laboratory))
        return {0};
    if (categories & FieldWork)
        return {1, 0};
    return {1};
}

std::vector<const char*> TableCatalogue::SetupTables(ProjectSetup step, int category)
{
    // A category other than 0 or 1 gets no bit, so no table passes the test below and the list is
    // empty.
    const unsigned bit = category == 0 ? FieldWork : category == 1 ? Laboratory : 0;
    std::vector<const TableInfo*> chosen;
    // ProjectSetup::None is refused outright; otherwise asking for it would return u_ZhunBeiBL,
    // which has a template but belongs to no step.
    for (const TableInfo& table : kTables)
        if (step != ProjectSetup::None && table.setup == step && (table.templateCategories & bit))
            chosen.push_back(&table);
    // The array follows the commands, so the copying order has to be restored here. For the
    // library step and category 0 the array starts with u_FuDongXS (10), but the result starts
    // with u_KanChaLX (1), u_QuYangQi (2) and u_ShenDuHF (3). Tables with equal orders would keep
    // their array order.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const TableInfo* a, const TableInfo* b) { return a->setupOrder < b->setupOrder; });
    std::vector<const char*> names;
    for (const TableInfo* table : chosen)
        names.push_back(table->name);
    return names;
}

int TableCatalogue::LabItemsOffered(std::string_view tableName)
{
    const TableInfo* table = Find(tableName);
    if (!table)
        return kNoLabItems;
    // One int carries two sorts of answer: for a price table its own kind, so u_ShuiZhiFXJJ gives
    // 2, and for the others one of the named constants. A new price kind must therefore not equal
    // any of those constants.
    switch (table->lab) {
    case LabKind::Items:
        return kOwnLabItems;
    case LabKind::Prices:
        return table->labPriceKind;
    case LabKind::Tests:
    case LabKind::Statistics:
    case LabKind::ExtraPrices:
        return kAllLabItems;
    // Leaves the switch for the same answer an unknown table gets.
    case LabKind::None:
        break;
    }
    return kNoLabItems;
}

// The way back from a price kind to its table: 3 gives u_YanYangJGJJ, while 0 or 6 gives null. The
// LabKind test is needed because all other rows carry kind 0, and without it 0 would find the
// first row of the array.
const char* TableCatalogue::LabPriceTable(int kind)
{
    for (const TableInfo& table : kTables)
        if (table.lab == LabKind::Prices && table.labPriceKind == kind)
            return table.name;
    return nullptr;
}

// Returned by value, though its column names still point to constant text. Either name may be
// null, as in kStatLevels, so test it before use.
TableListRules TableCatalogue::ListRules(std::string_view tableName)
{
    const TableInfo* table = Find(tableName);
    return table ? table->lists : kNoRules;
}
