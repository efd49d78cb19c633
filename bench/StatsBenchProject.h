#pragma once
// The project of the statistics benchmarks (bench_stats, bench_gui_stats): a fee database built
// from the schema and the seeded library in the temporary folder, with one generated project
// priced by the full library: 2,000 boreholes with 10 layers each, 200 test pits of 5 layers,
// 20,000 samples, 20,000 laboratory tests and 5,000 in-situ test points of 2 tested intervals each.
// Built once per benchmark program, on first use, and removed at its end. Smaller projects keep the
// same proportions: per borehole 10 layers, 10 samples and 10 laboratory tests, per 10 boreholes one
// test pit, per 2 boreholes 5 in-situ test points.

#include "db/CADODataBase.h"
#include "platform/TextFile.h"
#include "stats/CStatCalculator.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace StatsBenchProject
{
constexpr int kBoreholes = 2000;
constexpr int kLayersPerHole = 10;
constexpr int kLayersPerPit = 5;
constexpr int kSamplesPerHole = 10;
constexpr int kLabTestsPerHole = 10;
constexpr int kIntervalsPerPoint = 2;
constexpr int kProject = 1;

inline bool run(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "bench_stats: %s\n", error ? error : "?");
        sqlite3_free(error);
        return false;
    }
    return true;
}

inline bool runFile(sqlite3* db, const std::filesystem::path& file)
{
    std::string sql;
    if (!TextFile::ReadAll(file, sql)) {
        std::fprintf(stderr, "bench_stats: cannot read %s\n", file.c_str());
        return false;
    }
    return run(db, sql);
}

// The project's library: a copy of every template row (GongChengXuHao -1) of the u_ tables.
inline bool copyLibrary(sqlite3* db)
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
inline void insertRow(sqlite3_stmt* statement, const Values&... values)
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
inline bool generateSamplesAndTests(sqlite3* db, int boreholes)
{
    const int inSituPoints = boreholes * 5 / 2;
    if (!run(db, "BEGIN"))
        return false;
    sqlite3_stmt* sample = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO g_QuYang (BiaoZhunXuHao, GongChengXuHao, TuYangXuHao, TuYangBianHao, QuYangShenDu, "
                       "QuYangQiXuHao, ShiFouYeJianZuoYe) VALUES (0, 1, ?, ?, ?, ?, ?)",
                       -1, &sample, nullptr);
    for (int h = 1; h <= boreholes; ++h)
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
    for (int h = 1; h <= boreholes; ++h)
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
    for (int p = 1; p <= inSituPoints; ++p) {
        const int kind = p % 8;
        const int type = 5 + kind;
        const bool byCount = type == 5 || type == 12;
        insertRow(point, type, p, "ZK" + std::to_string(p % boreholes + 1) + "-" + codes[kind], p % 10 == 0 ? 1 : 0);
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

inline bool generateProject(sqlite3* db, int boreholes)
{
    const int testPits = boreholes / 10;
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
    for (int h = 1; h <= boreholes; ++h) {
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
    for (int p = 1; p <= testPits; ++p) {
        pits += "INSERT INTO g_TanJing (BiaoZhunXuHao, GongChengXuHao, TanJingXuHao, TanJingBianHao, ShiFouJiuZK) "
                "VALUES (0, 1, " +
                std::to_string(p) + ", 'TJ" + std::to_string(p) + "', " + (p % 4 == 0 ? "1" : "0") + ");";
        for (int l = 0; l < kLayersPerPit; ++l)
            pits += "INSERT INTO g_TanJingMX (BiaoZhunXuHao, GongChengXuHao, TanJingXuHao, CengXuHao, KaiShiShenDu, "
                    "JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 1, " +
                    std::to_string(p) + ", " + std::to_string(l + 1) + ", " + std::to_string(l * 5) + ", " +
                    std::to_string((l + 1) * 5) + ", " + std::to_string((p + l) % 5 + 1) + ");";
    }
    return run(db, pits) && run(db, "COMMIT") && generateSamplesAndTests(db, boreholes);
}

struct BenchDatabase
{
    std::filesystem::path path;
    CADODataBase db;
    bool ready = false;

    explicit BenchDatabase(int boreholes)
    {
        path = std::filesystem::temp_directory_path() /
               ("bench_stats_" + std::to_string(getpid()) + "_" + std::to_string(boreholes) + ".db");
        std::filesystem::remove(path);
        sqlite3* raw = nullptr;
        sqlite3_open(path.c_str(), &raw);
        const std::filesystem::path schema = std::filesystem::path(TQ_SOURCE_DIR) / "schema";
        ready = runFile(raw, schema / "fee_schema.sql") && runFile(raw, schema / "seed_config.sql") &&
                runFile(raw, schema / "seed_projects.sql") && runFile(raw, schema / "seed_library.sql") &&
                copyLibrary(raw) && generateProject(raw, boreholes);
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

// The database of a project of the given size, built on first use.
inline BenchDatabase& database(int boreholes = kBoreholes)
{
    static std::map<int, std::unique_ptr<BenchDatabase>> instances;
    auto& instance = instances[boreholes];
    if (!instance)
        instance = std::make_unique<BenchDatabase>(boreholes);
    return *instance;
}

// The bench database, or null (and the benchmark skipped) when it could not be built.
inline BenchDatabase* readyDatabase(benchmark::State& state, int boreholes = kBoreholes)
{
    BenchDatabase& bench = database(boreholes);
    if (!bench.ready)
        state.SkipWithError("the bench database could not be built");
    return bench.ready ? &bench : nullptr;
}

// The generated project, both work categories, the option ALL_TJ_DK as given.
inline FeeSession benchSession(CADODataBase& db, int singleHoleFirst)
{
    FeeSession session(db);
    session.projectNo = kProject;
    session.projectCode = "BENCH";
    session.categories[0] = session.categories[1] = 1;
    session.options.statSingleHoleFirst = singleHoleFirst;
    return session;
}

// Computes the tables in order; false (and the benchmark skipped with the reason) on a failure.
inline bool computeTables(benchmark::State& state, CStatCalculator& calculator, const std::vector<std::string>& tables)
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
} // namespace StatsBenchProject
