// The statistics engine on a generated project of 2,000 boreholes with 10 layers each and 200
// test pits of 5 layers, priced by the full seeded library: the time of ComputeTable for the four
// hole tables (g_ZuanKongDKTJ, g_ZuanKongTJ, g_TanJingDKTJ, g_TanJingTJ), against the time of
// reading all their input rows once through the same wrappers. Goal: the computation within 3x of
// the read, and under 2 s in all.

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "platform/TextFile.h"
#include "stats/CStatCalculator.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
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

bool generateProject(sqlite3* db)
{
    std::string sql = "BEGIN;";
    sql += "INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC, QiWen, QiShiGaoCheng, "
           "ZhongZhiGaoCheng, TouZeE, YTDengJi) VALUES (1, 0, 'BENCH', '基准工程', 20, 500, 1500, 300, 1);";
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
    return run(db, pits) && run(db, "COMMIT");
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

void BM_ReadHoleInputs(benchmark::State& state)
{
    BenchDatabase& bench = database();
    if (!bench.ready) {
        state.SkipWithError("the bench database could not be built");
        return;
    }
    const std::vector<DbValue> projectCategory{kProject, 0};
    const std::vector<DbValue> project{kProject};
    const std::string prices = ".*,u_ShenDuHF.* from %T,u_ShenDuHF Where %T.GongChengXuHao=? AND %T.BiaoZhunXuHao=? "
                               "AND %T.ShenDuXuHao=u_ShenDuHF.ShenDuXuHao AND %T.GongChengXuHao=u_ShenDuHF.GongChengXuHao "
                               "AND %T.BiaoZhunXuHao=u_ShenDuHF.BiaoZhunXuHao";
    auto priceQuery = [&](const std::string& table) {
        std::string sql = "Select " + table + prices;
        for (std::size_t at; (at = sql.find("%T")) != std::string::npos;)
            sql.replace(at, 2, table);
        return sql;
    };
    long rows = 0;
    for (auto _ : state) {
        rows = readRows(bench.db,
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
        rows += readRows(bench.db,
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
            rows += readRows(bench.db, priceQuery(table),
                             {std::string(table) + ".ShunXuHao", std::string(table) + ".ShouFeiJiJia",
                              std::string(table) + ".TuShiLeiBie", std::string(table) + ".TuShiHuaFen",
                              "u_ShenDuHF.ShenDuXuHao", "u_ShenDuHF.ShenDuQiShiZhi", "u_ShenDuHF.QiShiFuHao",
                              "u_ShenDuHF.ShenDuZhongZhiZhi", "u_ShenDuHF.ZhongZhiFuHao"},
                             projectCategory);
        rows += readRows(bench.db, "Select * from g_TuCeng Where GongChengXuHao=?",
                         {"TuCengLeiXingXuHao", "JiBieXuHao", "TuShiLeiXing"}, project);
        rows += readRows(bench.db,
                         "Select u_YTKTYYWFJTZXS.*,u_ShenDuHF.* from u_YTKTYYWFJTZXS,u_ShenDuHF "
                         "Where u_YTKTYYWFJTZXS.GongChengXuHao=? AND u_YTKTYYWFJTZXS.GongChengXuHao = u_ShenDuHF.GongChengXuHao "
                         "AND u_YTKTYYWFJTZXS.BiaoZhunXuHao = u_ShenDuHF.BiaoZhunXuHao AND "
                         "u_YTKTYYWFJTZXS.ShenDuXuHao = u_ShenDuHF.ShenDuXuHao ORDER BY u_YTKTYYWFJTZXS.ShunXuHao",
                         {"u_YTKTYYWFJTZXS.XuHao", "u_YTKTYYWFJTZXS.LeiXingMiaoShu1", "u_YTKTYYWFJTZXS.LeiXingMiaoShu2",
                          "u_YTKTYYWFJTZXS.TiaoZhengXiShu", "u_ShenDuHF.ShenDuQiShiZhi", "u_ShenDuHF.QiShiFuHao",
                          "u_ShenDuHF.ShenDuZhongZhiZhi", "u_ShenDuHF.ZhongZhiFuHao"},
                         project);
        rows += readRows(bench.db, "Select * from u_GaoChengXS Where GongChengXuHao=? ORDER BY KaiShiGaoCheng",
                         {"KaiShiGaoCheng", "QiShiFuHao", "ZhongZhiGaoCheng", "ZhongZhiFuHao", "TiaoZhengXiShu"}, project);
        rows += readRows(bench.db, "Select * from u_QiWenXS Where GongChengXuHao=? ORDER BY KaiShiQiWen",
                         {"KaiShiQiWen", "QiShiFuHao", "ZhongZhiQiWen", "ZhongZhiFuHao", "TiaoZhengXiShu"}, project);
        rows += readRows(bench.db, "Select * from u_KanChaLX Where GongChengXuHao=? AND BiaoZhunXuHao=0",
                         {"XuHao", "LeiXingMiaoShu1", "LeiXingMiaoShu2"}, project);
        rows += readRows(bench.db, "Select * from g_GongCheng Where GongChengXuHao=? ORDER BY GongChengXuHao",
                         {"QiShiGaoCheng", "ZhongZhiGaoCheng", "QiWen", "TouZeE"}, project);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ReadHoleInputs)->Unit(benchmark::kMillisecond);

void BM_ComputeHoleTables(benchmark::State& state)
{
    BenchDatabase& bench = database();
    if (!bench.ready) {
        state.SkipWithError("the bench database could not be built");
        return;
    }
    CStatCalculator calculator(bench.db);
    calculator.SetProjectNo(kProject);
    std::array<int, 16> flags{};
    flags[0] = 1;
    calculator.SetStandardSelected(flags);
    StatOptions options;
    options.statSingleHoleFirst = static_cast<int>(state.range(0));
    calculator.SetOptions(options);
    for (auto _ : state) {
        for (const char* table : {"g_ZuanKongDKTJ", "g_ZuanKongTJ", "g_TanJingDKTJ", "g_TanJingTJ"}) {
            Status status = calculator.ComputeTable(table);
            if (!status) {
                state.SkipWithError(status.message().c_str());
                return;
            }
        }
    }
}
// Argument: the option ALL_TJ_DK (1, the default, recomputes each per-hole table for its summary).
BENCHMARK(BM_ComputeHoleTables)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
