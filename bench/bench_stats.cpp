// The statistics engine on a generated project priced by the full seeded library: 2,000 boreholes
// with 10 layers each, 200 test pits of 5 layers, 20,000 samples, 20,000 laboratory tests and
// 5,000 in-situ test points of 2 tested intervals each.
//
// BM_ComputeHoleTables: the four hole tables (g_ZuanKongDKTJ, g_ZuanKongTJ, g_TanJingDKTJ,
// g_TanJingTJ) against BM_ReadHoleInputs, the reading of their input rows once.
// BM_ComputeAllTables: the ten tables in the order of the all-statistics command ("tqadmin stats
// ... all"), against BM_Floor: reading every input row of the ten tables once through the same
// wrappers plus inserting as many output rows with one prepared statement in one transaction (the
// least a job costs that writes as many rows as it reads). Goal: all ten within 2x of the floor,
// and under 3 s.

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "platform/TextFile.h"
#include "stats/CStatCalculator.h"
#include "stats/StatTableRegistry.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <type_traits>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kBoreholes = 2000;
constexpr int kLayersPerHole = 10;
constexpr int kTestPits = 200;
constexpr int kLayersPerPit = 5;
constexpr int kSamplesPerHole = 10;
constexpr int kLabTestsPerHole = 10;
constexpr int kInSituPoints = 5000;
constexpr int kIntervalsPerPoint = 2;
constexpr int kProject = 1;

bool run(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "bench_stats: %s\n", error ? error : "?");
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool runFile(sqlite3* db, const std::filesystem::path& file)
{
    std::string sql;
    if (!TextFile::ReadAll(file, sql)) {
        std::fprintf(stderr, "bench_stats: cannot read %s\n", file.c_str());
        return false;
    }
    return run(db, sql);
}

// The project's library: a copy of every template row (GongChengXuHao -1) of the u_ tables.
bool copyLibrary(sqlite3* db)
{
    std::vector<std::string> tables;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name LIKE 'u\\_%' ESCAPE '\\'", -1,
                       &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const std::string& table : tables) {
        std::string columns, values;
        bool hasProject = false;
        sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            columns += (columns.empty() ? "" : ",") + name;
            const bool project = name == "GongChengXuHao";
            hasProject = hasProject || project;
            values += (values.empty() ? "" : ",") + (project ? std::to_string(kProject) : name);
        }
        sqlite3_finalize(st);
        if (hasProject && !run(db, "INSERT INTO " + table + " (" + columns + ") SELECT " + values + " FROM " + table +
                                       " WHERE GongChengXuHao=-1"))
            return false;
    }
    return true;
}

// Binds the values in order and runs the prepared insert once.
template <class... Values>
void insertRow(sqlite3_stmt* statement, const Values&... values)
{
    int at = 0;
    auto bind = [&](const auto& value) {
        ++at;
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int>)
            sqlite3_bind_int(statement, at, value);
        else if constexpr (std::is_same_v<T, double>)
            sqlite3_bind_double(statement, at, value);
        else
            sqlite3_bind_text(statement, at, std::string(value).c_str(), -1, SQLITE_TRANSIENT);
    };
    (bind(values), ...);
    sqlite3_step(statement);
    sqlite3_reset(statement);
}

