// The additional adjustment coefficient of a statistics row and the library look-ups behind it:
// elevation (u_GaoChengXS), temperature (u_QiWenXS), the special coefficients of an
// investigation type (u_YTKTYYWFJTZXS with its depth bands) and the additional laboratory prices
// (u_ShiNeiSYZJJJ); and the engine's cached look-ups of items by their descriptions (types,
// laboratory items, samplers), which go through LibraryLookups.
//
// Factors add their surcharges, they do not multiply: twenty slots start at 1.0, each factor that
// applies overwrites its slot, and the coefficient is (sum of the slots) - 20 + 1. Night work 1.2
// on a site with elevation factor 1.1 gives 1 + 0.1 + 0.2 = 1.3, not 1.32.

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/LibraryLookups.h"
#include "stats/CStatCalculator.h"
#include "db/DepthBands.h"
#include "stats/StatLookupCache.h"
#include "stats/StatPricing.h"
#include "stats/StatSupport.h"

#include <cassert>
#include <cmath>
#include <string>
#include <string_view>

using namespace statdetail;

namespace
{
// value lies in [start, end] with each bound included or not by its sign kind; a row with a bound
// of no sign holds no value.
bool InRange(const DepthDivision& range, double value)
{
    if (!range.HasSigns())
        return false;
    const bool afterStart = range.startKind == 1 ? range.start <= value : range.start < value;
    const bool beforeEnd = range.endKind == 1 ? value <= range.end : value < range.end;
    return afterStart && beforeEnd;
}

// The key of a special coefficient's answer in key: the type, each text after its length, and the
// depth's bytes, so that no two questions share a key (a comma in a text cannot join them) and
// nothing is formatted or allocated for the question asked before.
void SpecialKey(int typeNo, std::string_view text1, std::string_view text2, double depth, std::string& key)
{
    auto append = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    key.clear();
    append(typeNo);
    append(text1.size());
    key.append(text1);
    append(text2.size());
    key.append(text2);
    append(depth);
}

// The depth steps of a beyond-depth piece, from its work record.
StatPricing::DepthSteps StepsOf(const StatWorkRecord& work)
{
    return {work.divisionStart, work.divisionWidth, work.unitPrice};
}
} // namespace

double CStatCalculator::GetAdjustCoefficient(const std::string& itemName, const std::string& subName,
                                             StatWorkRecord& work, StatRow* row, StatRowArray* rows, int mode)
{
    assert(row || (mode == 1 && work.beyond == 0 && !EqualsNoCase(itemName, "静力触探试验")));
    ComputationScope scope(*this);
    // slots[i - 1] is slot i.
    StatPricing::FactorSlots slots;
    slots.fill(1.0);

    slots[0] = GetElevationCoefficient(work.elevation);
    slots[1] = GetTemperatureCoefficient(work.temperature);

    const int typeNo = FindInvestigationType(itemName, subName, 0);
    auto special = [&](const char* text1, const char* text2, double depth = 0.0) {
        return GetSpecialCoefficient(typeNo, text1, text2, depth);
    };
    const bool staticCone = EqualsNoCase(itemName, "静力触探试验");
    const bool laboratory = EqualsNoCase(itemName, "室内试验");

    // The probe factors of static cone penetration act on the unit price, not on the coefficient.
    if (work.vertical == 0 && !staticCone) {
        slots[3] = special("水平孔、斜孔钻探", "");
    } else if (staticCone) {
        const double k1 = work.vertical == 0 ? special("双桥", "") : 1.0;
        const double k2 = work.tunnel == 1 ? special("加测孔压", "") : 1.0;
        if (row)
            row->unitPrice = work.vertical == 0 ? row->unitPrice * k1 * k2 : row->unitPrice * k2;
    }
    if (work.tunnel == 1 && !staticCone)
        slots[4] = special("坑道内作业", "");
    if (work.lineWork == 1)
        slots[5] = laboratory ? GetLabExtraPrice(1, "现场试验", "") : special("线路上作业", "");
    if (work.onWater == 1) {
        switch (work.waterKind) {
        case 1:
            slots[6] = special("水上作业", "滨海");
            break;
        case 2:
            slots[6] = special("水上作业", "湖江河", work.waterDepth);
            break;
        case 3:
            slots[6] = special("水上作业", "塘、沼泽地");
            break;
        case 4:
            slots[6] = special("水上作业", "积水区（含水稻田）");
            break;
        default:
            break;
        }
    }
    if (work.nightWork == 1) {
        if (!laboratory) {
            slots[7] = special("夜间作业", "");
        } else {
            const int fast = FindLabTestItem("标准固结", "快速法", 1);
            const int slow = FindLabTestItem("标准固结", "慢速法", 1);
            slots[7] = GetLabExtraPrice(work.waterKind == 1 ? fast : slow, "", "");
        }
    }
    if (work.complexSite == 1)
        slots[8] = special("岩溶、洞穴、泥石流、滑坡、沙漠、山前洪积裙等复杂场地", "");
    if (work.drillingKind == 1)
        slots[9] = special("跟管钻进、泥浆护壁、基岩无水干钻钻探、基岩破碎带钻进取芯", "");

    const double coefficient = StatPricing::CombineFactors(slots);

    if (mode == 1) {
        if (work.beyond != 0 && row)
            row->unitPrice *= StatPricing::StepFactor(StepsOf(work), work.pieceStart, work.pieceEnd);
        return coefficient;
    }
    if (mode != 2 || work.beyond == 0 || !row || !rows)
        return coefficient;

    // Splitting: one row per depth step the piece touches, priced base × multiplier^step, numbered
    // on from the row's own number.
    std::vector<StatPricing::StepPiece>& pieces = m_stepPieces;
    work.pieceStart = StatPricing::CutIntoSteps(StepsOf(work), work.pieceStart, work.pieceEnd, pieces);
    const double base = row->unitPrice;
    int32_t number = row->sequenceNo;
    for (const StatPricing::StepPiece& piece : pieces) {
        row->sequenceNo = number++;
        row->quantity = piece.quantity;
        row->unitPrice = base * piece.factor;
        row->coefficient = coefficient;
        rows->push_back(*row);
    }
    return coefficient;
}

