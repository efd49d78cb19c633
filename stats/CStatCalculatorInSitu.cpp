// In-situ test statistics: standard penetration (g_BiaoGuanTJ), dynamic cone penetration
// (g_DongTanTJ), static cone penetration (g_JingTanTJ) and vane shear (g_ShiZiBanTJ), with one
// g_TJResult sum per test type, sub-kind and pass.
//
// Every tested interval of a participating test point is priced by the price rows of its test type
// (u_YuanWeiCSJJ) whose grade and soil/rock kind are those of its layer: a row whose band holds the
// rest of the interval takes it whole; a row whose band holds only its start takes it up to the
// band's end, and the rest starts again 0.0001 m lower. The cone tests count metres; standard
// penetration and vane shear count one per test:
//   interval 5..15 m over bands [0, 10] and (10, open): by length 5 m + 4.9999 m, by count 1 in
//   the band [0, 10], where it starts.
// Static cone penetration with a double-bridge probe or with pore pressure measured is priced from
// the single-bridge rows; its probe factors multiply the unit price (GetAdjustCoefficient).

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DepthBands.h"
#include "stats/CStatCalculator.h"
#include "stats/RoutineTransaction.h"
#include "stats/StatPassRunner.h"
#include "stats/StatLookupCache.h"
#include "stats/StatSupport.h"

#include <algorithm>
#include <map>
#include <utility>

using namespace statdetail;

