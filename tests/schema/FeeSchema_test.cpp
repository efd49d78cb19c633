// The tables of a fresh fee database: names, declared types, column order, columns kept apart
// for joins, defaults, keys and the relations that carry detail rows along with their parent.

#include "schema/SchemaTestDatabase.h"
#include "support/TempDir.h"

#include "db/TableNameMap.h"

#include <algorithm>
#include <map>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <set>

namespace
{
// Checks the schema by asking the finished database rather than by reading the scripts. The
// database is built once for the whole suite, and each test opens its own connection to that one
// file. Some tests only read the catalog: tables, columns, declared types and the stored CREATE
// statements. Others write rows to see defaults, keys and checks at work; these run between BEGIN
// and ROLLBACK, because a row left behind would be seen by the tests that follow. Project number 7
// serves as the trial project in those rows.
class FeeSchema : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<TempDir>();
        ASSERT_TRUE(SchemaTestDatabase::Create(*s_dir / "fee.db"));
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    // A new connection also resets what SQLite keeps per connection, such as the foreign_keys
    // setting that some tests switch off, even when a test ends early.
    void SetUp() override { m_db = std::make_unique<SqliteConnection>(*s_dir / "fee.db"); }

    // The names are compared exactly, unlike in SQLite, which ignores case in column names. A
    // column spelled in another case counts as missing here.
    bool hasColumn(const std::string& table, const std::string& column)
    {
        auto names = m_db->columnNames(table);
        return std::find(names.begin(), names.end(), column) != names.end();
    }

    static std::unique_ptr<TempDir> s_dir;
    std::unique_ptr<SqliteConnection> m_db;
};
std::unique_ptr<TempDir> FeeSchema::s_dir;

// Tables whose template rows are copied to a project, column by column, by type.
bool isCopiedFromTemplates(const std::string& table)
{
    // rfind with position 0 is a test for the prefix: u_ShenDuHF passes, g_ZuanKong does not, and
    // u_PeiZhi is taken out by name.
    return (table.rfind("u_", 0) == 0 && table != "u_PeiZhi") || table == "g_GongCheng" || table == "g_GongChengCommon";
}

TEST_F(FeeSchema, HoldsEveryTableOfTheTitleMap)
{
    // The title map is a global that this call prepares, so it comes before the loop. Collecting
    // into a set counts a table once even if several titles lead to it.
    InitTableNameMap();
    std::set<std::string> mapped;
    for (const auto& [title, table] : g_TableNameByTitle)
        mapped.insert(table);
    ASSERT_EQ(mapped.size(), 50u);
    std::vector<std::string> tables = m_db->tables();
    for (const std::string& table : mapped)
        EXPECT_NE(std::find(tables.begin(), tables.end(), table), tables.end()) << table;

    // Besides them: the project records, the statistics sums and the standards table.
    std::set<std::string> others;
    // The reverse direction: a table that the map does not know must be one of the four named
    // below. Together with the 50 mapped ones that makes 54 tables, and a new table fails here
    // until it is entered in one place or the other.
    for (const std::string& t : tables)
        if (!mapped.count(t))
            others.insert(t);
    EXPECT_EQ(others, (std::set<std::string>{"g_GongCheng", "g_GongChengCommon", "g_TJResult", "x_BiaoZhun"}));
    EXPECT_EQ(SchemaTestDatabase::WindowTables().size(), 47u);
}

TEST_F(FeeSchema, EveryTableCanBeUpdatedThroughItsRowid)
{
    for (const std::string& table : m_db->tables()) {
        SCOPED_TRACE(table);
        // Selecting rowid is an error on a table declared WITHOUT ROWID, even when it is empty, so
        // no rows are needed for this check.
        EXPECT_TRUE(m_db->tryExec("SELECT rowid FROM " + table + " LIMIT 1")) << m_db->lastError();
        EXPECT_EQ(m_db->scalar("SELECT sql LIKE '%WITHOUT ROWID%' FROM sqlite_master WHERE name = '" + table + "'"), "0");
    }
}

