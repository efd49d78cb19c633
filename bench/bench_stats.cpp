// The statistics engine on a generated project priced by the full seeded library: 2,000 boreholes
// with 10 layers each, 200 test pits of 5 layers, 20,000 samples, 20,000 laboratory tests and
// 5,000 in-situ test points of 2 tested intervals each.
//
// BM_ComputeHoleTables: the four hole tables (g_ZuanKongDKTJ, g_ZuanKongTJ, g_TanJingDKTJ,
// g_TanJingTJ) against BM_ReadHoleInputs, the reading of their input rows once.
// BM_ComputeAllTables: the ten tables in the order of the all-statistics command ("tqadmin stats
// ... all"), against BM_Floor: reading every input row of the ten tables once through the same
// wrappers, then writing the rows the statistics write (the rows of the ten tables and the sums
// in g_TJResult, as the statistics left them) into tables made like theirs, each table's old rows
// of the project deleted first, with one prepared insert per table in one transaction: the least
// a job costs that reads what the statistics read and writes what they write. Both report
// rows_read (the input rows) and rows_written. Goal: all ten within 1.5x of the floor with either
// setting of ALL_TJ_DK, and under 3 s.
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
// the break counts; their first touch is in page_faults. user_ms and system_ms split the CPU time
// (getrusage) between the process's own code and the kernel's work for it (page faults, the
// writes and syncs of each commit). The heap is set as the programs set it at their start.

#include "StatsBenchProject.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "platform/HeapSettings.h"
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

// The CPU time of the process so far, in milliseconds: in the program's own code and libraries
// (user) and in the kernel on its behalf (system: page faults, writes and syncs of the database).
struct CpuTimes
{
    double user;
    double system;
};

CpuTimes cpuTimes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& time) { return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3; };
    return {ms(usage.ru_utime), ms(usage.ru_stime)};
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
        const CpuTimes times = cpuTimes();
        m_userMs -= times.user;
        m_systemMs -= times.system;
    }
    void stop()
    {
        m_growths += g_breakGrowths;
        m_shrinks += g_breakShrinks;
        m_faults += minorFaults();
        const CpuTimes times = cpuTimes();
        m_userMs += times.user;
        m_systemMs += times.system;
    }
    void report(benchmark::State& state) const
    {
        const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["heap_growths"] = static_cast<double>(m_growths) / runs;
        state.counters["heap_shrinks"] = static_cast<double>(m_shrinks) / runs;
        state.counters["page_faults"] = static_cast<double>(m_faults) / runs;
        state.counters["user_ms"] = m_userMs / runs;
        state.counters["system_ms"] = m_systemMs / runs;
    }

private:
    long m_growths = 0;
    long m_shrinks = 0;
    long m_faults = 0;
    double m_userMs = 0.0;
    double m_systemMs = 0.0;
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

