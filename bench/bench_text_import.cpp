// A table window's delimited text import of a file whose one line is far longer than any row of a
// table (512 MB; the size in MB is the benchmark's argument): the import opens the file, reads
// until the line passes the reader's limit (1 MB) and refuses it, writing no row. Its counters:
// the file's size, the bytes the import read of it (the file's offset when it was refused), the
// process's peak resident memory and what it keeps afterwards. The floor reads the first 1 MB of
// the same file in the reader's blocks and nothing else: the least that can tell the line is too
// long. Run it alone for the memory figures (the peak is the process's):
//
//     bench_text_import --benchmark_filter=LongLine
//
// A second pair imports 20,000 ordinary rows (g_ZuanKong, four columns) in one transaction,
// against the floor of the same rows written by one prepared INSERT in one transaction.

#include "db/CADODataBase.h"
#include "db/TableTextImport.h"
#include "platform/DelimitedTextReader.h"
#include "schema/FeeDatabaseBuilder.h"
#include "schema/SchemaFiles.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

constexpr int kRows = 20000;

double megabytes(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

// The process's peak resident memory, in bytes.
double peakResident()
{
    struct rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

// The process's resident memory now, in bytes (VmRSS).
double residentNow()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024.0;
        }
    }
    return 0;
}

// A fee database made as "tqadmin initdb" makes it, a file of one line of `megabytes` MB (a caption
// line, one row, then the long line) and a file of kRows rows, in a folder of their own.
struct BenchFiles
{
    fs::path folder = fs::temp_directory_path() / ("bench_text_import-" + std::to_string(::getpid()));
    CADODataBase database;
    bool ready = false;

    BenchFiles()
    {
        fs::create_directories(folder);
        std::vector<SchemaFile> scripts;
        std::string message;
        ready = SchemaFiles::ReadManifest(fs::path(TQ_SOURCE_DIR) / "schema", scripts).ok() &&
                FeeDatabaseBuilder(scripts).Create(folder / "fee.db", message) == FeeDatabaseBuilder::Result::Created &&
                database.Open("Data Source=" + CADODataBase::QuoteValue((folder / "fee.db").string()) + ";");
        std::ofstream rows(folder / "rows.txt", std::ios::binary);
        rows << "h\n";
        for (int row = 1; row <= kRows; ++row)
            rows << row << ",ZK" << row << ",1.5,slope\n";
    }
    ~BenchFiles()
    {
        database.Close();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path longLine(long megabytesLong)
    {
        const fs::path path = folder / ("long-" + std::to_string(megabytesLong) + ".txt");
        if (!fs::exists(path)) {
            std::ofstream out(path, std::ios::binary);
            out << "h\n1,ZK1\n2,";
            const std::string chunk(1 << 20, 'x');
            for (long i = 0; i < megabytesLong; ++i)
                out << chunk;
            out << "\n";
        }
        return path;
    }
};

BenchFiles& files()
{
    static BenchFiles instance;
    return instance;
}

TableTextImport::Request holeRequest(int project)
{
    TableTextImport::Request request;
    request.table = "g_ZuanKong";
    request.fields = {"ZuanKongXuHao", "ZuanKongBianHao", "ShuiWeiShenDu", "ChangDiMiaoShu"};
    request.fixedValues = {{"GongChengXuHao", DbValue(project)}, {"BiaoZhunXuHao", DbValue(0)}};
    return request;
}

// How far the reader got into the file at path (the offset of the descriptor this process holds
// open on it).
double readOffset(const fs::path& path)
{
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) != path)
            continue;
        std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
        std::string key;
        double position = 0;
        while (info >> key)
            if (key == "pos:" && info >> position)
                return position;
    }
    return 0;
}

void BM_TextImportLongLine(benchmark::State& state)
{
    BenchFiles& bench = files();
    if (!bench.ready) {
        state.SkipWithError("the bench database could not be built");
        return;
    }
    const fs::path path = bench.longLine(state.range(0));
    double read = 0;
    for (auto _ : state) {
        DelimitedTextReader reader;
        int systemError = 0;
        if (!reader.OpenFile(path, systemError)) {
            state.SkipWithError("the file could not be opened");
            return;
        }
        const TableTextImport::Result result = TableTextImport::Run(bench.database, holeRequest(1), reader);
        if (result.failure != TableTextImport::Failure::File)
            state.SkipWithError("the long line was not refused");
        read = readOffset(path);
    }
    state.counters["fileMB"] = megabytes(double(fs::file_size(path)));
    state.counters["readMB"] = megabytes(read);
    state.counters["peakRssMB"] = megabytes(peakResident());
    state.counters["keptRssMB"] = megabytes(residentNow());
}
BENCHMARK(BM_TextImportLongLine)->Arg(512)->Unit(benchmark::kMillisecond);

// Floor: the first 1 MB of the same file read in 64 KB blocks; nothing decoded, nothing written.
void BM_TextImportLongLineFloor(benchmark::State& state)
{
    const fs::path path = files().longLine(state.range(0));
    std::string block(65536, '\0');
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t total = 0;
        for (ssize_t n; total < DelimitedTextReader::kMaxRecordBytes && (n = ::read(fd, block.data(), block.size())) > 0;)
            total += std::size_t(n);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
    state.counters["readMB"] = megabytes(double(DelimitedTextReader::kMaxRecordBytes));
}
BENCHMARK(BM_TextImportLongLineFloor)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_TextImportRows(benchmark::State& state)
{
    BenchFiles& bench = files();
    if (!bench.ready) {
        state.SkipWithError("the bench database could not be built");
        return;
    }
    // Each run of the benchmark (the library runs it more than once) imports into projects of its
    // own: the rows of one project are unique.
    static int project = 100;
    for (auto _ : state) {
        DelimitedTextReader reader;
        int systemError = 0;
        if (!reader.OpenFile(bench.folder / "rows.txt", systemError)) {
            state.SkipWithError("the file could not be opened");
            return;
        }
        const TableTextImport::Result result = TableTextImport::Run(bench.database, holeRequest(++project), reader);
        if (!result.ok())
            state.SkipWithError(result.message.c_str());
    }
    state.counters["rows"] = benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TextImportRows)->Unit(benchmark::kMillisecond);

// Floor: the same rows (four columns and the two fixed ones) written by one prepared INSERT in one
// transaction, without reading the file.
void BM_TextImportRowsFloor(benchmark::State& state)
{
    BenchFiles& bench = files();
    if (!bench.ready) {
        state.SkipWithError("the bench database could not be built");
        return;
    }
    sqlite3* db = bench.database.Handle();
    static int project = 100000;
    for (auto _ : state) {
        ++project;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO g_ZuanKong (GongChengXuHao, BiaoZhunXuHao, ZuanKongXuHao, ZuanKongBianHao, "
                           "ShuiWeiShenDu, ChangDiMiaoShu) VALUES (?, 0, ?, ?, 1.5, 'slope')",
                           -1, &insert, nullptr);
        for (int row = 1; row <= kRows; ++row) {
            const std::string code = "ZK" + std::to_string(row);
            sqlite3_bind_int(insert, 1, project);
            sqlite3_bind_int(insert, 2, row);
            sqlite3_bind_text(insert, 3, code.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError("the floor's insert failed");
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["rows"] = benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TextImportRowsFloor)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
