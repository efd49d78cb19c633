// Sampling statistics (g_QuYangTJ and its g_TJResult sums), and two look-ups the laboratory
// statistics share: the old-hole flag of a sample or test code, and the sampler by name.
//
// Every participating sample is one count. It is priced by the first price row of its sampler, in
// ShunXuHao order, whose band holds its depth: the start bound by its sign, the end bound always
// included (a sample at exactly 30 m takes the band 0..30 even when that band ends "<"). Four
// samplers are priced whatever the depth: "扰动取土", "取岩芯样", "人工取样" and "取水". Samples
// of one sampler, band, price and coefficient are then merged into one row:
//   samples at 5 m and 10 m of sampler 1, bands [0, 10) at 50 and [10, 20) at 60 (coefficient 1.1)
//   -> one row of sampler 1, band 1: 2 × 50 × 1.1 = 110.0.

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DepthBands.h"
#include "stats/CStatCalculator.h"
#include "stats/StatPassRunner.h"
#include "stats/StatLookupCache.h"
#include "stats/StatSupport.h"

#include <algorithm>
#include <cmath>

using namespace statdetail;

namespace
{
constexpr int kFieldWork = 0;
const char* const kTable = "g_QuYangTJ";

// A row of u_QuYangJJ with its band; an empty column reads as its default, in every row afresh.
struct SamplePrice
{
    // ShunXuHao -1 (or empty): the beyond-depth row.
    bool beyond = false;
    // The band; number is the row's ShenDuXuHao.
    DepthDivision band;
    // QuYangQiXuHao.
    int sampler = -1;
    // ShouFeiJiJia; 0 when empty.
    double price = 0.0;
    bool priceEmpty = false;
};

bool ReadSamplePrices(CADODataBase& database, int project, int category, std::vector<SamplePrice>& prices,
                      std::string& error)
{
    CADORecordset rows(&database);
    // Rows of one ShunXuHao keep the order they were added in.
    if (!rows.Open("Select u_QuYangJJ.*,u_ShenDuHF.* from u_QuYangJJ,u_ShenDuHF "
                   " Where u_QuYangJJ.GongChengXuHao=? AND u_QuYangJJ.BiaoZhunXuHao=? AND "
                   " u_QuYangJJ.ShenDuXuHao=u_ShenDuHF.ShenDuXuHao AND "
                   " u_QuYangJJ.GongChengXuHao=u_ShenDuHF.GongChengXuHao AND "
                   " u_QuYangJJ.BiaoZhunXuHao=u_ShenDuHF.BiaoZhunXuHao "
                   " Order By u_QuYangJJ.ShunXuHao, u_QuYangJJ.rowid",
                   CADORecordset::openQuery, {project, category})) {
        error = RecordsetError(rows);
        return false;
    }
    int order = -1, depthNo = -1, sampler = -1, price = -1;
    BandFields band;
    if (!ResolveFields(rows,
                       {{"u_QuYangJJ.ShunXuHao", &order},
                        {"u_QuYangJJ.ShenDuXuHao", &depthNo},
                        {"u_QuYangJJ.QuYangQiXuHao", &sampler},
                        {"u_QuYangJJ.ShouFeiJiJia", &price}},
                       error) ||
        !ResolveBandFields(rows, band, error))
        return false;
    StatFieldReader reader(rows, order);
    for (; !rows.IsEof(); rows.MoveNext()) {
        // Mend: every row is read afresh; an empty column used to keep the previous row's value,
        // so an empty price took the price of the row before.
        SamplePrice row;
        row.beyond = reader.Int(order, -1) == -1;
        row.band = ReadBand(reader, band, reader.Int(depthNo, -1));
        row.sampler = reader.Int(sampler, -1);
        row.price = reader.Price(price, row.priceEmpty);
        if (row.beyond && std::fabs(row.band.end - 9999.0) > 0.0001)
            row.band.end = 9999.0;
        prices.push_back(row);
    }
    error = reader.Error();
    return reader.Ok();
}

bool ReadSamples(CADODataBase& database, int project, int category, std::vector<StatSampleItem>& samples,
                 std::string& error)
{
    CADORecordset recordset(&database);
    // A sample whose sampler the library lacks is read too, to be counted as unpriced.
    if (!recordset.Open("Select g_QuYang.TuYangXuHao, g_QuYang.QuYangShenDu, g_QuYang.QuYangQiXuHao, "
                        " g_QuYang.ShiFouXianLuZuoYe, g_QuYang.ShiFouShuiShangZuoYe, g_QuYang.ShiFouYeJianZuoYe, "
                        " g_QuYang.ShuiWeiShenDu, g_QuYang.ShuiLeiXing, g_QuYang.ChangDiMiaoShu, g_QuYang.TuYangBianHao, "
                        " u_QuYangQi.QuYangQiXuHao AS KnownSampler "
                        " from g_QuYang LEFT JOIN u_QuYangQi ON u_QuYangQi.QuYangQiXuHao=g_QuYang.QuYangQiXuHao AND "
                        " u_QuYangQi.GongChengXuHao=g_QuYang.GongChengXuHao AND "
                        " u_QuYangQi.BiaoZhunXuHao=g_QuYang.BiaoZhunXuHao "
                        " Where g_QuYang.GongChengXuHao=? AND g_QuYang.BiaoZhunXuHao=? AND g_QuYang.ShiFouCanYu=1 "
                        " Order By g_QuYang.TuYangXuHao, g_QuYang.rowid",
                        CADORecordset::openQuery, {project, category})) {
        error = RecordsetError(recordset);
        return false;
    }
    int number = -1, depth = -1, sampler = -1, line = -1, water = -1, night = -1, waterDepth = -1, waterKind = -1,
        site = -1, code = -1, known = -1;
    if (!ResolveFields(recordset,
                       {{"g_QuYang.TuYangXuHao", &number},
                        {"g_QuYang.QuYangShenDu", &depth},
                        {"g_QuYang.QuYangQiXuHao", &sampler},
                        {"g_QuYang.ShiFouXianLuZuoYe", &line},
                        {"g_QuYang.ShiFouShuiShangZuoYe", &water},
                        {"g_QuYang.ShiFouYeJianZuoYe", &night},
                        {"g_QuYang.ShuiWeiShenDu", &waterDepth},
                        {"g_QuYang.ShuiLeiXing", &waterKind},
                        {"g_QuYang.ChangDiMiaoShu", &site},
                        {"g_QuYang.TuYangBianHao", &code},
                        {"KnownSampler", &known}},
                       error))
        return false;
    samples.reserve(static_cast<std::size_t>(recordset.GetRecordCount()));
    StatFieldReader reader(recordset, code, number);
    for (; !recordset.IsEof(); recordset.MoveNext()) {
        StatSampleItem sample;
        sample.itemNo = reader.Int(number, -1);
        // No depth reads -1 m: a sampler priced by depth then finds no band.
        sample.depth = reader.Depth(depth, -1.0);
        sample.sampler = reader.Int(sampler, -1);
        sample.samplerKnown = !reader.IsNull(known);
        sample.lineWork = reader.Int(line, -1);
        sample.onWater = reader.Int(water, -1);
        sample.nightWork = reader.Int(night, -1);
        sample.waterDepth = reader.Double(waterDepth, -1.0);
        sample.waterKind = reader.Int(waterKind, -1);
        sample.site = reader.Text(site);
        sample.code = reader.Text(code);
        samples.push_back(std::move(sample));
    }
    error = reader.Error();
    return reader.Ok();
}

// The price row takes the sample. A row whose band lacks a sign never takes one, not even for a
// sampler priced whatever the depth.
bool TakesSample(const SamplePrice& price, const StatSampleItem& sample, bool depthFree)
{
    if (!price.band.HasSigns() || price.sampler != sample.sampler)
        return false;
    if (depthFree)
        return true;
    const bool afterStart =
        price.band.startKind == 1 ? sample.depth >= price.band.start : sample.depth > price.band.start;
    // The end is included whatever its sign: samples have always been priced so.
    return afterStart && (sample.depth <= price.band.end || DepthBands::IsOpenForTests(price.band.end));
}
} // namespace

