// The statistics engine on a generated project priced by the full seeded library: 2,000 boreholes
// with 10 layers each, 200 test pits of 5 layers, 20,000 samples, 20,000 laboratory tests and
// 5,000 in-situ test points of 2 tested intervals each.
//
// BM_ComputeHoleTables: the four hole tables (g_ZuanKongDKTJ, g_ZuanKongTJ, g_TanJingDKTJ,
// g_TanJingTJ) against BM_ReadHoleInputs, the reading of their input rows once.
// BM_ComputeAllTables: the ten tables in the order of the all-statistics command ("tqadmin stats
// ... all"), against BM_Floor: reading every input row of the ten tables once through the same
// wrappers plus inserting as many output rows with one prepared statement in one transaction (the
// least a job costs that writes as many rows as it reads). Goal: all ten within 1.5x of the floor
// with either setting of ALL_TJ_DK, and under 3 s.
// BM_ComputeAllTablesFirst / BM_ComputeAllTablesAgain: all ten tables of a project of 250 or 1,000
// boreholes computed for the first time and a second time, each on a connection and an engine of
// its own (as one "tqadmin stats ... all" each). Goal: the second within 1.2x of the first.
//
// Heap growth and page work are counted per iteration beside the times: heap_growths is how often
// the program break moved up (a brk call of malloc: every malloc, calloc, realloc and free of the
// process looks at the break afterwards, sbrk(0) reading glibc's cached break without a system
// call), heap_shrinks how often it moved down (free giving memory back, which the next growth pays
// for again), and page_faults the minor page faults of the process (getrusage), the kernel's work
// of handing out fresh pages. Large blocks that glibc maps with an mmap of their own are not in
// the break counts; their first touch is in page_faults.

#include "StatsBenchProject.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "platform/TextFile.h"
#include "stats/CStatCalculator.h"
#include "stats/StatTableRegistry.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace
{
uintptr_t g_lastBreak = 0;
long g_breakGrowths = 0;
long g_breakShrinks = 0;

void noteBreak()
{
    const auto now = reinterpret_cast<uintptr_t>(sbrk(0));
    if (now == g_lastBreak)
        return;
    if (now > g_lastBreak)
        ++g_breakGrowths;
    else
        ++g_breakShrinks;
    g_lastBreak = now;
}

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Heap counters over the spans from start() to stop() (the timed parts of a benchmark), per iteration.
class HeapSpan
{
public:
    void start()
    {
        noteBreak();
        m_growths -= g_breakGrowths;
        m_shrinks -= g_breakShrinks;
        m_faults -= minorFaults();
    }
    void stop()
    {
        m_growths += g_breakGrowths;
        m_shrinks += g_breakShrinks;
        m_faults += minorFaults();
    }
    void report(benchmark::State& state) const
    {
        const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["heap_growths"] = static_cast<double>(m_growths) / runs;
        state.counters["heap_shrinks"] = static_cast<double>(m_shrinks) / runs;
        state.counters["page_faults"] = static_cast<double>(m_faults) / runs;
    }

private:
    long m_growths = 0;
    long m_shrinks = 0;
    long m_faults = 0;
};

// The heap counters of one benchmark: started before its loop, reported after it.
class HeapCounters : private HeapSpan
{
public:
    HeapCounters() { start(); }
    void report(benchmark::State& state)
    {
        stop();
        HeapSpan::report(state);
    }
};
} // namespace

// Every allocation of the process (ours, the standard library's and SQLite's) goes through these,
// which hand it to glibc's own allocator and then look at the break: glibc moves it only inside
// malloc (growth) and free (giving back), so every move is seen once.
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) noexcept
{
    void* block = __libc_malloc(size);
    noteBreak();
    return block;
}

void free(void* block) noexcept
{
    __libc_free(block);
    noteBreak();
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    void* block = __libc_calloc(count, size);
    noteBreak();
    return block;
}

