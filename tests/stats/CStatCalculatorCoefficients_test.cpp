/*
 * Checks the coefficients, extra prices and look-ups that CStatCalculator draws from a project's
 * library tables. A fixture builds a database file for every test, fills it with one small library
 * and points a session and a calculator at it. Most tests call a single calculator method and
 * compare its number; the last two write holes and layers, run ComputeTable and read the resulting
 * statistics rows back. Test rows go in by file path while the calculator reads through its own
 * open connection, so a test can change the library between two calls and see whether the new
 * value is used.
 */
#include "stats/CStatCalculator.h"

#include "db/CADODataBase.h"
#include "support/FeeDatabaseFixture.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Project 1 with two depth bands and a special coefficient for every working condition of
// boreholes (type 1) and the two probe factors of static cone penetration (type 5).
const char* const libraryRows = R"sql(
INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH) VALUES (1, 0, 'P1');
INSERT INTO u_ShenDuHF VALUES (1, 0, 1, 0, '>=', 10, '<'), (1, 0, 2, 10, '>=', 9999, '<=');
INSERT INTO u_KanChaLX VALUES (1, 0, 1, '钻孔', NULL), (1, 0, 5, '静力触探试验', NULL);
INSERT INTO u_YTKTYYWFJTZXS VALUES
  (1, 0, 1, 1, '水平孔、斜孔钻探', NULL, 1, 1.1),
  (1, 0, 2, 1, '坑道内作业', NULL, 1, 1.2),
  (1, 0, 3, 1, '线路上作业', NULL, 1, 1.3),
  (1, 0, 4, 1, '水上作业', '滨海', 1, 1.4),
  (1, 0, 5, 1, '水上作业', '湖江河', 2, 1.25),
  (1, 0, 6, 1, '水上作业', '湖江河', 1, 1.05),
  (1, 0, 7, 1, '水上作业', '塘、沼泽地', 1, 1.15),
  (1, 0, 8, 1, '水上作业', '积水区（含水稻田）', 1, 1.35),
  (1, 0, 9, 1, '夜间作业', NULL, 1, 1.2),
  (1, 0, 10, 1, '岩溶、洞穴、泥石流、滑坡、沙漠、山前洪积裙等复杂场地', NULL, 1, 1.3),
  (1, 0, 11, 1, '跟管钻进、泥浆护壁、基岩无水干钻钻探、基岩破碎带钻进取芯', NULL, 1, 1.25),
  (1, 0, 12, 5, '双桥', NULL, 1, 1.1),
  (1, 0, 13, 5, '加测孔压', NULL, 1, 1.2);
)sql";

// GoogleTest builds a new fixture object for every test, so rows and session changes made in one
// test do not reach the next.
class CoefficientTest : public ::testing::Test
{
protected:
    // The order matters: the schema creates the tables, the library rows need those tables, and
    // the calculator's connection is opened on the finished file. The session must then name
    // project 1, because the library rows are stored under that number.
    void SetUp() override
    {
        ASSERT_TRUE(FeeDatabaseFixture::Create(m_path, FeeDatabaseFixture::Content::Schema));
        exec(libraryRows);
        ASSERT_TRUE(m_db.Open(FixtureDatabase::connectionString(m_path))) << m_db.GetLastErrorString();
        m_session.projectNo = 1;
        m_session.projectCode = "P1";
        // The empty braces zero all sixteen flags, so just the first one is switched on.
        std::array<int, 16> flags{};
        flags[0] = 1;
        m_session.categories = flags;
    }
    // Writes through the file path and not through m_db. The ASSERT needs a void function, and
    // when it fails it leaves exec alone: the failure is recorded but the calling test carries on
    // with its next line.
    void exec(const std::string& sql) { ASSERT_TRUE(FixtureDatabase::exec(m_path, sql)); }

    // Runs coefficient mode (last argument 1, no row array) and keeps just the returned factor.
    // The record is copied because GetAdjustCoefficient can alter the one it is given, as the
    // splitting test shows with pieceStart. The row is thrown away, so a factor that acts on the
    // price instead has to be tested with a row of the caller's own.
    double coefficient(const StatWorkRecord& record, const std::string& item = "钻孔")
    {
        StatWorkRecord work = record;
        StatRow row;
        return m_calculator.GetAdjustCoefficient(item, "", work, &row, nullptr, 1);
    }

