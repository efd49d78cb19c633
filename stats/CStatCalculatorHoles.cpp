// Borehole and test-pit statistics: the per-hole tables g_ZuanKongDKTJ and g_TanJingDKTJ with
// their g_TJResult sums per pass, and the summary tables g_ZuanKongTJ and g_TanJingTJ.
//
// Each layer interval [S, E] of a participating hole is cut by the depth bands of the price rows:
// a row whose band holds the rest of the interval prices it and the item is done; a row whose
// band holds only its start prices [S, Z], the rest starts again at Z + 0.0001 and the rows are
// scanned from the first again. Example with bands [0, 10) and [10, 9999], prices 10 and 12.5:
// the interval 8..12 gives 2.0 m at 10 and 1.9999 m (written 2.000) at 12.5. The pieces of a hole
// that share band, grade, soil/rock flag, coefficient and price are then merged and written.

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DepthBands.h"
#include "platform/NumberFormat.h"
#include "stats/CStatCalculator.h"
#include "stats/StatPassRunner.h"
#include "stats/StatLookupCache.h"
#include "stats/StatSupport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

using namespace statdetail;

struct CStatCalculator::HoleKind
{
    // Per-hole and summary statistics tables, and the price table.
    const char* detailTable;
    const char* summaryTable;
    const char* priceTable;
    // Item-number column of the per-hole table, and the field of the item query it comes from.
    const char* itemColumn;
    const char* itemField;
    // The hole code in the item query: it names the hole in a message.
    const char* codeField;
    // Item query of the participating holes, and its ordering. Both passes walk the rows of one
    // reading: the new-holes pass keeps the holes whose ShiFouJiuZK is 0.
    const char* itemQuery;
    const char* itemOrder;
    // Boreholes read every condition column, and a price row prices only layers of its soil/rock kind.
    bool boreholes;
    // Item name of the coefficient look-ups.
    const char* itemName;
    // Progress texts: all holes, new holes only, summary.
    const char* textAllHoles;
    const char* textNewHoles;
    const char* textSummary;
};

const CStatCalculator::HoleKind& CStatCalculator::Boreholes()
{
    static const HoleKind kind = {
        "g_ZuanKongDKTJ",
        "g_ZuanKongTJ",
        "u_ZuanKongJJ",
        "ZuanKongXuHao",
        "g_ZuanKongMX.ZuanKongXuHao",
        "g_ZuanKong.ZuanKongBianHao",
        // The columns the routine reads (the hole's conditions under their own names).
        // A layer whose type the project does not know is read too, to be counted as unpriced.
        "Select g_ZuanKongMX.ZuanKongXuHao, g_ZuanKong.ZuanKongBianHao, g_ZuanKongMX.KaiShiShenDu, "
        " g_ZuanKongMX.JieShuShenDu, "
        " g_ZuanKongMX.TuCengLeiXingXuHao, TuCengZuanTanLeiXing, ShiFouChuiZhi, ShiFouKengDao, ShiFouXianLuZuoYe, "
        " ShiFouShuiShangZuoYe, ShiFouYeJianZuoYe, ShiFouJiuZK, ShuiWeiShenDu, ShuiLeiXing, ChangDiMiaoShu, "
        " g_TuCeng.TuShiLeiXing, g_TuCeng.TuCengLeiXingXuHao AS KnownLayerType "
        " from g_ZuanKongMX INNER JOIN g_ZuanKong ON "
        " g_ZuanKongMX.ZuanKongXuHao=g_ZuanKong.ZuanKongXuHao AND "
        " g_ZuanKongMX.GongChengXuHao=g_ZuanKong.GongChengXuHao AND "
        " g_ZuanKongMX.BiaoZhunXuHao=g_ZuanKong.BiaoZhunXuHao "
        " LEFT JOIN g_TuCeng ON g_ZuanKongMX.GongChengXuHao=g_TuCeng.GongChengXuHao AND "
        " g_ZuanKongMX.BiaoZhunXuHao=g_TuCeng.BiaoZhunXuHao AND "
        " g_ZuanKongMX.TuCengLeiXingXuHao = g_TuCeng.TuCengLeiXingXuHao "
        " Where g_ZuanKongMX.GongChengXuHao=? AND g_ZuanKongMX.BiaoZhunXuHao=? AND g_ZuanKong.ShiFouCanYu=1 ",
        " Order By g_ZuanKongMX.ZuanKongXuHao,g_ZuanKongMX.CengXuHao,g_ZuanKongMX.rowid",
        true,
        "钻孔",
        "正在统计全部钻孔单孔数据...",
        "正在统计钻孔单孔数据(仅新钻孔)...",
        "正在统计钻孔数据...",
    };
    return kind;
}