double CStatCalculator::RangeCoefficient(bool elevation, double value)
{
    StatLookupCache& cache = Cache();
    auto& last = elevation ? cache.lastElevation : cache.lastTemperature;
    if (last && last->first == value)
        return last->second;
    auto& values = elevation ? cache.elevationValues : cache.temperatureValues;
    if (const auto found = values.find(value); found != values.end()) {
        last.emplace(value, found->second);
        return found->second;
    }

    auto& rows = elevation ? cache.elevationRows : cache.temperatureRows;
    if (!rows) {
        rows.emplace();
        // Rows of one start keep the order they were added in.
        const char* sql = elevation
                              ? "Select * from u_GaoChengXS Where GongChengXuHao=? ORDER BY KaiShiGaoCheng, rowid"
                              : "Select * from u_QiWenXS Where GongChengXuHao=? ORDER BY KaiShiQiWen, rowid";
        CADORecordset recordset(&m_database);
        int start = -1, startSign = -1, end = -1, endSign = -1, coefficient = -1;
        std::string error;
        // A table that cannot be read is neutral.
        if (recordset.Open(sql, CADORecordset::openQuery, {m_session.projectNo}) &&
            ResolveFields(recordset,
                          {{elevation ? "KaiShiGaoCheng" : "KaiShiQiWen", &start},
                           {"QiShiFuHao", &startSign},
                           {elevation ? "ZhongZhiGaoCheng" : "ZhongZhiQiWen", &end},
                           {"ZhongZhiFuHao", &endSign},
                           {"TiaoZhengXiShu", &coefficient}},
                          error)) {
            StatFieldReader reader(recordset, recordset.FindField("ShunXuHao"));
            for (; !recordset.IsEof(); recordset.MoveNext()) {
                RangeCoefficientRow row;
                row.range.start = reader.Double(start, -1.0);
                row.range.startKind = DepthBands::IsInclusiveSymbol(reader.Text(startSign));
                row.range.end = reader.Double(end, -1.0);
                row.range.endKind = DepthBands::IsInclusiveSymbol(reader.Text(endSign));
                // Mend: a row without a coefficient is neutral; reading it as -1.0 lowered the
                // combined coefficient by 2.0.
                row.coefficient = reader.NonNegative(coefficient, 1.0);
                rows->push_back(row);
            }
            KeepReadError(reader);
        }
    }
    double result = 1.0;
    for (const RangeCoefficientRow& row : *rows) {
        if (InRange(row.range, value)) {
            result = row.coefficient;
            break;
        }
    }
    values.emplace(value, result);
    last.emplace(value, result);
    return result;
}

