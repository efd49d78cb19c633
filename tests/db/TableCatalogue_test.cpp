// The table catalogue: every table of the fee database once, the titles the program has always
// mapped, and each of the table subsets its readers used to keep as lists of their own.

#include "db/TableCatalogue.h"

#include "db/ProjectCatalogueLists.h"
#include "db/TableNameMap.h"
#include "stats/StatTableRegistry.h"
#include "support/FeeDatabaseFixture.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace
{
using Names = std::vector<std::string>;

Names names(const std::vector<const char*>& list)
{
    // As strings the names are compared by their text; vectors of const char* would compare
    // addresses.
    return Names(list.begin(), list.end());
}

// A plain function pointer, so the lambdas passed in cannot capture anything.
std::set<std::string> namesWhere(bool (*holds)(const TableInfo&))
{
    // The set leaves the catalogue's order out of the comparison. It would also hide a repeated
    // name, which the first test looks for with a multiset.
    std::set<std::string> chosen;
    for (const TableInfo& table : TableCatalogue::Tables())
        if (holds(table))
            chosen.insert(table.name);
    return chosen;
}

// The tables that schema/fee_schema.sql creates, in its order.
Names schemaTables()
{
    // A file that cannot be opened is not reported here: the text stays empty, no table is found,
    // and the count of tables in the first test fails.
    std::ifstream file(std::string(TQ_SOURCE_DIR) + "/schema/fee_schema.sql");
    std::stringstream text;
    text << file.rdbuf();
    const std::string sql = text.str();
    Names tables;
    // IF NOT EXISTS and an opening double quote are skipped, and \w+ stops before a closing quote
    // or a bracket, so the capture is the bare name.
    const std::regex create(R"(CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?"?(\w+))", std::regex::icase);
    for (auto it = std::sregex_iterator(sql.begin(), sql.end(), create); it != std::sregex_iterator(); ++it)
        tables.push_back((*it)[1]);
    return tables;
}

// The title map as it was written out row by row before the catalogue held it.
const std::pair<const char*, const char*> kOldTitleRows[] = {
    {"浮动系数表", "u_FuDongXS"},
    {"技术比例表", "u_JiShuBL"},
    {"气温调整系数表", "u_QiWenXS"},
    {"高程调整系数表", "u_GaoChengXS"},
    {"各阶段比例系数表", "u_TiaoZhengSX"},
    {"专业调整系数表", "u_ZhuanYeTZXS"},
    {"作业准备比例系数表", "u_ZhunBeiBL"},
    {"岩土工程调整系数表", "u_YTKTYYWFJTZXS"},
    {"土质复杂程度表", "u_TuZhiFZCD"},
    {"石质复杂程度表", "u_YanShiFZCD"},
    {"深度划分表", "u_ShenDuHF"},
    {"压力划分表", "u_YaLiHF"},
    {"岩土工程勘察类型表", "u_KanChaLX"},
    {"室内试验项目表", "u_ShiNeiSYXM"},
    {"阶段表", "u_JieDuan"},
    {"专业表", "u_ZhuanYe"},
    {"取样器表", "u_QuYangQi"},
    {"钻孔基价表", "u_ZuanKongJJ"},
    {"探井基价表", "u_TanJingJJ"},
    {"取样基价表", "u_QuYangJJ"},
    {"原位测试基价表", "u_YuanWeiCSJJ"},
    {"室内试验项目增加基价表", "u_ShiNeiSYZJJJ"},
    {"水质试验基价表", "u_ShuiZhiFXJJ"},
    {"土工试验基价表", "u_TuGongSYJJ"},
    {"岩样加工基价表", "u_YanYangJGJJ"},
    {"岩石物理力学分析基价表", "u_YanShiWLFXJJ"},
    {"岩石化学分析基价表", "u_YanShiHXFXJJ"},
    {"土层表", "g_TuCeng"},
    {"钻孔表", "g_ZuanKong"},
    {"探井表", "g_TanJing"},
    {"取样表", "g_QuYang"},
    {"原位测试表", "g_YuanWeiCS"},
    {"钻孔明细表", "g_ZuanKongMX"},
    {"探井明细表", "g_TanJingMX"},
    {"原位测试明细表一", "g_YuanWeiMX1"},
    {"原位测试明细表二", "g_YuanWeiMX2"},
    {"室内试验表", "g_ShiNeiSY"},
    {"钻孔单孔统计表", "g_ZuanKongDKTJ"},
    {"钻孔统计表", "g_ZuanKongTJ"},
    {"探井单孔统计表", "g_TanJingDKTJ"},
    {"探井统计表", "g_TanJingTJ"},
    {"标贯统计表", "g_BiaoGuanTJ"},
    {"动探统计表", "g_DongTanTJ"},
    {"静探统计表", "g_JingTanTJ"},
    {"十字板剪切统计表", "g_ShiZiBanTJ"},
    {"取样统计表", "g_QuYangTJ"},
    {"室内试验统计表", "g_ShiNeiSYTJ"},
    {"数据库配置表", "u_PeiZhi"},
    {"数据库字段表", "g_ZiDuan"},
    {"数据库对照表", "g_DuiZhao"},
};
// These counts cut kOldTitleRows by position: rows 0 to 26 are the library, 27 to 36 the data
// tables, 37 to 46 the statistics, and the last three belong to none of them. A row moved or added
// above has to keep these limits true.
constexpr size_t kOldLibraryRows = 27;
constexpr size_t kOldDataRows = 10;
constexpr size_t kOldStatRows = 10;

TEST(TableCatalogue, HoldsEveryTableOfTheFeeSchemaOnce)
{
    const Names schema = schemaTables();
    // Stops the test when the schema was not read as expected. A table added to the schema needs a
    // catalogue entry and a new number here.
    ASSERT_EQ(schema.size(), 54u);
    // The multiset keeps repeats, so a table entered twice in the catalogue makes the comparison
    // fail.
    std::multiset<std::string> catalogue;
    for (const TableInfo& table : TableCatalogue::Tables())
        catalogue.insert(table.name);
    EXPECT_EQ(catalogue, std::multiset<std::string>(schema.begin(), schema.end()));
    for (const std::string& name : schema) {
        SCOPED_TRACE(name);
        const TableInfo* table = TableCatalogue::Find(name);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->name, name);
        // The library is the u_ tables but the layout table.
        EXPECT_EQ(table->group == TableGroup::Library, name.rfind("u_", 0) == 0 && name != "u_PeiZhi");
    }
    // Names compare exactly, as the lists they replace did.
    EXPECT_EQ(TableCatalogue::Find("G_TUCENG"), nullptr);
    // Nothing is trimmed: a trailing space makes another name, and an empty name finds no table.
    EXPECT_EQ(TableCatalogue::Find("u_TuGongSYJJ "), nullptr);
    EXPECT_EQ(TableCatalogue::Find(""), nullptr);
}

