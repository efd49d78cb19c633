// The investigation import on generated source projects of 2,000 and 8,000 boreholes with 10
// layers each: the time of loading the source file into its private copy, the time of the whole
// import sequence on that copy (layers, boreholes, test pits and every other step, in one
// transaction), against the time of copying the same source rows once (BM_CopySourceRows: every
// hole and layer row read from the copy and written raw into g_ZuanKong and g_ZuanKongMX in one
// transaction). Goals: the sequence within 1.3x of the copy; 8,000 holes within 4.5x of 2,000.
//
// BM_ImportSequenceWithReadings: the same holes with a few readings (static cone readings with
// values in every hundredth hole, one dynamic cone reading), so that the clean-up of the borehole
// detail renumbers the layers of every hole. Goal: within 1.5x of the import without them, and
// 8,000 holes within 4.5x of 2,000.
//
// BM_ImportSequenceWithInSituTests: 2,000 holes with in-situ readings in every hole (one standard
// penetration and ten dynamic cone readings per hole, one without blows), so that the in-situ
// steps and the depth clean-ups, the cut at the deepest layer included, are measured too.

#include "import/CProjectDataTool.h"
#include "db/GlobalConnections.h"
#include "schema/FeeDatabaseBuilder.h"
#include "schema/SchemaFiles.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

constexpr int kLayersPerHole = 10;
constexpr int kProject = 0;
constexpr int kSourceProject = 1;

bool run(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "bench_import: %s\n", error ? error : "?");
        sqlite3_free(error);
        return false;
    }
    return true;
}

// What a generated source holds beside its holes and layers.
enum class Readings
{
    None,
    // Static cone readings with values at 1, 2 and 3 m in every hundredth hole, and one dynamic
    // cone reading in the first hole.
    Few,
    // In every hole a standard penetration reading at 5 m and dynamic cone readings at 1 to 10 m
    // (without blows at 5 m).
    InEveryHole,
};

