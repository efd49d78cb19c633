// The fixture project (tests/fixtures/schema_project.sql) on a fresh fee database: every row
// of its project tables finds its library row by the keys the statistics and the exports use,
// and the pieces of work it describes find a price.

#include "schema/SchemaTestDatabase.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include "platform/TextFile.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace
{
// One result row by column name; a null value is absent.
struct Record
{
    // Keyed by column name, so when a query selects two columns of the same name, the one further
    // right in the SELECT list overwrites the other.
    std::map<std::string, std::optional<std::string>> values;

    // Asking for a column that the query did not select records a test failure and then counts as
    // null. The accessors below all go through this check first, so a misspelt name falls back to
    // their default instead of throwing from values.at().
    bool isNull(const std::string& c) const
    {
        auto it = values.find(c);
        EXPECT_NE(it, values.end()) << "no column " << c;
        return it == values.end() || !it->second;
    }
    // Null becomes -1 unless the caller passes another default, so checks such as ">= 1" or ">
    // 1.0" fail on a null value as well. Text that does not start with a number makes std::stod
    // throw.
    double num(const std::string& c, double ifNull = -1.0) const { return isNull(c) ? ifNull : std::stod(*values.at(c)); }
    // std::stoi stops at the decimal point, so a value delivered as "1.0" reads as 1.
    int integer(const std::string& c, int ifNull = -1) const { return isNull(c) ? ifNull : std::stoi(*values.at(c)); }
    // Null and empty text come out the same. special() relies on this when it compares an empty
    // second description with a column that may be null.
    std::string text(const std::string& c) const { return isNull(c) ? std::string() : *values.at(c); }
};

// Runs one SELECT and copies the whole result, so the records stay valid after the statement is
// gone. SQL that does not compile is reported as a non-fatal failure with its text and gives an
// empty result, which the callers' row count checks then see.
std::vector<Record> records(sqlite3* db, const std::string& sql)
{
    std::vector<Record> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        Record r;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            // The text pointer belongs to SQLite and is good only until the next step or finalize,
            // hence the copy into a string. A null pointer is how a NULL value arrives.
            const unsigned char* t = sqlite3_column_text(st, i);
            r.values[sqlite3_column_name(st, i)] =
                t ? std::optional<std::string>(reinterpret_cast<const char*>(t)) : std::nullopt;
        }
        out.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    return out;
}

// Sign kind of a bound: 1 inclusive ("=" in it), 0 exclusive ("<" or ">" alone), -1 none.
int signKind(const std::string& sign)
{
    // A blank sign has to be sorted out first, otherwise it would pass for an exclusive bound.
    // "<=" gives 1, "<" gives 0 and an empty text gives -1.
    if (sign.find_first_of("<>=") == std::string::npos)
        return -1;
    return sign.find('=') != std::string::npos ? 1 : 0;
}

// A depth band of a price row.
struct Band
{
    // Depths where the piece of work may begin and stop. An end of 9999 stands for a band without
    // a lower limit, see open().
    double start = 0, end = 0;
    int startKind = -1, endKind = -1;
    bool open() const { return std::fabs(end - 9999.0) < 0.001; }
    // Any kind other than 1 is compared as exclusive, also -1, so cut() drops rows without signs
    // before it asks. With a start of 10, a depth of 10 is inside for ">=" and outside for ">".
    bool startInside(double s) const { return startKind == 1 ? s >= start : s > start; }
    bool belowEnd(double x) const { return open() || (endKind == 1 ? x <= end : x < end); }
    // Exact opposite of belowEnd(): for every depth one of the two holds, so an interval end that
    // does not fit in the band is past it. An open band has nothing beyond its end.
    bool beyondEnd(double e) const { return !open() && (endKind == 1 ? e > end : e >= end); }
    bool beforeStart(double e) const { return startKind == 1 ? e < start : e <= start; }
};

// Needs the two depths and the two signs of u_ShenDuHF in the query. If one was not selected,
// Record reports it as a test failure.
Band bandOf(const Record& r)
{
    return {r.num("ShenDuQiShiZhi"), r.num("ShenDuZhongZhiZhi"), signKind(r.text("QiShiFuHao")), signKind(r.text("ZhongZhiFuHao"))};
}

struct Piece
{
    // Depths of the part that one price row covers. After the first cut, start lies 0.0001 past
    // the previous band's end.
    double start, end;
    // Points into the vector of rows given to cut(), so that vector must outlive the pieces and
    // must not be changed meanwhile.
    const Record* row;
};