TEST(TableCatalogue, TitleMapIsTheOldMapping)
{
    // The map is global and may already hold entries, so it is emptied first; what is compared
    // then comes from InitTableNameMap alone.
    g_TableNameByTitle.clear();
    InitTableNameMap();
    std::unordered_map<std::string, std::string> expected;
    for (size_t i = 0; i < std::size(kOldTitleRows); ++i) {
        expected[kOldTitleRows[i].first] = kOldTitleRows[i].second;
        // A library table is reached by two titles, the plain one and the one with 标准 in front,
        // and both lead to the same table name.
        if (i < kOldLibraryRows)
            expected[std::string("标准") + kOldTitleRows[i].first] = kOldTitleRows[i].second;
    }
    // 50 rows and 27 prefixed library titles make 77. Two equal titles would overwrite each other
    // in the map and give fewer.
    ASSERT_EQ(expected.size(), 77u);
    EXPECT_EQ(g_TableNameByTitle, expected);
    // The search by title has to know the prefixed titles too, so both titles of a library table
    // find the same entry.
    for (const auto& [title, name] : expected) {
        SCOPED_TRACE(title);
        const TableInfo* table = TableCatalogue::FindByTitle(title);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->name, name);
    }
    // A table without a window has no title.
    for (const char* name : {"g_GongCheng", "g_GongChengCommon", "g_TJResult", "x_BiaoZhun"}) {
        // The 54 tables of the schema less the 50 with a title above leave these four.
        SCOPED_TRACE(name);
        EXPECT_EQ(TableCatalogue::Find(name)->title, nullptr);
    }
}