const CStatCalculator::HoleKind& CStatCalculator::TestPits()
{
    static const HoleKind kind = {
        "g_TanJingDKTJ",
        "g_TanJingTJ",
        "u_TanJingJJ",
        "TanJingXuHao",
        "g_TanJing.TanJingXuHao",
        "g_TanJing.TanJingBianHao",
        "Select g_TanJing.TanJingXuHao, g_TanJing.TanJingBianHao, g_TanJingMX.KaiShiShenDu, "
        " g_TanJingMX.JieShuShenDu, "
        " g_TanJingMX.TuCengLeiXingXuHao, ShiFouXianLuZuoYe, ShiFouJiuZK, ShuiWeiShenDu, ChangDiMiaoShu "
        " from g_TanJingMX, g_TanJing "
        " Where g_TanJingMX.GongChengXuHao=? AND g_TanJingMX.BiaoZhunXuHao=? AND "
        " g_TanJingMX.TanJingXuHao=g_TanJing.TanJingXuHao AND  g_TanJing.ShiFouCanYu=1 AND "
        " g_TanJingMX.GongChengXuHao=g_TanJing.GongChengXuHao AND "
        " g_TanJingMX.BiaoZhunXuHao=g_TanJing.BiaoZhunXuHao ",
        " Order By g_TanJingMX.TanJingXuHao,g_TanJingMX.CengXuHao,g_TanJingMX.rowid",
        false,
        "探井",
        "正在统计全部探井单孔数据...",
        "正在统计探井单孔数据(仅新钻孔)...",
        "正在统计探井数据...",
    };
    return kind;
}

Status CStatCalculator::StatZuanKongDK(int haveJiuZuanKong)
{
    return StatHolesDK(Boreholes(), haveJiuZuanKong);
}

Status CStatCalculator::StatZuanKong()
{
    return StatHolesSummary(Boreholes());
}

Status CStatCalculator::StatTanJingDK(int haveJiuZuanKong)
{
    return StatHolesDK(TestPits(), haveJiuZuanKong);
}

Status CStatCalculator::StatTanJing()
{
    return StatHolesSummary(TestPits());
}