// The rows of the project in the given tables; -1 when one cannot be read.
long rowsOf(CADODataBase& db, const std::vector<std::string>& tables)
{
    long rows = 0;
    for (const std::string& table : tables) {
        const long n = readRows(db, "Select * from " + table + " Where GongChengXuHao=?", {}, {kProject});
        if (n < 0)
            return -1;
        rows += n;
    }
    return rows;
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

// Reads every input row of the four hole tables once, as the engine reads them (its queries); the
// rows read.
long readHoleInputs(CADODataBase& db)
{
    const std::vector<DbValue> projectCategory{kProject, 0};
    const std::vector<DbValue> project{kProject};
    long rows = 0;
    rows += readRows(db,
                     "Select g_ZuanKongMX.ZuanKongXuHao, g_ZuanKong.ZuanKongBianHao, g_ZuanKongMX.KaiShiShenDu, "
                     " g_ZuanKongMX.JieShuShenDu, "
                     " g_ZuanKongMX.TuCengLeiXingXuHao, TuCengZuanTanLeiXing, ShiFouChuiZhi, ShiFouKengDao, "
                     "ShiFouXianLuZuoYe, ShiFouShuiShangZuoYe, ShiFouYeJianZuoYe, ShiFouJiuZK, ShuiWeiShenDu, "
                     "ShuiLeiXing, ChangDiMiaoShu, g_TuCeng.TuShiLeiXing, g_TuCeng.TuCengLeiXingXuHao AS KnownLayerType "
                     " from g_ZuanKongMX INNER JOIN g_ZuanKong ON "
                     " g_ZuanKongMX.ZuanKongXuHao=g_ZuanKong.ZuanKongXuHao AND "
                     " g_ZuanKongMX.GongChengXuHao=g_ZuanKong.GongChengXuHao AND "
                     " g_ZuanKongMX.BiaoZhunXuHao=g_ZuanKong.BiaoZhunXuHao "
                     " LEFT JOIN g_TuCeng ON g_ZuanKongMX.GongChengXuHao=g_TuCeng.GongChengXuHao AND "
                     " g_ZuanKongMX.BiaoZhunXuHao=g_TuCeng.BiaoZhunXuHao AND "
                     " g_ZuanKongMX.TuCengLeiXingXuHao = g_TuCeng.TuCengLeiXingXuHao "
                     " Where g_ZuanKongMX.GongChengXuHao=? AND g_ZuanKongMX.BiaoZhunXuHao=? AND g_ZuanKong.ShiFouCanYu=1 "
                     " Order By g_ZuanKongMX.ZuanKongXuHao,g_ZuanKongMX.CengXuHao,g_ZuanKongMX.rowid",
                     {"g_ZuanKongMX.ZuanKongXuHao", "g_ZuanKong.ZuanKongBianHao", "KaiShiShenDu", "JieShuShenDu",
                      "TuCengLeiXingXuHao", "TuShiLeiXing", "KnownLayerType", "TuCengZuanTanLeiXing", "ShiFouChuiZhi",
                      "ShiFouKengDao", "ShiFouXianLuZuoYe", "ShiFouShuiShangZuoYe", "ShiFouYeJianZuoYe", "ShiFouJiuZK",
                      "ShuiWeiShenDu", "ShuiLeiXing", "ChangDiMiaoShu"},
                     projectCategory);
    rows += readRows(db,
                     "Select g_TanJing.TanJingXuHao, g_TanJing.TanJingBianHao, g_TanJingMX.KaiShiShenDu, "
                     " g_TanJingMX.JieShuShenDu, "
                     " g_TanJingMX.TuCengLeiXingXuHao, ShiFouXianLuZuoYe, ShiFouJiuZK, ShuiWeiShenDu, ChangDiMiaoShu "
                     " from g_TanJingMX, g_TanJing "
                     " Where g_TanJingMX.GongChengXuHao=? AND g_TanJingMX.BiaoZhunXuHao=? AND "
                     " g_TanJingMX.TanJingXuHao=g_TanJing.TanJingXuHao AND  g_TanJing.ShiFouCanYu=1 AND "
                     " g_TanJingMX.GongChengXuHao=g_TanJing.GongChengXuHao AND "
                     " g_TanJingMX.BiaoZhunXuHao=g_TanJing.BiaoZhunXuHao "
                     " Order By g_TanJingMX.TanJingXuHao,g_TanJingMX.CengXuHao,g_TanJingMX.rowid",
                     {"g_TanJing.TanJingXuHao", "g_TanJing.TanJingBianHao", "KaiShiShenDu", "JieShuShenDu",
                      "TuCengLeiXingXuHao", "ShiFouXianLuZuoYe", "ShiFouJiuZK", "ShuiWeiShenDu", "ChangDiMiaoShu"},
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
                         "g_YuanWeiCS.ChangDiMiaoShu, g_YuanWeiCS.ShiFouJiuZK from g_YuanWeiCS CROSS JOIN g_YuanWeiMX1 Where "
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
    const std::vector<std::string> tables = {"g_ZuanKongDKTJ", "g_ZuanKongTJ", "g_TanJingDKTJ", "g_TanJingTJ"};
    for (auto _ : state)
        if (!computeTables(state, calculator, tables))
            return;
    heap.report(state);
    state.counters["rows_written"] = static_cast<double>(rowsOf(bench.db, tables));
}
// Argument: the option ALL_TJ_DK (1, the default: a summary computes its per-hole table again,
// unless its engine has just computed it and nothing has changed since, as here).
BENCHMARK(BM_ComputeHoleTables)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The ten statistics tables in the order of the all-statistics command.
std::vector<std::string> statisticsTables()
{
    std::vector<std::string> tables;
    for (const StatTableInfo& table : StatTableRegistry::Tables())
        tables.emplace_back(table.tableName);
    return tables;
}

// The tables the statistics write: the ten tables and the sums.
std::vector<std::string> writtenTables()
{
    std::vector<std::string> tables = statisticsTables();
    tables.emplace_back("g_TJResult");
    return tables;
}

// The rows of the project in the tables the statistics write; -1 when a table cannot be read.
long rowsWritten(CADODataBase& db)
{
    long written = 0;
    for (const std::string& table : writtenTables()) {
        const long rows = readRows(db, "Select * from " + table + " Where GongChengXuHao=?", {}, {kProject});
        if (rows < 0)
            return -1;
        written += rows;
    }
    return written;
}

// What the statistics wrote into one table, to be written again by the floor: the columns and
// the project's rows in the order written.
struct WrittenRows
{
    std::string floorTable;
    std::string insert;
    std::vector<std::vector<DbValue>> rows;
};

// Makes bench_floor_<table> like table (its columns, checks and indexes) for each table the
// statistics write, and keeps the project's rows of table as the statistics last wrote them.
bool prepareFloorTables(sqlite3* db, std::vector<WrittenRows>& out)
{
    for (const std::string& table : writtenTables()) {
        WrittenRows written;
        written.floorTable = "bench_floor_" + table;
        std::vector<std::string> definitions;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL ORDER BY type DESC",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            definitions.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (definitions.empty() || !run(db, "DROP TABLE IF EXISTS " + written.floorTable))
            return false;
        // "CREATE TABLE g_ZuanKongTJ (" and "CREATE INDEX ix_g_ZuanKongTJ ON g_ZuanKongTJ (": every
        // name of the table becomes the floor's.
        for (std::string sql : definitions) {
            for (std::size_t at = 0; (at = sql.find(table, at)) != std::string::npos; at += written.floorTable.size())
                sql.replace(at, table.size(), written.floorTable);
            if (!run(db, sql))
                return false;
        }
        std::string columns;
        std::string marks;
        sqlite3_prepare_v2(db, ("SELECT * FROM " + table + " WHERE GongChengXuHao = ? ORDER BY rowid").c_str(), -1,
                           &st, nullptr);
        sqlite3_bind_int(st, 1, kProject);
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            columns += std::string(c ? ", " : "") + sqlite3_column_name(st, c);
            marks += c ? ",?" : "?";
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<DbValue> row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(st, c)));
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(st, c));
                    break;
                case SQLITE_TEXT:
                    row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
                    break;
                default:
                    row.emplace_back();
                    break;
                }
            }
            written.rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        written.insert = "INSERT INTO " + written.floorTable + " (" + columns + ") VALUES (" + marks + ")";
        out.push_back(std::move(written));
    }
    return true;
}