TEST_F(FeeSchema, DeclaresOnlyTypesTheRecordsetReadsByWidth)
{
    // regex_match has to cover the whole type: VARCHAR(50) passes, while a bare VARCHAR or INT
    // does not. A new type in the schema needs its reading and writing considered before it is
    // added here.
    const std::regex known(R"(SMALLINT|INTEGER|DOUBLE|LONGTEXT|VARCHAR\([0-9]+\))");
    for (const std::string& table : m_db->tables()) {
        for (const auto& c : m_db->columns(table)) {
            SCOPED_TRACE(table + "." + c.name);
            EXPECT_TRUE(std::regex_match(c.declaredType, known)) << c.declaredType;
            // Integers are read and written as 16-bit values; only the layout scheme is "long".
            if (c.declaredType == "INTEGER") {
                EXPECT_EQ(table + "." + c.name, "u_PeiZhi.FangAn");
            }
            // A template copy carries small and long integers, doubles and short texts only.
            if (isCopiedFromTemplates(table)) {
                EXPECT_NE(c.declaredType, "LONGTEXT");
            }
        }
    }
}

TEST_F(FeeSchema, TextColumnsCompareWithoutRegardToCase)
{
    for (const std::string& table : m_db->tables()) {
        for (const auto& c : m_db->columns(table)) {
            if (c.declaredType.rfind("VARCHAR", 0) != 0 && c.declaredType != "LONGTEXT")
                continue;
            SCOPED_TRACE(table + "." + c.name);
            const char* collation = nullptr;
            ASSERT_EQ(sqlite3_table_column_metadata(m_db->handle(), "main", table.c_str(), c.name.c_str(), nullptr,
                                                    &collation, nullptr, nullptr, nullptr),
                      SQLITE_OK);
            EXPECT_STREQ(collation, "NOCASE");
        }
    }

    // As the program compares: a code or description typed in another case finds its row.
    m_db->exec("BEGIN");
    // The two codes differ in case on purpose: 'zk1' must be found by 'ZK1', and the pair shows
    // the sort order below.
    m_db->exec("INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) VALUES (0, 7, 1, 'zk1')");
    m_db->exec("INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) VALUES (0, 7, 2, 'ZK2')");
    m_db->exec("INSERT INTO u_ShiNeiSYXM (GongChengXuHao, BiaoZhunXuHao, ShiYanXiangMuXuHao, XiangMuMiaoShu1, XiangMuMiaoShu2) "
               "VALUES (7, 1, 90, 'CBR', 'Test')");
    EXPECT_EQ(m_db->scalar("SELECT ZuanKongXuHao FROM g_ZuanKong WHERE GongChengXuHao = 7 AND ZuanKongBianHao = 'ZK1'"), "1");
    // Compared byte by byte, 'ZK2' would come first, because capital letters sort before small
    // ones. Under NOCASE the digit decides, so zk1 precedes ZK2.
    EXPECT_EQ(m_db->column("SELECT ZuanKongBianHao FROM g_ZuanKong WHERE GongChengXuHao = 7 ORDER BY ZuanKongBianHao"),
              (std::vector<std::string>{"zk1", "ZK2"}));
    EXPECT_EQ(m_db->scalar("SELECT ShiYanXiangMuXuHao FROM u_ShiNeiSYXM WHERE GongChengXuHao = 7 AND "
                           "XiangMuMiaoShu1 = 'cbr' AND XiangMuMiaoShu2 = 'TEST'"),
              "90");
    // The same rule on a row of the seed data: the table name is asked for in capitals and must
    // match exactly one row.
    EXPECT_EQ(m_db->scalar("SELECT count(*) FROM u_PeiZhi WHERE FangAn = -1 AND BiaoMing = 'G_ZUANKONG'"), "1");
    m_db->exec("ROLLBACK");
}

TEST_F(FeeSchema, KeepsTheColumnsTheEditorReadsByPosition)
{
    std::vector<std::string> layer = m_db->columnNames("g_TuCeng");
    // Keeps the index 7 below within the vector. The positions count from 0, so a column inserted
    // or moved ahead of one of these shifts it and breaks the reading by position.
    ASSERT_GE(layer.size(), 8u);
    EXPECT_EQ(layer[3], "TuShiLeiXing");
    EXPECT_EQ(layer[5], "MiShiDu");
    EXPECT_EQ(layer[6], "TuZhuangTai");
    EXPECT_EQ(layer[7], "TuShiDu");

    // A grade column finds the soil/rock flag of its row in the column to its left.
    int grades = 0;
    for (const std::string& table : m_db->tables()) {
        std::vector<std::string> cols = m_db->columnNames(table);
        for (std::size_t i = 0; i < cols.size(); ++i) {
            // Gives the flag column that belongs to a grade column: TuShiHuaFen for TuShiLeiBie,
            // TuShiLeiXing for TuShiLeiXingXuHao. Other columns give null and are passed over.
            const char* left = cols[i] == "TuShiLeiBie" ? "TuShiHuaFen" : cols[i] == "TuShiLeiXingXuHao" ? "TuShiLeiXing" : nullptr;
            if (!left)
                continue;
            SCOPED_TRACE(table + "." + cols[i]);
            ++grades;
            // i is unsigned, so for a grade column in first place i - 1 would wrap round to a huge
            // index. The ASSERT stops before that access.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(cols[i - 1], left);
        }
    }
    // A grade column that was renamed would simply be passed over by the loop. The fixed count
    // turns that into a failure.
    EXPECT_EQ(grades, 11); // three price tables, eight statistics tables
}