namespace
{
// A price row read with its depth band.
struct PriceRow
{
    // ShunXuHao -1: the beyond-depth row.
    bool beyond = false;
    DepthDivision division;
    // ShouFeiJiJia: unit price (for the beyond-depth row the step multiplier); 0 when empty.
    double price = 0.0;
    // ShouFeiJiJia is empty: a gap of the library.
    bool priceEmpty = false;
    // TuShiLeiBie: the grade the row prices.
    int grade = -1;
    // TuShiHuaFen: the soil/rock kind the row prices (for the beyond-depth row the step width).
    int soilRockDivision = -1;
};

// The work category of boreholes and test pits (field work).
constexpr int kFieldWork = 0;

// Reads the price rows of the project and category with their bands, in the order the cutting
// scans them (grade, then band start). The beyond-depth row decides which ordinary rows take part:
// with its start sign ">=" those whose band ends before its start T, with ">" those ending at T or
// before, otherwise all; it is always read itself, its band is always open, and its band start
// (where its depth steps begin) must lie within 0-9999 m like every depth.
bool ReadPriceRows(CADODataBase& database, const std::string& table, int project, int category,
                   std::vector<PriceRow>& prices, std::string& error)
{
    const std::string select = "Select " + table + ".*,u_ShenDuHF.* from " + table + ",u_ShenDuHF  Where " + table +
                               ".GongChengXuHao=? AND " + table + ".BiaoZhunXuHao=? AND ";
    const std::string joined = table + ".GongChengXuHao=u_ShenDuHF.GongChengXuHao AND " + table +
                               ".BiaoZhunXuHao=u_ShenDuHF.BiaoZhunXuHao ";
    CADORecordset beyond(&database);
    if (!beyond.Open(select + table + ".ShunXuHao=-1 AND " + table + ".ShenDuXuHao=u_ShenDuHF.ShenDuXuHao AND " +
                         joined,
                     CADORecordset::openQuery, {project, category})) {
        error = RecordsetError(beyond);
        return false;
    }
    double threshold = -999.0;
    std::string sign;
    if (!beyond.IsEof()) {
        int startField = -1, signField = -1;
        if (!ResolveFields(beyond, {{"u_ShenDuHF.ShenDuQiShiZhi", &startField}, {"u_ShenDuHF.QiShiFuHao", &signField}},
                           error))
            return false;
        StatFieldReader reader(beyond, beyond.FindField(table + ".ShenDuXuHao"));
        threshold = reader.Double(startField, -999.0);
        sign = Trim(reader.Text(signField));
        if (!reader.Ok()) {
            error = reader.Error();
            return false;
        }
    }
    beyond.Close();

    std::vector<DbValue> params{project, category};
    std::string thresholdCondition;
    if (sign == ">=" || sign == ">") {
        thresholdCondition = "((u_ShenDuHF.ShenDuZhongZhiZhi" + std::string(sign == ">=" ? "<" : "<=") + "? AND " +
                              table + ".ShunXuHao<>-1) OR " + table + ".ShunXuHao=-1) AND ";
        params.emplace_back(NumberFormat::RoundDecimal(threshold, 3));
    }
    CADORecordset rows(&database);
    // Rows that tie (one grade, one band start) keep the order they were added in.
    if (!rows.Open(select + table + ".ShenDuXuHao=u_ShenDuHF.ShenDuXuHao AND " + thresholdCondition + joined +
                       " Order By " + table + ".TuShiLeiBie,u_ShenDuHF.ShenDuQiShiZhi," + table + ".rowid",
                   CADORecordset::openQuery, params)) {
        error = RecordsetError(rows);
        return false;
    }
    int order = -1, price = -1, grade = -1, kind = -1, number = -1;
    BandFields band;
    if (!ResolveFields(rows,
                       {{(table + ".ShunXuHao").c_str(), &order},
                        {(table + ".ShouFeiJiJia").c_str(), &price},
                        {(table + ".TuShiLeiBie").c_str(), &grade},
                        {(table + ".TuShiHuaFen").c_str(), &kind},
                        {"u_ShenDuHF.ShenDuXuHao", &number}},
                       error) ||
        !ResolveBandFields(rows, band, error))
        return false;
    StatFieldReader reader(rows, order);
    for (; !rows.IsEof(); rows.MoveNext()) {
        PriceRow row;
        row.beyond = reader.Int(order, 0) == -1;
        row.price = reader.Price(price, row.priceEmpty);
        row.grade = reader.Int(grade, -1);
        row.soilRockDivision = reader.Int(kind, -1);
        row.division = ReadBand(reader, band, reader.Int(number, -1));
        if (row.beyond) {
            // Mend: the depth steps of the beyond-depth row count from its band start, which must
            // be a depth; the walk took one turn per step from it to the piece, so a start of -1e9
            // took seconds and -1e15 never ended.
            row.division.start = reader.Depth(band.start, -1.0);
            if (std::fabs(row.division.end - 9999.0) > 0.0001)
                row.division.end = 9999.0;
        }
        prices.push_back(row);
    }
    error = reader.Error();
    return reader.Ok();
}
} // namespace