namespace
{
constexpr int kFieldWork = 0;

const char* const kStandardPenetration = "标准贯入试验";
const char* const kVaneShear = "十字板剪切试验";
const char* const kStaticCone = "静力触探试验";
const char* const kDynamicCone = "圆锥动力触探试验";

// The statistics table of a test name; null for a name that is no in-situ test.
const char* TableOf(const std::string& testName)
{
    static const std::pair<const char*, const char*> tables[] = {{kStandardPenetration, "g_BiaoGuanTJ"},
                                                                 {kVaneShear, "g_ShiZiBanTJ"},
                                                                 {kStaticCone, "g_JingTanTJ"},
                                                                 {kDynamicCone, "g_DongTanTJ"}};
    for (const auto& [name, table] : tables)
        if (EqualsNoCase(testName, name))
            return table;
    return nullptr;
}

// A row of u_YuanWeiCSJJ with its band; an empty column reads as its default, in every row afresh.
struct InSituPrice
{
    // The band; number is the row's ShenDuXuHao.
    DepthDivision band;
    // TuShiLeiBie: the layer grade the row prices.
    int grade = -1;
    // TuShiHuaFen, truncated: the soil/rock kind the row prices (1 soil, 0 rock).
    int soilRock = -1;
    // ShouFeiJiJia; 0 when empty.
    double price = 0.0;
    bool priceEmpty = false;
};

bool ReadInSituPrices(CADODataBase& database, int project, int category, int type, std::vector<InSituPrice>& prices,
                      std::string& error)
{
    CADORecordset rows(&database);
    // Rows of one grade and band start keep the order they were added in.
    if (!rows.Open("Select u_YuanWeiCSJJ.*,u_ShenDuHF.* from u_YuanWeiCSJJ,u_ShenDuHF "
                   " Where u_YuanWeiCSJJ.GongChengXuHao=? AND u_YuanWeiCSJJ.BiaoZhunXuHao=? AND "
                   " u_YuanWeiCSJJ.XuHao=? AND u_YuanWeiCSJJ.ShenDuXuHao=u_ShenDuHF.ShenDuXuHao AND "
                   " u_YuanWeiCSJJ.GongChengXuHao=u_ShenDuHF.GongChengXuHao AND "
                   " u_YuanWeiCSJJ.BiaoZhunXuHao=u_ShenDuHF.BiaoZhunXuHao "
                   " Order By u_YuanWeiCSJJ.TuShiLeiBie,u_ShenDuHF.ShenDuQiShiZhi,u_YuanWeiCSJJ.rowid",
                   CADORecordset::openQuery, {project, category, type})) {
        error = RecordsetError(rows);
        return false;
    }
    int depthNo = -1, grade = -1, kind = -1, price = -1;
    BandFields band;
    if (!ResolveFields(rows,
                       {{"u_YuanWeiCSJJ.ShenDuXuHao", &depthNo},
                        {"u_YuanWeiCSJJ.TuShiLeiBie", &grade},
                        {"u_YuanWeiCSJJ.TuShiHuaFen", &kind},
                        {"u_YuanWeiCSJJ.ShouFeiJiJia", &price}},
                       error) ||
        !ResolveBandFields(rows, band, error))
        return false;
    StatFieldReader reader(rows, rows.FindField("u_YuanWeiCSJJ.ShunXuHao"));
    for (; !rows.IsEof(); rows.MoveNext()) {
        // Mend: every row is read afresh; an empty column used to keep the previous row's value.
        InSituPrice row;
        row.band = ReadBand(reader, band, reader.Int(depthNo, -1));
        row.grade = reader.Int(grade, -1);
        row.soilRock = reader.Int(kind, -1);
        row.price = reader.Price(price, row.priceEmpty);
        prices.push_back(row);
    }
    error = reader.Error();
    return reader.Ok();
}

// The tests of the type first, then their intervals (CROSS JOIN keeps that order): walked the
// other way round, every interval of the project was joined to its test for each type and the
// result sorted, the most of an in-situ table's time.
bool ReadInSituItems(CADODataBase& database, int project, int category, int type, std::vector<StatInSituItem>& items,
                     std::string& error)
{
    CADORecordset recordset(&database);
    if (!recordset.Open("Select g_YuanWeiMX1.YuanWeiXuHao, g_YuanWeiMX1.KaiShiShenDu, g_YuanWeiMX1.JieShuShenDu, "
                        " g_YuanWeiMX1.TuCengLeiXingXuHao, g_YuanWeiCS.YuanWeiBianHao, g_YuanWeiCS.ShuiWeiShenDu, "
                        " g_YuanWeiCS.ShiFouXianLuZuoYe, g_YuanWeiCS.ShiFouShuiShangZuoYe, g_YuanWeiCS.ShuiLeiXing, "
                        " g_YuanWeiCS.ChangDiMiaoShu, g_YuanWeiCS.ShiFouJiuZK from g_YuanWeiCS CROSS JOIN g_YuanWeiMX1 "
                        " Where g_YuanWeiMX1.GongChengXuHao=? AND g_YuanWeiMX1.BiaoZhunXuHao=? AND "
                        " g_YuanWeiCS.XuHao=? AND g_YuanWeiCS.ShiFouCanYu=1 AND "
                        " g_YuanWeiMX1.YuanWeiXuHao=g_YuanWeiCS.YuanWeiXuHao AND "
                        " g_YuanWeiMX1.GongChengXuHao=g_YuanWeiCS.GongChengXuHao AND "
                        " g_YuanWeiMX1.BiaoZhunXuHao=g_YuanWeiCS.BiaoZhunXuHao "
                        " Order By g_YuanWeiCS.YuanWeiXuHao,g_YuanWeiMX1.CengXuHao,g_YuanWeiMX1.rowid",
                        CADORecordset::openQuery, {project, category, type})) {
        error = RecordsetError(recordset);
        return false;
    }
    int point = -1, start = -1, end = -1, layer = -1, code = -1, waterDepth = -1, line = -1, water = -1,
        waterKind = -1, site = -1, old = -1;
    if (!ResolveFields(recordset,
                       {{"g_YuanWeiMX1.YuanWeiXuHao", &point},
                        {"g_YuanWeiMX1.KaiShiShenDu", &start},
                        {"g_YuanWeiMX1.JieShuShenDu", &end},
                        {"g_YuanWeiMX1.TuCengLeiXingXuHao", &layer},
                        {"g_YuanWeiCS.YuanWeiBianHao", &code},
                        {"g_YuanWeiCS.ShuiWeiShenDu", &waterDepth},
                        {"g_YuanWeiCS.ShiFouXianLuZuoYe", &line},
                        {"g_YuanWeiCS.ShiFouShuiShangZuoYe", &water},
                        {"g_YuanWeiCS.ShuiLeiXing", &waterKind},
                        {"g_YuanWeiCS.ChangDiMiaoShu", &site},
                        {"g_YuanWeiCS.ShiFouJiuZK", &old}},
                       error))
        return false;
    items.reserve(static_cast<std::size_t>(recordset.GetRecordCount()));
    StatFieldReader reader(recordset, code, point);
    for (; !recordset.IsEof(); recordset.MoveNext()) {
        StatInSituItem item;
        item.pointNo = reader.Int(point, -1);
        reader.Interval(start, end, -1.0, item.start, item.end);
        item.layerType = reader.Int(layer, -1);
        item.code = reader.Text(code);
        item.waterDepth = reader.Double(waterDepth, -1.0);
        item.lineWork = reader.Int(line, -1);
        item.onWater = reader.Int(water, -1);
        item.waterKind = reader.Int(waterKind, -1);
        item.site = reader.Text(site);
        // The new-holes pass takes the points whose ShiFouJiuZK = 0 holds (not null).
        item.newHole = reader.Double(old, -1.0) == 0.0;
        items.push_back(std::move(item));
    }
    error = reader.Error();
    return reader.Ok();
}

// The probe of a static cone test, from its code: "双桥" a double-bridge probe (vertical flag 0),
// "加测孔压" with "单桥" or "双桥" pore pressure measured (tunnel flag 1). -1: not said.
void ConeFlags(const std::string& code, int& vertical, int& tunnel)
{
    const std::string text = Trim(code);
    const bool doubleBridge = text.find("双桥") != std::string::npos;
    const bool singleBridge = text.find("单桥") != std::string::npos;
    const bool porePressure = text.find("加测孔压") != std::string::npos;
    vertical = doubleBridge ? 0 : -1;
    tunnel = porePressure && (singleBridge || doubleBridge) ? 1 : -1;
}
} // namespace

