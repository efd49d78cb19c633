// The library set-up of a new project (categories 0 and 1) on a fresh database with the full
// seed library: InitProjectLibrary + InitProjectBasePrices in one transaction (as the creation of
// a project runs them), against the floor: the same copies written by hand as one DELETE and one
// INSERT ... SELECT per table and category in one transaction (reading every template row of
// those tables once and writing each as a row of the project). Counter rows: the rows the project
// holds in those tables after a run. Goal: within 1.4x of the floor.
//
//     build/<dir>/bench/bench_template_copy

#include "import/CProjectDataTool.h"
#include "db/GlobalConnections.h"
#include "db/ScopedTransaction.h"
#include "db/TableCatalogue.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The tables a project of categories 0 and 1 gets copies of, with their category, in the order
// the set-up copies them.
std::vector<std::pair<const char*, int>> copies()
{
    std::vector<std::pair<const char*, int>> all;
    for (int category : {0, 1}) {
        all.emplace_back("g_GongCheng", category);
        all.emplace_back("g_GongChengCommon", category);
        for (const char* table : TableCatalogue::SetupTables(ProjectSetup::Library, category))
            all.emplace_back(table, category);
    }
    for (int category : {0, 1})
        for (const char* table : TableCatalogue::SetupTables(ProjectSetup::BasePrices, category))
            all.emplace_back(table, category);
    return all;
}

void run(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// A fee database built from the files of schema/manifest.txt, opened as g_Databases[2] for the
// whole run and removed at the end.
class SeededDatabase
{
public:
    SeededDatabase()
    {
        m_dir = fs::temp_directory_path() / ("tq_bench_copy_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_path = m_dir / "fee.db";
        sqlite3* db = nullptr;
        sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const fs::path schema = fs::path(TQ_SOURCE_DIR) / "schema";
        std::ifstream manifest(schema / "manifest.txt");
        std::string line;
        while (std::getline(manifest, line)) {
            std::istringstream words(line);
            std::string name;
            std::string flag;
            if (!(words >> name) || name[0] == '#')
                continue;
            words >> flag;
            std::string sql;
            if (!TextFile::ReadAll(schema / name, sql)) {
                if (flag == "optional")
                    continue;
                throw std::runtime_error("missing " + name);
            }
            run(db, sql);
        }
        sqlite3_close(db);
        std::string connection = "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=false;Data Source=" +
                                 m_path.string() + ";Jet OLEDB:Database Password=x;";
        if (!g_Databases[2].Open(connection))
            throw std::runtime_error(g_Databases[2].GetLastErrorString());
        g_bDatabaseOpen[2] = 1;
    }
    ~SeededDatabase()
    {
        g_Databases[2].Close();
        g_bDatabaseOpen[2] = 0;
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

private:
    fs::path m_dir;
    fs::path m_path;
};

SeededDatabase& database()
{
    static SeededDatabase db;
    return db;
}

// The rows project holds in the tables the set-up copies, each of its category.
double copiedRows(sqlite3* db, int project)
{
    double rows = 0;
    for (const auto& [table, category] : copies()) {
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db,
                           ("SELECT COUNT(*) FROM " + std::string(table) +
                            " WHERE GongChengXuHao = ? AND BiaoZhunXuHao = ?")
                               .c_str(),
                           -1, &count, nullptr);
        sqlite3_bind_int(count, 1, project);
        sqlite3_bind_int(count, 2, category);
        if (sqlite3_step(count) == SQLITE_ROW)
            rows += sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
    }
    return rows;
}

CategoryFlags categories01()
{
    CategoryFlags flags{};
    flags[0] = flags[1] = 1;
    return flags;
}

void BM_ProjectLibrarySetUp(benchmark::State& state)
{
    database();
    FeeSession session(g_Databases[2]);
    CProjectDataTool tool(session);
    session.projectNo = 0;
    const CategoryFlags flags = categories01();
    for (auto _ : state) {
        ScopedTransaction transaction(g_Databases[2]);
        Status library = tool.InitProjectLibrary(flags);
        Status prices = tool.InitProjectBasePrices(flags);
        if (!library.ok() || !prices.ok() || !transaction.commit())
            state.SkipWithError((library.message() + prices.message()).c_str());
    }
    state.counters["rows"] = copiedRows(g_Databases[2].Handle(), 0);
}
BENCHMARK(BM_ProjectLibrarySetUp)->Unit(benchmark::kMillisecond);

void BM_HandWrittenInsertSelect(benchmark::State& state)
{
    database();
    sqlite3* db = g_Databases[2].Handle();
    // The statements, built once: every column copied, the project number replaced.
    std::string statements;
    for (const auto& [table, category] : copies()) {
        std::string columns;
        std::string values;
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(db, ("SELECT name FROM pragma_table_info('" + std::string(table) + "')").c_str(), -1, &info,
                           nullptr);
        while (sqlite3_step(info) == SQLITE_ROW) {
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
            columns += (columns.empty() ? "" : ", ") + name;
            values += (values.empty() ? "" : ", ") + (name == "GongChengXuHao" ? std::string("1") : name);
        }
        sqlite3_finalize(info);
        const std::string c = std::to_string(category);
        statements += "DELETE FROM " + std::string(table) + " WHERE GongChengXuHao = 1 AND BiaoZhunXuHao = " + c +
                      "; INSERT INTO " + table + " (" + columns + ") SELECT " + values + " FROM " + table +
                      " WHERE GongChengXuHao = -1 AND BiaoZhunXuHao = " + c + " ORDER BY rowid;";
    }
    for (auto _ : state)
        run(db, "BEGIN IMMEDIATE;" + statements + "COMMIT;");
    state.counters["rows"] = copiedRows(db, 1);
}
BENCHMARK(BM_HandWrittenInsertSelect)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