// Cuts [s, e] by the price rows that pass the filter, in their order: a row whose band holds
// the rest takes it whole; a row whose band holds its start takes up to the band's end and
// the scan starts again 0.0001 below it. Returns false when a rest is left unpriced.
bool cut(double s, double e, const std::vector<Record>& rows, const std::function<bool(const Record&)>& filter,
         std::vector<Piece>& pieces)
{
    // Each pass splits off one piece at most and then scans the rows from the top again. The limit
    // ends the loop if the rows keep cutting without ever reaching e. Pieces are appended, so the
    // caller passes an empty vector, and after a false result it still holds the parts cut so far.
    for (int guard = 0; guard < 1000; ++guard) {
        bool progressed = false;
        for (const Record& r : rows) {
            // A row with a missing sign on either side is no usable band and never takes a part of
            // the interval.
            Band b = bandOf(r);
            if (!filter(r) || b.startKind < 0 || b.endKind < 0)
                continue;
            // Whole rest in one band: this is the only successful way out. The first row that fits
            // wins, so the order of the price query decides between overlapping bands.
            if (b.startInside(s) && b.belowEnd(e)) {
                pieces.push_back({s, e, &r});
                return true;
            }
            // The start is in this band but the end is not. belowEnd(s) is needed as well, because
            // a start below the whole band also satisfies startInside(s).
            if (b.startInside(s) && b.belowEnd(s) && (b.beyondEnd(e) || b.beforeStart(e))) {
                pieces.push_back({s, b.end, &r});
                // Moves the start off the shared bound so that the next band takes it whichever
                // side is inclusive. For 0 to 15 with bands [0, 10] and (10, 20], the first pass
                // yields 0 to 10 and the second 10.0001 to 15. With s left at exactly 10, the
                // first band would match again on every pass and (10, 20] never.
                s = b.end + 0.0001;
                progressed = true;
                break;
            }
        }
        // No row holds the start, so there is a gap in the bands at this depth and another pass
        // would find the same.
        if (!progressed)
            return false;
    }
    return false;
}

class FixtureProject : public ::testing::Test
{
protected:
    // Builds the database once for all tests of the suite. The schema and library must exist
    // before the fixture script runs, since that script fills in the project on top of them.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<TempDir>();
        ASSERT_TRUE(SchemaTestDatabase::Create(*s_dir / "fee.db"));
        std::string sql;
        ASSERT_TRUE(TextFile::ReadAll(FixtureDatabase::fixture("schema_project.sql"), sql));
        SqliteConnection db(*s_dir / "fee.db");
        db.exec(sql);
        EXPECT_TRUE(db.rows("PRAGMA foreign_key_check").empty());
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    // Each test opens its own connection to the one shared file. The tests only read; a row
    // written by one of them would be seen by those that run later.
    void SetUp() override { m_db = std::make_unique<SqliteConnection>(*s_dir / "fee.db"); }

    std::vector<Record> query(const std::string& sql) { return records(m_db->handle(), sql); }

    // The XuHao of an investigation type, looked up as the statistics and the import do.
    int typeOf(const std::string& name, const std::string& sub)
    {
        // An empty sub leaves the second description out of the condition altogether, so any value
        // of it matches and the first row returned counts. It does not ask for an empty
        // description.
        auto rows = query("SELECT XuHao FROM u_KanChaLX WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 0 AND LeiXingMiaoShu1 = '" +
                          name + "'" + (sub.empty() ? "" : " AND LeiXingMiaoShu2 = '" + sub + "'"));
        // -1 tells the caller that the type is not in the library. Tests check for it before they
        // use the number in further queries.
        return rows.empty() ? -1 : rows.front().integer("XuHao");
    }

    // Grade and soil/rock kind (1 soil, 0 rock) of a layer type.
    std::pair<int, int> layer(int type)
    {
        // The query is not narrowed by BiaoZhunXuHao, so the check for exactly one row also proves
        // that a layer type number occurs once in the whole project.
        auto rows = query("SELECT JiBieXuHao, TuShiLeiXing FROM g_TuCeng WHERE GongChengXuHao = 0 AND TuCengLeiXingXuHao = " +
                          std::to_string(type));
        EXPECT_EQ(rows.size(), 1u) << "layer type " << type;
        // The missing layer is already reported above. Grade 1 soil is only a stand-by that lets
        // the test go on without calling front() on an empty vector.
        if (rows.empty())
            return {1, 1};
        // Folds the stored value to two kinds: 1 stays soil, any other number becomes rock, and
        // null counts as soil.
        return {rows.front().integer("JiBieXuHao", 1), rows.front().integer("TuShiLeiXing", 1) == 1 ? 1 : 0};
    }