TEST_F(FeeSchema, JoinedTablesShareNoColumnReadByItsBareName)
{
    // One table of a join, with the columns the query takes from it. A column outside that
    // selection cannot clash, so it is not counted.
    struct Joined
    {
        std::string table;
        std::vector<std::string> selected; // empty: all columns
    };
    struct Case
    {
        const char* what;
        std::vector<Joined> tables;
        // Names the result is read by without a table in front; each must come from exactly one of
        // the joined tables.
        std::vector<std::string> bareNames;
    };
    const std::vector<std::string> bandColumns = {"ShenDuQiShiZhi", "QiShiFuHao", "ShenDuZhongZhiZhi", "ZhongZhiFuHao"};
    // The first list is taken by value, so the shared bandColumns stay as they are and the caller
    // gets an extended copy. It is used for the joins with u_ShenDuHF, whose queries also read the
    // four band limits.
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // When a query starts to read another column by its bare name, or joins another table, its
    // case here has to grow with it. In the borehole join g_TuCeng adds TuShiLeiXing alone, so its
    // remaining columns may share names with the other two tables.
    std::vector<Case> cases = {
        {"borehole intervals",
         {{"g_ZuanKongMX", {}}, {"g_ZuanKong", {}}, {"g_TuCeng", {"TuShiLeiXing"}}},
         {"KaiShiShenDu", "JieShuShenDu", "TuCengLeiXingXuHao", "TuCengZuanTanLeiXing", "ShiFouChuiZhi", "ShiFouKengDao",
          "ShiFouXianLuZuoYe", "ShiFouShuiShangZuoYe", "ShiFouYeJianZuoYe", "ShiFouJiuZK", "ShuiWeiShenDu", "ShuiLeiXing",
          "ChangDiMiaoShu", "TuShiLeiXing"}},
        {"test-pit intervals",
         {{"g_TanJingMX", {}}, {"g_TanJing", {}}},
         {"KaiShiShenDu", "JieShuShenDu", "TuCengLeiXingXuHao", "ShiFouXianLuZuoYe", "ShiFouJiuZK", "ShuiWeiShenDu",
          "ChangDiMiaoShu"}},
        {"drilling prices", {{"u_ZuanKongJJ", {}}, {"u_ShenDuHF", {}}},
         with({"ShunXuHao", "ShouFeiJiJia", "TuShiLeiBie", "TuShiHuaFen"}, bandColumns)},
        {"test-pit prices", {{"u_TanJingJJ", {}}, {"u_ShenDuHF", {}}},
         with({"ShunXuHao", "ShouFeiJiJia", "TuShiLeiBie", "TuShiHuaFen"}, bandColumns)},
        {"samples", {{"u_QuYangQi", {}}, {"g_QuYang", {}}},
         {"TuYangXuHao", "QuYangShenDu", "ShiFouXianLuZuoYe", "ShiFouShuiShangZuoYe", "ShiFouYeJianZuoYe", "ShuiWeiShenDu",
          "ShuiLeiXing", "ChangDiMiaoShu", "TuYangBianHao"}},
        {"sampling prices", {{"u_QuYangJJ", {}}, {"u_ShenDuHF", {}}},
         with({"ShunXuHao", "QuYangQiXuHao", "ShouFeiJiJia"}, bandColumns)},
        {"laboratory tests", {{"u_ShiNeiSYXM", {}}, {"g_ShiNeiSY", {}}},
         {"ShiYanBiaoHao", "XiangShu", "ShiFouXianChang", "ShiYanLeiXing", "XiangMuMiaoShu1", "XiangMuMiaoShu2"}},
        {"in-situ intervals", {{"g_YuanWeiMX1", {}}, {"g_YuanWeiCS", {}}},
         {"KaiShiShenDu", "JieShuShenDu", "TuCengLeiXingXuHao", "ShiFouCanYu", "ShiFouJiuZK", "YuanWeiBianHao",
          "ShuiWeiShenDu", "ShiFouXianLuZuoYe", "ShiFouShuiShangZuoYe", "ShuiLeiXing", "ChangDiMiaoShu"}},
        {"in-situ prices", {{"u_YuanWeiCSJJ", {}}, {"u_ShenDuHF", {}}},
         with({"XuHao", "ShouFeiJiJia", "TuShiLeiBie", "TuShiHuaFen"}, bandColumns)},
        {"special coefficients", {{"u_YTKTYYWFJTZXS", {}}, {"u_ShenDuHF", {}}},
         with({"XuHao", "LeiXingMiaoShu1", "LeiXingMiaoShu2", "TiaoZhengXiShu"}, bandColumns)},
        {"sampling workbook", {{"g_QuYangTJ", {}}, {"u_QuYangQi", {}}, {"u_ShenDuHF", {}}},
         with({"ShunXuHao", "ShuLiang", "DanJia", "XiShu", "JinE", "XiangMuMingCheng", "QiJuZhiJingStartValue",
               "QiJuZhiJingEndValue", "StartLength", "EndLength", "TuShiFenLei"},
              bandColumns)},
        {"laboratory workbook", {{"g_ShiNeiSYTJ", {}}, {"u_ShiNeiSYXM", {}}},
         {"ShunXuHao", "ShiNeiXiangMuXuHao", "ShuLiang", "DanJia", "XiShu", "JinE", "ShiYanLeiXing", "XiangMuMiaoShu1",
          "XiangMuMiaoShu2"}},
    };
    // The table name doubles as the label of its case. Case::what keeps only the pointer, which
    // stays valid because t points to a string literal.
    for (const char* t : {"g_BiaoGuanTJ", "g_DongTanTJ", "g_JingTanTJ", "g_ShiZiBanTJ"})
        cases.push_back({t,
                         {{t, {}}, {"u_ShenDuHF", {}}, {"u_KanChaLX", {}}},
                         with({"ShunXuHao", "LeiXingXuHao", "TuShiLeiXing", "TuShiLeiXingXuHao", "ShenDuHuaFenXuHao",
                               "ShuLiang", "DanJia", "XiShu", "JinE", "LeiXingMiaoShu1", "LeiXingMiaoShu2"},
                              bandColumns)});
    for (const char* t : {"g_ZuanKongTJ", "g_TanJingTJ", "g_ZuanKongDKTJ", "g_TanJingDKTJ"})
        cases.push_back({t,
                         {{t, {}}, {"u_ShenDuHF", {}}},
                         with({"ShunXuHao", "TuShiLeiXing", "TuShiLeiXingXuHao", "ShenDuHuaFenXuHao", "ShuLiang", "DanJia",
                               "XiShu", "JinE"},
                              bandColumns)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : c.bareNames) {
            // 0 means the column was renamed or dropped, 2 or more that the bare name no longer
            // tells which table it comes from. Both break the reading, so only 1 will do.
            int found = 0;
            for (const Joined& j : c.tables) {
                bool selected = j.selected.empty() ||
                                std::find(j.selected.begin(), j.selected.end(), name) != j.selected.end();
                if (selected && hasColumn(j.table, name))
                    ++found;
            }
            EXPECT_EQ(found, 1) << name;
        }
    }
}