    // Declaration order is construction order: the path needs the folder, the session needs the
    // database object and the calculator needs the session. Destruction runs backwards, so the
    // connection is gone before the temporary folder is.
    TempDir m_dir;
    std::filesystem::path m_path = m_dir / "fee.db";
    CADODataBase m_db;
    FeeSession m_session{m_db};
    CStatCalculator m_calculator{m_session};
};

TEST_F(CoefficientTest, FactorsAddTheirSurcharges)
{
    struct Case
    {
        const char* what;
        void (*set)(StatWorkRecord&);
        double expected;
    };
    // The two lake cases share their texts and differ in water depth alone: 12 falls in the band
    // from 10 to 9999 and takes 1.25, 3 falls in the band from 0 to 10 and takes 1.05. Water kind
    // 5 has no matching description, so it adds nothing.
    const Case cases[] = {
        {"no factor", [](StatWorkRecord&) {}, 1.0},
        {"inclined hole", [](StatWorkRecord& w) { w.vertical = 0; }, 1.1},
        {"tunnel", [](StatWorkRecord& w) { w.tunnel = 1; }, 1.2},
        {"line work", [](StatWorkRecord& w) { w.lineWork = 1; }, 1.3},
        {"coast", [](StatWorkRecord& w) { w.onWater = 1, w.waterKind = 1; }, 1.4},
        {"lake 12 m deep", [](StatWorkRecord& w) { w.onWater = 1, w.waterKind = 2, w.waterDepth = 12; }, 1.25},
        {"lake 3 m deep", [](StatWorkRecord& w) { w.onWater = 1, w.waterKind = 2, w.waterDepth = 3; }, 1.05},
        {"pond", [](StatWorkRecord& w) { w.onWater = 1, w.waterKind = 3; }, 1.15},
        {"paddy field", [](StatWorkRecord& w) { w.onWater = 1, w.waterKind = 4; }, 1.35},
        {"unknown water kind", [](StatWorkRecord& w) { w.onWater = 1, w.waterKind = 5; }, 1.0},
        {"night", [](StatWorkRecord& w) { w.nightWork = 1; }, 1.2},
        {"complex site", [](StatWorkRecord& w) { w.complexSite = 1; }, 1.3},
        {"special drilling", [](StatWorkRecord& w) { w.drillingKind = 1; }, 1.25},
        {"tunnel and line work: 1 + 0.2 + 0.3", [](StatWorkRecord& w) { w.tunnel = 1, w.lineWork = 1; }, 1.5},
        {"flags without a value (-1)",
         [](StatWorkRecord& w) {
             // The inclined-hole factor applies at vertical 0 and the others at 1, so -1 must
             // trigger neither kind.
             w.vertical = w.tunnel = w.lineWork = w.onWater = w.nightWork = w.complexSite = w.drillingKind = -1;
         },
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatWorkRecord work;
        c.set(work);
        // The tolerance is for sums such as 1 + 0.2 + 0.3, whose terms have no exact binary form.
        // The neutral result below involves no such sum and is compared exactly.
        EXPECT_NEAR(coefficient(work), c.expected, 1e-12);
    }
    // Without any factor and with empty elevation and temperature tables it is exactly 1.
    EXPECT_EQ(coefficient(StatWorkRecord()), 1.0);
}

// For this type the factors multiply the row's unit price in place, 100 × 1.1 × 1.2 = 132, and the
// returned coefficient stays 1. A caller must therefore not expect to find them in the return
// value.
TEST_F(CoefficientTest, ProbeFactorsOfStaticConePenetrationActOnThePrice)
{
    struct Case
    {
        int vertical, tunnel;
        double price;
    };
    // Double-bridge probe (vertical 0) × 1.1, pore pressure measured (tunnel 1) × 1.2.
    const Case cases[] = {{0, 1, 132.0}, {0, 0, 110.0}, {1, 1, 120.0}, {1, 0, 100.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertical) + "/" + std::to_string(c.tunnel));
        StatWorkRecord work;
        work.vertical = c.vertical;
        work.tunnel = c.tunnel;
        // A new row for every case, since the call changes unitPrice and a reused row would pile
        // up the factors.
        StatRow row;
        row.unitPrice = 100.0;
        EXPECT_EQ(m_calculator.GetAdjustCoefficient("静力触探试验", "", work, &row, nullptr, 1), 1.0);
        EXPECT_NEAR(row.unitPrice, c.price, 1e-9);
    }
}