// Samples, laboratory tests and in-situ tests of the boreholes, spread over the seeded samplers,
// laboratory items and test types, some of old holes, some taken at night or on site, and some
// codes that ask for extra laboratory prices.
bool generateSamplesAndTests(sqlite3* db)
{
    if (!run(db, "BEGIN"))
        return false;
    sqlite3_stmt* sample = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO g_QuYang (BiaoZhunXuHao, GongChengXuHao, TuYangXuHao, TuYangBianHao, QuYangShenDu, "
                       "QuYangQiXuHao, ShiFouYeJianZuoYe) VALUES (0, 1, ?, ?, ?, ?, ?)",
                       -1, &sample, nullptr);
    for (int h = 1; h <= kBoreholes; ++h)
        for (int k = 1; k <= kSamplesPerHole; ++k)
            insertRow(sample, (h - 1) * kSamplesPerHole + k, "ZK" + std::to_string(h) + "-" + std::to_string(k),
                      k * 5.5, (h + k) % 13 + 1, h % 13 == 0 ? 1 : 0);
    sqlite3_finalize(sample);

    std::vector<int> items;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT ShiYanXiangMuXuHao FROM u_ShiNeiSYXM WHERE GongChengXuHao = 1 ORDER BY rowid", -1,
                       &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        items.push_back(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    const char* const suffixes[] = {"", "", "", "-四级荷载-5", "-回弹指数", "-002", "-重塑土"};
    sqlite3_stmt* test = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO g_ShiNeiSY (BiaoZhunXuHao, GongChengXuHao, ShunXuHao, ShiYanBiaoHao, "
                       "ShiYanXiangMuXuHao, XiangShu, ShiFouXianChang) VALUES (1, 1, ?, ?, ?, ?, ?)",
                       -1, &test, nullptr);
    for (int h = 1; h <= kBoreholes; ++h)
        for (int k = 1; k <= kLabTestsPerHole; ++k) {
            const int n = (h - 1) * kLabTestsPerHole + k;
            insertRow(test, n, "ZK" + std::to_string(h) + "-" + std::to_string(k) + suffixes[n % 7],
                      items[static_cast<std::size_t>(n) % items.size()], 1 + n % 3, n % 17 == 0 ? 1 : 0);
        }
    sqlite3_finalize(test);

    // Types: 5 standard penetration, 6-8 dynamic cone, 9-11 static cone, 12 vane shear.
    const char* const codes[] = {"标贯", "轻型", "重型", "超重型", "单桥", "双桥", "双桥-加测孔压", "十字板"};
    sqlite3_stmt* point = nullptr;
    sqlite3_stmt* interval = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO g_YuanWeiCS (BiaoZhunXuHao, GongChengXuHao, XuHao, YuanWeiXuHao, YuanWeiBianHao, "
                       "ShiFouJiuZK) VALUES (0, 1, ?, ?, ?, ?)",
                       -1, &point, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO g_YuanWeiMX1 (BiaoZhunXuHao, GongChengXuHao, XuHao, YuanWeiXuHao, CengXuHao, "
                       "KaiShiShenDu, JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 1, ?, ?, ?, ?, ?, ?)",
                       -1, &interval, nullptr);
    for (int p = 1; p <= kInSituPoints; ++p) {
        const int kind = p % 8;
        const int type = 5 + kind;
        const bool byCount = type == 5 || type == 12;
        insertRow(point, type, p, "ZK" + std::to_string(p % kBoreholes + 1) + "-" + codes[kind], p % 10 == 0 ? 1 : 0);
        for (int l = 0; l < kIntervalsPerPoint; ++l) {
            // Counted tests: 0.3 m each; cone tests: 12 m intervals that cross band ends.
            const double start = byCount ? 1.0 + (p % 40) + l * 5.0 : l * 12.0;
            const double end = byCount ? start + 0.3 : start + 12.0;
            insertRow(interval, type, p, l + 1, start, end, (p + l) % 10 + 1);
        }
    }
    sqlite3_finalize(point);
    sqlite3_finalize(interval);
    return run(db, "COMMIT");
}

bool generateProject(sqlite3* db)
{
    std::string sql = "BEGIN;";
    sql += "INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC, QiWen, QiShiGaoCheng, "
           "ZhongZhiGaoCheng, TouZeE, YTDengJi) VALUES (1, 0, 'BENCH', '基准工程', 20, 500, 1500, 300, 1), "
           "(1, 1, 'BENCH', '基准工程', 20, 500, 1500, 300, 1);";
    // Gaps of the seeded library get a price, so that every piece has an amount.
    sql += "UPDATE u_ZuanKongJJ SET ShouFeiJiJia = 600 WHERE GongChengXuHao = 1 AND ShouFeiJiJia IS NULL;";
    sql += "UPDATE u_TanJingJJ SET ShouFeiJiJia = 100 + 10 * ShunXuHao WHERE GongChengXuHao = 1 AND "
           "ShouFeiJiJia IS NULL;";
    // Layer types 1-5 soil of grades 1-5, 6-10 rock of grades 2-6.
    for (int type = 1; type <= 10; ++type)
        sql += "INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuShiLeiXing, JiBieXuHao) "
               "VALUES (0, 1, " +
               std::to_string(type) + ", " + (type <= 5 ? "1" : "0") + ", " +
               std::to_string(type <= 5 ? type : type - 4) + ");";
    sql += "COMMIT;";
    if (!run(db, sql))
        return false;

    run(db, "BEGIN");
    sqlite3_stmt* hole = nullptr;
    sqlite3_stmt* layer = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao, "
                       "ShuiWeiShenDu, ShiFouJiuZK, ShiFouCanYu, ShiFouShuiShangZuoYe, ShuiLeiXing, ShiFouYeJianZuoYe) "
                       "VALUES (0, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &hole, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, "
                       "KaiShiShenDu, JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 1, ?, ?, ?, ?, ?)",
                       -1, &layer, nullptr);
    for (int h = 1; h <= kBoreholes; ++h) {
        const bool onWater = h % 7 == 0;
        sqlite3_bind_int(hole, 1, h);
        const std::string code = "ZK" + std::to_string(h);
        sqlite3_bind_text(hole, 2, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(hole, 3, onWater ? 5.0 : 0.0);
        sqlite3_bind_int(hole, 4, h % 10 == 0 ? 1 : 0);
        sqlite3_bind_int(hole, 5, h % 50 == 0 ? 0 : 1);
        sqlite3_bind_int(hole, 6, onWater ? 1 : 0);
        sqlite3_bind_int(hole, 7, onWater ? 2 : 0);
        sqlite3_bind_int(hole, 8, h % 11 == 0 ? 1 : 0);
        sqlite3_step(hole);
        sqlite3_reset(hole);
        for (int l = 0; l < kLayersPerHole; ++l) {
            sqlite3_bind_int(layer, 1, h);
            sqlite3_bind_int(layer, 2, l + 1);
            sqlite3_bind_double(layer, 3, l * 3.5);
            sqlite3_bind_double(layer, 4, (l + 1) * 3.5);
            sqlite3_bind_int(layer, 5, (h + l) % 10 + 1);
            sqlite3_step(layer);
            sqlite3_reset(layer);
        }
    }
    sqlite3_finalize(hole);
    sqlite3_finalize(layer);

    std::string pits;
    for (int p = 1; p <= kTestPits; ++p) {
        pits += "INSERT INTO g_TanJing (BiaoZhunXuHao, GongChengXuHao, TanJingXuHao, TanJingBianHao, ShiFouJiuZK) "
                "VALUES (0, 1, " +
                std::to_string(p) + ", 'TJ" + std::to_string(p) + "', " + (p % 4 == 0 ? "1" : "0") + ");";
        for (int l = 0; l < kLayersPerPit; ++l)
            pits += "INSERT INTO g_TanJingMX (BiaoZhunXuHao, GongChengXuHao, TanJingXuHao, CengXuHao, KaiShiShenDu, "
                    "JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 1, " +
                    std::to_string(p) + ", " + std::to_string(l + 1) + ", " + std::to_string(l * 5) + ", " +
                    std::to_string((l + 1) * 5) + ", " + std::to_string((p + l) % 5 + 1) + ");";
    }
    return run(db, pits) && run(db, "COMMIT") && generateSamplesAndTests(db);
}

struct BenchDatabase
{
    std::filesystem::path path;
    CADODataBase db;
    bool ready = false;

    BenchDatabase()
    {
        path = std::filesystem::temp_directory_path() / ("bench_stats_" + std::to_string(getpid()) + ".db");
        std::filesystem::remove(path);
        sqlite3* raw = nullptr;
        sqlite3_open(path.c_str(), &raw);
        const std::filesystem::path schema = std::filesystem::path(TQ_SOURCE_DIR) / "schema";
        ready = runFile(raw, schema / "fee_schema.sql") && runFile(raw, schema / "seed_config.sql") &&
                runFile(raw, schema / "seed_projects.sql") && runFile(raw, schema / "seed_library.sql") &&
                copyLibrary(raw) && generateProject(raw);
        sqlite3_close(raw);
        ready = ready && db.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path.string() + ";");
    }
    ~BenchDatabase()
    {
        db.Close();
        std::filesystem::remove(path);
        std::filesystem::remove(path.string() + "-wal");
        std::filesystem::remove(path.string() + "-shm");
    }
};

BenchDatabase& database()
{
    static BenchDatabase instance;
    return instance;
}

// The bench database, or null (and the benchmark skipped) when it could not be built.
BenchDatabase* readyDatabase(benchmark::State& state)
{
    BenchDatabase& bench = database();
    if (!bench.ready)
        state.SkipWithError("the bench database could not be built");
    return bench.ready ? &bench : nullptr;
}

// The generated project, both work categories, the option ALL_TJ_DK as given.
void prepare(CStatCalculator& calculator, int singleHoleFirst)
{
    calculator.SetProjectNo(kProject);
    std::array<int, 16> flags{};
    flags[0] = flags[1] = 1;
    calculator.SetStandardSelected(flags);
    StatOptions options;
    options.statSingleHoleFirst = singleHoleFirst;
    calculator.SetOptions(options);
}

// Computes the tables in order; false (and the benchmark skipped with the reason) on a failure.
bool computeTables(benchmark::State& state, CStatCalculator& calculator, const std::vector<std::string>& tables)
{
    for (const std::string& table : tables) {
        Status status = calculator.ComputeTable(table);
        if (!status) {
            state.SkipWithError(status.message().c_str());
            return false;
        }
    }
    return true;
}

// Opens sql and reads the named fields of every row, as the engine reads its input.
long readRows(CADODataBase& db, const std::string& sql, const std::vector<std::string>& fields,
              const std::vector<DbValue>& params)
{
    CADORecordset rs(&db);
    if (!rs.Open(sql, CADORecordset::openQuery, params))
        return -1;
    std::vector<int> index;
    for (const std::string& field : fields)
        index.push_back(rs.FindField(field));
    long read = 0;
    double checksum = 0;
    for (; !rs.IsEof(); rs.MoveNext()) {
        for (int i : index)
            checksum += rs.GetValue(i).isNull() ? 0.0 : 1.0;
        ++read;
    }
    benchmark::DoNotOptimize(checksum);
    return read;
}

// The price rows of a depth-priced table joined with their bands (condition: a further filter).
std::string priceQuery(const std::string& table, const std::string& condition = "")
{
    std::string sql = "Select %T.*,u_ShenDuHF.* from %T,u_ShenDuHF Where %T.GongChengXuHao=? AND "
                      "%T.BiaoZhunXuHao=? AND " +
                      condition +
                      "%T.ShenDuXuHao=u_ShenDuHF.ShenDuXuHao AND %T.GongChengXuHao=u_ShenDuHF.GongChengXuHao "
                      "AND %T.BiaoZhunXuHao=u_ShenDuHF.BiaoZhunXuHao";
    for (std::size_t at; (at = sql.find("%T")) != std::string::npos;)
        sql.replace(at, 2, table);
    return sql;
}

// Reads every input row of the four hole tables once, as the engine reads them; the rows read.
long readHoleInputs(CADODataBase& db)
{
    const std::vector<DbValue> projectCategory{kProject, 0};
    const std::vector<DbValue> project{kProject};
    long rows = 0;
    rows += readRows(db,
                    "Select g_ZuanKongMX.ZuanKongXuHao, g_ZuanKongMX.KaiShiShenDu, g_ZuanKongMX.JieShuShenDu, "
                    "g_ZuanKongMX.TuCengLeiXingXuHao, TuCengZuanTanLeiXing, ShiFouChuiZhi, ShiFouKengDao, "
                    "ShiFouXianLuZuoYe, ShiFouShuiShangZuoYe, ShiFouYeJianZuoYe, ShiFouJiuZK, ShuiWeiShenDu, "
                    "ShuiLeiXing, ChangDiMiaoShu, g_TuCeng.TuShiLeiXing from g_ZuanKongMX, g_ZuanKong, g_TuCeng "
                    "Where g_ZuanKongMX.GongChengXuHao=? AND g_ZuanKongMX.BiaoZhunXuHao=? AND "
                    "g_ZuanKongMX.ZuanKongXuHao=g_ZuanKong.ZuanKongXuHao AND g_ZuanKong.ShiFouCanYu=1 AND "
                    "g_ZuanKongMX.GongChengXuHao=g_ZuanKong.GongChengXuHao AND "
                    "g_ZuanKongMX.BiaoZhunXuHao=g_ZuanKong.BiaoZhunXuHao AND "
                    "g_ZuanKongMX.GongChengXuHao=g_TuCeng.GongChengXuHao AND "
                    "g_ZuanKongMX.BiaoZhunXuHao=g_TuCeng.BiaoZhunXuHao AND "
                    "g_ZuanKongMX.TuCengLeiXingXuHao = g_TuCeng.TuCengLeiXingXuHao "
                    "Order By g_ZuanKongMX.ZuanKongXuHao,g_ZuanKongMX.CengXuHao",
                    {"g_ZuanKongMX.ZuanKongXuHao", "KaiShiShenDu", "JieShuShenDu", "TuCengLeiXingXuHao",
                     "TuShiLeiXing", "TuCengZuanTanLeiXing", "ShiFouChuiZhi", "ShiFouKengDao", "ShiFouXianLuZuoYe",
                     "ShiFouShuiShangZuoYe", "ShiFouYeJianZuoYe", "ShiFouJiuZK", "ShuiWeiShenDu", "ShuiLeiXing",
                     "ChangDiMiaoShu"},
                    projectCategory);
    rows += readRows(db,
                     "Select g_TanJing.TanJingXuHao, g_TanJingMX.KaiShiShenDu, g_TanJingMX.JieShuShenDu, "
                     "g_TanJingMX.TuCengLeiXingXuHao, ShiFouXianLuZuoYe, ShiFouJiuZK, ShuiWeiShenDu, ChangDiMiaoShu "
                     "from g_TanJingMX, g_TanJing "
                     "Where g_TanJingMX.GongChengXuHao=? AND g_TanJingMX.BiaoZhunXuHao=? AND "
                     "g_TanJingMX.TanJingXuHao=g_TanJing.TanJingXuHao AND g_TanJing.ShiFouCanYu=1 AND "
                     "g_TanJingMX.GongChengXuHao=g_TanJing.GongChengXuHao AND "
                     "g_TanJingMX.BiaoZhunXuHao=g_TanJing.BiaoZhunXuHao "
                     "Order By g_TanJingMX.TanJingXuHao,g_TanJingMX.CengXuHao",
                     {"g_TanJing.TanJingXuHao", "KaiShiShenDu", "JieShuShenDu", "TuCengLeiXingXuHao",
                      "ShiFouXianLuZuoYe", "ShiFouJiuZK", "ShuiWeiShenDu", "ChangDiMiaoShu"},
                     projectCategory);
    for (const char* table : {"u_ZuanKongJJ", "u_TanJingJJ"})
        rows += readRows(db, priceQuery(table),
                         {std::string(table) + ".ShunXuHao", std::string(table) + ".ShouFeiJiJia",
                          std::string(table) + ".TuShiLeiBie", std::string(table) + ".TuShiHuaFen",
                          "u_ShenDuHF.ShenDuXuHao", "u_ShenDuHF.ShenDuQiShiZhi", "u_ShenDuHF.QiShiFuHao",
                          "u_ShenDuHF.ShenDuZhongZhiZhi", "u_ShenDuHF.ZhongZhiFuHao"},
                         projectCategory);
    rows += readRows(db, "Select * from g_TuCeng Where GongChengXuHao=?",
                     {"TuCengLeiXingXuHao", "JiBieXuHao", "TuShiLeiXing"}, project);
    rows += readRows(db,
                     "Select u_YTKTYYWFJTZXS.*,u_ShenDuHF.* from u_YTKTYYWFJTZXS,u_ShenDuHF "
                     "Where u_YTKTYYWFJTZXS.GongChengXuHao=? AND u_YTKTYYWFJTZXS.GongChengXuHao = u_ShenDuHF.GongChengXuHao "
                     "AND u_YTKTYYWFJTZXS.BiaoZhunXuHao = u_ShenDuHF.BiaoZhunXuHao AND "
                     "u_YTKTYYWFJTZXS.ShenDuXuHao = u_ShenDuHF.ShenDuXuHao ORDER BY u_YTKTYYWFJTZXS.ShunXuHao",
                     {"u_YTKTYYWFJTZXS.XuHao", "u_YTKTYYWFJTZXS.LeiXingMiaoShu1", "u_YTKTYYWFJTZXS.LeiXingMiaoShu2",
                      "u_YTKTYYWFJTZXS.TiaoZhengXiShu", "u_ShenDuHF.ShenDuQiShiZhi", "u_ShenDuHF.QiShiFuHao",
                      "u_ShenDuHF.ShenDuZhongZhiZhi", "u_ShenDuHF.ZhongZhiFuHao"},
                     project);
    rows += readRows(db, "Select * from u_GaoChengXS Where GongChengXuHao=? ORDER BY KaiShiGaoCheng",
                     {"KaiShiGaoCheng", "QiShiFuHao", "ZhongZhiGaoCheng", "ZhongZhiFuHao", "TiaoZhengXiShu"}, project);
    rows += readRows(db, "Select * from u_QiWenXS Where GongChengXuHao=? ORDER BY KaiShiQiWen",
                     {"KaiShiQiWen", "QiShiFuHao", "ZhongZhiQiWen", "ZhongZhiFuHao", "TiaoZhengXiShu"}, project);
    rows += readRows(db, "Select * from u_KanChaLX Where GongChengXuHao=? AND BiaoZhunXuHao=0",
                     {"XuHao", "LeiXingMiaoShu1", "LeiXingMiaoShu2"}, project);
    rows += readRows(db, "Select * from g_GongCheng Where GongChengXuHao=? ORDER BY GongChengXuHao",
                     {"QiShiGaoCheng", "ZhongZhiGaoCheng", "QiWen", "TouZeE"}, project);
    return rows;
}

// Reads every input row of the sampling, laboratory and in-situ tables once, as the engine reads
// them; the rows read.
long readOtherInputs(CADODataBase& db)
{
    const std::vector<DbValue> project{kProject};
    const std::vector<DbValue> field{kProject, 0};
    const std::vector<DbValue> laboratory{kProject, 1};
    const std::vector<std::string> band = {"u_ShenDuHF.ShenDuQiShiZhi", "u_ShenDuHF.QiShiFuHao",
                                           "u_ShenDuHF.ShenDuZhongZhiZhi", "u_ShenDuHF.ZhongZhiFuHao"};
    auto with = [](std::vector<std::string> fields, const std::vector<std::string>& more) {
        fields.insert(fields.end(), more.begin(), more.end());
        return fields;
    };
    long rows = 0;
    rows += readRows(db,
                     "Select g_QuYang.TuYangXuHao, g_QuYang.QuYangShenDu, g_QuYang.QuYangQiXuHao, "
                     "g_QuYang.ShiFouXianLuZuoYe, g_QuYang.ShiFouShuiShangZuoYe, g_QuYang.ShiFouYeJianZuoYe, "
                     "g_QuYang.ShuiWeiShenDu, g_QuYang.ShuiLeiXing, g_QuYang.ChangDiMiaoShu, g_QuYang.TuYangBianHao, "
                     "u_QuYangQi.QuYangQiXuHao AS KnownSampler from g_QuYang LEFT JOIN u_QuYangQi ON "
                     "u_QuYangQi.QuYangQiXuHao=g_QuYang.QuYangQiXuHao AND u_QuYangQi.GongChengXuHao=g_QuYang.GongChengXuHao "
                     "AND u_QuYangQi.BiaoZhunXuHao=g_QuYang.BiaoZhunXuHao Where g_QuYang.GongChengXuHao=? AND "
                     "g_QuYang.BiaoZhunXuHao=? AND g_QuYang.ShiFouCanYu=1 Order By g_QuYang.TuYangXuHao, g_QuYang.rowid",
                     {"g_QuYang.TuYangXuHao", "g_QuYang.QuYangShenDu", "g_QuYang.QuYangQiXuHao",
                      "g_QuYang.ShiFouXianLuZuoYe", "g_QuYang.ShiFouShuiShangZuoYe", "g_QuYang.ShiFouYeJianZuoYe",
                      "g_QuYang.ShuiWeiShenDu", "g_QuYang.ShuiLeiXing", "g_QuYang.ChangDiMiaoShu",
                      "g_QuYang.TuYangBianHao", "KnownSampler"},
                     field);
    rows += readRows(db, priceQuery("u_QuYangJJ") + " Order By u_QuYangJJ.ShunXuHao, u_QuYangJJ.rowid",
                     with({"u_QuYangJJ.ShunXuHao", "u_QuYangJJ.ShenDuXuHao", "u_QuYangJJ.QuYangQiXuHao",
                           "u_QuYangJJ.ShouFeiJiJia"},
                          band),
                     field);
    rows += readRows(db, "Select * from u_QuYangQi Where GongChengXuHao=? AND BiaoZhunXuHao=?",
                     {"QuYangQiXuHao", "XiangMuMingCheng"}, field);
    rows += readRows(db, "Select ZuanKongBianHao, ShiFouJiuZK from g_ZuanKong Where GongChengXuHao=? AND "
                         "BiaoZhunXuHao=0 ORDER BY ZuanKongXuHao, rowid",
                     {"ZuanKongBianHao", "ShiFouJiuZK"}, project);
    rows += readRows(db, "Select TanJingBianHao, ShiFouJiuZK from g_TanJing Where GongChengXuHao=? AND "
                         "BiaoZhunXuHao=0 ORDER BY TanJingXuHao, rowid",
                     {"TanJingBianHao", "ShiFouJiuZK"}, project);

    rows += readRows(db,
                     "Select g_ShiNeiSY.ShiYanXiangMuXuHao, g_ShiNeiSY.ShiYanBiaoHao, g_ShiNeiSY.XiangShu, "
                     "g_ShiNeiSY.ShiFouXianChang, u_ShiNeiSYXM.ShiYanLeiXing, u_ShiNeiSYXM.XiangMuMiaoShu1, "
                     "u_ShiNeiSYXM.XiangMuMiaoShu2, u_ShiNeiSYXM.ShiYanXiangMuXuHao AS KnownItem from g_ShiNeiSY LEFT JOIN "
                     "u_ShiNeiSYXM ON u_ShiNeiSYXM.ShiYanXiangMuXuHao=g_ShiNeiSY.ShiYanXiangMuXuHao AND "
                     "u_ShiNeiSYXM.GongChengXuHao=g_ShiNeiSY.GongChengXuHao AND "
                     "u_ShiNeiSYXM.BiaoZhunXuHao=g_ShiNeiSY.BiaoZhunXuHao Where g_ShiNeiSY.GongChengXuHao=? AND "
                     "g_ShiNeiSY.BiaoZhunXuHao=? AND g_ShiNeiSY.ShiFouCanYu=1 Order By g_ShiNeiSY.ShunXuHao, "
                     "g_ShiNeiSY.rowid",
                     {"g_ShiNeiSY.ShiYanXiangMuXuHao", "g_ShiNeiSY.ShiYanBiaoHao", "g_ShiNeiSY.XiangShu",
                      "g_ShiNeiSY.ShiFouXianChang", "u_ShiNeiSYXM.ShiYanLeiXing", "u_ShiNeiSYXM.XiangMuMiaoShu1",
                      "u_ShiNeiSYXM.XiangMuMiaoShu2", "KnownItem"},
                     laboratory);
    for (const char* table : {"u_TuGongSYJJ", "u_ShuiZhiFXJJ", "u_YanYangJGJJ", "u_YanShiWLFXJJ", "u_YanShiHXFXJJ"})
        rows += readRows(db,
                         std::string("Select ShiYanXiangMuXuHao, JiJia from ") + table +
                             " Where GongChengXuHao=? AND BiaoZhunXuHao=? ORDER BY rowid",
                         {"ShiYanXiangMuXuHao", "JiJia"}, laboratory);
    rows += readRows(db, "Select * from u_ShiNeiSYZJJJ Where GongChengXuHao=? AND BiaoZhunXuHao=?",
                     {"ShiYanXiangMuXuHao", "MuMiaoShu1", "MuMiaoShu2", "ZengJiaJiJia1", "ZengJiaJiJia2"},
                     laboratory);
    rows += readRows(db, "Select * from u_ShiNeiSYXM Where GongChengXuHao=? AND BiaoZhunXuHao=?",
                     {"ShiYanXiangMuXuHao", "XiangMuMiaoShu1", "XiangMuMiaoShu2"}, laboratory);

    // The tested intervals of each test type, and the prices of each type (双桥 and 加测孔压 take
    // those of 单桥, type 9).
    for (int type = 5; type <= 12; ++type) {
        rows += readRows(db,
                         "Select g_YuanWeiMX1.YuanWeiXuHao, g_YuanWeiMX1.KaiShiShenDu, g_YuanWeiMX1.JieShuShenDu, "
                         "g_YuanWeiMX1.TuCengLeiXingXuHao, g_YuanWeiCS.YuanWeiBianHao, g_YuanWeiCS.ShuiWeiShenDu, "
                         "g_YuanWeiCS.ShiFouXianLuZuoYe, g_YuanWeiCS.ShiFouShuiShangZuoYe, g_YuanWeiCS.ShuiLeiXing, "
                         "g_YuanWeiCS.ChangDiMiaoShu, g_YuanWeiCS.ShiFouJiuZK from g_YuanWeiMX1, g_YuanWeiCS Where "
                         "g_YuanWeiMX1.GongChengXuHao=? AND g_YuanWeiMX1.BiaoZhunXuHao=? AND g_YuanWeiCS.XuHao=? AND "
                         "g_YuanWeiCS.ShiFouCanYu=1 AND g_YuanWeiMX1.YuanWeiXuHao=g_YuanWeiCS.YuanWeiXuHao AND "
                         "g_YuanWeiMX1.GongChengXuHao=g_YuanWeiCS.GongChengXuHao AND "
                         "g_YuanWeiMX1.BiaoZhunXuHao=g_YuanWeiCS.BiaoZhunXuHao Order By "
                         "g_YuanWeiCS.YuanWeiXuHao,g_YuanWeiMX1.CengXuHao,g_YuanWeiMX1.rowid",
                         {"g_YuanWeiMX1.YuanWeiXuHao", "g_YuanWeiMX1.KaiShiShenDu", "g_YuanWeiMX1.JieShuShenDu",
                          "g_YuanWeiMX1.TuCengLeiXingXuHao", "g_YuanWeiCS.YuanWeiBianHao", "g_YuanWeiCS.ShuiWeiShenDu",
                          "g_YuanWeiCS.ShiFouXianLuZuoYe", "g_YuanWeiCS.ShiFouShuiShangZuoYe", "g_YuanWeiCS.ShuiLeiXing",
                          "g_YuanWeiCS.ChangDiMiaoShu", "g_YuanWeiCS.ShiFouJiuZK"},
                         {kProject, 0, type});
        rows += readRows(db,
                         priceQuery("u_YuanWeiCSJJ", "u_YuanWeiCSJJ.XuHao=? AND ") +
                             " Order By u_YuanWeiCSJJ.TuShiLeiBie,u_ShenDuHF.ShenDuQiShiZhi,u_YuanWeiCSJJ.rowid",
                         with({"u_YuanWeiCSJJ.ShenDuXuHao", "u_YuanWeiCSJJ.TuShiLeiBie", "u_YuanWeiCSJJ.TuShiHuaFen",
                               "u_YuanWeiCSJJ.ShouFeiJiJia"},
                              band),
                         {kProject, 0, type == 10 || type == 11 ? 9 : type});
    }
    return rows;
}

void BM_ReadHoleInputs(benchmark::State& state)
{
    BenchDatabase* ready = readyDatabase(state);
    if (!ready)
        return;
    BenchDatabase& bench = *ready;
    long rows = 0;
    for (auto _ : state)
        rows = readHoleInputs(bench.db);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ReadHoleInputs)->Unit(benchmark::kMillisecond);

void BM_ComputeHoleTables(benchmark::State& state)
{
    BenchDatabase* ready = readyDatabase(state);
    if (!ready)
        return;
    BenchDatabase& bench = *ready;
    CStatCalculator calculator(bench.db);
    prepare(calculator, static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!computeTables(state, calculator, {"g_ZuanKongDKTJ", "g_ZuanKongTJ", "g_TanJingDKTJ", "g_TanJingTJ"}))
            return;
}
// Argument: the option ALL_TJ_DK (1, the default, recomputes each per-hole table for its summary).
BENCHMARK(BM_ComputeHoleTables)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The floor of the ten tables: every input row read once (as above) and as many rows written as
// were read, one prepared insert in one transaction that first deletes the rows written before.
void BM_Floor(benchmark::State& state)
{
    BenchDatabase* ready = readyDatabase(state);
    if (!ready)
        return;
    BenchDatabase& bench = *ready;
    sqlite3* db = bench.db.Handle();
    // Written like a statistics table: the same columns and the same index.
    run(db, "CREATE TABLE IF NOT EXISTS bench_floor AS SELECT * FROM g_ZuanKongDKTJ WHERE 0");
    run(db, "CREATE INDEX IF NOT EXISTS ix_bench_floor ON bench_floor (GongChengXuHao, BiaoZhunXuHao, ShunXuHao)");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO bench_floor (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, ZuanKongXuHao, "
                       "TuShiLeiXingXuHao, ShenDuHuaFenXuHao, TuShiLeiXing, ShuLiang, DanJia, XiShu, JinE) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    long rows = 0;
    for (auto _ : state) {
        rows = readHoleInputs(bench.db) + readOtherInputs(bench.db);
        run(db, "BEGIN IMMEDIATE");
        run(db, "DELETE FROM bench_floor WHERE GongChengXuHao = 1");
        for (long i = 0; i < rows; ++i) {
            const int n = static_cast<int>(i % 30000);
            sqlite3_bind_int(insert, 1, kProject);
            sqlite3_bind_int(insert, 2, 0);
            sqlite3_bind_int(insert, 3, n + 1);
            sqlite3_bind_int(insert, 4, n % 2000 + 1);
            sqlite3_bind_int(insert, 5, n % 6 + 1);
            sqlite3_bind_int(insert, 6, n % 8 + 1);
            sqlite3_bind_int(insert, 7, n % 2);
            sqlite3_bind_double(insert, 8, 3.5);
            sqlite3_bind_double(insert, 9, 117.0);
            sqlite3_bind_double(insert, 10, 1.15);
            sqlite3_bind_double(insert, 11, 470.9);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        run(db, "COMMIT");
    }
    sqlite3_finalize(insert);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

void BM_ComputeAllTables(benchmark::State& state)
{
    BenchDatabase* ready = readyDatabase(state);
    if (!ready)
        return;
    BenchDatabase& bench = *ready;
    CStatCalculator calculator(bench.db);
    prepare(calculator, static_cast<int>(state.range(0)));
    std::vector<std::string> all;
    for (const StatTableInfo& table : StatTableRegistry::Tables())
        all.emplace_back(table.tableName);
    for (auto _ : state)
        if (!computeTables(state, calculator, all))
            return;
    // Rows written by the last run: the ten tables and the sums.
    long written = 0;
    for (const StatTableInfo& table : StatTableRegistry::Tables())
        written += readRows(bench.db, std::string("Select * from ") + table.tableName + " Where GongChengXuHao=?",
                            {}, {kProject});
    state.counters["rows_written"] = static_cast<double>(written);
}
// Argument: the option ALL_TJ_DK (1, the default, recomputes each per-hole table for its summary).
BENCHMARK(BM_ComputeAllTables)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One table by its place in the registry (0 g_ZuanKongDKTJ ... 9 g_ShiZiBanTJ), ALL_TJ_DK 0: where
// the time of all ten goes.
void BM_ComputeOneTable(benchmark::State& state)
{
    BenchDatabase* ready = readyDatabase(state);
    if (!ready)
        return;
    BenchDatabase& bench = *ready;
    CStatCalculator calculator(bench.db);
    prepare(calculator, 0);
    const StatTableInfo& table = StatTableRegistry::Tables()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(table.tableName);
    for (auto _ : state)
        if (!computeTables(state, calculator, {table.tableName}))
            return;
}
BENCHMARK(BM_ComputeOneTable)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
