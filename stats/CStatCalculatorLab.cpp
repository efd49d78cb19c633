// Laboratory statistics (g_ShiNeiSYTJ and its g_TJResult sums, work category 1).
//
// Every participating test is priced from the price table of its item's kind (ShiYanLeiXing:
// 1 u_TuGongSYJJ, 2 u_ShuiZhiFXJJ, 3 u_YanYangJGJJ, 4 u_YanShiWLFXJJ, 5 u_YanShiHXFXJJ): the first
// row of its item gives JiJia per item, and XiangShu is the quantity. A test code can ask for extra
// prices (ClassifyLabItem): they are added to the unit price, except for a standard consolidation,
// whose extra acts as a factor in the coefficient. Example: a compression test by the fast method,
// JiJia 80, code "ZK2-1-四级荷载-3", extra 20 per step: 1 item at 80 + 3 × 20 = 140.

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/TableCatalogue.h"
#include "stats/CStatCalculator.h"
#include "stats/StatPassRunner.h"
#include "stats/StatLookupCache.h"
#include "stats/StatSupport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

using namespace statdetail;

namespace
{
constexpr int kLaboratory = 1;
const char* const kTable = "g_ShiNeiSYTJ";

// A row of a laboratory price table; an empty column reads as its default, in every row afresh.
struct LabPrice
{
    // ShiYanXiangMuXuHao.
    int itemNo = -1;
    // JiJia; 0 when empty.
    double price = 0.0;
    bool priceEmpty = false;
};

bool ReadLabPrices(CADODataBase& database, const char* table, int project, int category,
                   std::vector<LabPrice>& prices, std::string& error)
{
    CADORecordset rows(&database);
    // The tables have no order column: the first row of an item is the first added.
    if (!rows.Open(std::string("Select ShiYanXiangMuXuHao, JiJia from ") + table +
                       " Where GongChengXuHao=? AND BiaoZhunXuHao=? ORDER BY rowid",
                   CADORecordset::openQuery, {project, category})) {
        error = RecordsetError(rows);
        return false;
    }
    StatFieldReader reader(rows, 0);
    for (; !rows.IsEof(); rows.MoveNext()) {
        // Mend: every row is read afresh; an empty price used to take the previous row's.
        LabPrice row;
        row.itemNo = reader.Int(0, -1);
        row.price = reader.Price(1, row.priceEmpty);
        prices.push_back(row);
    }
    error = reader.Error();
    return reader.Ok();
}

bool ReadLabTests(CADODataBase& database, int project, int category, std::vector<StatLabItem>& tests,
                  std::string& error)
{
    CADORecordset recordset(&database);
    // A test whose item the library lacks is read too, to be counted as unpriced.
    if (!recordset.Open("Select g_ShiNeiSY.ShiYanXiangMuXuHao, g_ShiNeiSY.ShiYanBiaoHao, g_ShiNeiSY.XiangShu, "
                        " g_ShiNeiSY.ShiFouXianChang, u_ShiNeiSYXM.ShiYanLeiXing, u_ShiNeiSYXM.XiangMuMiaoShu1, "
                        " u_ShiNeiSYXM.XiangMuMiaoShu2, u_ShiNeiSYXM.ShiYanXiangMuXuHao AS KnownItem "
                        " from g_ShiNeiSY LEFT JOIN u_ShiNeiSYXM ON "
                        " u_ShiNeiSYXM.ShiYanXiangMuXuHao=g_ShiNeiSY.ShiYanXiangMuXuHao AND "
                        " u_ShiNeiSYXM.GongChengXuHao=g_ShiNeiSY.GongChengXuHao AND "
                        " u_ShiNeiSYXM.BiaoZhunXuHao=g_ShiNeiSY.BiaoZhunXuHao "
                        " Where g_ShiNeiSY.GongChengXuHao=? AND g_ShiNeiSY.BiaoZhunXuHao=? AND "
                        " g_ShiNeiSY.ShiFouCanYu=1 Order By g_ShiNeiSY.ShunXuHao, g_ShiNeiSY.rowid",
                        CADORecordset::openQuery, {project, category})) {
        error = RecordsetError(recordset);
        return false;
    }
    int item = -1, code = -1, count = -1, onSite = -1, kind = -1, text1 = -1, text2 = -1, known = -1;
    if (!ResolveFields(recordset,
                       {{"g_ShiNeiSY.ShiYanXiangMuXuHao", &item},
                        {"g_ShiNeiSY.ShiYanBiaoHao", &code},
                        {"g_ShiNeiSY.XiangShu", &count},
                        {"g_ShiNeiSY.ShiFouXianChang", &onSite},
                        {"u_ShiNeiSYXM.ShiYanLeiXing", &kind},
                        {"u_ShiNeiSYXM.XiangMuMiaoShu1", &text1},
                        {"u_ShiNeiSYXM.XiangMuMiaoShu2", &text2},
                        {"KnownItem", &known}},
                       error))
        return false;
    tests.reserve(static_cast<std::size_t>(recordset.GetRecordCount()));
    StatFieldReader reader(recordset, code);
    for (; !recordset.IsEof(); recordset.MoveNext()) {
        StatLabItem test;
        test.itemNo = reader.Int(item, -1);
        test.code = reader.Text(code);
        test.count = reader.Int(count, 0);
        // Mend: a negative number of tests was counted as it stood and took its amount off the
        // laboratory fee.
        if (test.count < 0)
            reader.Refuse(count, "为负数，工作量不能为负");
        test.onSite = reader.Int(onSite, 0);
        test.kind = reader.Int(kind, -1);
        test.text1 = reader.Text(text1);
        test.text2 = reader.Text(text2);
        test.itemKnown = !reader.IsNull(known);
        tests.push_back(std::move(test));
    }
    error = reader.Error();
    return reader.Ok();
}

// The number of extra prices a "-四级荷载" code asks for: the leading digits after the next "-"
// ("-四级荷载-3" gives 3); none, 0 or a number too large gives 1.
int LoadStepCount(const std::string& code, std::size_t marker)
{
    const std::string rest = code.substr(marker + 1);
    const auto dash = rest.find('-');
    if (dash == std::string::npos || rest.size() - dash < 2)
        return 1;
    const char* first = rest.data() + dash + 1;
    const char* last = rest.data() + rest.size();
    // Only digits count (from_chars would take a sign too).
    if (!std::isdigit(static_cast<unsigned char>(*first)))
        return 1;
    int count = 0;
    const auto result = std::from_chars(first, last, count);
    return result.ec != std::errc() || count <= 0 ? 1 : count;
}
} // namespace

