// The summary and per-hole workbooks, timed in two steps: the export (statistics tables ->
// transfer file "1.txt") and the build (transfer file -> workbook, by the report component's
// builders). The summary of a 2,000-hole project; the per-hole workbooks of boreholes and of test
// pits for 2,000 and 8,000 holes (goal: 8,000 within 4.3x of 2,000) and of boreholes for 10,000
// holes (goal: a peak of at most 150 MB). Each project: 3 depth bands, 7 grades, its boreholes
// and test pits with 6 per-hole rows each, and the 21 summary rows.
//
// Counters: holes, and lines (of the transfer file) for an export; holes, sheets (of the saved
// workbook, the hidden "备用" included) and peak_MB (the process's peak resident memory while it
// builds, the project's database and transfer lines included) for a build.
//
//     build/<dir>/bench/bench_report
//     build/<dir>/bench/bench_report --benchmark_filter='PerHoleBuild/10000' (the peak alone)

#include "db/CADODataBase.h"
#include "export/CStatReportEngine.h"
#include "export/TransferFile.h"
#include "ooxml/XlsxWorkbook.h"
#include "platform/IDesktopOpener.h"
#include "platform/IMessageService.h"
#include "platform/RegistryStore.h"
#include "platform/ReportFolders.h"
#include "platform/TextFile.h"
#include "reportcomp/PordexState.h"
#include "reportcomp/ReportBodies.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

class Silent : public IMessageService
{
public:
    Answer messageBox(const std::string& text, const std::string&, Buttons, Icon, Answer) override
    {
        last = text;
        return Answer::No;
    }
    std::string last;
};

class NoOpener : public IDesktopOpener
{
public:
    bool OpenFile(const std::string&) override { return true; }
};