TEST(TableCatalogue, CommandTitleListsKeepTheirOrder)
{
    struct Case
    {
        const char* list;
        std::vector<std::string> titles;
        // first and count choose a slice of kOldTitleRows, and prefix goes in front of each title
        // in it.
        size_t first;
        size_t count;
        const char* prefix;
    };
    std::vector<std::string> data, stat, user, standard;
    for (const CContentItems& item : g_DataTableItems)
        data.push_back(item.text);
    for (const CContentItems& item : g_StatTableItems)
        stat.push_back(item.text);
    for (const CContentItems& item : g_UserTableItems)
        user.push_back(item.text);
    for (const CContentItems& item : g_StandardTableItems)
        standard.push_back(item.text);
    // Both library lists are checked against the same 27 rows and differ only in the prefix. The
    // statistics begin at row 27 + 10 = 37.
    const Case cases[] = {
        {"data", data, kOldLibraryRows, kOldDataRows, ""},
        {"statistics", stat, kOldLibraryRows + kOldDataRows, kOldStatRows, ""},
        {"user library", user, 0, kOldLibraryRows, ""},
        {"standard library", standard, 0, kOldLibraryRows, "标准"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        std::vector<std::string> expected;
        for (size_t i = c.first; i < c.first + c.count; ++i)
            expected.push_back(c.prefix + std::string(kOldTitleRows[i].first));
        // Vectors are compared, so a title in another place fails as much as a missing one.
        EXPECT_EQ(c.titles, expected);
    }
    // In the user library list the id of an item is its place in the list, counted from 0 without
    // gaps: 浮动系数表 has 0 and the last of the 27 rows has 26.
    int k = 0;
    for (const CContentItems& item : g_UserTableItems)
        EXPECT_EQ(item.id, k++);
}

// What a table window is opened with: the command's range and title, at both ends of each range,
// and nothing for the ids between the ranges.
TEST(TableCatalogue, CommandEntriesGiveRangeAndTitle)
{
    using TableCommand::Range;
    struct Case
    {
        int id;
        bool found;
        Range range;
        const char* title;
        bool standard;
    };
    // The ranges are as long as the title lists: 32775 to 32784 is 10 data tables, 32795 to 32821
    // is 27, 32822 to 32831 is 10 and 32834 to 32860 is 27. The user library and the statistics
    // touch, so 32821 and 32822 check that limit from both sides.
    const Case cases[] = {
        {32775, true, Range::Data, "土层表", false},
        {32784, true, Range::Data, "室内试验表", false},
        {32795, true, Range::User, "浮动系数表", false},
        {32821, true, Range::User, "岩石化学分析基价表", false},
        {32822, true, Range::Statistics, "钻孔单孔统计表", false},
        {32831, true, Range::Statistics, "室内试验统计表", false},
        {32834, true, Range::Standard, "标准浮动系数表", true},
        {32860, true, Range::Standard, "标准岩石化学分析基价表", true},
        {32774, false, Range::Data, "", false},
        {32785, false, Range::Data, "", false},
        {32832, false, Range::Data, "", false},
        {32833, false, Range::Data, "", false},
        {TableCommand::NotFound, false, Range::Data, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::optional<TableCommand::Entry> entry = TableCommand::EntryOf(c.id);
        ASSERT_EQ(entry.has_value(), c.found);
        // Asked before the loop leaves, because an id without a table must give an empty title
        // too.
        EXPECT_EQ(TableCommand::Title(c.id), c.title);
        // For an id that is not found the range and the flag in its case are only fillers and are
        // not compared.
        if (!entry)
            continue;
        EXPECT_EQ(entry->commandId, c.id);
        EXPECT_EQ(entry->range, c.range);
        EXPECT_EQ(entry->title, c.title);
        EXPECT_EQ(entry->IsStandard(), c.standard);
        // The way back from title to id works because the titles differ: the user and the standard
        // window of one table are told apart by the prefix 标准 alone.
        EXPECT_EQ(TableCommand::FindId(entry->title), c.id);
    }
}

// Each subset a reader used to list itself, as it listed it.
TEST(TableCatalogue, LaboratorySubsetsAreTheOldLists)
{
    // The table editor's laboratory tables (captions of category 1).
    const std::set<std::string> oldEditorLab = {"u_ShiNeiSYZJJJ", "u_ShuiZhiFXJJ", "u_TuGongSYJJ",
                                                "u_YanYangJGJJ",  "u_YanShiWLFXJJ", "u_YanShiHXFXJJ",
                                                "u_ShiNeiSYXM",   "g_ShiNeiSY",     "g_ShiNeiSYTJ"};
    // The question by name and the category field below must choose the same nine tables.
    EXPECT_EQ(namesWhere([](const TableInfo& t) { return TableCatalogue::IsLaboratoryTable(t.name); }), oldEditorLab);
    EXPECT_EQ(namesWhere([](const TableInfo& t) { return t.category == 1; }), oldEditorLab);

    // The restore button's tables of category 1 (u_JiShuBL then category 0 too).
    const std::set<std::string> oldRestoreLab = {"u_ShiNeiSYZJJJ", "u_YanYangJGJJ", "u_TuGongSYJJ", "u_ShuiZhiFXJJ",
                                                 "u_YanShiWLFXJJ", "u_ShiNeiSYXM",  "u_JiShuBL",    "u_YanShiHXFXJJ"};
    for (const TableInfo& table : TableCatalogue::Tables()) {
        SCOPED_TRACE(table.name);
        // u_JiShuBL is also in oldRestoreLab, so it has to be asked for first; otherwise {1} would
        // be expected of it. The vectors compare in order, so its category 1 must come before 0.
        const std::vector<int> expected = std::string(table.name) == "u_JiShuBL" ? std::vector<int>{1, 0}
                                          : oldRestoreLab.count(table.name)      ? std::vector<int>{1}
                                                                                 : std::vector<int>{0};
        EXPECT_EQ(TableCatalogue::RestoreCategories(table.name), expected);
    }
    // A name the catalogue does not hold gets category 0, not an empty list.
    EXPECT_EQ(TableCatalogue::RestoreCategories("no_such_table"), std::vector<int>{0});

    // A new project's copies, in their order.
    struct Setup
    {
        ProjectSetup step;
        int category;
        Names tables;
    };
    // u_JiShuBL is the one table listed under both categories. Of the 27 library tables,
    // u_ZhunBeiBL is in none of the lists.
    const Setup setups[] = {
        {ProjectSetup::Library, 0,
         {"u_KanChaLX", "u_QuYangQi", "u_ShenDuHF", "u_YaLiHF", "u_TuZhiFZCD", "u_YanShiFZCD", "u_ZhuanYe",
          "u_QiWenXS", "u_JieDuan", "u_FuDongXS", "u_GaoChengXS", "u_JiShuBL", "u_ZhuanYeTZXS", "u_TiaoZhengSX"}},
        {ProjectSetup::Library, 1, {"u_ShiNeiSYXM", "u_JiShuBL"}},
        {ProjectSetup::BasePrices, 0, {"u_TanJingJJ", "u_ZuanKongJJ", "u_YuanWeiCSJJ", "u_QuYangJJ", "u_YTKTYYWFJTZXS"}},
        {ProjectSetup::BasePrices, 1,
         {"u_ShiNeiSYZJJJ", "u_YanYangJGJJ", "u_TuGongSYJJ", "u_ShuiZhiFXJJ", "u_YanShiWLFXJJ", "u_YanShiHXFXJJ"}},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.category);
        EXPECT_EQ(names(TableCatalogue::SetupTables(setup.step, setup.category)), setup.tables);
    }
    // Other categories copy nothing; there is no falling back to category 0 as there is in
    // RestoreCategories.
    for (int category = 2; category <= 14; ++category) {
        EXPECT_TRUE(TableCatalogue::SetupTables(ProjectSetup::Library, category).empty());
        EXPECT_TRUE(TableCatalogue::SetupTables(ProjectSetup::BasePrices, category).empty());
    }
    EXPECT_TRUE(TableCatalogue::SetupTables(ProjectSetup::None, 0).empty());
    // The restore puts back exactly the categories a new project copies.
    for (const TableInfo& table : TableCatalogue::Tables()) {
        // A table that no step copies would fail below: copied would stay empty while
        // RestoreCategories still answers {0}.
        if (table.setup == ProjectSetup::None)
            continue;
        SCOPED_TRACE(table.name);
        std::set<int> copied;
        for (int category : {0, 1})
            for (const char* name : TableCatalogue::SetupTables(table.setup, category))
                if (std::string(name) == table.name)
                    copied.insert(category);
        const std::vector<int> restored = TableCatalogue::RestoreCategories(table.name);
        // Compared as sets because only the choice of categories counts here: u_JiShuBL is
        // collected as 0, 1 and restored as 1, 0.
        EXPECT_EQ(copied, std::set<int>(restored.begin(), restored.end()));
    }

    // The items the coded lists offer in the item column.
    const std::map<std::string, int> oldListKinds = {
        {"u_TuGongSYJJ", 1},   {"u_ShuiZhiFXJJ", 2},
        {"u_YanYangJGJJ", 3},  {"u_YanShiWLFXJJ", 4},
        {"u_YanShiHXFXJJ", 5}, {"g_ShiNeiSY", TableCatalogue::kAllLabItems},
        {"u_ShiNeiSYZJJJ", TableCatalogue::kAllLabItems}, {"g_ShiNeiSYTJ", TableCatalogue::kAllLabItems},
        {"u_ShiNeiSYXM", TableCatalogue::kOwnLabItems},
    };
    for (const TableInfo& table : TableCatalogue::Tables()) {
        SCOPED_TRACE(table.name);
        // A table missing from the map must offer kNoLabItems, so a new laboratory table has to be
        // entered there as well.
        const auto it = oldListKinds.find(table.name);
        EXPECT_EQ(TableCatalogue::LabItemsOffered(table.name),
                  it == oldListKinds.end() ? TableCatalogue::kNoLabItems : it->second);
    }

    // The laboratory statistics' price table of each item kind.
    const char* const oldPriceTables[] = {"u_TuGongSYJJ", "u_ShuiZhiFXJJ", "u_YanYangJGJJ", "u_YanShiWLFXJJ",
                                          "u_YanShiHXFXJJ"};
    // Kinds count from 1 and the array from 0, so kind 3 is compared with element 2,
    // u_YanYangJGJJ. The numbers are those that oldListKinds gives the same five tables.
    for (int kind = 1; kind <= 5; ++kind)
        EXPECT_STREQ(TableCatalogue::LabPriceTable(kind), oldPriceTables[kind - 1]);
    // On both sides of 1 to 5 the answer is a null pointer, which a caller has to expect.
    EXPECT_EQ(TableCatalogue::LabPriceTable(0), nullptr);
    EXPECT_EQ(TableCatalogue::LabPriceTable(6), nullptr);
}

TEST(TableCatalogue, ListRulesAreTheOldOnes)
{
    struct Case
    {
        const char* table;
        // A null field name means that the table has no rule of that kind.
        const char* soilRockField;
        const char* complexityField;
        bool categoryPerRow;
    };
    const Case cases[] = {
        {"g_TuCeng", "TuShiLeiXing", "JiBieXuHao", false},
        {"u_TanJingJJ", nullptr, "TuShiLeiBie", false},
        {"u_ZuanKongJJ", nullptr, "TuShiLeiBie", false},
        {"u_YuanWeiCSJJ", nullptr, "TuShiLeiBie", false},
        {"g_BiaoGuanTJ", nullptr, "TuShiLeiXingXuHao", false},
        {"g_DongTanTJ", nullptr, "TuShiLeiXingXuHao", false},
        {"g_JingTanTJ", nullptr, "TuShiLeiXingXuHao", false},
        {"g_ShiZiBanTJ", nullptr, "TuShiLeiXingXuHao", false},
        {"g_TanJingDKTJ", nullptr, "TuShiLeiXingXuHao", false},
        {"g_TanJingTJ", nullptr, "TuShiLeiXingXuHao", false},
        {"g_ZuanKongDKTJ", nullptr, "TuShiLeiXingXuHao", false},
        {"g_ZuanKongTJ", nullptr, "TuShiLeiXingXuHao", false},
        {"u_JiShuBL", nullptr, nullptr, true},
    };
    std::set<std::string> withRules;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Remembered so that the second loop can check all the tables without a case here.
        withRules.insert(c.table);
        const TableListRules rules = TableCatalogue::ListRules(c.table);
        // EXPECT_STREQ takes null pointers: two nulls are equal, and a null differs from any text,
        // even an empty one.
        EXPECT_STREQ(rules.soilRockField, c.soilRockField);
        EXPECT_STREQ(rules.complexityField, c.complexityField);
        EXPECT_EQ(rules.categoryPerRow, c.categoryPerRow);
    }
    // The other tables must have no rule at all, read from the entry itself and not through
    // ListRules. A rule given to a further table therefore fails until it gets a case above.
    for (const TableInfo& table : TableCatalogue::Tables()) {
        if (withRules.count(table.name))
            continue;
        SCOPED_TRACE(table.name);
        EXPECT_EQ(table.lists.soilRockField, nullptr);
        EXPECT_EQ(table.lists.complexityField, nullptr);
        EXPECT_FALSE(table.lists.categoryPerRow);
    }
    // The one table whose rows choose their category is the one with template rows of both.
    EXPECT_EQ(namesWhere([](const TableInfo& t) { return t.lists.categoryPerRow; }),
              namesWhere([](const TableInfo& t) {
                  // Equality asks for exactly these two bits; a table with only one of them is not
                  // chosen.
                  return t.templateCategories == (CategoryBit::FieldWork | CategoryBit::Laboratory);
              }));
}