    // The first coefficient row of a type and texts whose band holds depth (any band at 0).
    std::vector<Record> special(int type, const std::string& text1, const std::string& text2, double depth)
    {
        // Holds no row or one row. A vector lets the caller test for "not found" with its size.
        std::vector<Record> out;
        for (Record& r : query("SELECT u_YTKTYYWFJTZXS.*, u_ShenDuHF.ShenDuQiShiZhi, u_ShenDuHF.QiShiFuHao, "
                               "u_ShenDuHF.ShenDuZhongZhiZhi, u_ShenDuHF.ZhongZhiFuHao FROM u_YTKTYYWFJTZXS, u_ShenDuHF "
                               "WHERE u_YTKTYYWFJTZXS.GongChengXuHao = 0 AND u_YTKTYYWFJTZXS.GongChengXuHao = u_ShenDuHF.GongChengXuHao "
                               "AND u_YTKTYYWFJTZXS.BiaoZhunXuHao = u_ShenDuHF.BiaoZhunXuHao "
                               "AND u_YTKTYYWFJTZXS.ShenDuXuHao = u_ShenDuHF.ShenDuXuHao ORDER BY u_YTKTYYWFJTZXS.ShunXuHao")) {
            // Type and texts are compared here and not in the SQL, because text() turns null into
            // an empty string. A row without a second description therefore matches text2 ""
            // whether the column is null or empty.
            if (r.integer("XuHao") != type || r.text("LeiXingMiaoShu1") != text1 || r.text("LeiXingMiaoShu2") != text2)
                continue;
            Band b = bandOf(r);
            // A depth of 0 means that the condition does not depend on depth, so the band is not
            // looked at. Otherwise the depth has to lie between the bounds by their signs.
            if (std::fabs(depth) < 0.001 || (b.startInside(depth) && (b.endKind == 1 ? depth <= b.end : depth < b.end))) {
                // Copied, because the query result lives only as long as the loop.
                out.push_back(r);
                break;
            }
        }
        return out;
    }

    // Shared by all tests, since the database file in it is built only once. It has to exist
    // before SetUp() opens the file.
    static std::unique_ptr<TempDir> s_dir;
    std::unique_ptr<SqliteConnection> m_db;
};
std::unique_ptr<TempDir> FixtureProject::s_dir;

TEST_F(FixtureProject, GetsACopyOfEveryTemplateLibraryRow)
{
    // Compares row counts, not contents: for each library table the project's rows (GongChengXuHao
    // 0) must be as many as the template's (-1), separately for both values of BiaoZhunXuHao.
    for (const std::string& table : m_db->tables()) {
        // rfind with position 0 can match only at the beginning, so this is a prefix test: tables
        // that do not start with "u_" are skipped.
        if (table.rfind("u_", 0) != 0 || table == "u_PeiZhi" || table == "u_ZhunBeiBL")
            continue;
        SCOPED_TRACE(table);
        for (const char* cat : {"0", "1"})
            EXPECT_EQ(m_db->scalar("SELECT count(*) FROM " + table + " WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = " + cat),
                      m_db->scalar("SELECT count(*) FROM " + table + " WHERE GongChengXuHao = -1 AND BiaoZhunXuHao = " + cat));
    }
    // Without this the comparison would also pass on an empty library, where 0 equals 0 in every
    // table.
    EXPECT_GT(std::stoi(m_db->scalar("SELECT count(*) FROM u_ZuanKongJJ WHERE GongChengXuHao = 0")), 0);
}

TEST_F(FixtureProject, BoreholeIntervalsArePricedByBandGradeAndSoilOrRock)
{
    // The borehole query of the statistics: intervals of participating holes with their layer.
    auto intervals = query(
        "SELECT g_ZuanKongMX.ZuanKongXuHao, g_ZuanKongMX.CengXuHao, KaiShiShenDu, JieShuShenDu, g_ZuanKongMX.TuCengLeiXingXuHao, "
        "g_TuCeng.TuShiLeiXing FROM g_ZuanKongMX, g_ZuanKong, g_TuCeng WHERE g_ZuanKongMX.GongChengXuHao = 0 AND "
        "g_ZuanKongMX.BiaoZhunXuHao = 0 AND g_ZuanKongMX.ZuanKongXuHao = g_ZuanKong.ZuanKongXuHao AND g_ZuanKong.ShiFouCanYu = 1 "
        "AND g_ZuanKongMX.GongChengXuHao = g_ZuanKong.GongChengXuHao AND g_ZuanKongMX.BiaoZhunXuHao = g_ZuanKong.BiaoZhunXuHao "
        "AND g_ZuanKongMX.GongChengXuHao = g_TuCeng.GongChengXuHao AND g_ZuanKongMX.BiaoZhunXuHao = g_TuCeng.BiaoZhunXuHao "
        "AND g_ZuanKongMX.TuCengLeiXingXuHao = g_TuCeng.TuCengLeiXingXuHao ORDER BY g_ZuanKongMX.ZuanKongXuHao, g_ZuanKongMX.CengXuHao");
    // The joins drop an interval whose hole or layer type has no partner and repeat one that has
    // several, so the count catches both before any price is looked up.
    EXPECT_EQ(intervals.size(), 13u);
    // Deeper drilling is priced by ordinary bands: a beyond-depth row could not price a borehole.
    EXPECT_EQ(m_db->scalar("SELECT count(*) FROM u_ZuanKongJJ WHERE GongChengXuHao = 0 AND ShunXuHao = -1"), "0");
    auto prices = query("SELECT u_ZuanKongJJ.*, u_ShenDuHF.ShenDuQiShiZhi, u_ShenDuHF.QiShiFuHao, u_ShenDuHF.ShenDuZhongZhiZhi, "
                        "u_ShenDuHF.ZhongZhiFuHao FROM u_ZuanKongJJ, u_ShenDuHF WHERE u_ZuanKongJJ.GongChengXuHao = 0 AND "
                        "u_ZuanKongJJ.BiaoZhunXuHao = 0 AND u_ZuanKongJJ.ShenDuXuHao = u_ShenDuHF.ShenDuXuHao AND "
                        "u_ZuanKongJJ.GongChengXuHao = u_ShenDuHF.GongChengXuHao AND u_ZuanKongJJ.BiaoZhunXuHao = u_ShenDuHF.BiaoZhunXuHao "
                        "ORDER BY u_ZuanKongJJ.TuShiLeiBie, u_ShenDuHF.ShenDuQiShiZhi");
    // Fatal, because without price rows every interval below would fail for the same reason.
    ASSERT_FALSE(prices.empty());
    std::set<int> grades;
    for (const Record& item : intervals) {
        SCOPED_TRACE("ZK " + item.text("ZuanKongXuHao") + " layer " + item.text("CengXuHao"));
        auto [grade, kind] = layer(item.integer("TuCengLeiXingXuHao"));
        // Packs grade and kind into one number: grade 3 gives 31 as soil and 30 as rock, so the
        // two count as different.
        grades.insert(grade * 10 + kind);
        // Compares the folded kind with the raw column from the join. They agree only if the
        // column holds 0 or 1; null or another number fails here.
        EXPECT_EQ(kind, item.integer("TuShiLeiXing"));
        std::vector<Piece> pieces;
        ASSERT_TRUE(cut(item.num("KaiShiShenDu"), item.num("JieShuShenDu"), prices,
                        [&](const Record& r) {
                            // Both must fit, since the same grade number occurs for soil and for
                            // rock with different prices.
                            return r.integer("TuShiHuaFen") == kind && r.integer("TuShiLeiBie") == grade;
                        },
                        pieces));
        for (const Piece& p : pieces)
            EXPECT_FALSE(p.row->isNull("ShouFeiJiJia")) << "band from " << p.start;
    }
    EXPECT_GE(grades.size(), 5u); // several soil and rock grades
}