TEST_F(FeeSchema, RowsWrittenWithoutTheirFlagsGetTheDefaults)
{
    // The insert names keys and a few values but leaves the flags out; expected lists what the
    // declared defaults must then supply.
    struct Case
    {
        const char* table;
        const char* insert; // as the import writes a row
        std::vector<std::pair<std::string, std::string>> expected;
    } cases[] = {
        {"g_ZuanKong",
         "(BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao, ShuiWeiShenDu) VALUES (0, 7, 1, 'ZK1', 1.5)",
         {{"ShiFouChuiZhi", "1"}, {"ShiFouJiuZK", "0"}, {"ShiFouCanYu", "1"}, {"ShiFouKengDao", "0"},
          {"ShiFouXianLuZuoYe", "0"}, {"ShiFouShuiShangZuoYe", "0"}, {"ShiFouYeJianZuoYe", "0"}, {"ShuiLeiXing", "0"}}},
        {"g_TanJing", "(BiaoZhunXuHao, GongChengXuHao, TanJingXuHao, TanJingBianHao, ShuiWeiShenDu) VALUES (0, 7, 1, 'TJ1', 0)",
         {{"ShiFouJiuZK", "0"}, {"ShiFouCanYu", "1"}, {"ShiFouXianLuZuoYe", "0"}}},
        {"g_QuYang",
         "(BiaoZhunXuHao, GongChengXuHao, TuYangXuHao, TuYangBianHao, ShuiWeiShenDu, QuYangShenDu) VALUES (0, 7, 1, 'ZK1-1-取土扰动', 0, 2.5)",
         {{"ShiFouCanYu", "1"}, {"ShiFouXianLuZuoYe", "0"}, {"ShiFouShuiShangZuoYe", "0"}, {"ShiFouYeJianZuoYe", "0"},
          {"ShuiLeiXing", "0"}}},
        {"g_YuanWeiCS",
         "(BiaoZhunXuHao, GongChengXuHao, XuHao, YuanWeiXuHao, YuanWeiBianHao, ShuiWeiShenDu) VALUES (0, 7, 5, 1, 'ZK1-标准贯入', 0)",
         {{"ShiFouJiuZK", "0"}, {"ShiFouCanYu", "1"}, {"ShiFouXianLuZuoYe", "0"}, {"ShiFouShuiShangZuoYe", "0"},
          {"ShuiLeiXing", "0"}}},
        {"g_ShiNeiSY",
         "(BiaoZhunXuHao, GongChengXuHao, ShunXuHao, ShiYanBiaoHao, ShiYanXiangMuXuHao) VALUES (1, 7, 1, 'ZK1-1-取土扰动-2.50含水率', 1)",
         {{"XiangShu", "1"}, {"ShiFouXianChang", "0"}, {"ShiFouCanYu", "1"}}},
    };
    m_db->exec("BEGIN");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        m_db->exec(std::string("INSERT INTO ") + c.table + " " + c.insert);
        // The cases use different tables, so project 7 picks out the row just inserted. Values are
        // compared as text, as scalar returns them.
        for (const auto& [column, value] : c.expected)
            EXPECT_EQ(m_db->scalar(std::string("SELECT ") + column + " FROM " + c.table + " WHERE GongChengXuHao = 7"), value)
                << column;
    }
    // This interval belongs to borehole 1 from the first case above, so it must be inserted before
    // the rollback removes its parent.
    m_db->exec("INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, "
               "JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 7, 1, 1, 0, 2.5, 1)");
    EXPECT_EQ(m_db->scalar("SELECT TuCengZuanTanLeiXing FROM g_ZuanKongMX WHERE GongChengXuHao = 7"), "0");
    m_db->exec("ROLLBACK");
}