bool CStatCalculator::ReadHoleItems(const HoleKind& kind, int category, const std::vector<StatHoleItem>*& items,
                                    std::string& error)
{
    StatLookupCache& cache = Cache();
    if (const auto found = cache.holeItems.find(kind.detailTable); found != cache.holeItems.end()) {
        items = &found->second;
        return true;
    }

    CADORecordset recordset(&m_database);
    if (!recordset.Open(std::string(kind.itemQuery) + kind.itemOrder, CADORecordset::openQuery,
                        {m_session.projectNo, category})) {
        error = RecordsetError(recordset);
        return false;
    }
    std::vector<StatHoleItem> read = TakeKeptList(cache.storage.holeItems);
    if (!recordset.IsEof()) {
        int itemField = -1, codeField = -1, startField = -1, endField = -1, typeField = -1, lineField = -1,
            oldField = -1, waterDepthField = -1, siteField = -1;
        if (!ResolveFields(recordset,
                           {{kind.itemField, &itemField},
                            {kind.codeField, &codeField},
                            {"KaiShiShenDu", &startField},
                            {"JieShuShenDu", &endField},
                            {"TuCengLeiXingXuHao", &typeField},
                            {"ShiFouXianLuZuoYe", &lineField},
                            {"ShiFouJiuZK", &oldField},
                            {"ShuiWeiShenDu", &waterDepthField},
                            {"ChangDiMiaoShu", &siteField}},
                           error))
            return false;
        int layerKindField = -1, knownTypeField = -1, drillingField = -1, verticalField = -1, tunnelField = -1,
            waterField = -1, nightField = -1, waterKindField = -1;
        if (kind.boreholes && !ResolveFields(recordset,
                                             {{"TuShiLeiXing", &layerKindField},
                                              {"KnownLayerType", &knownTypeField},
                                              {"TuCengZuanTanLeiXing", &drillingField},
                                              {"ShiFouChuiZhi", &verticalField},
                                              {"ShiFouKengDao", &tunnelField},
                                              {"ShiFouShuiShangZuoYe", &waterField},
                                              {"ShiFouYeJianZuoYe", &nightField},
                                              {"ShuiLeiXing", &waterKindField}},
                                             error))
            return false;
        read.reserve(static_cast<std::size_t>(recordset.GetRecordCount()));
        StatFieldReader reader(recordset, codeField, itemField);
        for (; !recordset.IsEof(); recordset.MoveNext()) {
            StatHoleItem item;
            item.itemNo = reader.Int(itemField, -1);
            reader.Interval(startField, endField, -1.0, item.start, item.end);
            item.layerType = reader.Int(typeField, -1);
            item.lineWork = reader.Int(lineField, -1);
            item.waterDepth = reader.Double(waterDepthField, -1.0);
            item.site = reader.Text(siteField);
            // The new-holes pass takes the holes whose ShiFouJiuZK = 0 holds (not null).
            item.newHole = reader.Double(oldField, -1.0) == 0.0;
            if (kind.boreholes) {
                item.layerKind = reader.Int(layerKindField, -1);
                item.layerKnown = !reader.IsNull(knownTypeField);
                item.drillingKind = reader.Int(drillingField, -1);
                item.vertical = reader.Int(verticalField, -1);
                item.tunnel = reader.Int(tunnelField, -1);
                item.onWater = reader.Int(waterField, -1);
                item.nightWork = reader.Int(nightField, -1);
                item.waterKind = reader.Int(waterKindField, -1);
            }
            read.push_back(std::move(item));
        }
        if (!reader.Ok()) {
            error = reader.Error();
            return false;
        }
    }
    items = &cache.holeItems.emplace(kind.detailTable, std::move(read)).first->second;
    return true;
}

// One pass of the per-hole statistics of boreholes or test pits.
class CStatCalculator::HolePass final : public StatPassRoutine
{
public:
    HolePass(CStatCalculator& engine, const HoleKind& kind) : m_engine(engine), m_kind(kind) {}

    const char* Table() const override { return m_kind.detailTable; }
    int Category() const override { return kFieldWork; }
    std::string ProgressText(int pass) const override { return pass == 1 ? m_kind.textAllHoles : m_kind.textNewHoles; }
    int MergeMode() const override { return 1; }
    StatTableLayout Layout() const override
    {
        return {m_kind.itemColumn, "TuShiLeiXingXuHao", "ShenDuHuaFenXuHao", "TuShiLeiXing"};
    }

    Status ReadItems(StatPass& pass) override
    {
        if (pass.pass == 1) {
            WrittenHoleRows& written = m_engine.m_writtenHoleRows[HoleKindIndex(m_kind)];
            written.filled = true;
            written.rows.clear();
        }
        std::string error;
        if (!m_engine.ReadHoleItems(m_kind, kFieldWork, m_items, error))
            return pass.Fail(error);
        // A layer whose type the project does not know has no grade: no row prices it.
        AddPassItems(pass, *m_items, [&](const StatHoleItem& item) { return pass.pass == 1 || item.newHole; },
                     [](const StatHoleItem& item) { return item.layerKnown; });
        return Status::Ok();
    }

    Status ReadPrices(StatPass& pass, bool& any) override
    {
        std::string error;
        if (!ReadPriceRows(m_engine.m_database, m_kind.priceTable, m_engine.m_session.projectNo, kFieldWork, m_prices,
                           error))
            return pass.Fail(error);
        any = !m_prices.empty();
        return Status::Ok();
    }