TEST_F(FixtureProject, TestPitIntervalsFindTheirRows)
{
    auto intervals = query("SELECT g_TanJingMX.* FROM g_TanJingMX, g_TanJing WHERE g_TanJingMX.GongChengXuHao = 0 AND "
                           "g_TanJingMX.BiaoZhunXuHao = 0 AND g_TanJingMX.TanJingXuHao = g_TanJing.TanJingXuHao AND "
                           "g_TanJing.ShiFouCanYu = 1 AND g_TanJingMX.GongChengXuHao = g_TanJing.GongChengXuHao AND "
                           "g_TanJingMX.BiaoZhunXuHao = g_TanJing.BiaoZhunXuHao ORDER BY g_TanJingMX.TanJingXuHao, g_TanJingMX.CengXuHao");
    EXPECT_EQ(intervals.size(), 2u);
    // The row with ShunXuHao -1 is left out, as it describes the surcharge beyond the last band
    // and is no ordinary price. It is checked on its own below.
    auto prices = query("SELECT u_TanJingJJ.*, u_ShenDuHF.ShenDuQiShiZhi, u_ShenDuHF.QiShiFuHao, u_ShenDuHF.ShenDuZhongZhiZhi, "
                        "u_ShenDuHF.ZhongZhiFuHao FROM u_TanJingJJ, u_ShenDuHF WHERE u_TanJingJJ.GongChengXuHao = 0 AND "
                        "u_TanJingJJ.BiaoZhunXuHao = 0 AND u_TanJingJJ.ShenDuXuHao = u_ShenDuHF.ShenDuXuHao AND "
                        "u_TanJingJJ.GongChengXuHao = u_ShenDuHF.GongChengXuHao AND u_TanJingJJ.BiaoZhunXuHao = u_ShenDuHF.BiaoZhunXuHao "
                        "AND u_TanJingJJ.ShunXuHao <> -1 ORDER BY u_TanJingJJ.TuShiLeiBie, u_ShenDuHF.ShenDuQiShiZhi");
    for (const Record& item : intervals) {
        SCOPED_TRACE("TJ layer " + item.text("CengXuHao"));
        // Only the grade is taken; the kind is of no use to the filter below.
        int grade = layer(item.integer("TuCengLeiXingXuHao")).first;
        std::vector<Piece> pieces;
        // Test pits are priced whatever the row's soil/rock division. Their base prices are a
        // gap of the standard library (NULL until the user fills them in); the rows are there.
        EXPECT_TRUE(cut(item.num("KaiShiShenDu"), item.num("JieShuShenDu"), prices,
                        [&](const Record& r) { return r.integer("TuShiLeiBie") == grade; }, pieces));
    }
    // The beyond-depth row: threshold 20 m, a step of 10 m, each step x 1.3.
    auto beyond = query("SELECT u_TanJingJJ.TuShiHuaFen, u_TanJingJJ.ShouFeiJiJia, u_ShenDuHF.ShenDuQiShiZhi FROM u_TanJingJJ, "
                        "u_ShenDuHF WHERE u_TanJingJJ.GongChengXuHao = 0 AND u_TanJingJJ.ShunXuHao = -1 AND "
                        "u_TanJingJJ.ShenDuXuHao = u_ShenDuHF.ShenDuXuHao AND u_ShenDuHF.GongChengXuHao = 0 AND "
                        "u_ShenDuHF.BiaoZhunXuHao = u_TanJingJJ.BiaoZhunXuHao");
    // Must hold before beyond[0] is read. It also makes sure that the surcharge is defined once.
    ASSERT_EQ(beyond.size(), 1u);
    // In this row TuShiHuaFen carries the step in metres, and ShouFeiJiJia below carries a factor
    // instead of a base price.
    EXPECT_EQ(beyond[0].integer("TuShiHuaFen"), 10);
    EXPECT_DOUBLE_EQ(beyond[0].num("ShouFeiJiJia"), 1.3);
    EXPECT_DOUBLE_EQ(beyond[0].num("ShenDuQiShiZhi"), 20.0);
}

