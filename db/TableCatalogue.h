#pragma once
// TableCatalogue: the one list of the fee database's tables and what the program knows of each:
// its name, its window titles, its group (library, project data, statistics...), the work
// category of its rows, its laboratory kind, which template rows a project copies, and the coded
// lists and field rules its window applies. The title map, the title lists of the table commands,
// a new project's library copy, the table editor (captions, restore button, value lists), the
// coded-value lists and the laboratory statistics all read it, so a table's facts are written once.
//
// The order is the order of the table commands: the 27 library tables, the 10 project data tables,
// the 10 statistics tables, the 3 system tables, then the tables no window shows.

#include <span>
#include <string_view>
#include <vector>

enum class TableGroup
{
    // u_ tables: base prices, coefficients, classifications; template rows GongChengXuHao -1.
    Library,
    // The project's field and laboratory data (g_TuCeng ... g_ShiNeiSY).
    ProjectData,
    // The statistics tables (g_ZuanKongDKTJ ... g_ShiNeiSYTJ).
    Statistics,
    // Table layouts, field captions and coded-value lists (u_PeiZhi, g_ZiDuan, g_DuiZhao).
    System,
    // g_GongCheng and g_GongChengCommon: one row per project and work category.
    ProjectRecords,
    // g_TJResult: the sums of the statistics.
    StatisticsSums,
    // x_BiaoZhun: the categories and the administrator password.
    Administration,
};

// What a table is to the laboratory work (category 1).
enum class LabKind
{
    None,
    // u_ShiNeiSYXM: the laboratory test items.
    Items,
    // g_ShiNeiSY: the project's laboratory tests.
    Tests,
    // g_ShiNeiSYTJ: the laboratory statistics.
    Statistics,
    // u_ShiNeiSYZJJJ: the additional prices of the items.
    ExtraPrices,
    // The base prices of one kind of item (ShiYanLeiXing 1 to 5, TableInfo::labPriceKind).
    Prices,
};

// Which step of a new project's set-up copies the table's template rows.
enum class ProjectSetup
{
    None,
    // The general data ("正在导入一般数据...").
    Library,
    // The base prices ("正在导入基价数据......").
    BasePrices,
};

// Work categories as bits (BiaoZhunXuHao 0 and 1 carry library rows).
namespace CategoryBit
{
constexpr unsigned FieldWork = 1u << 0;
constexpr unsigned Laboratory = 1u << 1;
} // namespace CategoryBit

// The coded lists and field rules of a table's window.
struct TableListRules
{
    // The column holding soil ("1") or rock ("0") of each row, which picks the complexity levels
    // and the layer property lists (MiShiDu, TuZhuangTai, TuShiDu) of the row, and without which
    // the window asks the user to choose the kind first; null: a level column's kind is the
    // column left of it, and the table has no layer property lists.
    const char* soilRockField;
    // The complexity column that offers the complexity levels in this table (JiBieXuHao,
    // TuShiLeiBie or TuShiLeiXingXuHao); null when none does.
    const char* complexityField;
    // The rows' work category is chosen row by row: BiaoZhunXuHao offers the category list and
    // XiangMu1 the grades on the field-work rows (category 0).
    bool categoryPerRow;
};

struct TableInfo
{
    // Database name ("u_TuGongSYJJ").
    const char* name;
    // Window title, the key of the title map ("土工试验基价表"); null when no window shows it.
    const char* title;
    // Library tables: the title of the standard library's window ("标准土工试验基价表"); else null.
    const char* standardTitle;
    TableGroup group;
    // BiaoZhunXuHao of its rows: 0 field work, 1 laboratory; -1 rows of every category or none.
    // u_JiShuBL holds rows of both and says 0 (its captions are field work's).
    int category;
    LabKind lab;
    // ShiYanLeiXing 1..5 of a laboratory price table (LabKind::Prices); 0 otherwise.
    int labPriceKind;
    // CategoryBit set: the categories of the template rows a project copies and the restore
    // button puts back; 0 when it has none of its own.
    unsigned templateCategories;
    ProjectSetup setup;
    // Position in its set-up step's copy of a category (1 first); 0 when not copied.
    int setupOrder;
    TableListRules lists;
};

class TableCatalogue
{
public:
    // ShiYanXiangMuXuHao list answers of LabItemsOffered.
    static constexpr int kNoLabItems = 0;
    // Every laboratory item (the value of CodedValueLists::kAllLabItems).
    static constexpr int kAllLabItems = 1001;
    // The item table keeps the items its column was loaded with.
    static constexpr int kOwnLabItems = -1;

    // Every table, in command order.
    static std::span<const TableInfo> Tables();
    // The entry of a table name, compared exactly (as every caller compares the names it holds);
    // null when it names none.
    static const TableInfo* Find(std::string_view tableName);
    // The entry whose title or standard title equals title (exactly); null when none.
    static const TableInfo* FindByTitle(std::string_view title);

    // The tables of a group, in command order.
    static std::vector<const TableInfo*> Group(TableGroup group);

    // 1 for the laboratory tables (their rows and captions are of category 1): the item table,
    // the tests, the statistics, the extra and the five kinds of base prices.
    static bool IsLaboratoryTable(std::string_view tableName);
    // The work categories the restore button copies back, in order: 1 for a table of laboratory
    // template rows, then 0 for one that holds field-work rows too (u_JiShuBL); 0 for any other.
    static std::vector<int> RestoreCategories(std::string_view tableName);
    // The tables a new project's set-up step copies for a category, in copying order.
    static std::vector<const char*> SetupTables(ProjectSetup step, int category);
    // Which laboratory items the item column (ShiYanXiangMuXuHao) of a table offers: a kind 1..5,
    // kAllLabItems, kOwnLabItems, or kNoLabItems when the column has no item list there.
    static int LabItemsOffered(std::string_view tableName);
    // The base-price table of the laboratory items of a kind 1..5 ("u_TuGongSYJJ" for 1); null
    // for any other kind.
    static const char* LabPriceTable(int kind);
    // The list rules of a table; none for a name the catalogue does not hold.
    static TableListRules ListRules(std::string_view tableName);
};