// Writes the rows the statistics wrote into the floor's tables (inserts: their prepared inserts),
// each table's rows of the project deleted first, in one transaction; the rows written.
// Kept out of line, so that a profile can count it alone.
[[gnu::noinline]] long writeFloorRows(sqlite3* db, const std::vector<WrittenRows>& tables, const std::vector<sqlite3_stmt*>& inserts)
{
    long written = 0;
    run(db, "BEGIN IMMEDIATE");
    for (std::size_t t = 0; t < tables.size(); ++t) {
        run(db, "DELETE FROM " + tables[t].floorTable + " WHERE GongChengXuHao = " + std::to_string(kProject));
        sqlite3_stmt* insert = inserts[t];
        for (const std::vector<DbValue>& row : tables[t].rows) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                const int at = static_cast<int>(c) + 1;
                switch (row[c].type()) {
                case DbValue::Type::Integer:
                    sqlite3_bind_int64(insert, at, row[c].integer());
                    break;
                case DbValue::Type::Real:
                    sqlite3_bind_double(insert, at, row[c].real());
                    break;
                case DbValue::Type::Text:
                    sqlite3_bind_text(insert, at, row[c].text().c_str(), -1, SQLITE_STATIC);
                    break;
                default:
                    sqlite3_bind_null(insert, at);
                    break;
                }
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
            ++written;
        }
    }
    run(db, "COMMIT");
    return written;
}

// The floor of the ten tables: every input row read once (as above), and the rows the statistics
// write written again into tables made like theirs (the statistics run once first, untimed, to
// leave them).
void BM_Floor(benchmark::State& state)
{
    BenchDatabase* ready = readyDatabase(state);
    if (!ready)
        return;
    BenchDatabase& bench = *ready;
    sqlite3* db = bench.db.Handle();
    {
        FeeSession session = benchSession(bench.db, 0);
        CStatCalculator calculator(session);
        if (!computeTables(state, calculator, statisticsTables()))
            return;
    }
    std::vector<WrittenRows> tables;
    if (!prepareFloorTables(db, tables)) {
        state.SkipWithError("the floor's tables could not be made");
        return;
    }
    std::vector<sqlite3_stmt*> inserts;
    for (const WrittenRows& table : tables) {
        inserts.push_back(nullptr);
        sqlite3_prepare_v2(db, table.insert.c_str(), -1, &inserts.back(), nullptr);
    }
    long read = 0;
    long written = 0;
    HeapCounters heap;
    for (auto _ : state) {
        read = readHoleInputs(bench.db) + readOtherInputs(bench.db);
        written = writeFloorRows(db, tables, inserts);
    }
    for (sqlite3_stmt* insert : inserts)
        sqlite3_finalize(insert);
    state.counters["rows_read"] = static_cast<double>(read);
    state.counters["rows_written"] = static_cast<double>(written);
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
    const std::vector<std::string> all = statisticsTables();
    HeapCounters heap;
    for (auto _ : state)
        if (!computeTables(state, calculator, all))
            return;
    heap.report(state);
    // The input rows (as the floor reads them), and the rows written by the last run: the ten
    // tables and the sums.
    state.counters["rows_read"] = static_cast<double>(readHoleInputs(bench.db) + readOtherInputs(bench.db));
    state.counters["rows_written"] = static_cast<double>(rowsWritten(bench.db));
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
    const std::vector<std::string> all = statisticsTables();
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
    state.counters["boreholes"] = boreholes;
    CADODataBase written;
    if (written.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path.string() + ";"))
        state.counters["rows_written"] = static_cast<double>(rowsWritten(written));
    written.Close();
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
    state.counters["rows_written"] = static_cast<double>(rowsOf(bench.db, {table.tableName}));
}
BENCHMARK(BM_ComputeOneTable)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);
} // namespace

// The heap behaves as in the programs, which set it so at their start (TQ_Main, tqadmin): without
// it every new engine had the system hand out again the 10 MB the engine before gave back.
int main(int argc, char** argv)
{
    HeapSettings::KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