TEST_F(FixtureProject, SamplesFindTheirSamplerAndPrice)
{
    auto samples = query("SELECT g_QuYang.* FROM u_QuYangQi, g_QuYang WHERE u_QuYangQi.GongChengXuHao = 0 AND "
                         "u_QuYangQi.BiaoZhunXuHao = 0 AND u_QuYangQi.QuYangQiXuHao = g_QuYang.QuYangQiXuHao AND "
                         "g_QuYang.ShiFouCanYu = 1 AND u_QuYangQi.GongChengXuHao = g_QuYang.GongChengXuHao AND "
                         "u_QuYangQi.BiaoZhunXuHao = g_QuYang.BiaoZhunXuHao ORDER BY g_QuYang.TuYangXuHao");
    EXPECT_EQ(samples.size(), 6u);
    // Samplers whose price does not depend on depth. They are found by name, so the test does not
    // hang on their numbers in the library.
    std::set<int> depthFree;
    for (const char* name : {"扰动取土", "取岩芯样", "人工取样", "取水"}) {
        auto rows = query(std::string("SELECT QuYangQiXuHao FROM u_QuYangQi WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 0 AND "
                                      "XiangMuMingCheng = '") + name + "'");
        // A name that is missing or occurs twice would make the sampler number ambiguous, so the
        // test stops here.
        ASSERT_EQ(rows.size(), 1u) << name;
        depthFree.insert(rows[0].integer("QuYangQiXuHao"));
    }
    auto prices = query("SELECT u_QuYangJJ.*, u_ShenDuHF.ShenDuQiShiZhi, u_ShenDuHF.QiShiFuHao, u_ShenDuHF.ShenDuZhongZhiZhi, "
                        "u_ShenDuHF.ZhongZhiFuHao FROM u_QuYangJJ, u_ShenDuHF WHERE u_QuYangJJ.GongChengXuHao = 0 AND "
                        "u_QuYangJJ.BiaoZhunXuHao = 0 AND u_QuYangJJ.ShenDuXuHao = u_ShenDuHF.ShenDuXuHao AND "
                        "u_QuYangJJ.GongChengXuHao = u_ShenDuHF.GongChengXuHao AND u_QuYangJJ.BiaoZhunXuHao = u_ShenDuHF.BiaoZhunXuHao "
                        "ORDER BY u_QuYangJJ.ShunXuHao");
    std::set<int> samplers;
    for (const Record& s : samples) {
        SCOPED_TRACE(s.text("TuYangBianHao"));
        int sampler = s.integer("QuYangQiXuHao");
        samplers.insert(sampler);
        double depth = s.num("QuYangShenDu");
        // Points into prices, which stays unchanged while the samples are gone through.
        const Record* match = nullptr;
        for (const Record& r : prices) {
            Band b = bandOf(r);
            // Rows without signs are passed over for every sampler, also for those in depthFree,
            // which then take their first remaining row at any depth.
            if (b.startKind < 0 || b.endKind < 0 || r.integer("QuYangQiXuHao") != sampler)
                continue;
            // The end bound is inclusive for samples whatever its sign.
            if (depthFree.count(sampler) || (b.startInside(depth) && (depth <= b.end || b.open()))) {
                // First hit in the order of ShunXuHao. With a band from 5 to 10 whose end sign is
                // "<", a sample at 10 is accepted here, whereas Band::belowEnd(10) would refuse
                // it.
                match = &r;
                break;
            }
        }
        ASSERT_NE(match, nullptr);
        // This price query keeps the rows with ShunXuHao -1, so it has to be shown that none of
        // them was picked.
        EXPECT_NE(match->integer("ShunXuHao"), -1);
        EXPECT_FALSE(match->isNull("ShouFeiJiJia"));
    }
    // Six samples with five different samplers: exactly one sampler is used twice.
    EXPECT_EQ(samplers.size(), 5u);
}