// Builds a record for a piece that lies beyond the priced depth. Steps are counted from
// divisionStart in units of divisionWidth, and unitPrice here holds the multiplier per step (1.1),
// not a price.
StatWorkRecord beyondPiece(int width, double from, double to)
{
    StatWorkRecord work;
    work.beyond = 1;
    work.divisionStart = 0.0;
    work.divisionWidth = width;
    work.unitPrice = 1.1;
    work.pieceStart = from;
    work.pieceEnd = to;
    return work;
}

// The piece from 5 to 25 is cut at 10 and 20. Every later piece starts 0.0001 past the cut, so the
// lengths are 10 - 5 = 5, 20 - 10.0001 = 9.9999 and 25 - 20.0001 = 4.9999. The price gains one
// more factor of 1.1 per step: 110, 121, 133.1.
TEST_F(CoefficientTest, SplittingCutsABeyondDepthPieceIntoSteps)
{
    StatWorkRecord work = beyondPiece(10, 5.0, 25.0);
    StatRow row;
    row.sequenceNo = 7;
    row.unitPrice = 100.0;
    StatRowArray rows;
    m_calculator.GetAdjustCoefficient("钻孔", "", work, &row, &rows, 2);

    // Must stop the test on a mismatch, because the loop below indexes two arrays of three
    // elements by the number of rows.
    ASSERT_EQ(rows.size(), 3u);
    const double quantities[] = {5.0, 9.9999, 4.9999};
    const double prices[] = {110.0, 121.0, 133.1};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Numbering continues from the number of the row passed in: 7, 8, 9.
        EXPECT_EQ(rows[i].sequenceNo, static_cast<int32_t>(7 + i));
        EXPECT_NEAR(rows[i].quantity, quantities[i], 1e-9);
        EXPECT_NEAR(rows[i].unitPrice, prices[i], 1e-9);
        EXPECT_EQ(rows[i].coefficient, 1.0);
    }
    // Splitting moves the caller's record on: pieceStart ends at the start of the last piece, so
    // the record no longer describes the whole piece.
    EXPECT_NEAR(work.pieceStart, 20.0001, 1e-9);

    // Coefficient mode multiplies the price once per step up to the step that holds the piece.
    StatWorkRecord inSecondStep = beyondPiece(10, 12.0, 18.0);
    // The piece from 12 to 18 lies in the second step, 10 to 20, so the price is 100 × 1.1 × 1.1 =
    // 121. Nothing is split, hence no row array.
    StatRow priced;
    priced.unitPrice = 100.0;
    m_calculator.GetAdjustCoefficient("钻孔", "", inSecondStep, &priced, nullptr, 1);
    EXPECT_NEAR(priced.unitPrice, 121.0, 1e-9);
}

// With no usable width there are no cuts, and the factor applies once however deep the piece
// starts: 50 × 1.1 = 55 in both modes, with one row of 25 - 20.0001 = 4.9999.
TEST_F(CoefficientTest, AStepWidthOfZeroOrLessIsOneStep)
{
    for (int width : {0, -1}) {
        SCOPED_TRACE(width);
        StatWorkRecord work = beyondPiece(width, 20.0001, 25.0);
        StatRow row;
        row.unitPrice = 50.0;
        StatRowArray rows;
        m_calculator.GetAdjustCoefficient("钻孔", "", work, &row, &rows, 2);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_NEAR(rows[0].quantity, 4.9999, 1e-9);
        EXPECT_NEAR(rows[0].unitPrice, 55.0, 1e-9);

        // Coefficient mode gets its own record, because the splitting call may have changed the
        // first one.
        StatWorkRecord again = beyondPiece(width, 20.0001, 25.0);
        StatRow priced;
        priced.unitPrice = 50.0;
        m_calculator.GetAdjustCoefficient("钻孔", "", again, &priced, nullptr, 1);
        EXPECT_NEAR(priced.unitPrice, 55.0, 1e-9);
    }
}