void* realloc(void* block, std::size_t size) noexcept
{
    void* moved = __libc_realloc(block, size);
    noteBreak();
    return moved;
}
}

namespace
{
using namespace StatsBenchProject;

// Opens sql and reads the named fields of every row, as the engine reads its input.
long readRows(CADODataBase& db, const std::string& sql, const std::vector<std::string>& fields,
              const std::vector<DbValue>& params)
{
    CADORecordset rs(&db);
    if (!rs.Open(sql, CADORecordset::openQuery, params))
        return -1;
    std::vector<int> index;
    for (const std::string& field : fields)
        index.push_back(rs.FindField(field));
    long read = 0;
    double checksum = 0;
    for (; !rs.IsEof(); rs.MoveNext()) {
        for (int i : index)
            checksum += rs.GetValue(i).isNull() ? 0.0 : 1.0;
        ++read;
    }
    benchmark::DoNotOptimize(checksum);
    return read;
}

// The price rows of a depth-priced table joined with their bands (condition: a further filter).
std::string priceQuery(const std::string& table, const std::string& condition = "")
{
    std::string sql = "Select %T.*,u_ShenDuHF.* from %T,u_ShenDuHF Where %T.GongChengXuHao=? AND "
                      "%T.BiaoZhunXuHao=? AND " +
                      condition +
                      "%T.ShenDuXuHao=u_ShenDuHF.ShenDuXuHao AND %T.GongChengXuHao=u_ShenDuHF.GongChengXuHao "
                      "AND %T.BiaoZhunXuHao=u_ShenDuHF.BiaoZhunXuHao";
    for (std::size_t at; (at = sql.find("%T")) != std::string::npos;)
        sql.replace(at, 2, table);
    return sql;
}

// Reads every input row of the four hole tables once, as the engine reads them; the rows read.
long readHoleInputs(CADODataBase& db)
{
    const std::vector<DbValue> projectCategory{kProject, 0};
    const std::vector<DbValue> project{kProject};
    long rows = 0;
    rows += readRows(db,
                    "Select g_ZuanKongMX.ZuanKongXuHao, g_ZuanKongMX.KaiShiShenDu, g_ZuanKongMX.JieShuShenDu, "
                    "g_ZuanKongMX.TuCengLeiXingXuHao, TuCengZuanTanLeiXing, ShiFouChuiZhi, ShiFouKengDao, "
                    "ShiFouXianLuZuoYe, ShiFouShuiShangZuoYe, ShiFouYeJianZuoYe, ShiFouJiuZK, ShuiWeiShenDu, "
                    "ShuiLeiXing, ChangDiMiaoShu, g_TuCeng.TuShiLeiXing from g_ZuanKongMX, g_ZuanKong, g_TuCeng "
                    "Where g_ZuanKongMX.GongChengXuHao=? AND g_ZuanKongMX.BiaoZhunXuHao=? AND "
                    "g_ZuanKongMX.ZuanKongXuHao=g_ZuanKong.ZuanKongXuHao AND g_ZuanKong.ShiFouCanYu=1 AND "
                    "g_ZuanKongMX.GongChengXuHao=g_ZuanKong.GongChengXuHao AND "
                    "g_ZuanKongMX.BiaoZhunXuHao=g_ZuanKong.BiaoZhunXuHao AND "
                    "g_ZuanKongMX.GongChengXuHao=g_TuCeng.GongChengXuHao AND "
                    "g_ZuanKongMX.BiaoZhunXuHao=g_TuCeng.BiaoZhunXuHao AND "
                    "g_ZuanKongMX.TuCengLeiXingXuHao = g_TuCeng.TuCengLeiXingXuHao "
                    "Order By g_ZuanKongMX.ZuanKongXuHao,g_ZuanKongMX.CengXuHao",
                    {"g_ZuanKongMX.ZuanKongXuHao", "KaiShiShenDu", "JieShuShenDu", "TuCengLeiXingXuHao",
                     "TuShiLeiXing", "TuCengZuanTanLeiXing", "ShiFouChuiZhi", "ShiFouKengDao", "ShiFouXianLuZuoYe",
                     "ShiFouShuiShangZuoYe", "ShiFouYeJianZuoYe", "ShiFouJiuZK", "ShuiWeiShenDu", "ShuiLeiXing",
                     "ChangDiMiaoShu"},
                    projectCategory);
    rows += readRows(db,
                     "Select g_TanJing.TanJingXuHao, g_TanJingMX.KaiShiShenDu, g_TanJingMX.JieShuShenDu, "
                     "g_TanJingMX.TuCengLeiXingXuHao, ShiFouXianLuZuoYe, ShiFouJiuZK, ShuiWeiShenDu, ChangDiMiaoShu "
                     "from g_TanJingMX, g_TanJing "
                     "Where g_TanJingMX.GongChengXuHao=? AND g_TanJingMX.BiaoZhunXuHao=? AND "
                     "g_TanJingMX.TanJingXuHao=g_TanJing.TanJingXuHao AND g_TanJing.ShiFouCanYu=1 AND "
                     "g_TanJingMX.GongChengXuHao=g_TanJing.GongChengXuHao AND "
                     "g_TanJingMX.BiaoZhunXuHao=g_TanJing.BiaoZhunXuHao "
                     "Order By g_TanJingMX.TanJingXuHao,g_TanJingMX.CengXuHao",
                     {"g_TanJing.TanJingXuHao", "KaiShiShenDu", "JieShuShenDu", "TuCengLeiXingXuHao",
                      "ShiFouXianLuZuoYe", "ShiFouJiuZK", "ShuiWeiShenDu", "ChangDiMiaoShu"},
                     projectCategory);
    for (const char* table : {"u_ZuanKongJJ", "u_TanJingJJ"})
        rows += readRows(db, priceQuery(table),
                         {std::string(table) + ".ShunXuHao", std::string(table) + ".ShouFeiJiJia",
                          std::string(table) + ".TuShiLeiBie", std::string(table) + ".TuShiHuaFen",
                          "u_ShenDuHF.ShenDuXuHao", "u_ShenDuHF.ShenDuQiShiZhi", "u_ShenDuHF.QiShiFuHao",
                          "u_ShenDuHF.ShenDuZhongZhiZhi", "u_ShenDuHF.ZhongZhiFuHao"},
                         projectCategory);
    rows += readRows(db, "Select * from g_TuCeng Where GongChengXuHao=?",
                     {"TuCengLeiXingXuHao", "JiBieXuHao", "TuShiLeiXing"}, project);
    rows += readRows(db,
                     "Select u_YTKTYYWFJTZXS.*,u_ShenDuHF.* from u_YTKTYYWFJTZXS,u_ShenDuHF "
                     "Where u_YTKTYYWFJTZXS.GongChengXuHao=? AND u_YTKTYYWFJTZXS.GongChengXuHao = u_ShenDuHF.GongChengXuHao "
                     "AND u_YTKTYYWFJTZXS.BiaoZhunXuHao = u_ShenDuHF.BiaoZhunXuHao AND "
                     "u_YTKTYYWFJTZXS.ShenDuXuHao = u_ShenDuHF.ShenDuXuHao ORDER BY u_YTKTYYWFJTZXS.ShunXuHao",
                     {"u_YTKTYYWFJTZXS.XuHao", "u_YTKTYYWFJTZXS.LeiXingMiaoShu1", "u_YTKTYYWFJTZXS.LeiXingMiaoShu2",
                      "u_YTKTYYWFJTZXS.TiaoZhengXiShu", "u_ShenDuHF.ShenDuQiShiZhi", "u_ShenDuHF.QiShiFuHao",
                      "u_ShenDuHF.ShenDuZhongZhiZhi", "u_ShenDuHF.ZhongZhiFuHao"},
                     project);
    rows += readRows(db, "Select * from u_GaoChengXS Where GongChengXuHao=? ORDER BY KaiShiGaoCheng",
                     {"KaiShiGaoCheng", "QiShiFuHao", "ZhongZhiGaoCheng", "ZhongZhiFuHao", "TiaoZhengXiShu"}, project);
    rows += readRows(db, "Select * from u_QiWenXS Where GongChengXuHao=? ORDER BY KaiShiQiWen",
                     {"KaiShiQiWen", "QiShiFuHao", "ZhongZhiQiWen", "ZhongZhiFuHao", "TiaoZhengXiShu"}, project);
    rows += readRows(db, "Select * from u_KanChaLX Where GongChengXuHao=? AND BiaoZhunXuHao=0",
                     {"XuHao", "LeiXingMiaoShu1", "LeiXingMiaoShu2"}, project);
    rows += readRows(db, "Select * from g_GongCheng Where GongChengXuHao=? ORDER BY GongChengXuHao",
                     {"QiShiGaoCheng", "ZhongZhiGaoCheng", "QiWen", "TouZeE"}, project);
    return rows;
}

// Reads every input row of the sampling, laboratory and in-situ tables once, as the engine reads
// them; the rows read.
long readOtherInputs(CADODataBase& db)
{
    const std::vector<DbValue> project{kProject};
    const std::vector<DbValue> field{kProject, 0};
    const std::vector<DbValue> laboratory{kProject, 1};
    const std::vector<std::string> band = {"u_ShenDuHF.ShenDuQiShiZhi", "u_ShenDuHF.QiShiFuHao",
                                           "u_ShenDuHF.ShenDuZhongZhiZhi", "u_ShenDuHF.ZhongZhiFuHao"};
    auto with = [](std::vector<std::string> fields, const std::vector<std::string>& more) {
        fields.insert(fields.end(), more.begin(), more.end());
        return fields;
    };
    long rows = 0;
    rows += readRows(db,
                     "Select g_QuYang.TuYangXuHao, g_QuYang.QuYangShenDu, g_QuYang.QuYangQiXuHao, "
                     "g_QuYang.ShiFouXianLuZuoYe, g_QuYang.ShiFouShuiShangZuoYe, g_QuYang.ShiFouYeJianZuoYe, "
                     "g_QuYang.ShuiWeiShenDu, g_QuYang.ShuiLeiXing, g_QuYang.ChangDiMiaoShu, g_QuYang.TuYangBianHao, "
                     "u_QuYangQi.QuYangQiXuHao AS KnownSampler from g_QuYang LEFT JOIN u_QuYangQi ON "
                     "u_QuYangQi.QuYangQiXuHao=g_QuYang.QuYangQiXuHao AND u_QuYangQi.GongChengXuHao=g_QuYang.GongChengXuHao "
                     "AND u_QuYangQi.BiaoZhunXuHao=g_QuYang.BiaoZhunXuHao Where g_QuYang.GongChengXuHao=? AND "
                     "g_QuYang.BiaoZhunXuHao=? AND g_QuYang.ShiFouCanYu=1 Order By g_QuYang.TuYangXuHao, g_QuYang.rowid",
                     {"g_QuYang.TuYangXuHao", "g_QuYang.QuYangShenDu", "g_QuYang.QuYangQiXuHao",
                      "g_QuYang.ShiFouXianLuZuoYe", "g_QuYang.ShiFouShuiShangZuoYe", "g_QuYang.ShiFouYeJianZuoYe",
                      "g_QuYang.ShuiWeiShenDu", "g_QuYang.ShuiLeiXing", "g_QuYang.ChangDiMiaoShu",
                      "g_QuYang.TuYangBianHao", "KnownSampler"},
                     field);
    rows += readRows(db, priceQuery("u_QuYangJJ") + " Order By u_QuYangJJ.ShunXuHao, u_QuYangJJ.rowid",
                     with({"u_QuYangJJ.ShunXuHao", "u_QuYangJJ.ShenDuXuHao", "u_QuYangJJ.QuYangQiXuHao",
                           "u_QuYangJJ.ShouFeiJiJia"},
                          band),
                     field);
    rows += readRows(db, "Select * from u_QuYangQi Where GongChengXuHao=? AND BiaoZhunXuHao=?",
                     {"QuYangQiXuHao", "XiangMuMingCheng"}, field);
    rows += readRows(db, "Select ZuanKongBianHao, ShiFouJiuZK from g_ZuanKong Where GongChengXuHao=? AND "
                         "BiaoZhunXuHao=0 ORDER BY ZuanKongXuHao, rowid",
                     {"ZuanKongBianHao", "ShiFouJiuZK"}, project);
    rows += readRows(db, "Select TanJingBianHao, ShiFouJiuZK from g_TanJing Where GongChengXuHao=? AND "
                         "BiaoZhunXuHao=0 ORDER BY TanJingXuHao, rowid",
                     {"TanJingBianHao", "ShiFouJiuZK"}, project);

    rows += readRows(db,
                     "Select g_ShiNeiSY.ShiYanXiangMuXuHao, g_ShiNeiSY.ShiYanBiaoHao, g_ShiNeiSY.XiangShu, "
                     "g_ShiNeiSY.ShiFouXianChang, u_ShiNeiSYXM.ShiYanLeiXing, u_ShiNeiSYXM.XiangMuMiaoShu1, "
                     "u_ShiNeiSYXM.XiangMuMiaoShu2, u_ShiNeiSYXM.ShiYanXiangMuXuHao AS KnownItem from g_ShiNeiSY LEFT JOIN "
                     "u_ShiNeiSYXM ON u_ShiNeiSYXM.ShiYanXiangMuXuHao=g_ShiNeiSY.ShiYanXiangMuXuHao AND "
                     "u_ShiNeiSYXM.GongChengXuHao=g_ShiNeiSY.GongChengXuHao AND "
                     "u_ShiNeiSYXM.BiaoZhunXuHao=g_ShiNeiSY.BiaoZhunXuHao Where g_ShiNeiSY.GongChengXuHao=? AND "
                     "g_ShiNeiSY.BiaoZhunXuHao=? AND g_ShiNeiSY.ShiFouCanYu=1 Order By g_ShiNeiSY.ShunXuHao, "
                     "g_ShiNeiSY.rowid",
                     {"g_ShiNeiSY.ShiYanXiangMuXuHao", "g_ShiNeiSY.ShiYanBiaoHao", "g_ShiNeiSY.XiangShu",
                      "g_ShiNeiSY.ShiFouXianChang", "u_ShiNeiSYXM.ShiYanLeiXing", "u_ShiNeiSYXM.XiangMuMiaoShu1",
                      "u_ShiNeiSYXM.XiangMuMiaoShu2", "KnownItem"},
                     laboratory);
    for (const char* table : {"u_TuGongSYJJ", "u_ShuiZhiFXJJ", "u_YanYangJGJJ", "u_YanShiWLFXJJ", "u_YanShiHXFXJJ"})
        rows += readRows(db,
                         std::string("Select ShiYanXiangMuXuHao, JiJia from ") + table +
                             " Where GongChengXuHao=? AND BiaoZhunXuHao=? ORDER BY rowid",
                         {"ShiYanXiangMuXuHao", "JiJia"}, laboratory);
    rows += readRows(db, "Select * from u_ShiNeiSYZJJJ Where GongChengXuHao=? AND BiaoZhunXuHao=?",
                     {"ShiYanXiangMuXuHao", "MuMiaoShu1", "MuMiaoShu2", "ZengJiaJiJia1", "ZengJiaJiJia2"},
                     laboratory);
    rows += readRows(db, "Select * from u_ShiNeiSYXM Where GongChengXuHao=? AND BiaoZhunXuHao=?",
                     {"ShiYanXiangMuXuHao", "XiangMuMiaoShu1", "XiangMuMiaoShu2"}, laboratory);

    // The tested intervals of each test type, and the prices of each type (双桥 and 加测孔压 take
    // those of 单桥, type 9).
    for (int type = 5; type <= 12; ++type) {
        rows += readRows(db,
                         "Select g_YuanWeiMX1.YuanWeiXuHao, g_YuanWeiMX1.KaiShiShenDu, g_YuanWeiMX1.JieShuShenDu, "
                         "g_YuanWeiMX1.TuCengLeiXingXuHao, g_YuanWeiCS.YuanWeiBianHao, g_YuanWeiCS.ShuiWeiShenDu, "
                         "g_YuanWeiCS.ShiFouXianLuZuoYe, g_YuanWeiCS.ShiFouShuiShangZuoYe, g_YuanWeiCS.ShuiLeiXing, "
                         "g_YuanWeiCS.ChangDiMiaoShu, g_YuanWeiCS.ShiFouJiuZK from g_YuanWeiMX1, g_YuanWeiCS Where "
                         "g_YuanWeiMX1.GongChengXuHao=? AND g_YuanWeiMX1.BiaoZhunXuHao=? AND g_YuanWeiCS.XuHao=? AND "
                         "g_YuanWeiCS.ShiFouCanYu=1 AND g_YuanWeiMX1.YuanWeiXuHao=g_YuanWeiCS.YuanWeiXuHao AND "
                         "g_YuanWeiMX1.GongChengXuHao=g_YuanWeiCS.GongChengXuHao AND "
                         "g_YuanWeiMX1.BiaoZhunXuHao=g_YuanWeiCS.BiaoZhunXuHao Order By "
                         "g_YuanWeiCS.YuanWeiXuHao,g_YuanWeiMX1.CengXuHao,g_YuanWeiMX1.rowid",
                         {"g_YuanWeiMX1.YuanWeiXuHao", "g_YuanWeiMX1.KaiShiShenDu", "g_YuanWeiMX1.JieShuShenDu",
                          "g_YuanWeiMX1.TuCengLeiXingXuHao", "g_YuanWeiCS.YuanWeiBianHao", "g_YuanWeiCS.ShuiWeiShenDu",
                          "g_YuanWeiCS.ShiFouXianLuZuoYe", "g_YuanWeiCS.ShiFouShuiShangZuoYe", "g_YuanWeiCS.ShuiLeiXing",
                          "g_YuanWeiCS.ChangDiMiaoShu", "g_YuanWeiCS.ShiFouJiuZK"},
                         {kProject, 0, type});
        rows += readRows(db,
                         priceQuery("u_YuanWeiCSJJ", "u_YuanWeiCSJJ.XuHao=? AND ") +
                             " Order By u_YuanWeiCSJJ.TuShiLeiBie,u_ShenDuHF.ShenDuQiShiZhi,u_YuanWeiCSJJ.rowid",
                         with({"u_YuanWeiCSJJ.ShenDuXuHao", "u_YuanWeiCSJJ.TuShiLeiBie", "u_YuanWeiCSJJ.TuShiHuaFen",
                               "u_YuanWeiCSJJ.ShouFeiJiJia"},
                              band),
                         {kProject, 0, type == 10 || type == 11 ? 9 : type});
    }
    return rows;
}

void BM_ReadHoleInputs(benchmark::State& state)
{
    BenchDatabase* ready = readyDatabase(state);
    if (!ready)
        return;
    BenchDatabase& bench = *ready;
    long rows = 0;
    for (auto _ : state)
        rows = readHoleInputs(bench.db);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ReadHoleInputs)->Unit(benchmark::kMillisecond);

void BM_ComputeHoleTables(benchmark::State& state)
{
    BenchDatabase* ready = readyDatabase(state);
    if (!ready)
        return;
    BenchDatabase& bench = *ready;
    FeeSession session = benchSession(bench.db, static_cast<int>(state.range(0)));
    CStatCalculator calculator(session);
    HeapCounters heap;
    for (auto _ : state)
        if (!computeTables(state, calculator, {"g_ZuanKongDKTJ", "g_ZuanKongTJ", "g_TanJingDKTJ", "g_TanJingTJ"}))
            return;
    heap.report(state);
}
// Argument: the option ALL_TJ_DK (1, the default: a summary computes its per-hole table again,
// unless its engine has just computed it and nothing has changed since, as here).
BENCHMARK(BM_ComputeHoleTables)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The floor of the ten tables: every input row read once (as above) and as many rows written as
// were read, one prepared insert in one transaction that first deletes the rows written before.
void BM_Floor(benchmark::State& state)
{
    BenchDatabase* ready = readyDatabase(state);
    if (!ready)
        return;
    BenchDatabase& bench = *ready;
    sqlite3* db = bench.db.Handle();
    // Written like a statistics table: the same columns and the same index.
    run(db, "CREATE TABLE IF NOT EXISTS bench_floor AS SELECT * FROM g_ZuanKongDKTJ WHERE 0");
    run(db, "CREATE INDEX IF NOT EXISTS ix_bench_floor ON bench_floor (GongChengXuHao, BiaoZhunXuHao, ShunXuHao)");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO bench_floor (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, ZuanKongXuHao, "
                       "TuShiLeiXingXuHao, ShenDuHuaFenXuHao, TuShiLeiXing, ShuLiang, DanJia, XiShu, JinE) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    long rows = 0;
    HeapCounters heap;
    for (auto _ : state) {
        rows = readHoleInputs(bench.db) + readOtherInputs(bench.db);
        run(db, "BEGIN IMMEDIATE");
        run(db, "DELETE FROM bench_floor WHERE GongChengXuHao = 1");
        for (long i = 0; i < rows; ++i) {
            const int n = static_cast<int>(i % 30000);
            sqlite3_bind_int(insert, 1, kProject);
            sqlite3_bind_int(insert, 2, 0);
            sqlite3_bind_int(insert, 3, n + 1);
            sqlite3_bind_int(insert, 4, n % 2000 + 1);
            sqlite3_bind_int(insert, 5, n % 6 + 1);
            sqlite3_bind_int(insert, 6, n % 8 + 1);
            sqlite3_bind_int(insert, 7, n % 2);
            sqlite3_bind_double(insert, 8, 3.5);
            sqlite3_bind_double(insert, 9, 117.0);
            sqlite3_bind_double(insert, 10, 1.15);
            sqlite3_bind_double(insert, 11, 470.9);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        run(db, "COMMIT");
    }
    sqlite3_finalize(insert);
    state.counters["rows"] = static_cast<double>(rows);
    heap.report(state);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

void BM_ComputeAllTables(benchmark::State& state)
{
    BenchDatabase* ready = readyDatabase(state);
    if (!ready)
        return;
    BenchDatabase& bench = *ready;
    FeeSession session = benchSession(bench.db, static_cast<int>(state.range(0)));
    CStatCalculator calculator(session);
    std::vector<std::string> all;
    for (const StatTableInfo& table : StatTableRegistry::Tables())
        all.emplace_back(table.tableName);
    HeapCounters heap;
    for (auto _ : state)
        if (!computeTables(state, calculator, all))
            return;
    heap.report(state);
    // Rows written by the last run: the ten tables and the sums.
    long written = 0;
    for (const StatTableInfo& table : StatTableRegistry::Tables())
        written += readRows(bench.db, std::string("Select * from ") + table.tableName + " Where GongChengXuHao=?",
                            {}, {kProject});
    state.counters["rows_written"] = static_cast<double>(written);
}
// Argument: the option ALL_TJ_DK (1, the default: a summary computes its per-hole table again,
// unless its engine has just computed it and nothing has changed since, as here).
BENCHMARK(BM_ComputeAllTables)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A fresh copy of a project's database at path, the statistics tables and sums empty, as before
// the project was first computed; false (and the benchmark skipped) when it cannot be made.
bool freshCopy(benchmark::State& state, BenchDatabase& bench, const std::filesystem::path& path)
{
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
    sqlite3* copy = nullptr;
    bool made = sqlite3_open(path.c_str(), &copy) == SQLITE_OK;
    sqlite3_backup* backup = made ? sqlite3_backup_init(copy, "main", bench.db.Handle(), "main") : nullptr;
    made = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    made = sqlite3_backup_finish(backup) == SQLITE_OK && made;
    std::string clear = "DELETE FROM g_TJResult;";
    for (const StatTableInfo& table : StatTableRegistry::Tables())
        clear += std::string("DELETE FROM ") + table.tableName + ";";
    made = made && run(copy, clear);
    sqlite3_close(copy);
    if (!made)
        state.SkipWithError("the project's database could not be copied");
    return made;
}

// Computes all ten tables of the project in path as one "tqadmin stats ... all" does: on a
// connection of its own with an engine of its own, both gone at the end. Only the computing is
// timed when timed is set; the heap counters count it alone.
bool computeAllOnce(benchmark::State& state, const std::filesystem::path& path, bool timed, HeapSpan& heap)
{
    CADODataBase db;
    if (!db.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path.string() + ";")) {
        state.SkipWithError(db.GetLastErrorString().c_str());
        return false;
    }
    FeeSession session = benchSession(db, 1);
    CStatCalculator calculator(session);
    std::vector<std::string> all;
    for (const StatTableInfo& table : StatTableRegistry::Tables())
        all.emplace_back(table.tableName);
    if (timed) {
        heap.start();
        state.ResumeTiming();
    }
    const bool computed = computeTables(state, calculator, all);
    if (timed) {
        state.PauseTiming();
        heap.stop();
    }
    return computed;
}

// All ten tables of a project of state.range(0) boreholes computed for the first time (its
// statistics tables empty), beside BM_ComputeAllTablesAgain: the same project computed a second
// time, as after an edit (every table replaces the rows of the run before). Each run has its own
// connection and engine, as each "tqadmin stats" or statistics command has. Goal: a second run
// within 1.2x of the first.
void computeFirstOrAgain(benchmark::State& state, bool again)
{
    const int boreholes = static_cast<int>(state.range(0));
    BenchDatabase* ready = readyDatabase(state, boreholes);
    if (!ready)
        return;
    const std::filesystem::path path = ready->path.string() + (again ? ".again" : ".first");
    HeapSpan heap;
    for (auto _ : state) {
        state.PauseTiming();
        if (!freshCopy(state, *ready, path) || (again && !computeAllOnce(state, path, false, heap)) ||
            !computeAllOnce(state, path, true, heap))
            break;
        state.ResumeTiming();
    }
    heap.report(state);
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path.string() + suffix);
}

void BM_ComputeAllTablesFirst(benchmark::State& state)
{
    computeFirstOrAgain(state, false);
}
BENCHMARK(BM_ComputeAllTablesFirst)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ComputeAllTablesAgain(benchmark::State& state)
{
    computeFirstOrAgain(state, true);
}
BENCHMARK(BM_ComputeAllTablesAgain)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

// One table by its place in the registry (0 g_ZuanKongDKTJ ... 9 g_ShiZiBanTJ), ALL_TJ_DK 0: where
// the time of all ten goes.
void BM_ComputeOneTable(benchmark::State& state)
{
    BenchDatabase* ready = readyDatabase(state);
    if (!ready)
        return;
    BenchDatabase& bench = *ready;
    FeeSession session = benchSession(bench.db, 0);
    CStatCalculator calculator(session);
    const StatTableInfo& table = StatTableRegistry::Tables()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(table.tableName);
    HeapCounters heap;
    for (auto _ : state)
        if (!computeTables(state, calculator, {table.tableName}))
            return;
    heap.report(state);
}
BENCHMARK(BM_ComputeOneTable)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