TEST_F(FixtureProject, InSituTestsFindTheirTypeAndPrice)
{
    struct Case
    {
        const char* name;
        const char* sub;
        bool byLength; // metres; otherwise one per test, priced only within one band
        // Number of participating intervals the fixture has for this type, after the join with
        // their test.
        std::size_t intervals;
    } cases[] = {
        {"标准贯入试验", "", false, 5},         {"圆锥动力触探试验", "重型", true, 4}, {"静力触探试验", "单桥", true, 3},
        {"静力触探试验", "双桥", true, 2},      {"静力触探试验", "加测孔压", true, 1}, {"十字板剪切试验", "", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + c.sub);
        int type = typeOf(c.name, c.sub);
        // With -1 the queries below would find nothing, and the price checks would have nothing to
        // run on.
        ASSERT_NE(type, -1);
        // Double bridge and pore pressure are priced by the single bridge's rows.
        int priceType = type;
        // Only the prices change over to the single bridge. The intervals are still selected by
        // the test's own type, so each variant is counted separately.
        if (std::string(c.sub) == "双桥" || std::string(c.sub) == "加测孔压")
            priceType = typeOf("静力触探试验", "单桥");
        auto tests = query("SELECT g_YuanWeiMX1.*, g_YuanWeiCS.YuanWeiBianHao FROM g_YuanWeiMX1, g_YuanWeiCS WHERE "
                           "g_YuanWeiMX1.GongChengXuHao = 0 AND g_YuanWeiMX1.BiaoZhunXuHao = 0 AND g_YuanWeiCS.XuHao = " +
                           std::to_string(type) +
                           " AND g_YuanWeiCS.ShiFouCanYu = 1 AND g_YuanWeiMX1.YuanWeiXuHao = g_YuanWeiCS.YuanWeiXuHao AND "
                           "g_YuanWeiMX1.GongChengXuHao = g_YuanWeiCS.GongChengXuHao AND "
                           "g_YuanWeiMX1.BiaoZhunXuHao = g_YuanWeiCS.BiaoZhunXuHao ORDER BY g_YuanWeiCS.YuanWeiXuHao, g_YuanWeiMX1.CengXuHao");
        // Catches intervals lost in the join, which the loop below would pass over in silence.
        EXPECT_EQ(tests.size(), c.intervals);
        auto prices = query("SELECT u_YuanWeiCSJJ.*, u_ShenDuHF.ShenDuQiShiZhi, u_ShenDuHF.QiShiFuHao, u_ShenDuHF.ShenDuZhongZhiZhi, "
                            "u_ShenDuHF.ZhongZhiFuHao FROM u_YuanWeiCSJJ, u_ShenDuHF WHERE u_YuanWeiCSJJ.GongChengXuHao = 0 AND "
                            "u_YuanWeiCSJJ.BiaoZhunXuHao = 0 AND u_YuanWeiCSJJ.XuHao = " +
                            std::to_string(priceType) +
                            " AND u_YuanWeiCSJJ.ShenDuXuHao = u_ShenDuHF.ShenDuXuHao AND u_YuanWeiCSJJ.GongChengXuHao = "
                            "u_ShenDuHF.GongChengXuHao AND u_YuanWeiCSJJ.BiaoZhunXuHao = u_ShenDuHF.BiaoZhunXuHao "
                            "ORDER BY u_YuanWeiCSJJ.TuShiLeiBie, u_ShenDuHF.ShenDuQiShiZhi");
        for (const Record& t : tests) {
            SCOPED_TRACE(t.text("YuanWeiBianHao") + " " + t.text("KaiShiShenDu"));
            auto [grade, kind] = layer(t.integer("TuCengLeiXingXuHao"));
            std::vector<Piece> pieces;
            // Same rule as for boreholes: grade and soil/rock kind must both fit. TuShiHuaFen is
            // read as a decimal and cut to a whole number, so 1.0 matches soil.
            auto filter = [&](const Record& r) {
                return r.integer("TuShiLeiBie") == grade && static_cast<int>(r.num("TuShiHuaFen")) == kind;
            };
            ASSERT_TRUE(cut(t.num("KaiShiShenDu"), t.num("JieShuShenDu"), prices, filter, pieces));
            if (!c.byLength) {
                // Such a test has one price, so a split leaves it open which band applies. A test
                // from 9.85 to 10.15 over a bound at 10 would come out as two pieces.
                EXPECT_EQ(pieces.size(), 1u) << "a counted test must lie in one band";
            }
            for (const Piece& p : pieces)
                EXPECT_FALSE(p.row->isNull("ShouFeiJiJia"));
        }
    }
}