// The signs decide who owns a boundary: 1000 is shut out of the first band by '<' and taken by the
// second, and 3000 stays in the second because the third begins with '>'. At -5 just the row with
// the full-width sign spans the value, so the result is 1.0 and not 1.9.
TEST_F(CoefficientTest, ElevationRowsMatchByTheirSigns)
{
    exec("INSERT INTO u_GaoChengXS VALUES (1, 0, 0, '>=', 1000, '<', 1.05), (1, 0, 1000, '>=', 3000, '<=', NULL),"
         " (1, 0, 3000, '>', 9999, '<=', 1.2), (1, 0, -100, '≥', 9999, '<=', 1.9)");
    struct Case
    {
        double elevation, expected;
    };
    // The row without a coefficient is neutral; the row with the full-width sign has no sign and holds nothing.
    const Case cases[] = {{999, 1.05}, {1000, 1.0}, {3000, 1.0}, {3000.5, 1.2}, {-5, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elevation);
        EXPECT_EQ(m_calculator.GetElevationCoefficient(c.elevation), c.expected);
    }
    // No temperature rows were inserted, and an empty table is neutral.
    EXPECT_EQ(m_calculator.GetTemperatureCoefficient(20), 1.0);
}

// One calculator is kept throughout, so a coefficient remembered from an earlier call would show
// up here as a stale 1.1.
TEST_F(CoefficientTest, LookUpsFollowTheProjectAndTheCurrentLibrary)
{
    exec("INSERT INTO u_GaoChengXS VALUES (1, 0, 0, '>=', 9999, '<=', 1.1), (2, 0, 0, '>=', 9999, '<=', 1.3);"
         "INSERT INTO u_QiWenXS VALUES (1, 0, -99, '>=', 99, '<=', 1.02)");
    EXPECT_EQ(m_calculator.GetElevationCoefficient(500), 1.1);
    EXPECT_EQ(m_calculator.GetTemperatureCoefficient(20), 1.02);
    // The calculator has to follow the session object it was built with. Project 2 has an
    // elevation row but no temperature row, so its temperature coefficient falls back to 1.0.
    m_session.projectNo = 2;
    EXPECT_EQ(m_calculator.GetElevationCoefficient(500), 1.3);
    EXPECT_EQ(m_calculator.GetTemperatureCoefficient(20), 1.0);
    m_session.projectNo = 1;
    exec("UPDATE u_GaoChengXS SET TiaoZhengXiShu = 1.4 WHERE GongChengXuHao = 1");
    EXPECT_EQ(m_calculator.GetElevationCoefficient(500), 1.4);
}

TEST_F(CoefficientTest, SpecialCoefficientsByTypeTextsAndDepth)
{
    struct Case
    {
        int type;
        const char* text1;
        const char* text2;
        double depth, expected;
    };
    // Depth 10 belongs to the second band, since the first ends with '<'. An empty second text
    // finds the night-work row, whose second text is NULL, while "x" does not. Whatever finds no
    // row gives the neutral 1.0, a text with an apostrophe included.
    const Case cases[] = {
        // Depth 0: the first row of the type and texts, whatever its band (band 2's row comes first).
        {1, "水上作业", "湖江河", 0.0, 1.25},
        {1, "水上作业", "湖江河", 3.0, 1.05},
        {1, "水上作业", "湖江河", 10.0, 1.25},
        {1, "夜间作业", "", 0.0, 1.2},
        {5, "夜间作业", "", 0.0, 1.0},
        {1, "夜间作业", "x", 0.0, 1.0},
        {1, "O'Brien", "", 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text1) + "/" + c.text2 + "/" + std::to_string(c.depth));
        EXPECT_EQ(m_calculator.GetSpecialCoefficient(c.type, c.text1, c.text2, c.depth), c.expected);
    }
}