Status CStatCalculator::StatInSituByLength(int haveJiuZuanKong, const std::string& testName,
                                           const std::string& subKind)
{
    return StatInSitu(haveJiuZuanKong, testName, subKind, false);
}

Status CStatCalculator::StatInSituByCount(int haveJiuZuanKong, const std::string& testName,
                                          const std::string& subKind)
{
    return StatInSitu(haveJiuZuanKong, testName, subKind, true);
}

Status CStatCalculator::StatShiZiBan()
{
    ComputationScope scope(*this);
    RoutineTransaction routine(m_database, "g_ShiZiBanTJ", m_strReadError);
    if (!routine.IsActive())
        return routine.FailOnDatabase();
    for (int pass : {1, 0})
        if (Status status = StatInSituByCount(pass, kVaneShear, ""); !status)
            return status;
    return routine.Finish();
}

Status CStatCalculator::StatJingTan()
{
    ComputationScope scope(*this);
    RoutineTransaction routine(m_database, "g_JingTanTJ", m_strReadError);
    if (!routine.IsActive())
        return routine.FailOnDatabase();
    for (int pass : {1, 0})
        for (const char* subKind : {"单桥", "双桥", "加测孔压"})
            if (Status status = StatInSituByLength(pass, kStaticCone, subKind); !status)
                return status;
    return routine.Finish();
}

Status CStatCalculator::StatDongTan()
{
    ComputationScope scope(*this);
    RoutineTransaction routine(m_database, "g_DongTanTJ", m_strReadError);
    if (!routine.IsActive())
        return routine.FailOnDatabase();
    for (int pass : {1, 0})
        for (const char* subKind : {"轻型", "重型", "超重型"})
            if (Status status = StatInSituByLength(pass, kDynamicCone, subKind); !status)
                return status;
    return routine.Finish();
}