    Status PriceItem(StatPass& pass, std::size_t index) override
    {
        const StatHoleItem& item = (*m_items)[pass.Items()[index]];
        const int grade = m_engine.GetLayerGrade(item.layerType, m_soilRock);
        const int complexSite = IsComplexSite(item.site);
        const CutRows& cut = CutRowsOf(grade, item.layerKind);
        std::vector<StatPricing::BandPiece>& pieces = pass.buffers.pieces;
        StatPricing::CutInterval(cut.rows, item.start, item.end, StatPricing::CutRule::Split, pieces);
        if (pieces.empty())
            ++pass.unmatched;

        StatRowArray& rows = pass.Rows();
        StatWorkRecord& work = pass.work;
        work.Reset();
        for (const StatPricing::BandPiece& piece : pieces) {
            const PriceRow& price = m_prices[cut.prices[piece.row]];
            if (price.priceEmpty)
                ++pass.emptyPrices;

            StatRow row = pass.NewRow();
            row.itemNo = item.itemNo;
            row.gradeNo = grade;
            row.depthNo = price.division.number;
            row.quantity = piece.end - piece.start;
            row.unitPrice = price.beyond ? m_lastOrdinaryPrice : price.price;
            row.beyond = price.beyond ? 1 : 0;
            row.soilRock = m_soilRock;

            work.elevation = pass.elevation;
            work.temperature = pass.temperature;
            work.beyond = row.beyond;
            work.divisionStart = price.division.start;
            work.divisionWidth = price.soilRockDivision;
            work.pieceStart = piece.start;
            work.pieceEnd = price.beyond ? item.end : piece.end;
            work.unitPrice = price.price;
            work.waterDepth = item.waterDepth;
            work.vertical = item.vertical;
            work.complexSite = complexSite;
            work.tunnel = item.tunnel;
            work.lineWork = item.lineWork;
            work.onWater = item.onWater;
            work.waterKind = item.waterKind;
            work.nightWork = item.nightWork;
            work.drillingKind = item.drillingKind;

            if (price.beyond) {
                // Cuts the piece into depth steps and appends them itself; it is the item's last.
                m_engine.GetAdjustCoefficient(m_kind.itemName, "", work, &row, &rows, 2);
                continue;
            }
            row.coefficient = m_engine.GetAdjustCoefficient(m_kind.itemName, "", work, &row, &rows, 1);
            rows.push_back(row);
            m_lastOrdinaryPrice = row.unitPrice;
        }
        return Status::Ok();
    }

    // A layer that begins beyond the ordinary bands takes the price of the layer priced before it.
    bool RowsStandAlone(std::span<const StatRow> rows) const override { return rows.empty() || !rows.front().beyond; }
    void TookRows(std::span<const StatRow> rows) override
    {
        for (const StatRow& row : rows)
            if (!row.beyond)
                m_lastOrdinaryPrice = row.unitPrice;
    }

private:
    // The price rows that may price the layers of one grade and soil/rock kind, in their order,
    // with their places among all price rows.
    struct CutRows
    {
        std::vector<StatPricing::CutRow> rows;
        std::vector<std::size_t> prices;
    };

    // The beyond-depth row prices every grade; a borehole's layer only by the rows of its kind.
    const CutRows& CutRowsOf(int grade, int layerKind)
    {
        const auto key = std::make_pair(grade, m_kind.boreholes ? layerKind : 0);
        auto found = m_cutRows.find(key);
        if (found != m_cutRows.end())
            return found->second;
        CutRows cut;
        for (std::size_t i = 0; i < m_prices.size(); ++i) {
            const PriceRow& price = m_prices[i];
            if (m_kind.boreholes && price.soilRockDivision != layerKind)
                continue;
            if (!price.beyond && grade != price.grade)
                continue;
            cut.rows.push_back({price.division, true, price.beyond});
            cut.prices.push_back(i);
        }
        return m_cutRows.emplace(key, std::move(cut)).first->second;
    }

    CStatCalculator& m_engine;
    const HoleKind& m_kind;
    const std::vector<StatHoleItem>* m_items = nullptr;
    std::vector<PriceRow> m_prices;
    std::map<std::pair<int, int>, CutRows> m_cutRows;
    // The soil/rock flag of a layer type without a g_TuCeng row is the previous item's.
    int m_soilRock = 1;
    // A beyond-depth piece is priced from the last piece an ordinary row priced in this pass
    // (0 before any: such a piece then has no amount).
    double m_lastOrdinaryPrice = 0.0;
};