bool CStatCalculator::ReadHoleFlags(std::string& error)
{
    StatLookupCache& cache = Cache();
    if (cache.holeFlags)
        return true;
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> flags;
    struct HoleTable
    {
        const char* sql;
        const char* codeColumn;
    };
    // Every hole of field work counts, boreholes first; a code met twice keeps the later flag.
    // Mend: all codes are kept; beyond 2,000 holes the old look-up took every sample for new.
    const HoleTable tables[] = {
        {"Select ZuanKongBianHao, ShiFouJiuZK from g_ZuanKong Where GongChengXuHao=? AND BiaoZhunXuHao=0 "
         "ORDER BY ZuanKongXuHao, rowid",
         "ZuanKongBianHao"},
        {"Select TanJingBianHao, ShiFouJiuZK from g_TanJing Where GongChengXuHao=? AND BiaoZhunXuHao=0 "
         "ORDER BY TanJingXuHao, rowid",
         "TanJingBianHao"},
    };
    for (const HoleTable& table : tables) {
        CADORecordset recordset(&m_database);
        if (!recordset.Open(table.sql, CADORecordset::openQuery, {m_session.projectNo})) {
            error = RecordsetError(recordset);
            return false;
        }
        int code = -1, old = -1;
        if (!ResolveFields(recordset, {{table.codeColumn, &code}, {"ShiFouJiuZK", &old}}, error))
            return false;
        StatFieldReader reader(recordset, code);
        for (; !recordset.IsEof(); recordset.MoveNext()) {
            std::string text = reader.Text(code);
            if (!text.empty())
                flags[std::move(text)] = reader.Int(old, 0);
        }
        if (!reader.Ok()) {
            error = reader.Error();
            return false;
        }
    }
    std::vector<std::size_t> lengths;
    for (const auto& entry : flags)
        lengths.push_back(entry.first.size());
    std::sort(lengths.begin(), lengths.end(), std::greater<>());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    cache.holeFlags = std::move(flags);
    cache.holeCodeLengths = std::move(lengths);
    return true;
}