TEST_F(FixtureProject, LaboratoryTestsFindTheirItemAndPrice)
{
    auto tests = query("SELECT u_ShiNeiSYXM.ShiYanLeiXing, u_ShiNeiSYXM.XiangMuMiaoShu1, g_ShiNeiSY.* FROM u_ShiNeiSYXM, g_ShiNeiSY "
                       "WHERE u_ShiNeiSYXM.GongChengXuHao = 0 AND u_ShiNeiSYXM.BiaoZhunXuHao = 1 AND "
                       "u_ShiNeiSYXM.ShiYanXiangMuXuHao = g_ShiNeiSY.ShiYanXiangMuXuHao AND g_ShiNeiSY.ShiFouCanYu = 1 AND "
                       "u_ShiNeiSYXM.GongChengXuHao = g_ShiNeiSY.GongChengXuHao AND u_ShiNeiSYXM.BiaoZhunXuHao = g_ShiNeiSY.BiaoZhunXuHao "
                       "ORDER BY g_ShiNeiSY.ShunXuHao");
    // Laboratory rows are kept under BiaoZhunXuHao 1, while the field work above uses 0. An item
    // number without a library row drops out of the join and lowers this count.
    EXPECT_EQ(tests.size(), 13u);
    // In the order of ShiYanLeiXing: kind 1 reads the first table and kind 5 the last, so the
    // entries must not be rearranged.
    const char* priceTables[] = {"u_TuGongSYJJ", "u_ShuiZhiFXJJ", "u_YanYangJGJJ", "u_YanShiWLFXJJ", "u_YanShiHXFXJJ"};
    std::set<int> kinds;
    for (const Record& t : tests) {
        SCOPED_TRACE(t.text("ShiYanBiaoHao"));
        int kind = t.integer("ShiYanLeiXing");
        // Both limits are fatal because kind - 1 is used as an index into priceTables. A null kind
        // reads as -1 and stops here too.
        ASSERT_GE(kind, 1);
        ASSERT_LE(kind, 5);
        kinds.insert(kind);
        auto price = query(std::string("SELECT JiJia FROM ") + priceTables[kind - 1] +
                           " WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 1 AND ShiYanXiangMuXuHao = " + t.text("ShiYanXiangMuXuHao") +
                           " ORDER BY rowid");
        ASSERT_FALSE(price.empty());
        // Only the first row by rowid is looked at, so that is the one that must have a price.
        EXPECT_FALSE(price.front().isNull("JiJia"));
        EXPECT_GE(t.integer("XiangShu"), 1);
    }
    // The fixture covers exactly these kinds, so the third and the fifth price table are not read
    // by this test.
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 4}));

    // Extra prices that the test codes and flags ask for.
    auto item = [&](const std::string& d1, const std::string& d2) {
        // Here both descriptions are always part of the condition, unlike in typeOf(), where an
        // empty second one is left out.
        auto rows = query("SELECT ShiYanXiangMuXuHao FROM u_ShiNeiSYXM WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 1 AND "
                          "XiangMuMiaoShu1 = '" + d1 + "' AND XiangMuMiaoShu2 = '" + d2 + "'");
        return rows.empty() ? -1 : rows.front().integer("ShiYanXiangMuXuHao");
    };
    auto extras = [&](int number, const std::string& text1) {
        // An empty text1 returns all extra prices of the item, otherwise only those with that
        // description.
        return query("SELECT * FROM u_ShiNeiSYZJJJ WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 1 AND ShiYanXiangMuXuHao = " +
                     std::to_string(number) + (text1.empty() ? "" : " AND MuMiaoShu1 = '" + text1 + "'") + " ORDER BY ShunXuHao");
    };
    auto onSite = extras(1, "现场试验");
    ASSERT_EQ(onSite.size(), 1u);
    // Above 1, so applying it raises the price. A null would read as -1 and fail as well.
    EXPECT_GT(onSite[0].num("ZengJiaJiJia1"), 1.0);
    for (auto [d1, d2] : std::vector<std::pair<std::string, std::string>>{
             {"颗粒分析", "密度计法"}, {"标准固结", "快速法"}, {"标准固结", "慢速法"}, {"压缩", "快速法"}}) {
        SCOPED_TRACE(d1 + "/" + d2);
        int number = item(d1, d2);
        ASSERT_NE(number, -1);
        EXPECT_FALSE(extras(number, "").empty());
    }
    // The loop shows only that rows exist. For this item the first one by ShunXuHao must also have
    // its value filled in.
    EXPECT_FALSE(extras(item("压缩", "快速法"), "").front().isNull("ZengJiaJiJia1"));
}