TEST_F(FeeSchema, DetailRowsFollowTheirParent)
{
    // The two extra pieces are empty or a further column. The in-situ tables also need XuHao,
    // which gets the value 5 in parent and child alike so that the rows match.
    struct Case
    {
        const char* parent;
        const char* child;
        const char* key;
        const char* parentExtra; // further columns of the parent row, with their values
        const char* childExtra;
    } cases[] = {
        {"g_ZuanKong", "g_ZuanKongMX", "ZuanKongXuHao", "", ""},
        {"g_TanJing", "g_TanJingMX", "TanJingXuHao", "", ""},
        {"g_YuanWeiCS", "g_YuanWeiMX1", "YuanWeiXuHao", ", XuHao", ", XuHao"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        std::string key = c.key;
        auto parent = [&](int n) {
            m_db->exec(std::string("INSERT INTO ") + c.parent + " (BiaoZhunXuHao, GongChengXuHao, " + key + c.parentExtra +
                       ") VALUES (0, 7, " + std::to_string(n) + (*c.parentExtra ? ", 5" : "") + ")");
        };
        // Returns the statement instead of running it, because the same text is used both with
        // exec, where it must succeed, and with tryExec, where it must fail.
        auto child = [&](int n, int layer) {
            return std::string("INSERT INTO ") + c.child + " (BiaoZhunXuHao, GongChengXuHao, " + key + ", CengXuHao" +
                   c.childExtra + ") VALUES (0, 7, " + std::to_string(n) + ", " + std::to_string(layer) +
                   (*c.childExtra ? ", 5" : "") + ")";
        };
        // Gives parent number and layer as one text, "11/2" for layer 2 of parent 11, ordered by
        // parent and then by layer.
        auto childKeys = [&]() {
            return m_db->column(std::string("SELECT ") + key + " || '/' || CengXuHao FROM " + c.child +
                                " WHERE GongChengXuHao = 7 ORDER BY " + key + ", CengXuHao");
        };
        m_db->exec("BEGIN");
        parent(1);
        parent(2);
        m_db->exec(child(1, 1));
        m_db->exec(child(1, 2));
        m_db->exec(child(2, 1));

        // Renumbering the parents in two passes, as the program does, carries the details along.
        m_db->exec(std::string("UPDATE ") + c.parent + " SET " + key + " = " + key + " + 10 WHERE GongChengXuHao = 7");
        // Parents 1 and 2 became 11 and 12 in the first pass; 22 - 11 = 11 and 22 - 12 = 10 now
        // reverse their order. Moving them clear of the old numbers first keeps a new number from
        // meeting one still in use. The two layers of the first parent end up under 11, the single
        // layer of the second under 10.
        m_db->exec(std::string("UPDATE ") + c.parent + " SET " + key + " = 22 - " + key + " WHERE GongChengXuHao = 7");
        EXPECT_EQ(childKeys(), (std::vector<std::string>{"10/1", "11/1", "11/2"}));

        // Deleting parent 11 must take 11/1 and 11/2 with it and leave the detail row of parent 10
        // alone.
        m_db->exec(std::string("DELETE FROM ") + c.parent + " WHERE GongChengXuHao = 7 AND " + key + " = 11");
        EXPECT_EQ(childKeys(), (std::vector<std::string>{"10/1"}));

        // Parent 3 was never inserted, and 10/1 is still there from the renumbering. A statement
        // refused by a constraint undoes only itself by default, so the transaction stays open for
        // the ROLLBACK.
        EXPECT_FALSE(m_db->tryExec(child(3, 1))) << "a detail row without its parent";
        EXPECT_FALSE(m_db->tryExec(child(10, 1))) << "a repeated detail row";
        m_db->exec("ROLLBACK");
    }
}

TEST_F(FeeSchema, StatisticsRowsMayRepeatTheirSequenceNumber)
{
    m_db->exec("BEGIN");
    // The three rows share project, standard and sequence number 1 and differ in LeiXingXuHao
    // alone. A unique key over the first three columns would refuse the second one.
    for (const char* sub : {"9", "10", "11"})
        m_db->exec(std::string("INSERT INTO g_JingTanTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, LeiXingXuHao) VALUES (7, 0, 1, ") +
                   sub + ")");
    EXPECT_EQ(m_db->scalar("SELECT count(*) FROM g_JingTanTJ WHERE GongChengXuHao = 7 AND ShunXuHao = 1"), "3");
    m_db->exec("INSERT INTO g_TJResult (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, TableName) VALUES (7, 0, 1, 'g_JingTanTJ')");
    // The sums table is the opposite: its second row differs only in TableName and is refused, so
    // the sequence number has to be unique there within project and standard.
    EXPECT_FALSE(m_db->tryExec("INSERT INTO g_TJResult (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, TableName) "
                               "VALUES (7, 0, 1, 'g_DongTanTJ')"));
    m_db->exec("ROLLBACK");
}
// Issue 11: a number column took text and infinities ('abc' as a depth read as 0, an amount of
// inf). Every number column of every table now refuses them, and an integer column a fraction,
// whatever path writes the row; a number, null, and numeric text SQLite converts are taken.
// The least value of each column that has one ("CHECK (JiShuBiLi >= 0)"), by table and column.
std::map<std::pair<std::string, std::string>, std::string> leastValues(SqliteConnection& db)
{
    std::map<std::pair<std::string, std::string>, std::string> least;
    // Captures the column name and a whole-number bound, and passes over checks of another form,
    // such as those on typeof(). The match depends on this exact spelling, so a bound written with
    // other spacing in the schema would not be found.
    static const std::regex check(R"(CHECK \((\w+) >= (-?\d+)\))");
    for (const std::string& table : db.tables()) {
        // SQLite keeps the text of the CREATE TABLE statement in sqlite_master, which is where the
        // checks can be read back. at(0) throws if the table has no entry, instead of reading past
        // the end.
        const std::string sql = db.rows("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'")
                                    .at(0)
                                    .at(0);
        for (std::sregex_iterator it(sql.begin(), sql.end(), check), end; it != end; ++it)
            least[{table, (*it)[1]}] = (*it)[2];
    }
    return least;
}

TEST_F(FeeSchema, NumberColumnsRefuseTextAndValuesThatAreNotFinite)
{
    const auto least = leastValues(*m_db);
    // Rows are written alone: parents and keys are not what is tested here.
    m_db->exec("PRAGMA foreign_keys = OFF");
    m_db->exec("BEGIN");
    int checked = 0;
    for (const std::string& table : m_db->tables()) {
        const auto columns = m_db->columns(table);
        for (const auto& tested : columns) {
            const bool real = tested.declaredType == "DOUBLE";
            if (!real && tested.declaredType != "SMALLINT" && tested.declaredType != "INTEGER")
                continue;
            ++checked;
            // The row: tested gets the value, every other column without a default a plain one.
            auto insert = [&](const std::string& value) {
                std::string names = tested.name, values = value;
                for (const auto& other : columns) {
                    // Left out are the tested column itself, columns that may be null and columns
                    // with a default. The remaining ones would fail as NOT NULL and hide the check
                    // that is being tested.
                    if (other.name == tested.name || !other.notNull || !other.defaultValue.empty())
                        continue;
                    names += ", " + other.name;
                    values += other.declaredType.rfind("VARCHAR", 0) == 0 ? ", 'x'" : ", 1";
                }
                // The savepoint marks the state before this one row. After a refusal or a success
                // the caller rolls back to it and then releases it, since ROLLBACK TO alone leaves
                // the savepoint open. This way trial rows do not meet each other's keys.
                return "SAVEPOINT probe; INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")";
            };
            // Column affinity leaves the first three as text because they do not read as numbers,
            // x'00' is a blob, and 9e999 is beyond the range of a double, so SQLite reads it as
            // infinity. 2.5 is added for integer columns, where it cannot be converted without
            // loss and stays a real.
            std::vector<std::string> refused = {"'abc'", "''", "'NaN'", "x'00'", "9e999", "-9e999"};
            if (!real)
                refused.push_back("2.5");
            for (const std::string& bad : refused) {
                SCOPED_TRACE(table + "." + tested.name + " = " + bad);
                EXPECT_FALSE(m_db->tryExec(insert(bad)));
                // The message names the column, as the table window tells the user.
                EXPECT_NE(m_db->lastError().find("CHECK constraint failed: typeof(" + tested.name + ")"), std::string::npos)
                    << m_db->lastError();
                m_db->exec("ROLLBACK TO probe; RELEASE probe");
            }
            // A price, ratio or coefficient is not negative (tested below); any other number may be.
            const std::string negative = least.count({table, tested.name}) ? "1234" : "-1234";
            for (const std::string& good : {std::string("NULL"), std::string("'1234'"), negative}) {
                // A NOT NULL column would refuse the null for a reason of its own, which says
                // nothing about the number check.
                if (tested.notNull && good == "NULL")
                    continue;
                SCOPED_TRACE(table + "." + tested.name + " = " + good);
                EXPECT_TRUE(m_db->tryExec(insert(good))) << m_db->lastError();
                m_db->exec("ROLLBACK TO probe; RELEASE probe");
            }
            if (real) {
                SCOPED_TRACE(table + "." + tested.name + " = 1.7976931348623157e308");
                // The largest finite double must still pass, so the check shuts out infinity alone
                // and not merely large amounts.
                EXPECT_TRUE(m_db->tryExec(insert("1.7976931348623157e308"))) << m_db->lastError();
                m_db->exec("ROLLBACK TO probe; RELEASE probe");
            }
        }
    }
    // Every table has its keys at least.
    EXPECT_GT(checked, 300);
    m_db->exec("ROLLBACK");
    m_db->exec("PRAGMA foreign_keys = ON");
}

