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
#include "platform/IProgress.h"
#include "platform/NumberFormat.h"
#include "platform/ProgressMeter.h"
#include "stats/CStatCalculator.h"
#include "stats/RoutineTransaction.h"
#include "stats/StatLookupCache.h"
#include "stats/StatSupport.h"

#include <algorithm>
#include <cmath>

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
                        {m_nProjectNo, category})) {
        error = RecordsetError(recordset);
        return false;
    }
    std::vector<StatHoleItem> read;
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

Status CStatCalculator::StatHolesDK(const HoleKind& kind, int pass)
{
    ComputationScope scope(*this);
    // A category the project has not chosen keeps its old rows: nothing is deleted or written.
    if (!CategoryChosen(kFieldWork))
        return Status::Ok();
    RoutineTransaction routine(m_database, kind.detailTable, m_strReadError);
    if (!routine.IsActive())
        return routine.FailOnDatabase();

    if (!routine.DeletePassRows(kind.detailTable, m_nProjectNo, kFieldWork, pass))
        return routine.FailOnDatabase();

    std::string error;
    // A pass with nothing to price leaves its table empty and writes no sum.
    // Mend: the sums left are numbered 1..n again; the deleted sum used to leave a gap.
    auto endWithoutSum = [&]() { return RenumberResultRows(error) ? routine.Finish() : routine.Fail(error); };

    const std::vector<StatHoleItem>* allItems = nullptr;
    if (!ReadHoleItems(kind, kFieldWork, allItems, error))
        return routine.Fail(error);
    std::vector<const StatHoleItem*> items;
    // Items no price row takes, and pieces priced from an empty price, are counted for the user.
    long unmatched = 0, emptyPrices = 0;
    for (const StatHoleItem& item : *allItems) {
        if (pass != 1 && !item.newHole)
            continue;
        if (item.layerKnown)
            items.push_back(&item);
        else
            ++unmatched;
    }
    // No participating hole.
    if (items.empty()) {
        CountUnpriced(kind.detailTable, pass, unmatched, emptyPrices);
        return endWithoutSum();
    }

    ProgressMeter progress(m_pProgress);
    progress.start(pass == 1 ? kind.textAllHoles : kind.textNewHoles, items.size());

    std::vector<PriceRow> prices;
    if (!ReadPriceRows(m_database, kind.priceTable, m_nProjectNo, kFieldWork, prices, error))
        return routine.Fail(error);
    // No price rows.
    if (prices.empty()) {
        unmatched += static_cast<long>(items.size());
        CountUnpriced(kind.detailTable, pass, unmatched, emptyPrices);
        return endWithoutSum();
    }

    double elevation = -1.0, temperature = -1.0, investment = -1.0;
    GetProjectConditions(elevation, temperature, investment);

    StatRowArray rows;
    StatWorkRecord work;
    // The soil/rock flag of a layer type without a g_TuCeng row is the previous item's.
    int soilRock = 1;
    // A beyond-depth piece is priced from the last piece an ordinary row priced in this pass
    // (0 before any: such a piece then has no amount).
    double lastOrdinaryPrice = 0.0;
    for (const StatHoleItem* current : items) {
        progress.position(std::max<std::size_t>(rows.size(), 1));
        const StatHoleItem& item = *current;
        const int grade = GetLayerGrade(item.layerType, soilRock);
        const int complexSite = IsComplexSite(item.site);

        work.Reset();
        double s = item.start;
        const double e = item.end;
        bool priced = false;
        std::size_t next = 0;
        while (next < prices.size()) {
            const PriceRow& price = prices[next];
            if (kind.boreholes && price.soilRockDivision != item.layerKind) {
                ++next;
                continue;
            }
            // The beyond-depth row prices every grade.
            const bool rowApplies = price.beyond || grade == price.grade;
            const bool whole = rowApplies && price.division.TakesWhole(s, e);
            const bool split = !whole && rowApplies && price.division.TakesSplit(s, e);
            if (!whole && !split) {
                ++next;
                continue;
            }
            const double pieceEnd = whole ? e : price.division.end;
            priced = true;
            if (price.priceEmpty)
                ++emptyPrices;

            StatRow row;
            row.sequenceNo = static_cast<int32_t>(rows.size() + 1);
            row.itemNo = item.itemNo;
            row.gradeNo = grade;
            row.depthNo = price.division.number;
            row.quantity = pieceEnd - s;
            row.unitPrice = price.beyond ? lastOrdinaryPrice : price.price;
            row.beyond = price.beyond ? 1 : 0;
            row.soilRock = soilRock;

            work.elevation = elevation;
            work.temperature = temperature;
            work.beyond = row.beyond;
            work.divisionStart = price.division.start;
            work.divisionWidth = price.soilRockDivision;
            work.pieceStart = s;
            work.pieceEnd = (split && !price.beyond) ? price.division.end : e;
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
                // Cuts the piece into depth steps and appends them itself.
                GetAdjustCoefficient(kind.itemName, "", work, &row, &rows, 2);
                break;
            }
            row.coefficient = GetAdjustCoefficient(kind.itemName, "", work, &row, &rows, 1);
            rows.push_back(row);
            lastOrdinaryPrice = row.unitPrice;
            if (whole)
                break;
            const double restart = price.division.end + 0.0001;
            if (!(restart > s))
                break; // a band end too large to move past: nothing more can be cut
            s = restart;
            next = 0;
        }
        if (!priced)
            ++unmatched;
    }
    CountUnpriced(kind.detailTable, pass, unmatched, emptyPrices);
    MergeStatRows(&rows, 1);

    const StatTableLayout layout{kind.itemColumn, "TuShiLeiXingXuHao", "ShenDuHuaFenXuHao", "TuShiLeiXing"};
    if (!WritePassResult(kind.detailTable, layout, kFieldWork, pass, rows, error))
        return routine.Fail(error);
    return routine.Finish();
}