int CStatCalculator::ClassifyLabItem(const std::string& code, int itemNo, int& count)
{
    ComputationScope scope(*this);
    count = 1;
    // The items the rules name, looked up once per computation.
    StatLookupCache& cache = Cache();
    if (!cache.labRuleItems) {
        static const char* const items[10][2] = {
            {"颗粒分析", "密度计法"},       {"标准固结", "快速法"},         {"标准固结", "慢速法"},
            {"压缩", "快速法"},             {"压缩", "慢速法"},             {"无侧限抗压强度", "应变法"},
            {"无侧限抗压强度", "测灵敏度"}, {"直接剪切", "快剪"},           {"直接剪切", "固结快剪"},
            {"直接剪切", "固结慢剪"},
        };
        std::array<int, 10> numbers{};
        for (std::size_t i = 0; i < numbers.size(); ++i)
            numbers[i] = FindLabTestItem(items[i][0], items[i][1], kLaboratory);
        cache.labRuleItems = numbers;
    }
    const std::array<int, 10>& rule = *cache.labRuleItems;
    auto isItem = [&](std::size_t first, std::size_t last) {
        return std::find(rule.begin() + first, rule.begin() + last + 1, itemNo) != rule.begin() + last + 1;
    };
    if (code.find("-002") != std::string::npos)
        return isItem(0, 0) ? 1 : 0;
    if (code.find("-回弹指数") != std::string::npos)
        return isItem(1, 2) ? 1 : 0;
    if (code.find("-四级荷载") != std::string::npos) {
        if (!isItem(3, 4))
            return 0;
        const std::string trimmed = Trim(code);
        count = LoadStepCount(trimmed, trimmed.find("-四级荷载"));
        return 1;
    }
    if (code.find("-重塑土") != std::string::npos)
        return isItem(5, 9) ? 1 : 0;
    return 0;
}

// One pass of the laboratory statistics.
class CStatCalculator::LabPass final : public StatPassRoutine
{
public:
    explicit LabPass(CStatCalculator& engine) : m_engine(engine) {}

    const char* Table() const override { return kTable; }
    int Category() const override { return kLaboratory; }
    std::string ProgressText(int pass) const override
    {
        return pass == 1 ? "正在统计全部室内试验数据..." : "正在统计室内试验数据(仅新钻孔)...";
    }
    int MergeMode() const override { return 1; }
    StatTableLayout Layout() const override { return {"ShiNeiXiangMuXuHao", nullptr, nullptr, nullptr}; }