// Mend: both coefficients belong to the project and value asked for; they were kept for the
// whole run whatever the argument, so a second project got the first one's coefficient.
double CStatCalculator::GetElevationCoefficient(double elevation)
{
    ComputationScope scope(*this);
    return RangeCoefficient(true, elevation);
}

double CStatCalculator::GetTemperatureCoefficient(double temperature)
{
    ComputationScope scope(*this);
    return RangeCoefficient(false, temperature);
}

double CStatCalculator::GetSpecialCoefficient(int typeNo, std::string_view text1, std::string_view text2,
                                              double depth)
{
    ComputationScope scope(*this);
    StatLookupCache& cache = Cache();
    // Mend: the answer is kept under the depth as asked; keyed by the depth printed to 3 decimals,
    // water depths 10 and 9.9996 shared one answer, so a hole took the band of whichever came first.
    SpecialKey(typeNo, text1, text2, depth, cache.specialKey);
    const std::string& key = cache.specialKey;
    if (const auto found = cache.specialValues.find(key); found != cache.specialValues.end())
        return found->second;

    if (!cache.specialRows) {
        cache.specialRows.emplace();
        CADORecordset recordset(&m_database);
        int type = -1, first = -1, second = -1, coefficient = -1;
        BandFields band;
        std::string error;
        if (recordset.Open("Select u_YTKTYYWFJTZXS.*,u_ShenDuHF.* from u_YTKTYYWFJTZXS,u_ShenDuHF "
                           " Where u_YTKTYYWFJTZXS.GongChengXuHao=? AND "
                           " u_YTKTYYWFJTZXS.GongChengXuHao = u_ShenDuHF.GongChengXuHao AND "
                           " u_YTKTYYWFJTZXS.BiaoZhunXuHao = u_ShenDuHF.BiaoZhunXuHao AND "
                           " u_YTKTYYWFJTZXS.ShenDuXuHao = u_ShenDuHF.ShenDuXuHao "
                           " ORDER BY u_YTKTYYWFJTZXS.ShunXuHao, u_YTKTYYWFJTZXS.rowid",
                           CADORecordset::openQuery, {m_session.projectNo}) &&
            ResolveFields(recordset,
                          {{"u_YTKTYYWFJTZXS.XuHao", &type},
                           {"u_YTKTYYWFJTZXS.LeiXingMiaoShu1", &first},
                           {"u_YTKTYYWFJTZXS.LeiXingMiaoShu2", &second},
                           {"u_YTKTYYWFJTZXS.TiaoZhengXiShu", &coefficient}},
                          error) &&
            ResolveBandFields(recordset, band, error)) {
            StatFieldReader reader(recordset, recordset.FindField("u_YTKTYYWFJTZXS.ShunXuHao"));
            for (; !recordset.IsEof(); recordset.MoveNext()) {
                SpecialCoefficientRow row;
                row.typeNo = reader.Int(type, -1);
                row.text1 = reader.Text(first);
                row.text2 = reader.Text(second);
                row.coefficient = reader.NonNegative(coefficient, 1.0);
                row.band = ReadBand(reader, band, -1);
                cache.specialRows->push_back(std::move(row));
            }
            KeepReadError(reader);
        }
    }

    double result = 1.0;
    for (const SpecialCoefficientRow& row : *cache.specialRows) {
        if (row.typeNo != typeNo || !EqualsNoCase(row.text1, text1) || !EqualsNoCase(row.text2, text2))
            continue;
        // Depth 0 asks for the factor whatever the band.
        if (std::fabs(depth) < 0.001 || InRange(row.band, depth)) {
            result = row.coefficient;
            break;
        }
    }
    cache.specialValues.emplace(key, result);
    return result;
}

double CStatCalculator::GetLabExtraPrice(int testItemNo, const std::string& text1, const std::string& text2)
{
    // Without a row the extra price is neutral as a coefficient factor.
    return FindLabExtraPrice(testItemNo, text1, text2).value_or(1.0);
}

