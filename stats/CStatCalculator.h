#pragma once
// CStatCalculator: the statistics and fee engine. For one project it turns the project tables
// (g_ prefix) and the project's price library (u_ prefix) into the statistics tables: per item
// (borehole, test pit, ...) and per depth band it finds the base price (DanJia), the additional
// adjustment coefficient (XiShu) and the amount JinE = r1(r3(XiShu) × r3(DanJia) × r3(ShuLiang)),
// writes the rows into the item's statistics table and, per pass, one sum row into g_TJResult
// (HaveJiuZuanKong 1: all participating holes, 0: new holes only). Every figure can be redone by
// hand from the project's rows and its library.
//
// The engine is a short-lived object of the command that computes (or a member of the report
// export). It works on the command's FeeSession, which it keeps by reference: the fee connection,
// the project number, the chosen work categories, the options and the progress sink, as they are
// when a computation starts; the engine reads no program globals. It shows nothing itself: each
// computation returns a Status, and the command reports a failure once.
//
// Every public computation runs in one transaction (a savepoint when another computation of the
// engine is already running, as when the summary first recomputes the per-hole table): when it
// fails, the table, its summary and its g_TJResult rows keep what they held before, and the
// Status says why. Look-ups of the library are cached for one computation and one project.

#include "platform/Status.h"
#include "db/CADODataBase.h"
#include "db/FeeSession.h"
#include "db/LibraryLookups.h"
#include "stats/StatPricing.h"
#include "stats/StatRow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CADODataBase;
class IProgress;
class StatFieldReader;
class StatPassRoutine;
struct StatPassBuffers;
struct StatHoleItem;
struct StatLookupCache;
struct StatTableLayout;

// What one computation could not price, per statistics table: the rows computed stay as they
// are, the counts tell the user that the fee is short and why. Counted in the all-holes pass only
// (the new-holes pass prices a subset of the same items).
struct StatUnpricedCount
{
    // The statistics table whose routine met the items.
    std::string table;
    // Items (layer intervals, samples, laboratory tests, in-situ test intervals) that no price row
    // took: no band, grade, sampler or item of the library fits them, or the library lacks their
    // layer type, sampler, test item or price table.
    long unmatchedItems = 0;
    // Pieces priced from a price row whose price is empty (NULL): they count with price 0.
    long emptyPrices = 0;
};

class CStatCalculator
{
public:
    // The engine of one command's session (kept by reference: it must outlive the engine).
    explicit CStatCalculator(FeeSession& session);
    ~CStatCalculator();
    CStatCalculator(const CStatCalculator&) = delete;
    CStatCalculator& operator=(const CStatCalculator&) = delete;

    // The session computed for. A negative project number (no project open) makes ComputeTable
    // refuse, and the routines compute nothing; a routine whose work category (BiaoZhunXuHao 0 to
    // 14) the session has not chosen does nothing: it neither deletes nor writes.
    const FeeSession& Session() const { return m_session; }
    int GetProjectNo() const { return m_session.projectNo; }

    // Computes one statistics table, named without regard to case, by its entry in
    // StatTableRegistry: the routine of a two-pass table runs for pass 1, then for pass 0
    // (g_ZuanKongDKTJ: StatZuanKongDK(1), then StatZuanKongDK(0)); a summary table's runs once
    // (g_ZuanKongTJ: StatZuanKong()). It refuses (an error, nothing changed) while no project is set
    // or no work category at all; a project whose categories exclude the table's category computes
    // nothing for it and is ok. A table recognised without a routine yet fails with a message and
    // nothing is changed. Any other name does nothing and is ok. All routines of one call run
    // in one transaction: on failure nothing of the call stays. Inside it, before anything is
    // written, the session's project must still be the one chosen (its number and code; another
    // program may have deleted or replaced it): otherwise it refuses and says so. GetUnpricedCounts()
    // then tells what it could not price.
    Status ComputeTable(const std::string& tableName);
    // The name is one of the statistics tables of StatTableRegistry (without regard to case).
    static bool IsStatisticsTable(const std::string& tableName);