// The result is the sum of the row's two prices, 10 + 2 = 12 or 20 + 3 = 23. The on-site text is
// the exception: its last row gives 40, not 45.
TEST_F(CoefficientTest, LaboratoryExtraPricesTakeTheLastRow)
{
    exec("INSERT INTO u_ShiNeiSYZJJJ VALUES (1, 1, 1, 1, '现场试验', NULL, 30, 5), (1, 1, 2, 1, '现场试验', NULL, 40, 5),"
         " (1, 1, 3, 2, 'A', 'B', 10, 2), (1, 1, 4, 2, 'A', 'C', 20, 3)");
    struct Case
    {
        int item;
        const char* text1;
        const char* text2;
        double expected;
    };
    const Case cases[] = {
        {1, "现场试验", "", 40.0}, // on-site surcharge of item 1: the first price only
        {2, "A", "B", 12.0},
        {2, " A ", "", 23.0},      // trimmed; without a second text every row of A counts, the last wins
        {2, "", "", 23.0},
        {3, "", "", 1.0},          // no row
        {2, "O'Brien", "", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + "/" + c.text1 + "/" + c.text2);
        EXPECT_EQ(m_calculator.GetLabExtraPrice(c.item, c.text1, c.text2), c.expected);
    }
}

// The last argument picks the standard number the rows are stored under: boreholes are under 0, so
// the same text sought under 1 gives -1, the answer for no match. Where two rows share a first
// text, the second one decides, as with types 7 and 8.
TEST_F(CoefficientTest, TypeLookUpsIgnoreBlanksAndLetterCase)
{
    exec("INSERT INTO u_KanChaLX VALUES (1, 0, 7, 'CPT', 'Double'), (1, 0, 8, 'CPT', 'Single');"
         "INSERT INTO u_ShiNeiSYXM (GongChengXuHao, BiaoZhunXuHao, ShiYanXiangMuXuHao, XiangMuMiaoShu1, XiangMuMiaoShu2)"
         " VALUES (1, 1, 22, '标准固结', '快速法'), (1, 1, 23, '标准固结', '慢速法')");
    EXPECT_EQ(m_calculator.FindInvestigationType(" 钻孔 ", "", 0), 1);
    EXPECT_EQ(m_calculator.FindInvestigationType("cpt", "single", 0), 8);
    EXPECT_EQ(m_calculator.FindInvestigationType("钻孔", "", 1), -1);
    EXPECT_EQ(m_calculator.FindInvestigationType("O'Brien", "", 0), -1);
    EXPECT_EQ(m_calculator.FindLabTestItem("标准固结", "慢速法", 1), 23);
    EXPECT_EQ(m_calculator.FindLabTestItem("标准固结", "中速法", 1), -1);
}

// The statistics compare descriptions as the library's columns do: without regard to case in a
// database built now (NOCASE columns), case for case in one whose columns were made without it.
TEST_F(CoefficientTest, LookUpsCompareDescriptionsAsTheirColumnsDo)
{
    exec("INSERT INTO u_KanChaLX VALUES (1, 0, 8, 'CPT', 'Single');"
         "INSERT INTO u_ShiNeiSYXM (GongChengXuHao, BiaoZhunXuHao, ShiYanXiangMuXuHao, XiangMuMiaoShu1, "
         "XiangMuMiaoShu2) VALUES (1, 1, 30, '三轴压缩', 'CU');"
         "INSERT INTO u_QuYangQi (GongChengXuHao, BiaoZhunXuHao, QuYangQiXuHao, XiangMuMingCheng) "
         "VALUES (1, 0, 4, 'Shelby');");
    struct Case
    {
        const char* what;
        // The number found for descriptions that differ from the library's only in letter case.
        int otherCase;
    };
    // The order of the cases is fixed: the second rebuilds the tables in the same database, and
    // nothing turns them back.
    const Case cases[] = {{"built now", 0}, {"columns made without NOCASE", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherCase < 0) {
            for (const char* table : {"u_KanChaLX", "u_ShiNeiSYXM", "u_QuYangQi"})
                ASSERT_TRUE(FixtureDatabase::withoutNoCase(m_path, table));
        }
        // Gives the expected result for a text in the wrong case: the row's number while the
        // columns ignore case, -1 once they do not. Texts in the right case are expected to match
        // both times, blanks around them or not.
        auto found = [&](int number) { return c.otherCase < 0 ? -1 : number; };
        EXPECT_EQ(m_calculator.FindInvestigationType("CPT", "Single", 0), 8);
        EXPECT_EQ(m_calculator.FindInvestigationType("cpt", "Single", 0), found(8));
        EXPECT_EQ(m_calculator.FindInvestigationType("CPT", "single", 0), found(8));
        EXPECT_EQ(m_calculator.FindLabTestItem("三轴压缩", "CU", 1), 30);
        EXPECT_EQ(m_calculator.FindLabTestItem("三轴压缩", "cu", 1), found(30));
        EXPECT_EQ(m_calculator.GetSamplerIndex(" Shelby ", 1, 0), 4);
        EXPECT_EQ(m_calculator.GetSamplerIndex("SHELBY", 1, 0), found(4));
    }
}

