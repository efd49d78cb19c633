// Spot checks of the standard library's figures (template rows -1) against the fee standard.
// Rows are found by what they mean (band bounds, class, soil/rock, sampler or item text), not
// by their sequence numbers, so an edit that shifts a row to the wrong band, class or kind of
// ground fails here.

#include "schema/SchemaTestDatabase.h"
#include "support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace
{
using Param = std::variant<int, double, std::string>;
using Price = std::optional<double>; // nullopt: a gap of the standard, left empty

// Bound to the query like any other band end and compared with "=", so an open band is found only
// if its stored end is exactly 9999, as in the test from 50 to kOpen.
constexpr double kOpen = 9999; // band end without a bound

// The suite builds one database and each test opens its own connection to it. This sharing holds
// because the tests only run SELECTs; a test that writes would change what later tests read, so it
// would need its own copy.
class StandardLibraryFigures : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The directory must exist first, because the database path is formed inside it and
        // SetUp() forms the same path again for each test.
        s_dir = std::make_unique<TempDir>();
        ASSERT_TRUE(SchemaTestDatabase::Create(*s_dir / "fee.db"));
    }
    // Runs after the last test, when the fixture objects and the connections they own are already
    // destroyed, so nothing in this class still has the file open.
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override { m_db = std::make_unique<SqliteConnection>(*s_dir / "fee.db"); }

    // The first column of every row of sql with params bound in order.
    std::vector<Price> prices(const std::string& sql, const std::vector<Param>& params)
    {
        // Stays empty when the statement cannot be prepared, so expectOne() then fails on the row
        // count as well and a broken query cannot pass for a gap.
        std::vector<Price> out;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db->handle(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            // The SQL text is printed because callers put it together from pieces, and SQLite's
            // message alone would not show the joined result.
            ADD_FAILURE() << sqlite3_errmsg(m_db->handle()) << "\n" << sql;
            return out;
        }
        for (std::size_t i = 0; i < params.size(); ++i) {
            // SQLite numbers its placeholders from 1 while the vector starts at 0, so params[0]
            // goes to the first "?".
            const int at = static_cast<int>(i) + 1;
            // The alternative held by the variant picks the bind call, so grades and flags reach
            // SQLite as integers, depths as reals and names as text.
            if (const int* n = std::get_if<int>(&params[i]))
                sqlite3_bind_int(stmt, at, *n);
            else if (const double* d = std::get_if<double>(&params[i]))
                sqlite3_bind_double(stmt, at, *d);
            else {
                const std::string& text = std::get<std::string>(params[i]);
                // The size is passed in bytes, not characters, which matters for the Chinese names
                // in UTF-8. SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not
                // outlive the call.
                sqlite3_bind_text(stmt, at, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        }
        int rc;
        // The column type is asked first because sqlite3_column_double() turns NULL into 0.0,
        // which would make a gap look like a price of zero.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            out.push_back(sqlite3_column_type(stmt, 0) == SQLITE_NULL ? Price{} : Price{sqlite3_column_double(stmt, 0)});
        // The loop ends on an error as well as on the last row. Without this check, a query that
        // broke off halfway would pass with the rows read so far.
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(m_db->handle());
        // A statement left open would keep SQLite from closing the connection properly when m_db
        // is destroyed.
        sqlite3_finalize(stmt);
        return out;
    }

    // Exactly one row is found, holding the expected figure.
    void expectOne(const std::vector<Price>& found, const Price& expected)
    {
        // Catches a missing row (0) and a duplicate (2 or more) alike. A failed ASSERT leaves only
        // this helper, so the caller's loop goes on to its next figure.
        ASSERT_EQ(found.size(), 1u);
        // Separates a gap from a price in both directions, and makes it certain that found[0]
        // holds a value when it is dereferenced below.
        ASSERT_EQ(found[0].has_value(), expected.has_value());
        if (expected) {
            // Allows only a few units in the last place, so a stored 273.7152 would not pass for
            // the expected 273.715.
            EXPECT_DOUBLE_EQ(*found[0], *expected);
        }
    }

    static std::unique_ptr<TempDir> s_dir;
    std::unique_ptr<SqliteConnection> m_db;
};
// A static member that is not inline needs this one definition outside the class, or the program
// does not link.
std::unique_ptr<TempDir> StandardLibraryFigures::s_dir;

// Joins a category-0 price table p to the template's depth band b.
std::string bandJoin(const std::string& table)
{
    // The text ends inside the WHERE clause, so callers may only append " AND ..." conditions. Its
    // two placeholders come first, so each parameter list has to start with the band's start and
    // end. The table name is pasted in because SQLite cannot bind one.
    return " FROM " + table +
           " p JOIN u_ShenDuHF b ON b.GongChengXuHao = p.GongChengXuHao AND b.BiaoZhunXuHao = p.BiaoZhunXuHao"
           " AND b.ShenDuXuHao = p.ShenDuXuHao WHERE p.GongChengXuHao = -1 AND p.BiaoZhunXuHao = 0"
           " AND b.ShenDuQiShiZhi = ? AND b.ShenDuZhongZhiZhi = ?";
}

struct BoreholeFigure
{
    // Goes into the SQL as it stands, so it must be an exact table name.
    const char* table; // u_ZuanKongJJ or u_TanJingJJ
    double from, to;
    int grade;    // 1..6 = Ⅰ..Ⅵ
    int soilRock; // 1 soil, 0 rock
    // With nullopt the row must still exist, with an empty price; a row that is absent fails the
    // test.
    Price price;
};

TEST_F(StandardLibraryFigures, DrillingAndTestPitPricesSitInTheirBandClassAndKindOfGround)
{
    // The figures beyond 100 m follow from the 80-100 m price of the same class. Class 1: 132 x
    // 1.2^2 = 190.08 for 120-140 m, and 132 x 1.2^4 = 273.7152, kept as 273.715, for 160-180 m.
    // Class 5: 862 x 1.2^10 gives 5337.277 for 280-300 m.
    const BoreholeFigure figures[] = {
        {"u_ZuanKongJJ", 0, 10, 1, 1, 46},
        {"u_ZuanKongJJ", 0, 10, 2, 1, 71},
        {"u_ZuanKongJJ", 0, 10, 4, 0, 207},
        {"u_ZuanKongJJ", 10, 20, 5, 0, 377},
        {"u_ZuanKongJJ", 30, 40, 3, 0, 209},
        {"u_ZuanKongJJ", 50, 60, 4, 1, 489},
        {"u_ZuanKongJJ", 60, 80, 2, 1, 187},
        {"u_ZuanKongJJ", 80, 100, 1, 1, 132},
        {"u_ZuanKongJJ", 80, 100, 5, 0, 862},
        // beyond 100 m: the band above x 1.2, compounding, 3 decimals
        {"u_ZuanKongJJ", 100, 120, 4, 1, 710.4},
        {"u_ZuanKongJJ", 120, 140, 1, 1, 190.08},
        {"u_ZuanKongJJ", 160, 180, 1, 1, 273.715},
        {"u_ZuanKongJJ", 280, 300, 5, 0, 5337.277},
        {"u_ZuanKongJJ", 0, 10, 6, 1, std::nullopt},
        {"u_ZuanKongJJ", 280, 300, 6, 0, std::nullopt},
        {"u_TanJingJJ", 0, 2, 1, 1, std::nullopt},
        {"u_TanJingJJ", 10, 20, 4, 1, std::nullopt},
    };
    for (const BoreholeFigure& f : figures) {
        // Lives for one pass of the loop and adds the figure's key to a failure reported inside
        // expectOne(), where the line number is the same for every figure.
        SCOPED_TRACE(std::string(f.table) + " " + std::to_string(f.from) + "-" + std::to_string(f.to) + " class " +
                     std::to_string(f.grade) + (f.soilRock ? " soil" : " rock"));
        // Rows with ShunXuHao -1 are left out because u_TanJingJJ keeps its step rule there, with
        // a factor in the price column. The parameters follow the order of the placeholders: the
        // two band bounds from bandJoin(), then class, then soil or rock.
        expectOne(prices("SELECT p.ShouFeiJiJia" + bandJoin(f.table) +
                             " AND p.ShunXuHao <> -1 AND p.TuShiLeiBie = ? AND p.TuShiHuaFen = ?",
                         {f.from, f.to, f.grade, f.soilRock}),
                  f.price);
    }
}

struct InSituFigure
{
    const char* type;
    // Must not be a null pointer: it is appended to the trace and made into a std::string for
    // binding.
    const char* subType; // "" when the type has none
    double from, to;
    int grade;
    int soilRock;
    Price price;
};

TEST_F(StandardLibraryFigures, InSituPricesSitInTheirTestBandClassAndKindOfGround)
{
    const InSituFigure figures[] = {
        {"标准贯入试验", "", 0, 20, 2, 0, 108},
        {"标准贯入试验", "", 20, 50, 3, 1, 216},
        {"标准贯入试验", "", 50, kOpen, 1, 1, 144},
        {"圆锥动力触探试验", "轻型", 0, 10, 3, 1, 82},
        {"圆锥动力触探试验", "重型", 10, 20, 4, 1, 375},
        {"圆锥动力触探试验", "重型", 40, 50, 5, 0, 795},
        {"圆锥动力触探试验", "重型", 0, 10, 6, 1, 425},
        {"圆锥动力触探试验", "重型", 40, 50, 6, 0, 901},
        {"圆锥动力触探试验", "超重型", 0, 10, 3, 1, 140},
        {"圆锥动力触探试验", "超重型", 0, 10, 5, 1, 413},
        {"圆锥动力触探试验", "超重型", 20, 30, 3, 0, 210},
        {"圆锥动力触探试验", "超重型", 30, 40, 4, 0, 587},
        {"圆锥动力触探试验", "超重型", 30, 40, 5, 1, 734},
        {"圆锥动力触探试验", "超重型", 30, 40, 6, 0, 832},
        {"圆锥动力触探试验", "超重型", 40, 50, 3, 1, 297},
        {"圆锥动力触探试验", "超重型", 40, 50, 4, 0, 700},
        {"圆锥动力触探试验", "超重型", 40, 50, 6, 1, 991},
        {"静力触探试验", "单桥", 20, 30, 3, 1, 122},
        {"静力触探试验", "单桥", 50, 60, 2, 0, 116},
        {"静力触探试验", "单桥", 80, 100, 3, 1, 236},
        {"十字板剪切试验", "", 20, 30, 2, 1, 247},
        {"十字板剪切试验", "", 30, kOpen, 1, 1, 309},
    };
    for (const InSituFigure& f : figures) {
        SCOPED_TRACE(std::string(f.type) + f.subType + " " + std::to_string(f.from) + "-" + std::to_string(f.to) +
                     " class " + std::to_string(f.grade) + (f.soilRock ? " soil" : " rock"));
        // The inner SELECT turns the test's names into its XuHao. A name that is not found gives
        // NULL, which equals nothing, so the figure fails with no rows. The coalesce lets "" match
        // a type whose second text is NULL as well as one where it is empty.
        expectOne(prices("SELECT p.ShouFeiJiJia" + bandJoin("u_YuanWeiCSJJ") +
                             " AND p.TuShiLeiBie = ? AND p.TuShiHuaFen = ? AND p.XuHao = (SELECT XuHao FROM u_KanChaLX"
                             " WHERE GongChengXuHao = -1 AND BiaoZhunXuHao = 0 AND LeiXingMiaoShu1 = ?"
                             " AND coalesce(LeiXingMiaoShu2, '') = ?)",
                         {f.from, f.to, f.grade, f.soilRock, std::string(f.type), std::string(f.subType)}),
                  f.price);
    }
}

struct SamplingFigure
{
    const char* sampler;
    double from, to;
    // A plain double, as each sampler listed here has a price; it becomes a filled Price on the
    // call to expectOne().
    double price;
};

TEST_F(StandardLibraryFigures, SamplingPricesBelongToTheirSamplerAndDepth)
{
    // Samplers priced by depth have the bands 0-30 and 30 to open, the others a single band from 0
    // to open. Asking for the wrong split finds no row.
    const SamplingFigure figures[] = {
        {"扰动取土", 0, kOpen, 15},
        {"锤击法厚壁取土器", 0, 30, 40},
        {"锤击法厚壁取土器", 30, kOpen, 50},
        {"静压法厚壁取土器", 0, 30, 65},
        {"静压法厚壁取土器", 30, kOpen, 95},
        {"敞口或自由活塞薄壁取土器", 0, 30, 310},
        {"敞口或自由活塞薄壁取土器", 30, kOpen, 460},
        {"固定活塞薄壁取土器", 0, 30, 360},
        {"固定活塞薄壁取土器", 30, kOpen, 560},
        {"水压固定活塞薄壁取土器", 30, kOpen, 620},
        {"束节式取土器", 0, 30, 150},
        {"黄土取土器", 30, kOpen, 120},
        {"回转型单动、双动三重管取土器", 0, 30, 310},
        {"探井取土", 30, kOpen, 150},
        {"取岩芯样", 0, kOpen, 25},
        {"人工取样", 0, kOpen, 200},
        {"取水", 0, kOpen, 40},
    };
    for (const SamplingFigure& f : figures) {
        SCOPED_TRACE(std::string(f.sampler) + " " + std::to_string(f.from) + "-" + std::to_string(f.to));
        // There is no condition on class or ground, so one sampler may have only one row in a
        // band; a second would fail the count in expectOne().
        expectOne(prices("SELECT p.ShouFeiJiJia" + bandJoin("u_QuYangJJ") +
                             " AND p.QuYangQiXuHao = (SELECT QuYangQiXuHao FROM u_QuYangQi WHERE GongChengXuHao = -1"
                             " AND BiaoZhunXuHao = 0 AND XiangMuMingCheng = ?)",
                         {f.from, f.to, std::string(f.sampler)}),
                  f.price);
    }
}

struct SamplerSize
{
    const char* sampler;
    Price diameterFrom, diameterTo, lengthFrom, lengthTo; // mm; a single value fills only "from"
};

TEST_F(StandardLibraryFigures, SamplersOfTheSamplingTableCarryTheirSizes)
{
    // A sampler without sizes is still listed with four gaps, which proves that its row exists and
    // that the columns are empty, not zero.
    const SamplerSize sizes[] = {
        {"锤击法厚壁取土器", 80, 100, 150, 200},
        {"静压法厚壁取土器", 80, 100, 150, 200},
        {"固定活塞薄壁取土器", 75, std::nullopt, 800, std::nullopt},
        {"束节式取土器", 75, std::nullopt, 200, std::nullopt},
        {"黄土取土器", 120, std::nullopt, 150, std::nullopt},
        {"回转型单动、双动三重管取土器", 75, std::nullopt, 1250, std::nullopt},
        {"探井取土", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"取水", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    // The order must match that of expected[] below, since the loop pairs the two by index.
    const char* const columns[] = {"QiJuZhiJingStartValue", "QiJuZhiJingEndValue", "StartLength", "EndLength"};
    for (const SamplerSize& size : sizes) {
        const Price expected[] = {size.diameterFrom, size.diameterTo, size.lengthFrom, size.lengthTo};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(size.sampler) + " " + columns[i]);
            // The column name is joined into the text because a placeholder stands for a value:
            // "SELECT ?" would return the name itself.
            expectOne(prices(std::string("SELECT ") + columns[i] +
                                 " FROM u_QuYangQi WHERE GongChengXuHao = -1 AND BiaoZhunXuHao = 0"
                                 " AND XiangMuMingCheng = ?",
                             {std::string(size.sampler)}),
                      expected[i]);
        }
    }
    // Thirteen samplers: the nine of the standard's table and four priced whatever the depth.
    EXPECT_EQ(m_db->scalar("SELECT count(*) FROM u_QuYangQi WHERE GongChengXuHao = -1"), "13");
}

struct LabFigure
{
    const char* table;
    // Looked up together with the texts, so a price filed under the right number but joined to
    // another item's description finds no row.
    int item;
    const char* text1;
    const char* text2; // "" when the item has none
    Price price;
};

TEST_F(StandardLibraryFigures, LaboratoryPricesBelongToTheirItem)
{
    const LabFigure figures[] = {
        {"u_TuGongSYJJ", 1, "含水率", "", 8},
        {"u_TuGongSYJJ", 8, "颗粒分析", "密度计法", 49},
        {"u_TuGongSYJJ", 14, "击实", "轻型", 319},
        {"u_TuGongSYJJ", 17, "渗透", "砂土类", 29},
        {"u_TuGongSYJJ", 22, "压缩", "快速法", 40},
        {"u_TuGongSYJJ", 28, "三轴压缩（低压≤600kPa）", "不固结不排水", 413},
        {"u_TuGongSYJJ", 29, "三轴压缩（低压≤600kPa）", "固结不排水", 775},
        {"u_TuGongSYJJ", 35, "直接剪切", "固结快剪", 71},
        {"u_TuGongSYJJ", 36, "直接剪切", "固结慢剪", std::nullopt},
        {"u_ShuiZhiFXJJ", 49, "一般水质全分析", "", std::nullopt},
        {"u_YanYangJGJJ", 50, "机切磨", "", 35},
        {"u_YanShiWLFXJJ", 57, "单轴抗压强度", "饱和", 70},
        {"u_YanShiWLFXJJ", 62, "直剪", "岩块、岩石与混凝土", 269},
    };
    for (const LabFigure& f : figures) {
        SCOPED_TRACE(std::string(f.table) + " " + std::to_string(f.item) + " " + f.text1 + f.text2);
        // Laboratory prices are in category 1, not the category 0 of the depth tables, so
        // bandJoin() does not fit here.
        expectOne(prices(std::string("SELECT p.JiJia FROM ") + f.table +
                             " p JOIN u_ShiNeiSYXM x ON x.GongChengXuHao = p.GongChengXuHao"
                             " AND x.BiaoZhunXuHao = p.BiaoZhunXuHao AND x.ShiYanXiangMuXuHao = p.ShiYanXiangMuXuHao"
                             " WHERE p.GongChengXuHao = -1 AND p.BiaoZhunXuHao = 1 AND p.ShiYanXiangMuXuHao = ?"
                             " AND x.XiangMuMiaoShu1 = ? AND coalesce(x.XiangMuMiaoShu2, '') = ?",
                         {f.item, std::string(f.text1), std::string(f.text2)}),
                  f.price);
    }
}

TEST_F(StandardLibraryFigures, DepthAndStepRulesFollowTheStandard)
{
    // Test pits below 20 m: each further 10 m costs the band above x 1.3; the band starts
    // after 20 m so the rows ending at 20 m stay in play.
    auto pit = m_db->rows("SELECT p.TuShiHuaFen, p.ShouFeiJiJia, b.ShenDuQiShiZhi, b.QiShiFuHao, b.ShenDuZhongZhiZhi"
                          " FROM u_TanJingJJ p JOIN u_ShenDuHF b ON b.GongChengXuHao = p.GongChengXuHao"
                          " AND b.BiaoZhunXuHao = p.BiaoZhunXuHao AND b.ShenDuXuHao = p.ShenDuXuHao"
                          " WHERE p.GongChengXuHao = -1 AND p.BiaoZhunXuHao = 0 AND p.ShunXuHao = -1");
    // Must stop the test on failure, because the lines below index pit[0]. The columns are read by
    // position in the order of the SELECT.
    ASSERT_EQ(pit.size(), 1u);
    // On this step row the ground column holds the step length in metres and the price column the
    // factor, so neither may be read as on an ordinary row.
    EXPECT_EQ(std::stod(pit[0][0]), 10.0);
    EXPECT_DOUBLE_EQ(std::stod(pit[0][1]), 1.3);
    EXPECT_EQ(std::stod(pit[0][2]), 20.0);
    EXPECT_EQ(pit[0][3], ">");
    EXPECT_EQ(std::stod(pit[0][4]), kOpen);

    // Drilling beyond 100 m is priced by ordinary rows: each further 20 m band down to 300 m
    // costs the band above x 1.2, compounding from the 80-100 m price (80-100 m x 1.2^k, kept
    // to 3 decimals), for every class, soil and rock alike.
    auto steps = m_db->rows(
        "SELECT b.ShenDuQiShiZhi, p.TuShiLeiBie, p.TuShiHuaFen, p.ShouFeiJiJia, q.ShouFeiJiJia"
        " FROM u_ZuanKongJJ p JOIN u_ShenDuHF b ON b.GongChengXuHao = p.GongChengXuHao"
        " AND b.BiaoZhunXuHao = p.BiaoZhunXuHao AND b.ShenDuXuHao = p.ShenDuXuHao"
        " JOIN u_ShenDuHF c ON c.GongChengXuHao = b.GongChengXuHao AND c.BiaoZhunXuHao = b.BiaoZhunXuHao"
        " AND c.ShenDuQiShiZhi = 80 AND c.ShenDuZhongZhiZhi = 100"
        " JOIN u_ZuanKongJJ q ON q.GongChengXuHao = p.GongChengXuHao AND q.BiaoZhunXuHao = p.BiaoZhunXuHao"
        " AND q.ShenDuXuHao = c.ShenDuXuHao AND q.TuShiLeiBie = p.TuShiLeiBie AND q.TuShiHuaFen = p.TuShiHuaFen"
        " WHERE p.GongChengXuHao = -1 AND p.BiaoZhunXuHao = 0 AND b.ShenDuQiShiZhi >= 100"
        " AND p.ShouFeiJiJia IS NOT NULL",
        true);
    // The loop below only checks rows that were found, so without this count a missing band or
    // class would go unnoticed.
    EXPECT_EQ(steps.size(), 10u * 9u); // 10 bands x (Ⅰ-Ⅴ soil, Ⅱ-Ⅴ rock)
    for (const auto& s : steps) {
        SCOPED_TRACE("from " + s[0] + " class " + s[1] + " soil/rock " + s[2]);
        // The query drops rows whose own price is empty but not those whose 80-100 m price is.
        // Such a row ends the test here, before std::stod() is given the word NULL.
        ASSERT_NE(s[4], "NULL");
        const double start = std::stod(s[0]);
        // The band must start a whole number of 20 m steps after 80 m, so that the exponent below
        // is whole: a start of 120 gives 40 / 20 = 2.
        EXPECT_EQ(std::fmod(start - 80, 20), 0.0);
        const double exact = std::stod(s[4]) * std::pow(1.2, (start - 80) / 20);
        // Half of the third decimal allows for the rounding of the stored price, and the small
        // relative part for the floating-point error of pow().
        EXPECT_NEAR(std::stod(s[3]), exact, 0.0005 + exact * 1e-12);
    }
    // Joined through the drilling rows, so bands used only by other tables, such as the open one
    // of the test pits, do not count.
    auto deepest = m_db->scalar("SELECT max(b.ShenDuZhongZhiZhi) FROM u_ZuanKongJJ p JOIN u_ShenDuHF b"
                                " ON b.GongChengXuHao = p.GongChengXuHao AND b.BiaoZhunXuHao = p.BiaoZhunXuHao"
                                " AND b.ShenDuXuHao = p.ShenDuXuHao WHERE p.GongChengXuHao = -1");
    EXPECT_EQ(std::stod(deepest), 300.0);

    // Compression beyond 4 load steps: +12 per step (52, 64, 76, 88 for 5 to 8 steps).
    expectOne(prices("SELECT ZengJiaJiJia1 FROM u_ShiNeiSYZJJJ WHERE GongChengXuHao = -1 AND BiaoZhunXuHao = 1"
                     " AND ShiYanXiangMuXuHao = 22 AND MuMiaoShu1 = ?",
                     {std::string("每增加一级荷重")}),
              12);
}

TEST_F(StandardLibraryFigures, SoilAndRockRowsOfOneClassCarryOnePrice)
{
    // The standard prices a class whatever the kind of ground; a price entered on one kind
    // only would make the same interval cost differently by its soil/rock flag.
    for (const char* table : {"u_ZuanKongJJ", "u_YuanWeiCSJJ"}) {
        SCOPED_TRACE(table);
        // The in-situ table has several tests in the same band and class. Without the match on
        // XuHao, the soil price of one test would be compared with the rock price of another.
        const std::string type = std::string(table) == "u_YuanWeiCSJJ" ? " AND s.XuHao = r.XuHao" : "";
        // IS NOT treats NULL as a value, so a price on one side and a gap on the other counts as a
        // difference, while two gaps do not. With "<>" the comparison would give NULL and the row
        // would be dropped.
        auto differing = m_db->rows(std::string("SELECT s.ShenDuXuHao, s.TuShiLeiBie FROM ") + table + " s JOIN " +
                                        table +
                                        " r ON r.GongChengXuHao = s.GongChengXuHao AND r.BiaoZhunXuHao = "
                                        "s.BiaoZhunXuHao AND r.ShenDuXuHao = s.ShenDuXuHao AND r.TuShiLeiBie = "
                                        "s.TuShiLeiBie" +
                                        type +
                                        " WHERE s.GongChengXuHao = -1 AND s.TuShiHuaFen = 1 AND r.TuShiHuaFen = 0"
                                        " AND s.ShouFeiJiJia IS NOT r.ShouFeiJiJia");
        // Gathers the differences into one text, so a single failure names all the bands and
        // classes concerned.
        std::string pairs;
        for (const auto& d : differing)
            pairs += " band " + d[0] + " class " + d[1] + ";";
        EXPECT_EQ(pairs, "");
    }
}
} // namespace