int CStatCalculator::LoadHoleNumbers(const std::string& code)
{
    ComputationScope scope(*this);
    std::string error;
    if (!ReadHoleFlags(error))
        return 0;
    const StatLookupCache& cache = Cache();
    const auto& flags = *cache.holeFlags;
    const std::string_view text(code);
    // Mend: the hole is the one whose code begins the sample code, the longest such; only when none
    // does, the longest code found anywhere in it (the leftmost of equal length). Taking the first
    // code found in any order gave sample "ZK10-1" to hole ZK1.
    for (std::size_t length : cache.holeCodeLengths)
        if (length <= text.size())
            if (const auto found = flags.find(text.substr(0, length)); found != flags.end())
                return found->second;
    for (std::size_t length : cache.holeCodeLengths)
        for (std::size_t at = 1; at + length <= text.size(); ++at)
            if (const auto found = flags.find(text.substr(at, length)); found != flags.end())
                return found->second;
    return 0;
}

int CStatCalculator::GetSamplerIndex(const std::string& name, int project, int category)
{
    return FindLibraryNumber(LibraryLookups::Item::Sampler, Trim(name), "", project, category);
}

// One pass of the sampling statistics.
class CStatCalculator::SamplePass final : public StatPassRoutine
{
public:
    explicit SamplePass(CStatCalculator& engine) : m_engine(engine) {}

    const char* Table() const override { return kTable; }
    int Category() const override { return kFieldWork; }
    std::string ProgressText(int pass) const override
    {
        return pass == 1 ? "正在统计全部取样数据..." : "正在统计取样数据(仅新钻孔)...";
    }
    int MergeMode() const override { return 2; }
    StatTableLayout Layout() const override { return {nullptr, "QuYangQiXuHao", "ShenDuXuHao", nullptr}; }