// One pass of the statistics of one in-situ test type and sub-kind.
class CStatCalculator::InSituPass final : public StatPassRoutine
{
public:
    InSituPass(CStatCalculator& engine, const char* table, const std::string& testName, const std::string& subKind,
               bool byCount)
        : m_engine(engine), m_table(table), m_testName(testName), m_subKind(subKind), m_byCount(byCount),
          m_staticCone(EqualsNoCase(testName, kStaticCone))
    {
    }

    const char* Table() const override { return m_table; }
    // The sub-kinds of a test write one table.
    std::string PassKey() const override { return std::string(m_table) + "|" + m_subKind; }
    int Category() const override { return kFieldWork; }
    // The first sub-kind of a test clears the table and the test's sums of the pass; the later
    // ones append their rows and sums to it.
    Clearing Clears() const override
    {
        const bool appends =
            (EqualsNoCase(m_testName, kDynamicCone) && (m_subKind == "重型" || m_subKind == "超重型")) ||
            (m_staticCone && (m_subKind == "双桥" || m_subKind == "加测孔压"));
        return appends ? Clearing::Nothing : Clearing::PassRows;
    }
    std::string ProgressText(int pass) const override
    {
        const std::string text = "正在统计" + m_testName + (m_subKind.empty() ? "" : "的" + m_subKind) + "数据";
        return text + (pass == 1 ? "..." : "(仅新钻孔)...");
    }
    std::size_t ProgressPosition(std::size_t, std::size_t rows) const override { return rows + 1; }
    int MergeMode() const override { return 2; }
    // Every sub-kind numbers its rows from 1: the table keeps them beside the first sub-kind's.
    StatTableLayout Layout() const override
    {
        return {nullptr, "TuShiLeiXingXuHao", "ShenDuHuaFenXuHao", "TuShiLeiXing", "LeiXingXuHao", m_type};
    }

    Status ReadItems(StatPass& pass) override
    {
        m_type = m_engine.FindInvestigationType(m_testName, m_subKind, kFieldWork);
        StatLookupCache& cache = m_engine.Cache();
        auto cached = cache.inSituItems.find(m_type);
        if (cached == cache.inSituItems.end()) {
            std::vector<StatInSituItem> read = TakeKeptList(cache.storage.inSituItems);
            std::string error;
            if (!ReadInSituItems(m_engine.m_database, m_engine.m_session.projectNo, kFieldWork, m_type, read, error))
                return pass.Fail(error);
            cached = cache.inSituItems.emplace(m_type, std::move(read)).first;
        }
        m_items = &cached->second;
        AddPassItems(pass, *m_items, [&](const StatInSituItem& item) { return pass.pass == 1 || item.newHole; },
                     [](const StatInSituItem&) { return true; });
        return Status::Ok();
    }

    // The double-bridge and pore-pressure tests take the single-bridge prices when there are such.
    Status ReadPrices(StatPass& pass, bool& any) override
    {
        int priceType = m_type;
        if (m_staticCone && (m_subKind == "双桥" || m_subKind == "加测孔压")) {
            const int singleBridge = m_engine.FindInvestigationType(kStaticCone, "单桥", kFieldWork);
            if (singleBridge != -1)
                priceType = singleBridge;
        }
        std::string error;
        if (!ReadInSituPrices(m_engine.m_database, m_engine.m_session.projectNo, kFieldWork, priceType, m_prices,
                              error))
            return pass.Fail(error);
        any = !m_prices.empty();
        return Status::Ok();
    }

