// The recordset against raw prepared SQLite statements on the same work: opening and walking a
// 30-column table of 100,000 rows reading every field by name, and inserting 100,000 rows in one
// transaction. The ratios of each pair are what matters (goal: open + walk within 2x of the raw
// walk, inserts within 2x of raw inserts), and the memory an open result of 100,000 × 30 takes
// (goal: at most 60 MB), reported by the open-only case as rowsMB: the bytes its rows take.
// The raw cases are the floors: BM_WalkRawSqlite reads every row and field of t_Big once,
// BM_InsertRawSqlite writes as many rows into t_Copy. Counter rows: the rows each run walked, or
// that t_Copy holds after a run of inserts.

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/RecordsetData.h"
#include "db/ScopedTransaction.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kRows = 100000;
constexpr int kColumns = 30;

// Columns: 10 integers, 10 doubles, 10 texts.
std::string columnName(int i)
{
    std::string name(1, i < 10 ? 'I' : i < 20 ? 'D' : 'T');
    return name.append(std::to_string(i));
}

std::string textValue(int row, int column)
{
    return "钻孔ZK" + std::to_string(row) + "-" + std::to_string(column);
}

// Binds row r of the generated data to an INSERT of all columns.
void bindRow(sqlite3_stmt* st, int r)
{
    for (int i = 0; i < kColumns; ++i) {
        if (i < 10)
            sqlite3_bind_int(st, i + 1, r + i);
        else if (i < 20)
            sqlite3_bind_double(st, i + 1, r * 0.5 + i);
        else {
            std::string text = textValue(r, i);
            sqlite3_bind_text(st, i + 1, text.c_str(), -1, SQLITE_TRANSIENT);
        }
    }
}

struct BenchDatabase
{
    std::filesystem::path path;
    CADODataBase db;

    BenchDatabase()
    {
        path = std::filesystem::temp_directory_path() / ("bench_recordset_" + std::to_string(getpid()) + ".db");
        std::filesystem::remove(path);
        sqlite3* raw = nullptr;
        sqlite3_open(path.c_str(), &raw);
        std::string create = "CREATE TABLE t_Big (";
        std::string insert = "INSERT INTO t_Big VALUES (";
        for (int i = 0; i < kColumns; ++i) {
            create += (i ? ", " : "") + columnName(i) + (i < 10 ? " INTEGER" : i < 20 ? " DOUBLE" : " VARCHAR(50)");
            insert += i ? ", ?" : "?";
        }
        create += "); CREATE TABLE t_Copy AS SELECT * FROM t_Big WHERE 0;";
        sqlite3_exec(raw, create.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        insert += ")";
        sqlite3_prepare_v2(raw, insert.c_str(), -1, &st, nullptr);
        for (int r = 0; r < kRows; ++r) {
            bindRow(st, r);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        db.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path.string() + ";");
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
    static BenchDatabase d;
    return d;
}

// The rows t_Copy holds.
double copyRows(BenchDatabase& d)
{
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(d.db.Handle(), "Select Count(*) from t_Copy", -1, &count, nullptr);
    const double rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : 0;
    sqlite3_finalize(count);
    return rows;
}

void BM_WalkRecordset(benchmark::State& state)
{
    BenchDatabase& d = database();
    std::vector<std::string> names;
    for (int i = 0; i < kColumns; ++i)
        names.push_back(columnName(i));
    // A caller names each field with a literal, which reaches the recordset as a view of its
    // characters: each read passes such a view and the recordset resolves the name.
    const std::vector<std::string_view> literals(names.begin(), names.end());
    long walked = 0;
    for (auto _ : state) {
        CADORecordset rs(&d.db);
        rs.Open("Select * from t_Big", 1);
        int32_t n = 0;
        double x = 0;
        std::string text;
        long rows = 0;
        while (!rs.IsEof()) {
            for (int i = 0; i < kColumns; ++i) {
                if (i < 10)
                    rs.GetFieldValue(literals[size_t(i)], n);
                else if (i < 20)
                    rs.GetFieldValue(literals[size_t(i)], x);
                else
                    rs.GetFieldValue(literals[size_t(i)], text);
            }
            ++rows;
            rs.MoveNext();
        }
        benchmark::DoNotOptimize(rows);
        walked = rows;
    }
    state.counters["rows"] = double(walked);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_WalkRawSqlite(benchmark::State& state)
{
    BenchDatabase& d = database();
    long walked = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(d.db.Handle(), "Select * from t_Big", -1, &st, nullptr);
        long rows = 0;
        std::string text;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < kColumns; ++i) {
                if (i < 10)
                    benchmark::DoNotOptimize(sqlite3_column_int(st, i));
                else if (i < 20)
                    benchmark::DoNotOptimize(sqlite3_column_double(st, i));
                else
                    text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            }
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(rows);
        walked = rows;
    }
    state.counters["rows"] = double(walked);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InsertRecordset(benchmark::State& state)
{
    BenchDatabase& d = database();
    std::vector<std::string> names;
    for (int i = 0; i < kColumns; ++i)
        names.push_back(columnName(i));
    const std::vector<std::string_view> literals(names.begin(), names.end());
    for (auto _ : state) {
        d.db.Execute("DELETE FROM t_Copy");
        ScopedTransaction tx(d.db);
        CADORecordset rs(&d.db);
        rs.Open("Select * from t_Copy", 1);
        for (int r = 0; r < kRows; ++r) {
            rs.AddNew();
            for (int i = 0; i < kColumns; ++i) {
                if (i < 10)
                    rs.SetFieldValue(literals[size_t(i)], int32_t(r + i));
                else if (i < 20)
                    rs.SetFieldValue(literals[size_t(i)], r * 0.5 + i);
                else
                    rs.SetFieldValue(literals[size_t(i)], textValue(r, i));
            }
            rs.Update();
        }
        if (!tx.commit())
            state.SkipWithError("commit failed");
    }
    state.counters["rows"] = copyRows(d);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InsertRawSqlite(benchmark::State& state)
{
    BenchDatabase& d = database();
    std::string insert = "INSERT INTO t_Copy VALUES (";
    for (int i = 0; i < kColumns; ++i)
        insert += i ? ", ?" : "?";
    insert += ")";
    for (auto _ : state) {
        d.db.Execute("DELETE FROM t_Copy");
        sqlite3* h = d.db.Handle();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, insert.c_str(), -1, &st, nullptr);
        for (int r = 0; r < kRows; ++r) {
            bindRow(st, r);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["rows"] = copyRows(d);
    state.SetItemsProcessed(state.iterations() * kRows);
}
} // namespace

BENCHMARK(BM_WalkRecordset)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WalkRawSqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InsertRecordset)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InsertRawSqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);


namespace
{
// Only the materialising open, to show how the walk's time divides.
void BM_OpenRecordsetOnly(benchmark::State& state)
{
    BenchDatabase& d = database();
    for (auto _ : state) {
        CADORecordset rs(&d.db);
        rs.Open("Select * from t_Big", 1);
        state.counters["rows"] = double(rs.GetRecordCount());
        state.counters["rowsMB"] = double(rs.GetRecordset()->memoryBytes()) / (1024.0 * 1024.0);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
} // namespace
BENCHMARK(BM_OpenRecordsetOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