// The library's prices, ratios and coefficients refuse a value below what they can mean (a
// technical-work ratio of -1.2 gave a negative fee), and say which column refused it; 0 and the
// least value itself are taken (bounds of depths, temperatures, elevations and investments keep
// taking negative values: NumberColumnsRefuseTextAndValuesThatAreNotFinite). The seed library
// went in under these checks, so it holds no such value.
TEST_F(FeeSchema, PricesRatiosAndCoefficientsRefuseValuesBelowWhatTheyCanMean)
{
    using Column = std::pair<std::string, std::string>;
    // The whole map is compared, so a bound that is added, dropped or changed in the schema fails
    // here, not just a missing one. The two columns of u_FuDongXS may go down to -1; the others
    // stop at 0.
    std::map<Column, std::string> expected = {
        {{"u_FuDongXS", "FuDongXiShu"}, "-1"},   {{"u_FuDongXS", "FuDongXiShu2"}, "-1"},
        {{"u_JiShuBL", "JiShuBiLi"}, "0"},       {{"u_QiWenXS", "TiaoZhengXiShu"}, "0"},
        {{"u_GaoChengXS", "TiaoZhengXiShu"}, "0"}, {{"u_TiaoZhengSX", "BiLiXiShu"}, "0"},
        {{"u_ZhuanYeTZXS", "TiaoZhengXiShu"}, "0"}, {{"u_ZhunBeiBL", "ZhunBeiBiLi"}, "0"},
        {{"u_YTKTYYWFJTZXS", "TiaoZhengXiShu"}, "0"}, {{"u_ShiNeiSYZJJJ", "ZengJiaJiJia1"}, "0"},
        {{"u_ShiNeiSYZJJJ", "ZengJiaJiJia2"}, "0"},
    };
    for (const char* table : {"u_ZuanKongJJ", "u_TanJingJJ", "u_QuYangJJ", "u_YuanWeiCSJJ"})
        expected[{table, "ShouFeiJiJia"}] = "0";
    for (const char* table : {"u_TuGongSYJJ", "u_ShuiZhiFXJJ", "u_YanYangJGJJ", "u_YanShiWLFXJJ", "u_YanShiHXFXJJ"})
        expected[{table, "JiJia"}] = "0";
    EXPECT_EQ(leastValues(*m_db), expected);

    m_db->exec("PRAGMA foreign_keys = OFF");
    m_db->exec("BEGIN");
    for (const auto& [column, least] : expected) {
        const auto& [table, name] = column;
        const double lowest = std::stod(least);
        // Inserts one row and deletes it again in the same call, so the next accepted value does
        // not meet the key of the last one. Tables that have ShunXuHao get 1 for it.
        // std::to_string writes plain decimals, so -0.01 goes in as -0.010000 and -1.2e300 as a
        // long row of digits that SQLite still reads as a real.
        auto write = [&](double value) {
            return m_db->tryExec("INSERT INTO " + table + " (GongChengXuHao, BiaoZhunXuHao, " + name +
                                 (hasColumn(table, "ShunXuHao") ? ", ShunXuHao" : "") + ") VALUES (7, 0, " +
                                 std::to_string(value) + (hasColumn(table, "ShunXuHao") ? ", 1" : "") +
                                 "); DELETE FROM " + table + " WHERE GongChengXuHao = 7");
        };
        SCOPED_TRACE(table + "." + name);
        // Just under the bound: -0.01 where the least value is 0, and -1.01 where it is -1. The
        // message has to quote the check, since a refusal by some other constraint would also
        // return false.
        EXPECT_FALSE(write(lowest - 0.01));
        EXPECT_NE(m_db->lastError().find("CHECK constraint failed: " + name + " >= " + least), std::string::npos)
            << m_db->lastError();
        EXPECT_FALSE(write(-1.2e300));
        EXPECT_TRUE(write(lowest)) << m_db->lastError();
        // Where the bound is -1 this shows that values above it pass too; where it is 0 it repeats
        // the line before.
        EXPECT_TRUE(write(0)) << m_db->lastError();
    }
    m_db->exec("ROLLBACK");
    m_db->exec("PRAGMA foreign_keys = ON");
}