// With both elevations present the mean is used, (100 + 200) / 2 = 150; with one, that one; with
// none, -1. The values are strings so that NULL can be put into the SQL as it stands.
TEST_F(CoefficientTest, ProjectConditionsUseTheElevationThatIsThere)
{
    struct Case
    {
        const char* low;
        const char* high;
        const char* temperature;
        double elevation, expectedTemperature;
    };
    const Case cases[] = {
        {"100", "200", "15", 150.0, 15.0},
        {"100", "NULL", "15", 100.0, 15.0},
        {"NULL", "200", "NULL", 200.0, -1.0},
        {"NULL", "NULL", "15", -1.0, 15.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.low) + "/" + c.high);
        exec(std::string("UPDATE g_GongCheng SET QiShiGaoCheng = ") + c.low + ", ZhongZhiGaoCheng = " + c.high +
             ", QiWen = " + c.temperature + ", TouZeE = 300 WHERE GongChengXuHao = 1");
        // Starting from 0 shows that -1 is really written by the call.
        double elevation = 0, temperature = 0, investment = 0;
        m_calculator.GetProjectConditions(elevation, temperature, investment);
        EXPECT_EQ(elevation, c.elevation);
        EXPECT_EQ(temperature, c.expectedTemperature);
        EXPECT_EQ(investment, 300.0);
    }
    // No project 9 exists, so all three values must come back as -1.
    m_session.projectNo = 9;
    double elevation = 0, temperature = 0, investment = 0;
    m_calculator.GetProjectConditions(elevation, temperature, investment);
    EXPECT_EQ(elevation, -1.0);
    EXPECT_EQ(temperature, -1.0);
    EXPECT_EQ(investment, -1.0);
}

// The grade is returned and the soil flag goes out through the second argument. NULL in either
// column counts as 1.
TEST_F(CoefficientTest, LayerGradesComeFromTheLayerTable)
{
    exec("INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuShiLeiXing, JiBieXuHao) VALUES"
         " (0, 1, 1, 1, 2), (0, 1, 2, 0, 3), (0, 1, 3, NULL, NULL)");
    // 7 is a value the table does not hold, so the check for 0 proves that the flag was written.
    int flag = 7;
    EXPECT_EQ(m_calculator.GetLayerGrade(2, flag), 3);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(m_calculator.GetLayerGrade(3, flag), 1);
    EXPECT_EQ(flag, 1);
    // Set to 0 so that a default of 1 written for the unknown type would be noticed.
    flag = 0;
    // A type without a row: grade 1, the caller's flag unchanged.
    EXPECT_EQ(m_calculator.GetLayerGrade(9, flag), 1);
    EXPECT_EQ(flag, 0);
}