// The summary of boreholes or test pits: the per-hole rows of all holes merged.
class CStatCalculator::HoleSummaryPass final : public StatPassRoutine
{
public:
    // detailCurrent: the per-hole table stands as computing it now would write it
    // (CStatCalculator::HoleTableCurrent).
    HoleSummaryPass(CStatCalculator& engine, const HoleKind& kind, bool detailCurrent)
        : m_engine(engine), m_kind(kind), m_detailCurrent(detailCurrent)
    {
    }

    const char* Table() const override { return m_kind.summaryTable; }
    int Category() const override { return kFieldWork; }
    Clearing Clears() const override { return Clearing::TableRows; }
    std::string ProgressText(int) const override { return m_kind.textSummary; }
    std::size_t ProgressPosition(std::size_t index, std::size_t) const override { return index + 1; }
    bool UsesConditions() const override { return false; }
    int MergeMode() const override { return 2; }
    StatTableLayout Layout() const override
    {
        return {nullptr, "TuShiLeiXingXuHao", "ShenDuHuaFenXuHao", "TuShiLeiXing"};
    }
    bool WritesSum() const override { return false; }

    // The per-hole rows, recomputed first when there are none or the option ALL_TJ_DK is on.
    Status ReadItems(StatPass& pass) override
    {
        // The per-hole table as this engine computed it and kept it, unchanged since: its rows are
        // those its all-holes pass wrote, taken as written instead of read back.
        const HoleTableRecord& record = m_engine.m_holeTables[HoleKindIndex(m_kind)];
        if (m_detailCurrent && record.rowsKept) {
            if (record.rows.empty() || m_engine.m_session.options.statSingleHoleFirst != 0)
                m_engine.RecountHoleTable(m_kind);
            // Taken from where they are kept, not copied first: they stay unchanged while the
            // summary runs.
            m_source = &record.rows;
            for (std::size_t i = 0; i < record.rows.size(); ++i)
                pass.Items().push_back(i);
            return Status::Ok();
        }
        CADODataBase& database = m_engine.m_database;
        const int project = m_engine.m_session.projectNo;
        const std::string detailQuery = std::string("Select * from ") + m_kind.detailTable +
                                        " Where GongChengXuHao=? AND BiaoZhunXuHao=? Order By ShunXuHao, rowid";
        CADORecordset detail(&database);
        if (!detail.Open(detailQuery, CADORecordset::openQuery, {project, kFieldWork}))
            return pass.Fail(RecordsetError(detail));
        const bool recompute = detail.IsEof() || m_engine.m_session.options.statSingleHoleFirst != 0;
        if (recompute && m_detailCurrent) {
            // Computing the per-hole table again would write the same rows and sums: only what
            // it could not price is counted again, as it would be.
            m_engine.RecountHoleTable(m_kind);
            if (detail.IsEof())
                return Status::Ok();
        } else if (recompute) {
            detail.Close();
            for (int detailPass : {1, 0}) {
                Status status = m_engine.StatHolesDK(m_kind, detailPass);
                if (!status)
                    return status;
            }
            if (!detail.Open(detailQuery, CADORecordset::openQuery, {project, kFieldWork}))
                return pass.Fail(RecordsetError(detail));
            if (detail.IsEof())
                return Status::Ok();
        }

        std::string error;
        int gradeField = -1, depthField = -1, kindField = -1, quantityField = -1, priceField = -1,
            coefficientField = -1;
        if (!ResolveFields(detail,
                           {{"TuShiLeiXingXuHao", &gradeField},
                            {"ShenDuHuaFenXuHao", &depthField},
                            {"TuShiLeiXing", &kindField},
                            {"ShuLiang", &quantityField},
                            {"DanJia", &priceField},
                            {"XiShu", &coefficientField}},
                           error))
            return pass.Fail(error);

        StatRowArray& read = pass.buffers.read;
        read.clear();
        m_source = &read;
        int number = 0;
        StatFieldReader reader(detail, detail.FindField("ShunXuHao"));
        for (; !detail.IsEof(); detail.MoveNext()) {
            StatRow row;
            row.sequenceNo = ++number;
            row.gradeNo = reader.Int(gradeField, 1);
            row.depthNo = reader.Int(depthField, 1);
            row.soilRock = reader.Int(kindField, 1);
            // An edited row without a quantity counts as one metre, as it always has. Mend: a
            // negative quantity, price or coefficient edited into the per-hole table was summed as
            // it stood, and gave a negative amount and sum; it is refused, naming the row.
            row.quantity = reader.NonNegative(quantityField, 1.0, "工作量");
            row.unitPrice = reader.NonNegative(priceField, 0.0);
            row.coefficient = reader.NonNegative(coefficientField, 1.0);
            read.push_back(row);
            pass.Items().push_back(read.size() - 1);
        }
        if (!reader.Ok())
            return pass.Fail(reader.Error());
        return Status::Ok();
    }

