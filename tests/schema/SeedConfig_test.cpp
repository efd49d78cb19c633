// The configuration rows of a fresh fee database: table layouts, column captions, coded-value
// lists, the template project and the standards table.

#include "schema/SchemaTestDatabase.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace
{
std::string trim(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The table window's splitting of a "|"-separated text: a bar at a position above 0 ends a
// piece; without one (or with one in first position) the rest is the last piece.
std::vector<std::string> splitAtBar(std::string text, char bar = '|')
{
    std::vector<std::string> pieces;
    for (;;) {
        std::size_t p = text.find(bar);
        if (p == std::string::npos || p == 0) {
            pieces.push_back(text);
            return pieces;
        }
        pieces.push_back(text.substr(0, p));
        text = text.substr(p + 1);
    }
}

// The hidden-column list: TAB and "," act as "|"; the last piece is trimmed.
std::vector<std::string> splitHiddenList(std::string text)
{
    text = trim(text);
    if (text.empty())
        return {};
    std::replace(text.begin(), text.end(), '\t', '|');
    std::replace(text.begin(), text.end(), ',', '|');
    auto pieces = splitAtBar(text);
    pieces.back() = trim(pieces.back());
    return pieces;
}

// The batch-edit list, split at ",".
std::vector<std::string> splitBatchFields(std::string text)
{
    text = trim(text);
    if (text.empty())
        return {};
    auto pieces = splitAtBar(text, ',');
    pieces.back() = trim(pieces.back());
    return pieces;
}

// The text of a coded entry that the cell stores: up to the first blank or TAB.
std::string storedValue(std::string entry)
{
    entry = trim(entry);
    std::replace(entry.begin(), entry.end(), '\t', ' ');
    return entry.substr(0, entry.find(' '));
}

class SeedConfig : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<TempDir>();
        ASSERT_TRUE(SchemaTestDatabase::Create(*s_dir / "fee.db"));
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override
    {
        m_db = std::make_unique<SqliteConnection>(*s_dir / "fee.db");
        m_windows = SchemaTestDatabase::WindowTables();
    }

    bool isColumnOf(const std::string& table, const std::string& column)
    {
        auto names = m_db->columnNames(table);
        return std::find(names.begin(), names.end(), column) != names.end();
    }

    static std::unique_ptr<TempDir> s_dir;
    std::unique_ptr<SqliteConnection> m_db;
    std::vector<std::string> m_windows;
};
std::unique_ptr<TempDir> SeedConfig::s_dir;

TEST_F(SeedConfig, EveryTableWindowHasOneLayoutWhoseSortTheQueryTakes)
{
    ASSERT_EQ(m_windows.size(), 47u);
    EXPECT_EQ(m_db->scalar("SELECT count(*) FROM u_PeiZhi"), "47");
    for (const std::string& table : m_windows) {
        SCOPED_TRACE(table);
        // Exactly as the window reads it: scheme -1, the table name as written.
        auto rows = m_db->rows("SELECT PaiXu FROM u_PeiZhi WHERE FangAn = -1 AND BiaoMing = '" + table + "'");
        ASSERT_EQ(rows.size(), 1u);
        const std::string sort = rows[0][0];
        ASSERT_FALSE(trim(sort).empty());
        for (const std::string& item : splitAtBar(sort, ',')) {
            std::string column = trim(item);
            for (const char* dir : {" DESC", " ASC"})
                if (column.size() > std::strlen(dir) && column.compare(column.size() - std::strlen(dir), std::string::npos, dir) == 0)
                    column = trim(column.substr(0, column.size() - std::strlen(dir)));
            EXPECT_TRUE(isColumnOf(table, column)) << item;
        }
        for (const char* project : {"-1", "0"})
            EXPECT_TRUE(m_db->tryExec("SELECT * FROM " + table + " WHERE GongChengXuHao = " + project + " ORDER BY " + sort))
                << m_db->lastError();
    }
}

TEST_F(SeedConfig, LayoutListsNameTheColumnsOfTheirTable)
{
    for (const std::string& table : m_windows) {
        SCOPED_TRACE(table);
        auto rows = m_db->rows("SELECT ShiFouXianShi, TableInfo, KuanDu, YuMing FROM u_PeiZhi WHERE FangAn = -1 AND BiaoMing = '" +
                                   table + "'",
                               true);
        ASSERT_EQ(rows.size(), 1u);
        const auto& r = rows[0];
        std::vector<std::string> columns = m_db->columnNames(table);

        // Hidden: the project key always; the category key except where the user picks it.
        std::vector<std::string> hidden = splitHiddenList(r[0]);
        for (const std::string& h : hidden)
            EXPECT_TRUE(isColumnOf(table, h)) << "hidden " << h;
        std::vector<std::string> keys = {"GongChengXuHao"};
        if (table != "u_JiShuBL")
            keys.push_back("BiaoZhunXuHao");
        EXPECT_EQ(hidden, keys);

        // Info lines: none empty.
        ASSERT_NE(r[1], "NULL");
        for (const std::string& line : splitAtBar(r[1]))
            EXPECT_FALSE(trim(line).empty()) << r[1];

        // Widths in points: one per column in column order, each followed by a bar.
        std::vector<std::string> widths = splitAtBar(r[2]);
        ASSERT_EQ(widths.size(), columns.size() + 1) << r[2];
        EXPECT_EQ(widths.back(), "");
        for (std::size_t i = 0; i < columns.size(); ++i) {
            char* end = nullptr;
            long w = std::strtol(widths[i].c_str(), &end, 10);
            EXPECT_TRUE(end && *end == '\0' && w >= 20 && w <= 400) << columns[i] << " " << widths[i];
        }

        // Batch fields: columns of the table with a caption (others would not be offered).
        if (r[3] != "NULL") {
            for (const std::string& f : splitBatchFields(r[3])) {
                EXPECT_TRUE(isColumnOf(table, f)) << "batch " << f;
                EXPECT_EQ(m_db->scalar("SELECT count(*) FROM g_ZiDuan WHERE MingCheng = '" + f + "'"), "2") << f;
            }
        }
    }
}

TEST_F(SeedConfig, EveryColumnOfATableWindowHasItsCaptionInBothCategories)
{
    std::set<std::string> windowColumns;
    for (const std::string& table : m_windows) {
        SCOPED_TRACE(table);
        std::set<std::string> captions;
        for (const std::string& column : m_db->columnNames(table)) {
            windowColumns.insert(column);
            auto rows = m_db->rows("SELECT BiaoZhunXuHao, ShuoMing FROM g_ZiDuan WHERE MingCheng = '" + column +
                                   "' ORDER BY BiaoZhunXuHao");
            ASSERT_EQ(rows.size(), 2u) << column;
            EXPECT_EQ(rows[0][0], "0");
            EXPECT_EQ(rows[1][0], "1");
            EXPECT_FALSE(rows[0][1].empty()) << column;
            // A window keeps the captions it read last, so both categories say the same.
            EXPECT_EQ(rows[0][1], rows[1][1]) << column;
            // Batch editing finds its columns by caption.
            EXPECT_TRUE(captions.insert(rows[0][1]).second) << "caption used twice: " << rows[0][1];
        }
    }
    for (const std::string& name : m_db->column("SELECT DISTINCT MingCheng FROM g_ZiDuan"))
        EXPECT_TRUE(windowColumns.count(name)) << "caption of no column: " << name;
}

TEST_F(SeedConfig, CodedListsServeExistingColumnsWithValuesTheyCanStore)
{
    // Column types by name over the table windows.
    std::map<std::string, std::set<std::string>> typeOf;
    for (const std::string& table : m_windows)
        for (const auto& c : m_db->columns(table))
            typeOf[c.name].insert(c.declaredType);

    auto lists = m_db->rows("SELECT YuMing, coalesce(FuJiaXinXi1, ''), BianHao, MingCheng FROM g_DuiZhao ORDER BY rowid");
    ASSERT_FALSE(lists.empty());
    std::map<std::pair<std::string, std::string>, int> position;
    for (const auto& row : lists) {
        const std::string& name = row[0];
        SCOPED_TRACE(name + " [" + row[1] + "] " + row[3]);
        ASSERT_TRUE(typeOf.count(name)) << "list of no column";
        // Entries are numbered from 1 in stored order within a list and tag.
        EXPECT_EQ(row[2], std::to_string(++position[{name, row[1]}]));
        std::string value = storedValue(row[3]);
        ASSERT_FALSE(value.empty());
        for (const std::string& type : typeOf[name]) {
            if (type == "SMALLINT") {
                char* end = nullptr;
                std::strtol(value.c_str(), &end, 10);
                EXPECT_EQ(*end, '\0') << "not a number for a number column";
            }
        }
    }
}

TEST_F(SeedConfig, ListsTheValuesTheEditorAsksFor)
{
    auto entries = [&](const std::string& name, const std::string& tagCondition) {
        std::vector<std::string> out;
        for (const std::string& e :
             m_db->column("SELECT MingCheng FROM g_DuiZhao WHERE YuMing = '" + name + "' AND " + tagCondition + " ORDER BY rowid"))
            out.push_back(storedValue(e));
        return out;
    };
    // g_TuCeng shows tag 0 for soil rows (kind 1) and tag 1 for rock rows (kind 0).
    for (const char* property : {"MiShiDu", "TuZhuangTai", "TuShiDu"}) {
        SCOPED_TRACE(property);
        EXPECT_GE(entries(property, "FuJiaXinXi1 = '0'").size(), 4u);
        EXPECT_GE(entries(property, "FuJiaXinXi1 = '1'").size(), 5u);
        EXPECT_TRUE(entries(property, "FuJiaXinXi1 IS NULL").empty());
    }
    EXPECT_EQ(entries("MiShiDu", "FuJiaXinXi1 = '0'").front(), "松散");
    EXPECT_EQ(entries("TuShiDu", "FuJiaXinXi1 = '1'").back(), "未风化");
    EXPECT_EQ(entries("TuShiLeiXing", "1"), (std::vector<std::string>{"1", "0"}));
    // The grade of u_JiShuBL is stored as its text.
    EXPECT_EQ(entries("XiangMu1", "FuJiaXinXi1 = '0'"), (std::vector<std::string>{"甲级", "乙级", "丙级"}));
    EXPECT_EQ(entries("BiaoZhunXuHao", "1"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(entries("ShuiLeiXing", "1"), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(entries("ShiYanLeiXing", "1"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(entries("ChangDiMiaoShu", "1"),
              (std::vector<std::string>{"岩溶", "洞穴", "泥石流", "滑坡", "沙漠", "山前洪积裙", "复杂场地"}));
    // Lists that the editor builds from the classification tables are not seeded.
    for (const char* built : {"ShenDuXuHao", "QuYangQiXuHao", "YaLiXuHao", "ShiYanXiangMuXuHao", "JiBieXuHao",
                              "TuCengLeiXingXuHao", "XuHao", "YuanWeiXuHao"})
        EXPECT_TRUE(entries(built, "1").empty()) << built;
}

TEST_F(SeedConfig, TemplateProjectCoversEveryCategoryWithoutACode)
{
    for (const char* table : {"g_GongCheng", "g_GongChengCommon"}) {
        SCOPED_TRACE(table);
        std::vector<std::string> categories;
        for (int i = 0; i <= 14; ++i)
            categories.push_back(std::to_string(i));
        EXPECT_EQ(m_db->column(std::string("SELECT BiaoZhunXuHao FROM ") + table + " WHERE GongChengXuHao = -1 ORDER BY BiaoZhunXuHao"),
                  categories);
        EXPECT_EQ(m_db->scalar(std::string("SELECT count(*) FROM ") + table + " WHERE GongChengXuHao <> -1"), "0");
    }
    EXPECT_EQ(m_db->scalar("SELECT count(*) FROM g_GongCheng WHERE GCBH IS NOT NULL OR GCMC IS NOT NULL"), "0");
    // A new project's grade comes from the template.
    EXPECT_EQ(m_db->scalar("SELECT count(*) FROM g_GongCheng WHERE YTDengJi = 1"), "15");
    // With only the template rows, the next project number is 0.
    EXPECT_EQ(m_db->scalar("SELECT max(GongChengXuHao) + 1 FROM g_GongCheng"), "0");
}

TEST_F(SeedConfig, StandardsTableNamesTheCategoriesAndLeavesTheDefaultPassword)
{
    EXPECT_EQ(m_db->rows("SELECT BiaoZhunMiaoShu IS NULL FROM x_BiaoZhun WHERE BiaoZhunXuHao = -3"),
              (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_EQ(m_db->column("SELECT BiaoZhunMiaoShu FROM x_BiaoZhun WHERE BiaoZhunXuHao >= 0 ORDER BY BiaoZhunXuHao"),
              (std::vector<std::string>{"岩土工程勘察", "室内试验", "工程测量", "岩土工程设计与检测监测", "水文地质勘察",
                                        "工程水文气象勘察", "工程物探", "煤炭专业", "水利水电专业", "电力专业",
                                        "长输管道专业", "铁路专业", "公路专业", "通信专业", "海洋工程专业"}));
}
} // namespace
