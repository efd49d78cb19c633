// All ten statistics of bench_stats' project (StatsBenchProject.h), as "全部数据统计" runs them,
// with the program's real main frame as the progress display, against the same computation with
// no progress display at all (the floor: the same rows read and written, nothing shown). The
// statistics report a position per item (some 200,000 for this project); each used to repaint
// the frame. Goal: BM_StatisticsThroughMainFrame within 1.2x of BM_StatisticsHeadless, on a real
// display too, where a repaint waits for the display server:
//
//     build/<dir>/bench/bench_gui_stats                       (offscreen)
//     xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb build/<dir>/bench/bench_gui_stats
//
// On a real display every paint of the window, and every show of a control (Qt asks where the
// pointer is), waits for the display server, and a paint of the bar costs the CPU too: the
// progress bar is painted at most ten times a second and stays shown between the passes of a run.
//
// Counters: rows_written (the rows the ten tables hold after a run), and through the frame
// progress_calls, positions, repaints (the progress bar painted) and shows_hides (the progress
// bar shown or hidden), per run.

#include "StatsBenchProject.h"

#include "app/CMainFrame.h"
#include "db/CADORecordset.h"
#include "stats/StatTableRegistry.h"

#include <QApplication>
#include <QProgressBar>

#include <benchmark/benchmark.h>

namespace
{
using namespace StatsBenchProject;

// Counts the progress calls on their way to the main frame (over all runs).
class CountingProgress : public IProgress
{
public:
    explicit CountingProgress(IProgress* sink) : m_sink(sink) {}
    void ShowProgress() override { ++calls; m_sink->ShowProgress(); }
    void HideProgress() override { ++calls; m_sink->HideProgress(); }
    void SetProgressRange(int16_t lower, int16_t upper) override { ++calls; m_sink->SetProgressRange(lower, upper); }
    void SetProgressPos(int position) override { ++calls; ++positions; m_sink->SetProgressPos(position); }
    void SetProgressText(const std::string& text) override { ++calls; m_sink->SetProgressText(text); }
    void LayoutProgressBar() override { ++calls; m_sink->LayoutProgressBar(); }
    long calls = 0;
    long positions = 0;

private:
    IProgress* m_sink;
};

// Counts the paint events of a widget, and its shows and hides.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        else if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            ++showsHides;
        return false;
    }
    long paints = 0;
    long showsHides = 0;
};

// The rows the ten tables hold for the project.
double rowsWritten(CADODataBase& db)
{
    double rows = 0;
    for (const StatTableInfo& table : StatTableRegistry::Tables()) {
        CADORecordset rs(&db);
        int32_t n = 0;
        if (rs.Open(std::string("Select Count(*) As n From ") + table.tableName + " Where GongChengXuHao=?",
                    CADORecordset::openQuery, {DbValue(kProject)}) &&
            rs.GetFieldValue("n", n))
            rows += n;
    }
    return rows;
}

std::vector<std::string> allTables()
{
    std::vector<std::string> all;
    for (const StatTableInfo& table : StatTableRegistry::Tables())
        all.emplace_back(table.tableName);
    return all;
}

void computeAll(benchmark::State& state, IProgress* progress)
{
    BenchDatabase* ready = readyDatabase(state);
    if (!ready)
        return;
    FeeSession session = benchSession(ready->db, 1);
    session.progress = progress;
    CStatCalculator calculator(session);
    const std::vector<std::string> all = allTables();
    for (auto _ : state)
        if (!computeTables(state, calculator, all))
            return;
    state.counters["rows_written"] = rowsWritten(ready->db);
}

void BM_StatisticsHeadless(benchmark::State& state)
{
    computeAll(state, nullptr);
}
BENCHMARK(BM_StatisticsHeadless)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StatisticsThroughMainFrame(benchmark::State& state)
{
    CMainFrame frame;
    if (!frame.OnCreate()) {
        state.SkipWithError("the main frame could not be made");
        return;
    }
    frame.show();
    QCoreApplication::processEvents();
    CountingProgress counting(&frame);
    PaintCounter painted;
    frame.ProgressBar()->installEventFilter(&painted);
    computeAll(state, &counting);
    state.counters["repaints"] = benchmark::Counter(double(painted.paints), benchmark::Counter::kAvgIterations);
    state.counters["shows_hides"] = benchmark::Counter(double(painted.showsHides), benchmark::Counter::kAvgIterations);
    state.counters["progress_calls"] = benchmark::Counter(double(counting.calls), benchmark::Counter::kAvgIterations);
    state.counters["positions"] = benchmark::Counter(double(counting.positions), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StatisticsThroughMainFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