// The method is static and needs no database, hence a plain TEST. The text must equal one of the
// words exactly: a longer word containing one, or a leading blank, does not count.
TEST(IsComplexSite, OnlyTheWholeWordsCount)
{
    for (const char* word : {"岩溶", "洞穴", "泥石流", "滑坡", "沙漠", "山前洪积裙", "复杂场地"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(CStatCalculator::IsComplexSite(word), 1);
    }
    for (const char* other : {"", "平原", "滑坡体", " 滑坡", "岩溶发育"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(CStatCalculator::IsComplexSite(other), 0);
    }
}

// Two holes whose night-work factor is 1.125: both pieces carry exactly 1.125 (a cached value is
// the value a look-up returns), so the summary merges them: 1.125 × 10 × 2 = 22.5.
TEST_F(CoefficientTest, ACachedCoefficientEqualsTheLookedUpOne)
{
    exec("UPDATE u_YTKTYYWFJTZXS SET TiaoZhengXiShu = 1.125 WHERE LeiXingMiaoShu1 = '夜间作业';"
         "INSERT INTO u_ZuanKongJJ VALUES (1, 0, 1, 1, 1, 1, 10.0);"
         "INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuShiLeiXing, JiBieXuHao) VALUES (0, 1, 1, 1, 1);"
         "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ShiFouYeJianZuoYe) VALUES (0, 1, 1, 1), (0, 1, 2, 1);"
         "INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, JieShuShenDu,"
         " TuCengLeiXingXuHao) VALUES (0, 1, 1, 1, 0, 1, 1), (0, 1, 2, 1, 0, 1, 1)");
    // A single call for the summary also fills the per-hole table, which is why both can be read
    // afterwards.
    ASSERT_TRUE(m_calculator.ComputeTable("g_ZuanKongTJ").ok());
    EXPECT_EQ(FixtureDatabase::rows(m_path, "SELECT XiShu FROM g_ZuanKongDKTJ ORDER BY ShunXuHao"),
              (std::vector<std::string>{"1.125", "1.125"}));
    // One expected row is the point here: coefficients that differed even slightly would keep the
    // two holes apart.
    EXPECT_EQ(FixtureDatabase::rows(m_path, "SELECT ShuLiang, XiShu, JinE FROM g_ZuanKongTJ"),
              (std::vector<std::string>{"2.0|1.125|22.5"}));
}

// Two holes on a lake, 1 m of soil each at 10 per metre. The lake factor goes by water depth:
// band [0, 10) gives 1.05, band [10, 9999] gives 1.25. Each hole gets its own band's factor,
// whichever hole is looked at first, although both depths print as "10.000":
//   water 10 m      -> 1.25, amount 1.25 × 10 × 1 = 12.5
//   water 9.9996 m  -> 1.05, amount 1.05 × 10 × 1 = 10.5
TEST_F(CoefficientTest, EachWaterDepthGetsItsOwnBandWhateverTheOrderOfTheHoles)
{
    exec("INSERT INTO u_ZuanKongJJ VALUES (1, 0, 1, 1, 1, 1, 10.0);"
         "INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuShiLeiXing, JiBieXuHao) VALUES (0, 1, 1, 1, 1);"
         "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ShiFouShuiShangZuoYe, ShuiLeiXing, ShuiWeiShenDu)"
         " VALUES (0, 1, 1, 1, 2, 10.0), (0, 1, 2, 1, 2, 9.9996);"
         "INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, JieShuShenDu,"
         " TuCengLeiXingXuHao) VALUES (0, 1, 1, 1, 0, 1, 1), (0, 1, 2, 1, 0, 1, 1)");
    // Sorted by hole number, so the comparison does not depend on the order in which rows are
    // written.
    const std::string query = "SELECT ZuanKongXuHao, XiShu, JinE FROM g_ZuanKongDKTJ ORDER BY ZuanKongXuHao";
    ASSERT_TRUE(m_calculator.ComputeTable("g_ZuanKongDKTJ").ok());
    EXPECT_EQ(FixtureDatabase::rows(m_path, query), (std::vector<std::string>{"1|1.25|12.5", "2|1.05|10.5"}));

    // The other way round: the shallower hole is priced first.
    exec("UPDATE g_ZuanKong SET ShuiWeiShenDu = 19.9996 - ShuiWeiShenDu WHERE GongChengXuHao = 1");
    // The update swapped the two depths in one statement: 19.9996 - 10.0 = 9.9996 and 19.9996 -
    // 9.9996 = 10. The second run must also replace the rows of the first, as the query still
    // expects just two.
    ASSERT_TRUE(m_calculator.ComputeTable("g_ZuanKongDKTJ").ok());
    EXPECT_EQ(FixtureDatabase::rows(m_path, query), (std::vector<std::string>{"1|1.05|10.5", "2|1.25|12.5"}));
}
} // namespace