void run(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// The settings and program folder below one temporary folder, shared by the projects.
class BenchFolder
{
public:
    BenchFolder()
    {
        m_dir = fs::temp_directory_path() / ("tq_bench_report_" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "program");
        fs::copy(TQ_TEMPLET_DIR, m_dir / "program" / "templet");
        setenv("TQ_REGISTRY_FILE", (m_dir / "registry.ini").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        if (!RegistryStore().SetValue("Software\\Varnholt\\ZUVEK", "Program Path", (m_dir / "program").string()))
            throw std::runtime_error("settings");
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    const fs::path& dir() const { return m_dir; }

private:
    fs::path m_dir;
};

const BenchFolder& folder()
{
    static BenchFolder f;
    return f;
}

// A project of the given number of boreholes and as many test pits, in a database of its own.
class ReportProject
{
public:
    explicit ReportProject(int holes)
    {
        const fs::path file = folder().dir() / ("fee_" + std::to_string(holes) + ".db");
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::string schema;
        if (!TextFile::ReadAll(fs::path(TQ_SOURCE_DIR) / "schema" / "fee_schema.sql", schema))
            throw std::runtime_error("no schema");
        run(db, schema);
        run(db, "BEGIN");
        run(db, "INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC) VALUES (1, 0, 'B-1', '大工程')");
        run(db, "INSERT INTO u_ShenDuHF VALUES (1, 0, 1, 0, '>=', 10, '<'), (1, 0, 2, 10, '>=', 20, '<'), "
                "(1, 0, 3, 20, '>', 9999, '<=')");
        const char* grades[] = {"Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ", "Ⅶ"};
        for (int g = 1; g <= 7; ++g)
            run(db, "INSERT INTO u_TuZhiFZCD (GongChengXuHao, BiaoZhunXuHao, JiBieXuHao, JiBieFuHao) VALUES (1, 0, " +
                        std::to_string(g) + ", '" + grades[g - 1] + "')");
        int sequence = 0;
        for (int h = 1; h <= holes; ++h) {
            const std::string hole = std::to_string(h);
            run(db, "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) VALUES (0, 1, " +
                        hole + ", 'ZK" + hole + "')");
            run(db, "INSERT INTO g_TanJing (BiaoZhunXuHao, GongChengXuHao, TanJingXuHao, TanJingBianHao) VALUES (0, 1, " +
                        hole + ", 'TJ" + hole + "')");
            for (int band = 1; band <= 3; ++band)
                for (int grade : {1 + h % 7, 1 + (h + 3) % 7}) {
                    const std::string values = "(1, 0, " + std::to_string(++sequence % 30000) + ", " + hole + ", 1, " +
                                               std::to_string(grade) + ", " + std::to_string(band) +
                                               ", 2.5, 50, 1.1, 137.5)";
                    run(db, "INSERT INTO g_ZuanKongDKTJ VALUES " + values);
                    run(db, "INSERT INTO g_TanJingDKTJ VALUES " + values);
                }
        }
        sequence = 0;
        for (int band = 1; band <= 3; ++band)
            for (int grade = 1; grade <= 7; ++grade)
                run(db, "INSERT INTO g_ZuanKongTJ VALUES (1, 0, " + std::to_string(++sequence) + ", 1, " +
                            std::to_string(grade) + ", " + std::to_string(band) + ", 1000, 50, 1.1, 55000)");
        run(db, "COMMIT");
        sqlite3_close(db);
        if (!m_db.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.string() + ";"))
            throw std::runtime_error(m_db.GetLastErrorString());
    }
    ~ReportProject() { m_db.Close(); }

    // The transfer file's lines of a table, as the export builds them.
    std::vector<std::string> Export(const std::string& table)
    {
        Silent messages;
        NoOpener opener;
        FeeSession session(m_db);
        session.projectNo = 1;
        session.projectCode = "B-1";
        session.categories[0] = 1;
        session.messages = &messages;
        CStatReportEngine engine(session, opener);
        engine.SetProject("B-1", "大工程");
        std::vector<std::string> lines;
        const Status s = table == "g_ZuanKongTJ" ? engine.BuildDrillStatText(table, lines)
                                                 : engine.BuildPerHoleStatText(table, lines);
        if (!s)
            throw std::runtime_error(s.message());
        return lines;
    }

    CADODataBase m_db;
};

ReportProject& project(int holes)
{
    static std::map<int, std::unique_ptr<ReportProject>> projects;
    std::unique_ptr<ReportProject>& p = projects[holes];
    if (!p)
        p = std::make_unique<ReportProject>(holes);
    return *p;
}

// The process's peak resident memory in MB (VmHWM), and its reset to what is resident now.
double peakResidentMB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}
void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void exportStep(benchmark::State& state, const char* table, int holes)
{
    ReportProject& p = project(holes);
    std::size_t lineCount = 0;
    for (auto _ : state) {
        std::vector<std::string> lines = p.Export(table);
        const Status written = TransferFile::WriteLinesToFile(ReportFolders::TransferFile(), lines);
        if (!written)
            state.SkipWithError(written.message().c_str());
        lineCount = lines.size();
    }
    state.counters["holes"] = holes;
    state.counters["lines"] = double(lineCount);
}

void buildStep(benchmark::State& state, const char* table, int holes, void (*body)())
{
    const std::vector<std::string> lines = project(holes).Export(table);
    if (!TransferFile::WriteLinesToFile(ReportFolders::TransferFile(), lines))
        state.SkipWithError("transfer file");
    double peak = 0;
    for (auto _ : state) {
        PordexState& component = State();
        component.strGCBH = "B-1";
        component.nZK_TJ_Type = std::string(table).rfind("g_TanJing", 0) == 0 ? 2 : 1;
        component.bWithMoney = table == std::string("g_ZuanKongTJ") ? -1 : 0;
        component.status = 1;
        component.lastError.clear();
        resetPeakResident();
        body();
        peak = std::max(peak, peakResidentMB());
        if (component.status != 1) {
            state.SkipWithError(component.lastError.c_str());
            return;
        }
    }
    XlsxWorkbook result;
    if (!result.Open(State().resultPath)) {
        state.SkipWithError("the result cannot be read back");
        return;
    }
    state.counters["holes"] = holes;
    state.counters["sheets"] = result.SheetCount();
    state.counters["peak_MB"] = peak;
}

void BM_SummaryExport(benchmark::State& state) { exportStep(state, "g_ZuanKongTJ", 2000); }
void BM_SummaryBuild(benchmark::State& state) { buildStep(state, "g_ZuanKongTJ", 2000, &DoCreateZK); }
// The argument is the number of holes.
void BM_PerHoleExport(benchmark::State& state) { exportStep(state, "g_ZuanKongDKTJ", int(state.range(0))); }
void BM_PerHoleBuild(benchmark::State& state)
{
    buildStep(state, "g_ZuanKongDKTJ", int(state.range(0)), &DoCreateZK_DK);
}
void BM_TestPitPerHoleExport(benchmark::State& state) { exportStep(state, "g_TanJingDKTJ", int(state.range(0))); }
void BM_TestPitPerHoleBuild(benchmark::State& state)
{
    buildStep(state, "g_TanJingDKTJ", int(state.range(0)), &DoCreateZK_DK);
}
}

BENCHMARK(BM_SummaryExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerHoleExport)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerHoleBuild)->Arg(2000)->Arg(8000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestPitPerHoleExport)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestPitPerHoleBuild)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
