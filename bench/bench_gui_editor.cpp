// The table window on a 50,000-row table of 30 columns: how long the load takes (captions,
// layout, query, model, widths, hidden columns), how much memory the loaded rows take, and that
// scrolling the grid from top to bottom paints every page from memory without one database
// statement. Goal: load under 500 ms and under 100 MB.

#include "db/CADODataBase.h"
#include "db/FeeSession.h"
#include "editor/CTQ_MainView.h"
#include "editor/RecordsetTableModel.h"
#include "editor/TableGridView.h"
#include "platform/IMessageService.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
// Builds a temporary SQLite database once, then times two uses of the table window on it. The
// first benchmark creates and loads a new view on each pass and reports row count, memory growth
// and message boxes. The second loads one view before timing starts, then moves the vertical
// scroll bar page by page and renders the viewport while an SQLite trace counts statements. Both
// share the same database object and its open connection, and both skip themselves if its build
// failed. The QApplication in main must exist before either runs, because they create widgets.
constexpr int kRows = 50000;

// Answers every box with its default button, so a run never waits for a user. The count of boxes
// becomes the "messages" counter, where a value above 0 shows that the load reported something.
class SilentMessages : public IMessageService
{
public:
    Answer messageBox(const std::string&, const std::string&, Buttons, Icon, Answer defaultButton) override
    {
        ++shown;
        return defaultButton;
    }
    int shown = 0;
};