std::optional<double> CStatCalculator::FindLabExtraPrice(int testItemNo, const std::string& text1,
                                                         const std::string& text2)
{
    ComputationScope scope(*this);
    StatLookupCache& cache = Cache();
    const std::string key = std::to_string(testItemNo) + "," + text1 + "," + text2;
    if (const auto found = cache.labExtraPrices.find(key); found != cache.labExtraPrices.end())
        return found->second;

    const std::string first = Trim(text1), second = Trim(text2);
    // Mend: the texts are bound; pasted into the statement, a quote in them broke the query.
    std::string sql = "Select u_ShiNeiSYZJJJ.* from u_ShiNeiSYZJJJ Where u_ShiNeiSYZJJJ.GongChengXuHao=? AND "
                      "u_ShiNeiSYZJJJ.BiaoZhunXuHao=1 AND ShiYanXiangMuXuHao=? ";
    std::vector<DbValue> params{m_session.projectNo, testItemNo};
    if (!first.empty()) {
        sql += "AND MuMiaoShu1=? ";
        params.emplace_back(first);
        if (!second.empty()) {
            sql += "AND MuMiaoShu2=? ";
            params.emplace_back(second);
        }
    }
    sql += "ORDER BY u_ShiNeiSYZJJJ.ShunXuHao, u_ShiNeiSYZJJJ.rowid";

    std::optional<double> result;
    CADORecordset recordset(&m_database);
    int price1 = -1, price2 = -1;
    std::string error;
    if (recordset.Open(sql, CADORecordset::openQuery, params) &&
        ResolveFields(recordset, {{"ZengJiaJiJia1", &price1}, {"ZengJiaJiJia2", &price2}}, error)) {
        const bool onSiteOnly = testItemNo == 1 && EqualsNoCase(first, "现场试验");
        // Every row replaces the result: the last one decides.
        StatFieldReader reader(recordset, recordset.FindField("ShunXuHao"));
        for (; !recordset.IsEof(); recordset.MoveNext()) {
            const double p1 = reader.NonNegative(price1, 0.0);
            const double p2 = reader.NonNegative(price2, 0.0);
            result = onSiteOnly ? p1 : p1 + p2;
        }
        KeepReadError(reader);
    }
    cache.labExtraPrices.emplace(key, result);
    return result;
}

// The statistics compare the descriptions as the columns' collation does, as they always have.
int CStatCalculator::FindLibraryNumber(LibraryLookups::Item item, const std::string& text1, const std::string& text2,
                                       int project, int category)
{
    CADORecordset recordset(&m_database);
    const int field = LibraryLookups::OpenItem(recordset, item, text1, text2, project, category,
                                               LibraryLookups::Matching::ColumnCollation);
    if (field < 0)
        return -1;
    StatFieldReader reader(recordset, field);
    const int number = reader.Int(field, -1);
    KeepReadError(reader);
    return number;
}

int CStatCalculator::FindInvestigationType(const std::string& text1, const std::string& text2, int category)
{
    ComputationScope scope(*this);
    StatLookupCache& cache = Cache();
    if (cache.lastType && cache.lastType->category == category && cache.lastType->text1 == text1 &&
        cache.lastType->text2 == text2)
        return cache.lastType->type;
    const int type = FindInvestigationTypeOnce(text1, text2, category);
    cache.lastType = StatLookupCache::LastType{category, text1, text2, type};
    return type;
}

int CStatCalculator::FindInvestigationTypeOnce(const std::string& text1, const std::string& text2, int category)
{
    StatLookupCache& cache = Cache();
    auto key = std::make_tuple(category, Trim(text1), Trim(text2));
    if (const auto found = cache.investigationTypes.find(key); found != cache.investigationTypes.end())
        return found->second;
    const int number = FindLibraryNumber(LibraryLookups::Item::InvestigationType, std::get<1>(key), std::get<2>(key),
                                         m_session.projectNo, category);
    cache.investigationTypes.emplace(std::move(key), number);
    return number;
}

int CStatCalculator::FindLabTestItem(const std::string& text1, const std::string& text2, int category)
{
    ComputationScope scope(*this);
    StatLookupCache& cache = Cache();
    auto key = std::make_tuple(category, Trim(text1), Trim(text2));
    if (const auto found = cache.labTestItems.find(key); found != cache.labTestItems.end())
        return found->second;
    const int number = FindLibraryNumber(LibraryLookups::Item::LabTest, std::get<1>(key), std::get<2>(key),
                                         m_session.projectNo, category);
    cache.labTestItems.emplace(std::move(key), number);
    return number;
}