    // Per-hole statistics of the boreholes for one pass (1 all participating holes, 0 new holes
    // only): pass 1 replaces the project's category-0 rows of g_ZuanKongDKTJ, both passes replace
    // their g_TJResult sum ("g_ZuanKongDKTJ", HaveJiuZuanKong = pass), and the project's
    // g_TJResult rows are renumbered 1..n.
    Status StatZuanKongDK(int haveJiuZuanKong);
    // Replaces the category-0 rows of g_ZuanKongTJ by the per-hole rows merged over all holes.
    // Recomputes g_ZuanKongDKTJ (both passes) first when it has no rows for the project or when
    // the option ALL_TJ_DK is on; but not when ComputeTable of this engine has just computed and
    // kept it and nothing it was computed from can have changed since (HoleTableCurrent): its rows
    // and sums then stand as a recomputation would write them, and what it could not price is
    // counted again. Writes no g_TJResult row.
    Status StatZuanKong();
    // The same for test pits: g_TanJingDKTJ ("g_TanJingDKTJ" sums) and g_TanJingTJ.
    Status StatTanJingDK(int haveJiuZuanKong);
    Status StatTanJing();

    // Sampling statistics for one pass: every participating sample (category 0) is one count,
    // priced by the first u_QuYangJJ row (in ShunXuHao order) of its sampler whose band holds its
    // depth; the samplers "扰动取土", "取岩芯样", "人工取样" and "取水" are priced whatever the
    // depth. Pass 1 replaces the project's g_QuYangTJ rows (merged by sampler, band, price and
    // coefficient), both passes replace their "g_QuYangTJ" sum; the new-holes pass leaves out the
    // samples of old holes (LoadHoleNumbers of the sample code).
    Status StatQuYang(int haveJiuZuanKong);
    // Laboratory statistics for one pass: every participating test (category 1) is priced from the
    // price table of its item's kind (ShiYanLeiXing 1..5) at JiJia per item, XiangShu items, plus
    // the extra prices its code asks for (ClassifyLabItem); merged by item, price and coefficient
    // into g_ShiNeiSYTJ (pass 1) and the "g_ShiNeiSYTJ" sums.
    Status StatShiNeiSY(int haveJiuZuanKong);
    // In-situ statistics of one test type and sub-kind for one pass (category 0): every tested
    // interval of the participating test points is priced by the u_YuanWeiCSJJ rows of its type,
    // its layer's grade and soil/rock kind and its depth band. ByLength counts metres (an interval
    // crossing a band end is cut there), ByCount one per test (counted in the band where it
    // starts). The first sub-kind of a test clears the table (pass 1) and the test's sums of the
    // pass; later sub-kinds ("重型", "超重型"; "双桥", "加测孔压") append their rows, numbered from 1
    // again, and their own sums. An unknown test name fails.
    Status StatInSituByLength(int haveJiuZuanKong, const std::string& testName, const std::string& subKind);
    Status StatInSituByCount(int haveJiuZuanKong, const std::string& testName, const std::string& subKind);
    // g_ShiZiBanTJ: "十字板剪切试验" by count, pass 1 then 0.
    Status StatShiZiBan();
    // g_JingTanTJ: "静力触探试验" by length, sub-kinds "单桥", "双桥", "加测孔压" (priced from the
    // "单桥" rows), pass 1 then the same three with 0.
    Status StatJingTan();
    // g_DongTanTJ: "圆锥动力触探试验" by length, sub-kinds "轻型", "重型", "超重型", pass 1 then 0.
    Status StatDongTan();

    // The old-hole flag (ShiFouJiuZK) of the hole a sample or test code belongs to: the hole
    // (borehole or test pit of category 0) whose code is the longest prefix of it, else the longest
    // code contained in it, codes compared as stored. 0 when no hole code fits, or when the hole
    // codes could not be read. "ZK10-1" belongs to ZK10, never to ZK1.
    int LoadHoleNumbers(const std::string& code);
    // QuYangQiXuHao of the sampler named (blanks trimmed) in the project and category: the first
    // such row as stored, the name compared as its column's collation compares (LibraryLookups,
    // Matching::ColumnCollation); -1 when there is none.
    int GetSamplerIndex(const std::string& name, int project, int category);
    // 1 when the laboratory test code asks for an extra price on this item, else 0; count receives
    // the number of extra prices (1 unless the code gives another). The first of these texts found
    // in the code decides: "-002" (颗粒分析·密度计法), "-回弹指数" (标准固结·快速法 or 慢速法),
    // "-四级荷载" (压缩·快速法 or 慢速法; "-四级荷载-3" counts 3), "-重塑土" (无侧限抗压强度·应变法
    // or 测灵敏度, 直接剪切·快剪, 固结快剪 or 固结慢剪).
    int ClassifyLabItem(const std::string& code, int itemNo, int& count);

