// The program's table command on a project of 5,000 boreholes (钻孔表) and 5,000 borehole layers
// (钻孔明细表): the time from the command to a shown window with its rows, after the whole
// start-up of the program on a fresh fee database and the project made current through the
// application's session, as the project dialog makes it. The counter rows is what the window
// shows (5,000 each). Settings go to a temporary folder.

#include "ShellTestSupport.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CTQ_MainApp.h"
#include "app/CommandIds.h"
#include "editor/CTQ_MainView.h"
#include "editor/RecordsetTableModel.h"
#include "support/RecordingMessageService.h"
#include "support/TempDir.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>

namespace
{
// One fee database for all runs, with the 5,000 rows of project 0.
std::filesystem::path preparedDatabase(const TempDir& dir)
{
    const auto path = dir / "TQ.db";
    if (std::filesystem::exists(path))
        return path;
    if (!ShellTestSupport::CreateFeeDatabase(path))
        return {};
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const char* fill =
        "Insert into g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC) Values (0, 0, 'P1', '一号');"
        "With Recursive n(i) As (Select 1 Union All Select i + 1 From n Where i < 5000) "
        "Insert into g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao, ShuiWeiShenDu, "
        "ChangDiMiaoShu) Select 0, 0, i, 'ZK' || i, i * 0.01, '场地' || i From n;"
        "With Recursive n(i) As (Select 1 Union All Select i + 1 From n Where i < 5000) "
        "Insert into g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, "
        "JieShuShenDu, TuCengLeiXingXuHao) Select 0, 0, i, 1, 0, i * 0.1, 1 From n;";
    const bool filled = sqlite3_exec(db, fill, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return filled ? path : std::filesystem::path();
}

void BM_TableWindowOf5000Rows(benchmark::State& state, int command)
{
    static TempDir dir;
    const auto database = preparedDatabase(dir);
    if (database.empty()) {
        state.SkipWithError("the fee database could not be built");
        return;
    }
    double rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ShellTestSupport::ResetProgramState();
        ShellTestSupport::ClearSettings();
        ShellTestSupport::SetFeeDataSource(database);
        auto run = std::make_unique<ProgramRun>();
        if (!run->start()) {
            state.SkipWithError("the program did not start");
            return;
        }
        CProjectInitDialog::ProjectChoice project;
        project.number = 0;
        project.code = "P1";
        project.name = "一号";
        project.categories[0] = 1;
        run->app.SetCurrentProject(project);
        CMainFrame* frame = run->app.GetMainFrame();
        state.ResumeTiming();

        frame->RunCommand(command);
        QCoreApplication::processEvents();

        state.PauseTiming();
        CChildFrame* child = frame->ActiveChildFrame();
        if (!child || !child->View() || !child->View()->GetModel() || !run->messages.shown().empty()) {
            state.SkipWithError("the window did not open cleanly");
            return;
        }
        rows += child->View()->GetModel()->rowCount();
        run.reset();
        ShellTestSupport::ResetProgramState();
        state.ResumeTiming();
    }
    state.counters["rows"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_TableWindowOf5000Rows, boreholes, CommandId::DataFirst + 1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_TableWindowOf5000Rows, boreholeLayers, CommandId::DataFirst + 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The settings of this benchmark stay in its own folder.
    static TempDir home;
    setenv("TQ_REGISTRY_FILE", (home / "registry.ini").c_str(), 1);
    setenv("TQ_WINDOWS_DIR", (home / "windows").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.path().c_str(), 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