// Inserting or updating a row builds no temporary index: a CHECK with an IN list of three or more
// values did, once per row (a statistics run spent a quarter of its time opening and closing them).
TEST_F(FeeSchema, WritingARowBuildsNoTemporaryIndex)
{
    // A parent's key changed is carried to its detail rows through a temporary index of its own;
    // that is the cascade, not a check, and comes with a key change, not with every row.
    m_db->exec("PRAGMA foreign_keys = OFF");
    for (const std::string& table : m_db->tables()) {
        // Sets every column to itself, as in "a = a, b = b", so that the compiled UPDATE covers
        // the checks of all columns and not just those of a changed one.
        std::string assignments;
        for (const std::string& column : m_db->columnNames(table))
            assignments += (assignments.empty() ? "" : ", ") + column + " = " + column;
        for (const std::string& statement : {"INSERT INTO " + table + " DEFAULT VALUES",
                                             "UPDATE " + table + " SET " + assignments + " WHERE rowid = 1"}) {
            SCOPED_TRACE(statement);
            // EXPLAIN gives one row per instruction: address, opcode, operands.
            const auto plan = m_db->rows("EXPLAIN " + statement);
            // EXPLAIN compiles the statement without running it, so no row is written and no
            // transaction is needed, and the missing NOT NULL values of DEFAULT VALUES do no harm.
            // An empty plan would pass the count below without showing anything.
            EXPECT_FALSE(plan.empty());
            // Column 1 of the plan is the opcode; OpenEphemeral is the instruction that opens a
            // temporary index, so its count must be 0.
            EXPECT_EQ(std::count_if(plan.begin(), plan.end(), [](const auto& op) { return op.at(1) == "OpenEphemeral"; }),
                      0);
        }
    }
    m_db->exec("PRAGMA foreign_keys = ON");
}

} // namespace