    // What the last computation (the last ComputeTable call, or routine called on its own) could
    // not price, one entry per table that met such items, in the order met.
    const std::vector<StatUnpricedCount>& GetUnpricedCounts() const { return m_unpriced; }

    // Merges equal pieces in place, keeping the order of each group's first row; every field but
    // the summed quantity is that first row's. Two rows are equal when their depth number, grade
    // number and soil/rock flag are equal (mode 1 also the item number) and their coefficients
    // and unit prices each differ by less than 0.001, always compared with the group's first row.
    // A null array or another mode leaves the array as it is.
    // Mode 2, rows as (band, quantity, unit price), all else equal:
    //   (1, 3, 10.0) (1, 2, 10.0005) (2, 1, 12.0) (1, 4, 10.002) -> (1, 5, 10.0) (2, 1, 12.0) (1, 4, 10.002)
    static void MergeStatRows(StatRowArray* rows, int mode);

    // The amount of a written row: r1(r3(coefficient) × r3(unitPrice) × r3(quantity)), multiplied
    // in that order, where rN rounds to N decimals as the number is read (half away from zero).
    // 1.2, 10.5, 3.3333 -> 1.2 × 10.5 × 3.333 = 41.9958 -> 42.0.
    static double StatAmount(double coefficient, double unitPrice, double quantity);

    // Sign kind of a depth-bound text (see DepthBands): 1 inclusive, 0 exclusive, -1 no sign.
    static int IsInclusiveSymbol(const std::string& sign);
    // 1 when the site description is, as a whole and without regard to case, one of "岩溶",
    // "洞穴", "泥石流", "滑坡", "沙漠", "山前洪积裙", "复杂场地"; else 0.
    static int IsComplexSite(const std::string& description);
    // The project's elevation (mean of QiShiGaoCheng and ZhongZhiGaoCheng; one of them when the
    // other is null), temperature (QiWen) and investment (TouZeE) from its first g_GongCheng row;
    // -1.0 for each value that is missing (and for all three when there is no row).
    void GetProjectConditions(double& elevation, double& temperature, double& investment);
    // Grade (JiBieXuHao, null 1) of a layer type of the project, from its g_TuCeng rows (the last
    // row wins). soilRock becomes 1 for soil (TuShiLeiXing 1 or null), else 0. A type without a
    // row gives grade 1 and leaves soilRock as the caller had it.
    int GetLayerGrade(int layerType, int& soilRock);

    // The combined adjustment coefficient of a piece: 1 + the sum of (factor - 1) over the factors
    // that the work record enables (elevation, temperature, hole direction, tunnel, line work, work
    // on water, night work, complex site, special drilling), each looked up in the project's
    // library for the item's investigation type. Static cone penetration multiplies the row's unit
    // price by its probe factors instead. Mode 1 returns the coefficient (and, for a beyond-depth
    // piece, multiplies row's unit price by the depth-step factor). Mode 2 cuts a beyond-depth
    // piece into one row per depth step, each priced row's unit price × multiplier^step, and
    // appends them to rows (work.pieceStart ends past the last cut); its result is not used.
    // row may be null only in mode 1 for a piece that is not beyond depth and no static cone test.
    double GetAdjustCoefficient(const std::string& itemName, const std::string& subName, StatWorkRecord& work,
                                StatRow* row, StatRowArray* rows, int mode);
    // Coefficient of the project's u_GaoChengXS (u_QiWenXS) row whose range holds the value: the
    // first row in order of its start, bounds by their signs; 1.0 when no row matches, the table
    // cannot be read or the row's coefficient is empty.
    double GetElevationCoefficient(double elevation);
    double GetTemperatureCoefficient(double temperature);
    // TiaoZhengXiShu of the first u_YTKTYYWFJTZXS row (in ShunXuHao order, joined with its depth
    // band) of the type whose two descriptions equal text1 and text2 without regard to case, and
    // whose band holds depth (any band when |depth| < 0.001). 1.0 when none matches.
    double GetSpecialCoefficient(int typeNo, std::string_view text1, std::string_view text2, double depth);
    // Additional laboratory price of a test item (u_ShiNeiSYZJJJ, category 1), filtered by the
    // texts that are not empty; the last row decides: ZengJiaJiJia1 for item 1 with "现场试验",
    // else ZengJiaJiJia1 + ZengJiaJiJia2. 1.0 when there is no row.
    double GetLabExtraPrice(int testItemNo, const std::string& text1, const std::string& text2);
    // XuHao of the project's first u_KanChaLX row of the category with these descriptions (blanks
    // trimmed; the second one only when not empty), compared as the columns' collation compares
    // them (LibraryLookups, Matching::ColumnCollation: without regard to case in a database built
    // by this program, exactly where a column lacks the collation); -1 when none. A number that
    // cannot be read fails the computation (StatFieldReader). Cached per computation.
    int FindInvestigationType(const std::string& text1, const std::string& text2, int category);
    // ShiYanXiangMuXuHao of the project's u_ShiNeiSYXM row likewise, -1 when none.
    int FindLabTestItem(const std::string& text1, const std::string& text2, int category);

private:
    struct HoleKind;
    // The routines as the pass runner runs them (one file each).
    class HolePass;
    class HoleSummaryPass;
    class SamplePass;
    class LabPass;
    class InSituPass;