// The investigation database: holes ZK1..ZK<holes> of project 1, each with 10 layers of 1.5 m
// whose layer numbers run through 20 codes, and the readings asked for.
bool generateSource(const fs::path& path, int holes, Readings readings)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string schema;
    FILE* f = std::fopen((fs::path(TQ_SOURCE_DIR) / "schema" / "source_schema.sql").c_str(), "rb");
    if (!f) {
        sqlite3_close(db);
        return false;
    }
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        schema.append(buffer, n);
    std::fclose(f);
    bool ok = run(db, schema) && run(db, "INSERT INTO version VALUES ('QUIRN9.0(工勘版)');"
                                         "INSERT INTO x_GongCheng VALUES ('BENCH', '基准工程', 1, 0); BEGIN");
    sqlite3_stmt* hole = nullptr;
    sqlite3_stmt* layer = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO z_ZuanKong (GCSY, ZKBH, ZKLX, ZKSFCY, ZKH, ZKV, ZKBG, ZKHSBG, ZKSD) "
                       "VALUES (1, ?, '钻孔', 1, ?, 0, 100.0, ?, 15.0)",
                       -1, &hole, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO z_g_TuCeng (GCSY, ZKBH, TCCDSD, TCHD, TCZCBH, TCYCBH, TCCYCBH, TCLM, TCMSD, TCKSX, "
                       "TCSID) VALUES (1, ?, ?, 1.5, ?, ?, '0', '粉质黏土', '稍密', '可塑', '湿')",
                       -1, &layer, nullptr);
    for (int h = 1; ok && h <= holes; ++h) {
        const std::string code = "ZK" + std::to_string(h);
        sqlite3_bind_text(hole, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(hole, 2, h);
        sqlite3_bind_double(hole, 3, 100.0 + (h % 5));
        ok = sqlite3_step(hole) == SQLITE_DONE;
        sqlite3_reset(hole);
        for (int l = 0; ok && l < kLayersPerHole; ++l) {
            sqlite3_bind_text(layer, 1, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(layer, 2, (l + 1) * 1.5);
            sqlite3_bind_text(layer, 3, std::to_string(l % 5 + 1).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(layer, 4, std::to_string((h + l) % 4).c_str(), -1, SQLITE_TRANSIENT);
            ok = sqlite3_step(layer) == SQLITE_DONE;
            sqlite3_reset(layer);
        }
    }
    sqlite3_finalize(hole);
    sqlite3_finalize(layer);
    if (ok && readings == Readings::Few)
        ok = run(db, "WITH RECURSIVE d(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM d WHERE n < 3) "
                     "INSERT INTO z_y_JingTan (GCSY, ZKBH, CY, JTDSD, JTLX, JTKXYL, JTBGRZL, JTZTZL, JTCMZ) "
                     "SELECT 1, ZKBH, 1, n, 1, 0, 2.5, 0, 0 FROM z_ZuanKong, d WHERE rowid % 100 = 1;"
                     "INSERT INTO z_y_DongTan (GCSY, ZKBH, CY, DTDSD, DTLX, DTJS) VALUES (1, 'ZK1', 1, 2.0, 1, 10);");
    if (ok && readings == Readings::InEveryHole)
        ok = run(db, "INSERT INTO z_y_BiaoGuan (GCSY, ZKBH, CY, BGDSD, BGYZCD) SELECT 1, ZKBH, 1, 5.0, 30 FROM z_ZuanKong;"
                     "WITH RECURSIVE d(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM d WHERE n < 10) "
                     "INSERT INTO z_y_DongTan (GCSY, ZKBH, CY, DTDSD, DTLX, DTJS) "
                     "SELECT 1, ZKBH, 1, n, 1, CASE n WHEN 5 THEN 0 ELSE 10 END FROM z_ZuanKong, d;");
    ok = ok && run(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

struct BenchDatabases
{
    fs::path folder;
    bool ready = false;
    // The session of the bench project, on which the source is opened.
    FeeSession session{g_Databases[2]};

    BenchDatabases()
    {
        folder = fs::temp_directory_path() / ("bench_import_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::vector<SchemaFile> scripts;
        std::string message;
        if (!SchemaFiles::ReadManifest(fs::path(TQ_SOURCE_DIR) / "schema", scripts) ||
            FeeDatabaseBuilder(scripts).Create(folder / "fee.db", message) != FeeDatabaseBuilder::Result::Created)
            return;
        for (int holes : {2000, 8000})
            for (Readings readings : {Readings::None, Readings::Few})
                if (!generateSource(source(holes, readings), holes, readings))
                    return;
        if (!generateSource(source(2000, Readings::InEveryHole), 2000, Readings::InEveryHole))
            return;
        if (!g_Databases[2].Open("Data Source=" + (folder / "fee.db").string() + ";"))
            return;
        g_bDatabaseOpen[2] = 1;
        CProjectDataTool tool(session);
        session.projectNo = kProject;
        session.projectCode = "BENCH";
        CategoryFlags flags{};
        flags[0] = flags[1] = 1;
        NewProjectValues values;
        values.code = "BENCH";
        values.name = "基准工程";
        ready = tool.InitNewProject(values, flags, nullptr).ok();
    }
    // The file of the source of holes boreholes with readings.
    fs::path source(int holes, Readings readings) const
    {
        static const char* const kinds[] = {"", "-readings", "-insitu"};
        return folder / ("source" + std::to_string(holes) + kinds[static_cast<int>(readings)] + ".db");
    }
    // Opens that source on the session (outside the timed loop); false with the benchmark skipped
    // when it cannot be.
    bool open(benchmark::State& state, int holes, Readings readings)
    {
        if (ready && CProjectDataTool(session).OpenInvestigationSource(source(holes, readings).string()))
            return true;
        state.SkipWithError("the bench databases could not be built");
        return false;
    }
    ~BenchDatabases()
    {
        CProjectDataTool(session).CloseInvestigationSource();
        g_Databases[2].Close();
        g_bDatabaseOpen[2] = 0;
        fs::remove_all(folder);
    }
};

BenchDatabases& databases()
{
    static BenchDatabases instance;
    return instance;
}

void BM_LoadSource(benchmark::State& state)
{
    BenchDatabases& bench = databases();
    if (!bench.ready) {
        state.SkipWithError("the bench databases could not be built");
        return;
    }
    const int holes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Status loaded = CProjectDataTool(bench.session).OpenInvestigationSource(bench.source(holes, Readings::None).string());
        if (!loaded)
            state.SkipWithError(loaded.message().c_str());
    }
    state.counters["rows"] = double(holes * (1 + kLayersPerHole));
}
BENCHMARK(BM_LoadSource)->Arg(2000)->Unit(benchmark::kMillisecond);

// The whole import sequence of the source open, into the bench project, once per iteration.
void runImportSequence(benchmark::State& state)
{
    // The bench's session, on which the source is open.
    FeeSession session = databases().session;
    CProjectDataTool tool(session);
    session.projectNo = kProject;
    session.projectCode = "BENCH";
    tool.m_nSourceProjectIndex = kSourceProject;
    session.categories[0] = session.categories[1] = 1;
    for (auto _ : state) {
        if (tool.RunFullImportSequence() != 0)
            state.SkipWithError("a step of the import failed");
    }
}

// Argument: the boreholes of the source.
void BM_ImportSequence(benchmark::State& state)
{
    const int holes = static_cast<int>(state.range(0));
    if (!databases().open(state, holes, Readings::None))
        return;
    runImportSequence(state);
    state.counters["holes"] = double(holes);
    state.counters["rows"] = double(holes * (1 + kLayersPerHole));
}
BENCHMARK(BM_ImportSequence)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The same holes with static cone readings in every hundredth hole and one dynamic cone reading.
void BM_ImportSequenceWithReadings(benchmark::State& state)
{
    const int holes = static_cast<int>(state.range(0));
    if (!databases().open(state, holes, Readings::Few))
        return;
    runImportSequence(state);
    state.counters["holes"] = double(holes);
    state.counters["rows"] = double(holes * (1 + kLayersPerHole));
    state.counters["readings"] = double((holes + 99) / 100 * 3 + 1);
}
BENCHMARK(BM_ImportSequenceWithReadings)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// 2,000 holes with 2,000 standard penetration and 20,000 dynamic cone readings.
void BM_ImportSequenceWithInSituTests(benchmark::State& state)
{
    if (!databases().open(state, 2000, Readings::InEveryHole))
        return;
    runImportSequence(state);
    state.counters["holes"] = 2000;
    state.counters["tests"] = double(2000 * 2);
    state.counters["readings"] = double(2000 * 11);
}
BENCHMARK(BM_ImportSequenceWithInSituTests)->Unit(benchmark::kMillisecond);

// The lower bound: the hole and layer rows of the source (argument: its boreholes) read once from
// its private copy and written once, raw, into g_ZuanKong and g_ZuanKongMX.
void BM_CopySourceRows(benchmark::State& state)
{
    const int holes = static_cast<int>(state.range(0));
    if (!databases().open(state, holes, Readings::None))
        return;
    sqlite3* source = g_Databases[0].Handle();
    sqlite3* fee = g_Databases[2].Handle();
    for (auto _ : state) {
        run(fee, "BEGIN; DELETE FROM g_ZuanKong WHERE GongChengXuHao = 0; DELETE FROM g_ZuanKongMX WHERE "
                 "GongChengXuHao = 0;");
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* write = nullptr;
        sqlite3_prepare_v2(source, "SELECT * FROM z_ZuanKong WHERE GCSY = 1 ORDER BY rowid", -1, &read, nullptr);
        sqlite3_prepare_v2(fee,
                           "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao, "
                           "ShuiWeiShenDu) VALUES (0, 0, ?, ?, ?)",
                           -1, &write, nullptr);
        for (int n = 1; sqlite3_step(read) == SQLITE_ROW; ++n) {
            sqlite3_bind_int(write, 1, n);
            sqlite3_bind_text(write, 2, reinterpret_cast<const char*>(sqlite3_column_text(read, 1)), -1,
                              SQLITE_TRANSIENT);
            sqlite3_bind_double(write, 3, sqlite3_column_double(read, 7) - sqlite3_column_double(read, 6));
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        sqlite3_prepare_v2(source, "SELECT * FROM z_g_TuCeng WHERE GCSY = 1 ORDER BY rowid", -1, &read, nullptr);
        sqlite3_prepare_v2(fee,
                           "INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, "
                           "KaiShiShenDu, JieShuShenDu, TuCengLeiXingXuHao) VALUES (0, 0, ?, ?, ?, ?, 1)",
                           -1, &write, nullptr);
        for (int n = 0; sqlite3_step(read) == SQLITE_ROW; ++n) {
            sqlite3_bind_int(write, 1, n / kLayersPerHole + 1);
            sqlite3_bind_int(write, 2, n % kLayersPerHole + 1);
            sqlite3_bind_double(write, 3, sqlite3_column_double(read, 2) - sqlite3_column_double(read, 3));
            sqlite3_bind_double(write, 4, sqlite3_column_double(read, 2));
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        run(fee, "COMMIT");
    }
    state.counters["holes"] = double(holes);
    state.counters["rows"] = double(holes * (1 + kLayersPerHole));
}
BENCHMARK(BM_CopySourceRows)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