// The kernel gives statm in pages, total size first and resident size second, so the first number
// is read just to reach the second. With 4096-byte pages, 25600 resident pages give 100 MB.
double residentMegabytes()
{
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool runFile(sqlite3* db, const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return sqlite3_exec(db, text.str().c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The fee database's configuration tables plus g_BenchTable: 3 key columns, 9 texts, 18 doubles,
// 50,000 rows of project 1, with a layout row and captions.
struct BenchDatabase
{
    // Everything up to COMMIT runs in one transaction, which keeps 50,000 inserts from being
    // committed one by one. Each checked step runs only while ok still holds, so one failure
    // leaves ok false for the benchmarks to test.
    BenchDatabase()
    {
        path = dir.filePath(QStringLiteral("bench.db")).toStdString();
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN;", nullptr, nullptr, nullptr);
        ok = runFile(db, std::string(TQ_SOURCE_DIR) + "/schema/fee_schema.sql") &&
             runFile(db, std::string(TQ_SOURCE_DIR) + "/schema/seed_config.sql");
        std::string create = "CREATE TABLE g_BenchTable (BiaoZhunXuHao SMALLINT NOT NULL, GongChengXuHao SMALLINT NOT NULL, "
                             "XuHao SMALLINT NOT NULL";
        // Widths start with three entries for the key columns, and the loop adds 27 more, one for
        // each of the 30 columns. The insert fixes the first two keys at 0 and 1 and ends up with
        // 28 parameters: XuHao and the 27 value columns.
        std::string widths = "40|40|48|", insert = "INSERT INTO g_BenchTable VALUES (0, 1, ?";
        for (int i = 0; i < 27; ++i) {
            create += ", " + column(i) + (i < 9 ? " VARCHAR(50)" : " DOUBLE");
            widths += "64|";
            insert += ", ?";
            sqlite3_exec(db, ("INSERT INTO g_ZiDuan VALUES ('" + column(i) + "', '字段" + std::to_string(i) + "', 64, 0)").c_str(),
                         nullptr, nullptr, nullptr);
        }
        create += ")";
        ok = ok && sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        // The project whose rows the window shows: it loads them only while the project is there.
        ok = ok && sqlite3_exec(db, "INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH) VALUES (1, 0, 'BENCH')",
                                nullptr, nullptr, nullptr) == SQLITE_OK;
        const std::string layout = "INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu) VALUES "
                                   "(-1, 'g_BenchTable', 'GongChengXuHao|BiaoZhunXuHao', 'XuHao', '测试表|五万行', '" + widths + "')";
        ok = ok && sqlite3_exec(db, layout.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_stmt* st = nullptr;
        ok = ok && sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &st, nullptr) == SQLITE_OK;
        // If the prepare was skipped or failed, st is still null and the loop does not run.
        for (int r = 0; r < kRows && st; ++r) {
            // XuHao is a 16-bit number; the sort goes over repeated values.
            sqlite3_bind_int(st, 1, r % 30000);
            for (int i = 0; i < 27; ++i) {
                if (i < 9) {
                    const std::string text = "钻孔ZK" + std::to_string(r) + "-" + std::to_string(i);
                    // Parameter 1 is XuHao, so column i binds to i + 2, from 2 up to 28. SQLite
                    // must copy the text, because the string is gone before the step below runs.
                    sqlite3_bind_text(st, i + 2, text.c_str(), -1, SQLITE_TRANSIENT);
                } else {
                    // Row 8 of column D9 holds 8 * 0.125 + 9 = 10.
                    sqlite3_bind_double(st, i + 2, r * 0.125 + i);
                }
            }
            ok = ok && sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
        }
        // The statement has to be finalized before the close, since sqlite3_close refuses a
        // connection that still has one.
        sqlite3_finalize(st);
        ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        ok = ok && connection.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Jet OLEDB:Database Password=x;");
    }
    // Gives T0 to T8 for the texts and D9 to D26 for the doubles; the split at 9 must match the
    // column types and the binding loop.
    static std::string column(int i) { return (i < 9 ? "T" : "D") + std::to_string(i); }

    // Declared before the connection, so it is destroyed after it and the folder outlives the
    // connection object.
    QTemporaryDir dir;
    std::string path;
    CADODataBase connection;
    bool ok = false;
};

// Built on the first call, which both benchmarks make before their timed loops, so the build is
// not part of any result.
BenchDatabase& database()
{
    static BenchDatabase db;
    return db;
}

CTQ_MainView::TableRequest benchTable()
{
    CTQ_MainView::TableRequest request;
    request.tableName = "g_BenchTable";
    request.title = "测试表";
    // Must match the GongChengXuHao of the inserted rows and of the g_GongCheng row, which are
    // both 1.
    request.projectNo = 1;
    request.projectCode = "BENCH";
    return request;
}

int countStatements(unsigned, void* counter, void*, void*)
{
    ++*static_cast<int*>(counter);
    return 0;
}

void BM_LoadTable50k(benchmark::State& state)
{
    BenchDatabase& db = database();
    if (!db.ok) {
        state.SkipWithError("bench database not built");
        return;
    }
    SilentMessages messages;
    // Taken after the database is built, so that building it does not count as load memory.
    const double before = residentMegabytes();
    double firstLoad = 0;
    int rows = 0;
    for (auto _ : state) {
        FeeSession fee(db.connection);
        CTQ_MainView view(db.connection, fee);
        view.SetMessageService(&messages);
        view.resize(1200, 800);
        view.LoadTable(benchTable());
        rows = view.GetModel()->rowCount();
        // Memory is taken from the first pass, because later passes can reuse what earlier ones
        // freed and would show too little growth.
        if (firstLoad == 0)
            firstLoad = residentMegabytes() - before;
        benchmark::DoNotOptimize(rows);
        // Closing the table is kept out of the measured time; creating the session and the view is
        // included.
        state.PauseTiming();
        view.CloseTable();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["columns"] = 30;
    state.counters["loadMB"] = firstLoad;
    state.counters["messages"] = messages.shown;
}
BENCHMARK(BM_LoadTable50k)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opens the window, then pages the grid from the first row to the last, painting each page.
void BM_ScrollTopToBottom50k(benchmark::State& state)
{
    BenchDatabase& db = database();
    if (!db.ok) {
        state.SkipWithError("bench database not built");
        return;
    }
    SilentMessages messages;
    FeeSession fee(db.connection);
    CTQ_MainView view(db.connection, fee);
    view.SetMessageService(&messages);
    view.resize(1200, 800);
    view.show();
    view.LoadTable(benchTable());
    TableGridView* grid = view.GetGrid();
    int statements = 0;
    int pages = 0;
    // The trace starts after LoadTable, so the load's own statements are not counted, but before
    // the events are processed, so those of the first paint are.
    sqlite3_trace_v2(db.connection.Handle(), SQLITE_TRACE_STMT, countStatements, &statements);
    QApplication::processEvents();
    // Each page is painted into a picture, as the screen would be.
    QPixmap page(grid->viewport()->size());
    int cells = 0;
    for (auto _ : state) {
        QScrollBar* bar = grid->verticalScrollBar();
        pages = 0;
        // The step is at least 1, since a page step of 0 would never end the loop. With a range of
        // 0 to 90 and a step of 30, it visits 0, 30, 60 and 90, which is 4 pages.
        for (int value = bar->minimum(); value <= bar->maximum(); value += std::max(bar->pageStep(), 1)) {
            bar->setValue(value);
            grid->viewport()->render(&page);
            ++pages;
        }
        cells = pages * bar->pageStep() * 28;
    }
    // The connection outlives this function, so the trace must be removed before the local counter
    // it points to disappears.
    sqlite3_trace_v2(db.connection.Handle(), 0, nullptr, nullptr);
    state.counters["pages"] = pages;
    // Adds up over all passes, while pages is reset in each one.
    state.counters["statements"] = statements;
    state.counters["cellsShown"] = cells;
}
BENCHMARK(BM_ScrollTopToBottom50k)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which picks the platform plugin then. A
    // value already in the environment is kept, so the run can also use a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