TEST_F(FixtureProject, ConditionsFindTheirCoefficients)
{
    int drilling = typeOf("钻孔", "");
    for (const char* name : {"钻孔", "探井", "取样", "室内试验"})
        EXPECT_NE(typeOf(name, ""), -1) << name;

    struct Case
    {
        const char* what;
        int type;
        const char* text1;
        const char* text2;
        // Water depth for the conditions that have depth bands. 0 makes special() accept the row
        // whatever its band.
        double depth;
        double expected; // 0: the row exists, its coefficient is the user's to choose
    } cases[] = {
        {"ZK2 on a river 12.5 m deep", drilling, "水上作业", "湖江河", 12.5, 2.5},
        {"ZK4 inclined", drilling, "水平孔、斜孔钻探", "", 0, 2.0},
        {"ZK4 at night", drilling, "夜间作业", "", 0, 1.2},
        {"ZK4 special drilling", drilling, "跟管钻进、泥浆护壁、基岩无水干钻钻探、基岩破碎带钻进取芯", "", 0, 1.5},
        {"ZK2 on a landslide", drilling, "岩溶、洞穴、泥石流、滑坡、沙漠、山前洪积裙等复杂场地", "", 0, 0},
        {"SPT of ZK2 on a river", typeOf("标准贯入试验", ""), "水上作业", "湖江河", 12.5, 2.5},
        {"JK2 double bridge", typeOf("静力触探试验", "双桥"), "双桥", "", 0, 1.15},
        {"JK3 pore pressure", typeOf("静力触探试验", "加测孔压"), "加测孔压", "", 0, 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rows = special(c.type, c.text1, c.text2, c.depth);
        // special() returns one row at most, so this means "found". For 12.5 the row must have a
        // band around that depth, not just the right texts.
        ASSERT_EQ(rows.size(), 1u);
        // Where the user chooses the coefficient, finding the row is all that is asked.
        if (c.expected > 0) {
            EXPECT_DOUBLE_EQ(rows[0].num("TiaoZhengXiShu"), c.expected);
        }
    }

    // The record is copied out of the temporary result, so it stays usable. Of several project
    // rows, the one with the lowest BiaoZhunXuHao is taken.
    auto project = query("SELECT * FROM g_GongCheng WHERE GongChengXuHao = 0 ORDER BY BiaoZhunXuHao").front();
    // Coefficient of the first band that holds x, for tables that keep their bounds in columns of
    // their own and not in u_ShenDuHF. The column names are passed in since they differ from table
    // to table.
    auto inBand = [&](const std::string& table, const std::string& from, const std::string& to, double x) {
        for (const Record& r : query("SELECT * FROM " + table + " WHERE GongChengXuHao = 0 ORDER BY " + from)) {
            int a = signKind(r.text("QiShiFuHao")), b = signKind(r.text("ZhongZhiFuHao"));
            if (a < 0 || b < 0)
                continue;
            bool lo = a == 1 ? x >= r.num(from) : x > r.num(from);
            bool hi = b == 1 ? x <= r.num(to) : x < r.num(to);
            if (lo && hi)
                return r.num("TiaoZhengXiShu");
        }
        // Cannot be mistaken for a coefficient, so a value outside all bands fails the comparison
        // with 1.0.
        return -999.0;
    };
    // The project is rated by the middle of its elevation range: from 100 to 300 the value looked
    // up is 200.
    double elevation = (project.num("QiShiGaoCheng") + project.num("ZhongZhiGaoCheng")) * 0.5;
    EXPECT_DOUBLE_EQ(inBand("u_GaoChengXS", "KaiShiGaoCheng", "ZhongZhiGaoCheng", elevation), 1.0);
    EXPECT_DOUBLE_EQ(inBand("u_QiWenXS", "KaiShiQiWen", "ZhongZhiQiWen", project.num("QiWen")), 1.0);

    // Report: technical ratio of the grade 甲级 and of the laboratory, floating coefficient of
    // the investment, grade symbols of every grade the project uses.
    EXPECT_EQ(project.integer("YTDengJi"), 0);
    // scalar() gives text, so the stored number is compared in its printed form.
    EXPECT_EQ(m_db->scalar("SELECT JiShuBiLi FROM u_JiShuBL WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 0 AND XiangMu1 = '甲级'"), "1.2");
    EXPECT_EQ(m_db->scalar("SELECT JiShuBiLi FROM u_JiShuBL WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 1"), "0.1");
    // For an investment of 1500 exactly one band must apply. The start is inclusive and the end
    // exclusive, so a band that ends at 1500 does not count and one that starts there does. An end
    // of -1 means no upper limit.
    EXPECT_EQ(m_db->scalar("SELECT count(*) FROM u_FuDongXS WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 0 AND "
                           "TouZiQiShiZhi <= 1500 AND (TouZiZhongZhiZhi > 1500 OR abs(TouZiZhongZhiZhi + 1) < 0.001)"),
              "1");
    for (const std::string& grade : m_db->column("SELECT DISTINCT JiBieXuHao FROM g_TuCeng WHERE GongChengXuHao = 0")) {
        SCOPED_TRACE(grade);
        std::string symbol = m_db->scalar("SELECT JiBieFuHao FROM u_TuZhiFZCD WHERE GongChengXuHao = 0 AND BiaoZhunXuHao = 0 "
                                          "AND JiBieXuHao = " + grade);
        // Looks for the symbol as a part of the numeral list. An empty string is found at position
        // 0 in any text, which is why the next check is needed too.
        EXPECT_NE(std::string("ⅠⅡⅢⅣⅤⅥⅦ").find(symbol), std::string::npos);
        EXPECT_FALSE(symbol.empty());
    }
}
} // namespace
