// The merge of priced pieces on the largest arrays a legal project gives: a test pit cut by its
// beyond-depth row into one-metre depth steps down to the library's open end (9999 m) yields about
// 10,000 pieces of distinct prices per hole, none of which merge.
//
// BM_MergeDistinctPieces: MergeStatRows on 20,000 such pieces of two holes (mode 1, per hole).
// BM_MergeRepeatedPieces: 20,000 pieces of 20 holes that share 1,000 prices step by step, merged
// over all holes (mode 2, as the summary merges them).
// BM_ComputeDeepTestPits: the whole per-hole computation of g_TanJingDKTJ for two such pits
// (cutting, coefficients, merge and writing about 20,000 rows).
//
// Counters: pieces (merged) and rows (after the merge); rows_written (g_TanJingDKTJ's rows).

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "stats/CStatCalculator.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kProject = 1;

StatRowArray steps(int holes, int stepsPerHole)
{
    StatRowArray rows;
    rows.reserve(static_cast<std::size_t>(holes) * static_cast<std::size_t>(stepsPerHole));
    for (int h = 1; h <= holes; ++h)
        for (int k = 1; k <= stepsPerHole; ++k) {
            StatRow row;
            row.sequenceNo = static_cast<int32_t>(rows.size() + 1);
            row.itemNo = h;
            row.gradeNo = 1;
            row.depthNo = 2;
            row.soilRock = 1;
            row.quantity = 0.9999;
            row.unitPrice = 100.0 * std::pow(1.0001, k);
            row.coefficient = 1.15;
            row.beyond = 1;
            rows.push_back(row);
        }
    return rows;
}

void BM_MergeDistinctPieces(benchmark::State& state)
{
    const StatRowArray pieces = steps(2, 10000);
    std::size_t merged = 0;
    for (auto _ : state) {
        StatRowArray rows = pieces;
        CStatCalculator::MergeStatRows(&rows, 1);
        benchmark::DoNotOptimize(rows.data());
        merged = rows.size();
    }
    state.counters["pieces"] = double(pieces.size());
    state.counters["rows"] = double(merged);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pieces.size()));
}
BENCHMARK(BM_MergeDistinctPieces)->Unit(benchmark::kMillisecond);

void BM_MergeRepeatedPieces(benchmark::State& state)
{
    const StatRowArray pieces = steps(20, 1000);
    std::size_t merged = 0;
    for (auto _ : state) {
        StatRowArray rows = pieces;
        CStatCalculator::MergeStatRows(&rows, 2);
        benchmark::DoNotOptimize(rows.data());
        merged = rows.size();
    }
    state.counters["pieces"] = double(pieces.size());
    state.counters["rows"] = double(merged);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pieces.size()));
}
BENCHMARK(BM_MergeRepeatedPieces)->Unit(benchmark::kMillisecond);

bool run(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "bench_merge: %s\n", error ? error : "?");
        sqlite3_free(error);
        return false;
    }
    return true;
}

// Two test pits of one layer from 0 to 9999 m; bands [0, 20) at 100 per metre and [20, 9999]
// priced by the beyond-depth row in steps of 1 m, × 1.0001 per step; no coefficient tables.
struct DeepPits
{
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bench_merge_" + std::to_string(getpid()) + ".db");
    CADODataBase db;
    bool ready = false;

    DeepPits()
    {
        std::filesystem::remove(path);
        sqlite3* raw = nullptr;
        sqlite3_open(path.c_str(), &raw);
        std::string schema;
        if (FILE* file = std::fopen((std::string(TQ_SOURCE_DIR) + "/schema/fee_schema.sql").c_str(), "rb")) {
            char buffer[65536];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                schema.append(buffer, n);
            std::fclose(file);
        }
        ready = !schema.empty() && run(raw, schema) &&
                run(raw, "INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH) VALUES (1, 0, 'DEEP');"
                         "INSERT INTO u_ShenDuHF VALUES (1, 0, 1, 0, '>=', 20, '<'), (1, 0, 2, 20, '>', 9999, '<=');"
                         "INSERT INTO u_TanJingJJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, ShenDuXuHao, TuShiHuaFen, "
                         "TuShiLeiBie, ShouFeiJiJia) VALUES (1, 0, 1, 1, 1, 1, 100.0), (1, 0, -1, 2, 1, 1, 1.0001);"
                         "INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuShiLeiXing, "
                         "JiBieXuHao) VALUES (0, 1, 1, 1, 1);"
                         "INSERT INTO g_TanJing (BiaoZhunXuHao, GongChengXuHao, TanJingXuHao, TanJingBianHao) "
                         "VALUES (0, 1, 1, 'TJ1'), (0, 1, 2, 'TJ2');"
                         "INSERT INTO g_TanJingMX (BiaoZhunXuHao, GongChengXuHao, TanJingXuHao, CengXuHao, "
                         "KaiShiShenDu, JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 1, 1, 1, 0, 9999, 1), "
                         "(0, 1, 2, 1, 0, 9999, 1);");
        sqlite3_close(raw);
        ready = ready && db.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path.string() + ";");
    }
    ~DeepPits()
    {
        db.Close();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path.string() + suffix);
    }
};

void BM_ComputeDeepTestPits(benchmark::State& state)
{
    static DeepPits pits;
    if (!pits.ready) {
        state.SkipWithError("the bench database could not be built");
        return;
    }
    FeeSession session(pits.db);
    session.projectNo = kProject;
    session.projectCode = "DEEP";
    session.categories[0] = 1;
    CStatCalculator calculator(session);
    for (auto _ : state) {
        Status status = calculator.ComputeTable("g_TanJingDKTJ");
        if (!status) {
            state.SkipWithError(status.message().c_str());
            return;
        }
    }
    CADORecordset written(&pits.db);
    int32_t rows = 0;
    if (written.Open("Select Count(*) As n From g_TanJingDKTJ Where GongChengXuHao=?", CADORecordset::openQuery,
                     {DbValue(kProject)}) &&
        written.GetFieldValue("n", rows))
        state.counters["rows_written"] = rows;
}
BENCHMARK(BM_ComputeDeepTestPits)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