    Status ReadItems(StatPass& pass) override
    {
        StatLookupCache& cache = m_engine.Cache();
        Status failure = Status::Ok();
        m_tests = CachedItems(pass, cache.labTests, cache.storage.labTests,
                              [&](std::vector<StatLabItem>& list, std::string& error) {
                                  return ReadLabTests(m_engine.m_database, m_engine.m_session.projectNo,
                                                      kLaboratory, list, error);
                              },
                              failure);
        if (!m_tests)
            return failure;
        // Mend: a hole list that cannot be read fails the computation; read as "no old holes", it
        // put the old holes' tests into the new-holes sum.
        if (std::string error; !m_engine.ReadHoleFlags(error))
            return pass.Fail(error);
        // No participating test: no sum either (a pass whose tests are all of old holes writes 0).
        AddPassItems(pass, *m_tests, [](const StatLabItem&) { return true; },
                     [](const StatLabItem& test) { return test.itemKnown; });
        return Status::Ok();
    }

    // The soil test prices are read first, the other tables when a test first needs them.
    Status ReadPrices(StatPass& pass, bool& any) override
    {
        std::string error;
        if (!PricesOf(1, error))
            return pass.Fail(error);
        any = true;
        return Status::Ok();
    }

    bool PricedInPass(StatPass& pass, std::size_t index) override
    {
        return pass.pass == 1 || m_engine.LoadHoleNumbers((*m_tests)[pass.Items()[index]].code) != 1;
    }

    Status PriceItem(StatPass& pass, std::size_t index) override
    {
        const StatLabItem& test = (*m_tests)[pass.Items()[index]];
        if (!PricedInPass(pass, index))
            return Status::Ok();
        // Mend: a test of no known kind has no price table and is counted as unpriced; it used to
        // be priced from the table of the test before it.
        if (test.kind < 1 || test.kind > 5) {
            ++pass.unmatched;
            return Status::Ok();
        }
        std::string error;
        const std::vector<LabPrice>* prices = PricesOf(test.kind, error);
        if (!prices)
            return pass.Fail(error);
        const auto price = std::find_if(prices->begin(), prices->end(),
                                        [&](const LabPrice& row) { return row.itemNo == test.itemNo; });
        if (price == prices->end()) {
            ++pass.unmatched;
            return Status::Ok();
        }
        if (price->priceEmpty)
            ++pass.emptyPrices;

        StatWorkRecord& work = pass.work;
        work.Reset();
        work.nightWork = -1;
        work.waterKind = -1;
        double unitPrice = price->price;
        int count = 1;
        if (m_engine.ClassifyLabItem(test.code, price->itemNo, count) == 1) {
            if (test.text1 == "标准固结" && (test.text2 == "快速法" || test.text2 == "慢速法")) {
                // The extra of the method acts as a factor of the coefficient instead.
                work.nightWork = 1;
                work.waterKind = test.text2 == "快速法" ? 1 : 0;
            } else {
                // Mend: an extra price the library lacks adds nothing; it used to add 1 yuan per
                // extra, the neutral value of a coefficient.
                unitPrice += count * m_engine.FindLabExtraPrice(price->itemNo, "", "").value_or(0.0);
            }
        }

        StatRow row = pass.NewRow();
        row.itemNo = price->itemNo;
        row.gradeNo = -1;
        row.depthNo = -1;
        row.quantity = test.count;
        row.unitPrice = unitPrice;

        work.elevation = pass.elevation;
        work.temperature = pass.temperature;
        work.beyond = 0;
        work.divisionStart = -1.0;
        work.divisionWidth = 0;
        work.pieceStart = -1.0;
        work.pieceEnd = -1.0;
        work.unitPrice = price->price;
        work.waterDepth = -1.0;
        work.vertical = -1;
        work.complexSite = IsComplexSite("");
        work.tunnel = -1;
        work.lineWork = test.onSite;
        work.onWater = -1;
        work.drillingKind = -1;
        row.coefficient = m_engine.GetAdjustCoefficient("室内试验", "", work, nullptr, nullptr, 1);
        pass.Rows().push_back(row);
        return Status::Ok();
    }

private:
    // The price rows of a kind (1..5), read on first need; null when they cannot be read.
    const std::vector<LabPrice>* PricesOf(int kind, std::string& error)
    {
        auto& prices = m_priceTables[kind - 1];
        if (!prices) {
            std::vector<LabPrice> read;
            if (!ReadLabPrices(m_engine.m_database, TableCatalogue::LabPriceTable(kind), m_engine.m_session.projectNo,
                               kLaboratory, read, error))
                return nullptr;
            prices = std::move(read);
        }
        return &*prices;
    }

    CStatCalculator& m_engine;
    const std::vector<StatLabItem>* m_tests = nullptr;
    std::optional<std::vector<LabPrice>> m_priceTables[5];
};

Status CStatCalculator::StatShiNeiSY(int haveJiuZuanKong)
{
    LabPass routine(*this);
    return RunPass(routine, haveJiuZuanKong);
}