    // Marks one computation of this engine for its duration; the outermost one starts with
    // empty caches, so every command reads the library as it is now.
    class ComputationScope
    {
    public:
        explicit ComputationScope(CStatCalculator& calculator) : m_calculator(calculator)
        {
            calculator.EnterComputation();
        }
        ~ComputationScope() { m_calculator.LeaveComputation(); }
        ComputationScope(const ComputationScope&) = delete;
        ComputationScope& operator=(const ComputationScope&) = delete;

    private:
        CStatCalculator& m_calculator;
    };
    void EnterComputation();
    void LeaveComputation();
    // Keeps the reader's failure as the computation's, unless one is kept already: a look-up
    // that meets a value it cannot read answers with its fallback, and the routine that asked
    // fails when it ends (RoutineTransaction::Finish).
    void KeepReadError(const StatFieldReader& reader);
    void KeepReadError(const std::string& error);

    static const HoleKind& Boreholes();
    static const HoleKind& TestPits();
    // 0 boreholes, 1 test pits.
    static std::size_t HoleKindIndex(const HoleKind& kind);

    // A project is open (number not negative) and it has chosen the work category.
    bool CategoryChosen(int category) const;
    StatLookupCache& Cache();
    // Runs one pass of a routine (StatPassRunner.h): the skeleton every routine shares.
    Status RunPass(StatPassRoutine& routine, int pass);
    // The working space of the pass about to run, kept from pass to pass.
    StatPassBuffers& PassBuffers();
    Status StatHolesDK(const HoleKind& kind, int pass);
    bool ReadHoleItems(const HoleKind& kind, int category, const std::vector<StatHoleItem>*& items,
                       std::string& error);
    Status StatHolesSummary(const HoleKind& kind);
    // The per-hole table of a kind as ComputeTable last computed it (both passes) and kept it, for
    // the session as it is, on a database that has not changed since: computing it again now
    // would write every row and sum as they stand. Asked only under the database's write lock, so
    // no other connection can change it before the summary has read it.
    bool HoleTableCurrent(const HoleKind& kind) const;
    // Notes the per-hole table ComputeTable has just computed and kept (HoleTableCurrent); stamp
    // is the database's as it was computed, taken before the commit that kept it.
    void NoteHoleTable(const std::string& tableName, const CADODataBase::ChangeStamp& stamp);
    // Counts again what the per-hole table's computation could not price, as computing it again
    // would.
    void RecountHoleTable(const HoleKind& kind);
    // Appends rows to a statistics table with the columns of its layout (|quantity| below 0.001
    // skipped, ShunXuHao = index + 1, rounded values); sum receives the amounts written. A per-hole
    // table's rows are also kept as written, for its summary (m_writtenHoleRows).
    bool AppendStatRows(const std::string& table, const StatTableLayout& layout, int category,
                        const StatRowArray& rows, double& sum, std::string& error);
    // The end of a pass that priced rows: pass 1 appends them to the table (AppendStatRows), pass 0
    // sums the amounts of all of them; then the pass's g_TJResult sum of the table is added
    // and the project's sums are renumbered 1..n.
    bool WritePassResult(const std::string& table, const StatTableLayout& layout, int category, int pass,
                         const StatRowArray& rows, std::string& error);
    // Adds to the counts of what the current computation could not price, in the all-holes pass
    // only (the new-holes pass meets a part of the same items again).
    void CountUnpriced(const std::string& table, int pass, long unmatchedItems, long emptyPrices);
    // Reads the hole codes and old-hole flags of the project once per computation (LoadHoleNumbers).
    bool ReadHoleFlags(std::string& error);
    // The number of the library item (LibraryLookups::OpenItem with the columns' collation), read
    // and checked by StatFieldReader (a failure is kept as the computation's); -1 when none.
    int FindLibraryNumber(LibraryLookups::Item item, const std::string& text1, const std::string& text2, int project,
                          int category);
    // FindInvestigationType without the memo of the last look-up.
    int FindInvestigationTypeOnce(const std::string& text1, const std::string& text2, int category);
    // Additional laboratory price (GetLabExtraPrice), or nothing when no row fits.
    std::optional<double> FindLabExtraPrice(int testItemNo, const std::string& text1, const std::string& text2);
    Status StatInSitu(int pass, const std::string& testName, const std::string& subKind, bool byCount);
    bool AppendResultRow(int category, const std::string& tableName, int pass, double sum, std::string& error);
    bool RenumberResultRows(std::string& error);
    bool ReadMaxResultNo(int& max1, std::string& error);
    double RangeCoefficient(bool elevation, double value);