    Status ReadItems(StatPass& pass) override
    {
        StatLookupCache& cache = m_engine.Cache();
        Status failure = Status::Ok();
        m_samples = CachedItems(pass, cache.samples, cache.storage.samples,
                                [&](std::vector<StatSampleItem>& list, std::string& error) {
                                    return ReadSamples(m_engine.m_database, m_engine.m_session.projectNo, kFieldWork,
                                                       list, error);
                                },
                                failure);
        if (!m_samples)
            return failure;
        // Mend: a hole list that cannot be read fails the computation; read as "no old holes", it
        // put the old holes' samples into the new-holes sum.
        if (std::string error; !m_engine.ReadHoleFlags(error))
            return pass.Fail(error);
        // No participating sample: no sum either (a pass whose samples are all of old holes
        // writes 0).
        AddPassItems(pass, *m_samples, [](const StatSampleItem&) { return true; },
                     [](const StatSampleItem& sample) { return sample.samplerKnown; });
        return Status::Ok();
    }

    Status ReadPrices(StatPass& pass, bool& any) override
    {
        std::string error;
        if (!ReadSamplePrices(m_engine.m_database, m_engine.m_session.projectNo, kFieldWork, m_prices, error))
            return pass.Fail(error);
        any = !m_prices.empty();
        if (!any)
            return Status::Ok();
        // Samplers priced whatever the depth (-1: the library has no such sampler).
        const char* const depthFreeNames[] = {"扰动取土", "取岩芯样", "人工取样", "取水"};
        for (int i = 0; i < 4; ++i)
            m_depthFree[i] = m_engine.GetSamplerIndex(depthFreeNames[i], m_engine.m_session.projectNo, kFieldWork);
        return Status::Ok();
    }

    bool PricedInPass(StatPass& pass, std::size_t index) override
    {
        return pass.pass == 1 || m_engine.LoadHoleNumbers((*m_samples)[pass.Items()[index]].code) != 1;
    }

    Status PriceItem(StatPass& pass, std::size_t index) override
    {
        const StatSampleItem& sample = (*m_samples)[pass.Items()[index]];
        if (!PricedInPass(pass, index))
            return Status::Ok();
        const bool isDepthFree = sample.sampler >= 0 && std::find(std::begin(m_depthFree), std::end(m_depthFree),
                                                                  sample.sampler) != std::end(m_depthFree);
        const auto price = std::find_if(m_prices.begin(), m_prices.end(), [&](const SamplePrice& row) {
            return TakesSample(row, sample, isDepthFree);
        });
        if (price == m_prices.end()) {
            ++pass.unmatched; // no band of its sampler holds its depth
            return Status::Ok();
        }
        if (price->priceEmpty)
            ++pass.emptyPrices;

        StatRow row = pass.NewRow();
        row.itemNo = sample.itemNo;
        row.gradeNo = price->sampler;
        row.depthNo = price->band.number;
        row.quantity = 1.0;
        row.unitPrice = price->price;
        row.beyond = price->beyond ? 1 : 0;

        StatWorkRecord& work = pass.work;
        work.Reset();
        work.elevation = pass.elevation;
        work.temperature = pass.temperature;
        // Mend: a beyond-depth row prices the sample as one ordinary count. Its depth-step walk
        // knows no step width and no end for a sample, and wrote one row of a negative count.
        work.beyond = 0;
        work.divisionStart = price->band.start;
        work.divisionWidth = -1;
        work.pieceStart = sample.depth;
        work.pieceEnd = -1.0;
        work.unitPrice = price->price;
        work.waterDepth = sample.waterDepth;
        work.vertical = -1;
        work.complexSite = IsComplexSite(sample.site);
        work.tunnel = -1;
        work.lineWork = sample.lineWork;
        work.onWater = sample.onWater;
        work.waterKind = sample.waterKind;
        work.nightWork = sample.nightWork;
        work.drillingKind = -1;
        row.coefficient = m_engine.GetAdjustCoefficient("取样", "", work, nullptr, nullptr, 1);
        pass.Rows().push_back(row);
        return Status::Ok();
    }

private:
    CStatCalculator& m_engine;
    const std::vector<StatSampleItem>* m_samples = nullptr;
    std::vector<SamplePrice> m_prices;
    int m_depthFree[4] = {-1, -1, -1, -1};
};

Status CStatCalculator::StatQuYang(int haveJiuZuanKong)
{
    SamplePass routine(*this);
    return RunPass(routine, haveJiuZuanKong);
}