// The standard library's template rows are of the categories the catalogue says the tables hold.
TEST(TableCatalogue, TemplateCategoriesCoverTheStandardLibrary)
{
    TempDir dir;
    ASSERT_TRUE(FeeDatabaseFixture::Create(dir / "fee.db", FeeDatabaseFixture::Content::Full));
    for (const TableInfo* table : TableCatalogue::Group(TableGroup::Library)) {
        SCOPED_TRACE(table->name);
        // A library table without template rows never enters the loop below, so this alone makes
        // sure that its entry names a category.
        EXPECT_NE(table->templateCategories, 0u);
        for (const std::string& category :
             FixtureDatabase::column(dir / "fee.db", std::string("SELECT DISTINCT BiaoZhunXuHao FROM ") + table->name +
                                                         " WHERE GongChengXuHao = -1")) {
            // The categories come back as text. A value other than 0 or 1 gives no bit, the test
            // below then yields 0, and the failure message names the value.
            const unsigned bit = category == "0" ? CategoryBit::FieldWork
                                 : category == "1" ? CategoryBit::Laboratory
                                                   : 0u;
            // Checked in one direction only: each category found in the rows must be in the entry,
            // but the entry may name one that has no rows here.
            EXPECT_NE(table->templateCategories & bit, 0u) << "category " << category;
        }
    }
}
// The statistics engine's registry and the catalogue tell the same titles and categories.
TEST(TableCatalogue, StatisticsAgreeWithTheRegistry)
{
    const std::vector<const TableInfo*> statistics = TableCatalogue::Group(TableGroup::Statistics);
    // Equal counts, together with the lookup of each registry entry below, also show up a
    // statistics table that is in the catalogue but not in the registry.
    ASSERT_EQ(statistics.size(), StatTableRegistry::Tables().size());
    for (const StatTableInfo& entry : StatTableRegistry::Tables()) {
        SCOPED_TRACE(entry.tableName);
        const TableInfo* table = TableCatalogue::Find(entry.tableName);
        // Has to stop the test, as the lines below read through the pointer.
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->group, TableGroup::Statistics);
        EXPECT_STREQ(table->title, entry.title);
        EXPECT_EQ(table->category, entry.category);
    }
}
} // namespace