    Status ReadPrices(StatPass&, bool& any) override
    {
        any = true;
        return Status::Ok();
    }

    Status PriceItem(StatPass& pass, std::size_t index) override
    {
        const std::size_t at = pass.Items()[index];
        StatRow& row = pass.Rows().emplace_back((*m_source)[at]);
        // Numbered by their place in the per-hole table (ShunXuHao order).
        row.sequenceNo = static_cast<int32_t>(at + 1);
        return Status::Ok();
    }

private:
    CStatCalculator& m_engine;
    const HoleKind& m_kind;
    const bool m_detailCurrent;
    // The per-hole rows, as kept or as read.
    const StatRowArray* m_source = nullptr;
};

Status CStatCalculator::StatHolesDK(const HoleKind& kind, int pass)
{
    HolePass routine(*this, kind);
    return RunPass(routine, pass);
}

namespace
{
bool SameOptions(const StatOptions& a, const StatOptions& b)
{
    return a.cutInSituBeyondLayer == b.cutInSituBeyondLayer && a.statSingleHoleFirst == b.statSingleHoleFirst &&
           a.sptLayerPosition == b.sptLayerPosition;
}
} // namespace

std::size_t CStatCalculator::HoleKindIndex(const HoleKind& kind)
{
    return &kind == &Boreholes() ? 0 : 1;
}

void CStatCalculator::NoteHoleTable(const std::string& tableName, const CADODataBase::ChangeStamp& stamp)
{
    for (const HoleKind* kind : {&Boreholes(), &TestPits()}) {
        if (tableName != kind->detailTable)
            continue;
        HoleTableRecord& record = m_holeTables[HoleKindIndex(*kind)];
        record.projectNo = m_session.projectNo;
        record.categories = m_session.categories;
        record.options = m_session.options;
        record.stamp = stamp;
        record.unpriced = m_unpriced;
        WrittenHoleRows& written = m_writtenHoleRows[HoleKindIndex(*kind)];
        record.rowsKept = written.filled;
        record.rows.swap(written.rows);
        written.filled = false;
        written.rows.clear();
        record.valid = true;
    }
}

bool CStatCalculator::HoleTableCurrent(const HoleKind& kind) const
{
    const HoleTableRecord& record = m_holeTables[HoleKindIndex(kind)];
    return record.valid && m_database.HoldsWriteLock() && record.projectNo == m_session.projectNo &&
           record.categories == m_session.categories && SameOptions(record.options, m_session.options) &&
           record.stamp.Matches(m_database.GetChangeStamp());
}

void CStatCalculator::RecountHoleTable(const HoleKind& kind)
{
    for (const StatUnpricedCount& count : m_holeTables[HoleKindIndex(kind)].unpriced)
        CountUnpriced(count.table, 1, count.unmatchedItems, count.emptyPrices);
}

CStatCalculator::WrittenHoleRows* CStatCalculator::WrittenHoleRowsOf(const std::string& table, int category)
{
    if (category != kFieldWork)
        return nullptr;
    for (const HoleKind* kind : {&Boreholes(), &TestPits()}) {
        WrittenHoleRows& written = m_writtenHoleRows[HoleKindIndex(*kind)];
        if (table == kind->detailTable && written.filled)
            return &written;
    }
    return nullptr;
}

Status CStatCalculator::StatHolesSummary(const HoleKind& kind)
{
    // Asked before the summary's own deletes, which the stamp would count as a change.
    HoleSummaryPass routine(*this, kind, HoleTableCurrent(kind));
    return RunPass(routine, 1);
}