    Status PriceItem(StatPass& pass, std::size_t index) override
    {
        const StatInSituItem& item = (*m_items)[pass.Items()[index]];
        // A layer type the project does not know has no kind, and no price row takes it.
        int soilRock = -1;
        const int grade = m_engine.GetLayerGrade(item.layerType, soilRock);
        // Mend: only static cone tests read their probe from the code; a standard penetration
        // test whose code says "双桥" got the surcharge of an inclined hole.
        int vertical = -1, tunnel = -1;
        if (m_staticCone)
            ConeFlags(item.code, vertical, tunnel);
        const int complexSite = IsComplexSite(item.site);

        std::vector<StatPricing::BandPiece>& pieces = pass.buffers.pieces;
        pieces.clear();
        const CutRows* cut = nullptr;
        if (soilRock >= 0) {
            cut = &CutRowsOf(grade, soilRock);
            StatPricing::CutInterval(cut->rows, item.start, item.end, StatPricing::CutRule::Crossing, pieces);
        }
        if (pieces.empty())
            ++pass.unmatched;

        StatRowArray& rows = pass.Rows();
        StatWorkRecord& work = pass.work;
        for (const StatPricing::BandPiece& piece : pieces) {
            const InSituPrice& price = m_prices[cut->prices[piece.row]];
            if (price.priceEmpty)
                ++pass.emptyPrices;

            StatRow row = pass.NewRow();
            row.itemNo = item.pointNo;
            row.gradeNo = price.grade;
            row.depthNo = price.band.number;
            // Mend: a test counted by number that crosses a band end counts once, in the band
            // where it starts; it used to be counted nowhere and its fee was lost.
            row.quantity = m_byCount ? 1.0 : piece.end - piece.start;
            row.unitPrice = price.price;
            row.soilRock = soilRock;

            work.Reset();
            work.elevation = pass.elevation;
            work.temperature = pass.temperature;
            work.beyond = 0;
            work.divisionStart = price.band.start;
            work.divisionWidth = -1;
            work.pieceStart = piece.start;
            work.pieceEnd = piece.end;
            work.unitPrice = price.price;
            work.waterDepth = item.waterDepth;
            work.vertical = vertical;
            work.complexSite = complexSite;
            work.tunnel = tunnel;
            work.lineWork = item.lineWork;
            work.onWater = item.onWater;
            work.waterKind = item.waterKind;
            work.nightWork = -1;
            work.drillingKind = -1;
            // The static cone probe factors multiply the row's unit price here.
            row.coefficient = m_engine.GetAdjustCoefficient(m_testName, m_subKind, work, &row, &rows, 1);
            rows.push_back(row);
        }
        return Status::Ok();
    }

private:
    // The price rows of one layer grade and soil/rock kind, in their order, with their places
    // among all price rows. A test counted by number counts once, in its first band.
    struct CutRows
    {
        std::vector<StatPricing::CutRow> rows;
        std::vector<std::size_t> prices;
    };

    const CutRows& CutRowsOf(int grade, int soilRock)
    {
        const auto key = std::make_pair(grade, soilRock);
        auto found = m_cutRows.find(key);
        if (found != m_cutRows.end())
            return found->second;
        CutRows cut;
        for (std::size_t i = 0; i < m_prices.size(); ++i) {
            if (m_prices[i].grade != grade || m_prices[i].soilRock != soilRock)
                continue;
            cut.rows.push_back({m_prices[i].band, true, m_byCount});
            cut.prices.push_back(i);
        }
        return m_cutRows.emplace(key, std::move(cut)).first->second;
    }

    CStatCalculator& m_engine;
    const char* m_table;
    const std::string& m_testName;
    const std::string& m_subKind;
    const bool m_byCount;
    const bool m_staticCone;
    // XuHao of the test type and sub-kind: its items, and LeiXingXuHao of every row written.
    int m_type = -1;
    const std::vector<StatInSituItem>* m_items = nullptr;
    std::vector<InSituPrice> m_prices;
    std::map<std::pair<int, int>, CutRows> m_cutRows;
};

Status CStatCalculator::StatInSitu(int pass, const std::string& testName, const std::string& subKind, bool byCount)
{
    ComputationScope scope(*this);
    const char* table = TableOf(testName);
    if (!table)
        return Status::Error("没有原位测试“" + testName + "”的统计表，统计表未改动。");
    InSituPass routine(*this, table, testName, subKind, byCount);
    return RunPass(routine, pass);
}