    FeeSession& m_session;
    // The session's fee connection.
    CADODataBase& m_database;
    // Depth of nested computations; the caches are emptied when the outermost one starts.
    int m_nComputationDepth = 0;
    std::unique_ptr<StatLookupCache> m_pCache;
    // What the current (or last) computation could not price.
    std::vector<StatUnpricedCount> m_unpriced;
    // The first value the current computation could not read ("" while none).
    std::string m_strReadError;
    // Working space kept between passes and computations: one set per depth of nested passes,
    // and the depth steps of the piece being cut (GetAdjustCoefficient).
    std::vector<std::unique_ptr<StatPassBuffers>> m_passBuffers;
    int m_nPassDepth = 0;
    // The all-holes passes of the current computation that wrote their rows, for the routine's
    // new-holes pass (RunPass): by the routine's PassKey, its count items (from items in
    // m_pricedItems) and where the rows it priced each of them into before the merge begin in
    // m_pricedRows (from starts in m_pricedRowStarts, one more for the end of the last). Emptied
    // when a computation starts; their memory is kept for the next.
    struct PricedPass
    {
        std::string key;
        std::size_t items = 0;
        std::size_t starts = 0;
        std::size_t count = 0;
    };
    std::vector<PricedPass> m_pricedPasses;
    std::vector<std::size_t> m_pricedItems;
    std::vector<std::size_t> m_pricedRowStarts;
    StatRowArray m_pricedRows;
    const PricedPass* FindPricedPass(const std::string& key) const;
    std::vector<StatPricing::StepPiece> m_stepPieces;
    // The per-hole tables (boreholes, test pits) as ComputeTable last computed them: the session's
    // project, categories and options then, the database's stamp as they were computed, and what
    // they could not price.
    struct HoleTableRecord
    {
        bool valid = false;
        int projectNo = 0;
        CategoryFlags categories{};
        StatOptions options;
        CADODataBase::ChangeStamp stamp;
        std::vector<StatUnpricedCount> unpriced;
        // The rows of the table as its all-holes pass wrote them (in ShunXuHao order, the values
        // rounded as stored), when that pass ran in the computation noted.
        bool rowsKept = false;
        StatRowArray rows;
    };
    std::array<HoleTableRecord, 2> m_holeTables;
    // The rows the all-holes pass of a per-hole table writes in the current computation, noted
    // with the table when the computation is kept (NoteHoleTable). filled: the pass has run.
    struct WrittenHoleRows
    {
        bool filled = false;
        StatRowArray rows;
    };
    std::array<WrittenHoleRows, 2> m_writtenHoleRows;
    // Where the rows written to table (of category) are kept while its all-holes pass runs; null
    // for any other table, category or pass.
    WrittenHoleRows* WrittenHoleRowsOf(const std::string& table, int category);
};