Status CStatCalculator::StatHolesSummary(const HoleKind& kind)
{
    ComputationScope scope(*this);
    if (!CategoryChosen(kFieldWork))
        return Status::Ok();
    RoutineTransaction routine(m_database, kind.summaryTable, m_strReadError);
    if (!routine.IsActive())
        return routine.FailOnDatabase();

    if (!routine.DeleteRows(kind.summaryTable, m_nProjectNo, kFieldWork))
        return routine.FailOnDatabase();

    const std::string detailQuery =
        std::string("Select * from ") + kind.detailTable + " Where GongChengXuHao=? AND BiaoZhunXuHao=? Order By ShunXuHao, rowid";
    CADORecordset detail(&m_database);
    if (!detail.Open(detailQuery, CADORecordset::openQuery, {m_nProjectNo, kFieldWork}))
        return routine.Fail(RecordsetError(detail));
    if (detail.IsEof() || m_options.statSingleHoleFirst != 0) {
        detail.Close();
        for (int pass : {1, 0}) {
            Status status = StatHolesDK(kind, pass);
            if (!status)
                return status;
        }
        if (!detail.Open(detailQuery, CADORecordset::openQuery, {m_nProjectNo, kFieldWork}))
            return routine.Fail(RecordsetError(detail));
        if (detail.IsEof())
            return routine.Finish();
    }

    std::string error;
    int gradeField = -1, depthField = -1, kindField = -1, quantityField = -1, priceField = -1, coefficientField = -1;
    if (!ResolveFields(detail,
                       {{"TuShiLeiXingXuHao", &gradeField},
                        {"ShenDuHuaFenXuHao", &depthField},
                        {"TuShiLeiXing", &kindField},
                        {"ShuLiang", &quantityField},
                        {"DanJia", &priceField},
                        {"XiShu", &coefficientField}},
                       error))
        return routine.Fail(error);

    ProgressMeter progress(m_pProgress);
    progress.start(kind.textSummary, static_cast<std::size_t>(detail.GetRecordCount()));

    StatRowArray rows;
    int number = 0;
    StatFieldReader reader(detail, detail.FindField("ShunXuHao"));
    for (; !detail.IsEof(); detail.MoveNext()) {
        ++number;
        progress.position(static_cast<std::size_t>(number));
        StatRow row;
        row.sequenceNo = number;
        row.gradeNo = reader.Int(gradeField, 1);
        row.depthNo = reader.Int(depthField, 1);
        row.soilRock = reader.Int(kindField, 1);
        // An edited row without a quantity counts as one metre, as it always has.
        row.quantity = reader.Double(quantityField, 1.0);
        row.unitPrice = reader.Double(priceField, 0.0);
        row.coefficient = reader.Double(coefficientField, 1.0);
        rows.push_back(row);
    }
    if (!reader.Ok())
        return routine.Fail(reader.Error());
    detail.Close();

    MergeStatRows(&rows, 2);
    double sum = 0.0;
    const StatTableLayout layout{nullptr, "TuShiLeiXingXuHao", "ShenDuHuaFenXuHao", "TuShiLeiXing"};
    if (!AppendStatRows(kind.summaryTable, layout, kFieldWork, rows, sum, error))
        return routine.Fail(error);
    return routine.Finish();
}
