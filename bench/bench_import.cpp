// The investigation import on a generated source project of 2,000 boreholes with 10 layers each:
// the time of loading the source file into its private copy, the time of the whole import
// sequence on that copy (layers, boreholes, test pits and every other step, in one transaction),
// against the time of copying the same source rows once (every hole and layer row read from the
// copy and written raw into g_ZuanKong and g_ZuanKongMX in one transaction). Goal: the sequence
// within 3x of the copy. A second source adds in-situ readings to the same holes (one standard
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

constexpr int kBoreholes = 2000;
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

// The investigation database: holes ZK1..ZK2000 of project 1, each with 10 layers of 1.5 m whose
// layer numbers run through 20 codes; with readings, each hole also has a standard penetration
// reading at 5 m and dynamic cone readings at 1 to 10 m (none at 5 m).
bool generateSource(const fs::path& path, bool withReadings)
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
    for (int h = 1; ok && h <= kBoreholes; ++h) {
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
    if (ok && withReadings)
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
            FeeDatabaseBuilder(scripts).Create(folder / "fee.db", message) != FeeDatabaseBuilder::Result::Created ||
            !generateSource(folder / "source.db", false) || !generateSource(folder / "readings.db", true))
            return;
        if (!g_Databases[2].Open("Data Source=" + (folder / "fee.db").string() + ";"))
            return;
        g_bDatabaseOpen[2] = 1;
        CProjectDataTool tool(session);
        session.projectNo = kProject;
        CategoryFlags flags{};
        flags[0] = flags[1] = 1;
        NewProjectValues values;
        values.code = "BENCH";
        values.name = "基准工程";
        ready = tool.InitNewProject(values, flags, nullptr).ok() &&
                tool.OpenInvestigationSource((folder / "source.db").string()).ok();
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
    for (auto _ : state) {
        Status loaded = CProjectDataTool(bench.session).OpenInvestigationSource((bench.folder / "source.db").string());
        if (!loaded)
            state.SkipWithError(loaded.message().c_str());
    }
}
BENCHMARK(BM_LoadSource)->Unit(benchmark::kMillisecond);

// The whole import sequence of the source open, into the bench project, once per iteration.
void runImportSequence(benchmark::State& state)
{
    // The bench's session, on which the source is open.
    FeeSession session = databases().session;
    CProjectDataTool tool(session);
    session.projectNo = kProject;
    tool.m_nSourceProjectIndex = kSourceProject;
    session.categories[0] = session.categories[1] = 1;
    for (auto _ : state) {
        if (tool.RunFullImportSequence() != 0)
            state.SkipWithError("a step of the import failed");
    }
}

void BM_ImportSequence(benchmark::State& state)
{
    if (!databases().ready) {
        state.SkipWithError("the bench databases could not be built");
        return;
    }
    runImportSequence(state);
    state.counters["rows"] = double(kBoreholes * (1 + kLayersPerHole));
}
BENCHMARK(BM_ImportSequence)->Unit(benchmark::kMillisecond);

// The same holes with 2,000 standard penetration and 20,000 dynamic cone readings.
void BM_ImportSequenceWithInSituTests(benchmark::State& state)
{
    BenchDatabases& bench = databases();
    if (!bench.ready ||
        !CProjectDataTool(bench.session).OpenInvestigationSource((bench.folder / "readings.db").string())) {
        state.SkipWithError("the bench databases could not be built");
        return;
    }
    runImportSequence(state);
    state.counters["tests"] = double(kBoreholes * 2);
    if (!CProjectDataTool(bench.session).OpenInvestigationSource((bench.folder / "source.db").string()))
        state.SkipWithError("the first source could not be opened again");
}
BENCHMARK(BM_ImportSequenceWithInSituTests)->Unit(benchmark::kMillisecond);

// The lower bound: the same hole and layer rows read once and written once, raw.
void BM_CopySourceRows(benchmark::State& state)
{
    BenchDatabases& bench = databases();
    if (!bench.ready) {
        state.SkipWithError("the bench databases could not be built");
        return;
    }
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
    state.counters["rows"] = double(kBoreholes * (1 + kLayersPerHole));
}
BENCHMARK(BM_CopySourceRows)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
