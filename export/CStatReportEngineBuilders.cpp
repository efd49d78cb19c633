// The builders of CStatReportEngine: the transfer file's lines for the summary, per-hole,
// sampling, laboratory and in-situ workbooks, from the project's statistics tables.

#include "export/CStatReportEngine.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DepthBands.h"
#include "db/RecordsetReads.h"
#include "export/TransferFile.h"
#include "platform/AsciiText.h"
#include "platform/ProgressMeter.h"
#include "platform/NumberFormat.h"
#include "platform/ShellServices.h"
#include "stats/StatFieldReader.h"
#include "stats/StatTableRegistry.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

using namespace RecordsetReads;

namespace
{
const char* const kGrades[7] = {"Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ", "Ⅶ"};
constexpr int kHolesPerBlock = 23;
constexpr int kLabRowsPerPage = 36;

int gradeIndex(const std::string& symbol)
{
    for (int g = 0; g < 7; ++g)
        if (AsciiText::equalsNoCase(AsciiText::trim(symbol), kGrades[g]))
            return g;
    return -1;
}

// The band of the record as the user reads it ("0.0≤D＜10.0", "20.0＜D").
std::string bandText(CADORecordset& set)
{
    const double start = DoubleOr(set, "ShenDuQiShiZhi", 0.0);
    const double end = DoubleOr(set, "ShenDuZhongZhiZhi", 0.0);
    std::string band = DepthBands::BandText(start, DepthBands::IsInclusiveSymbol(TextOr(set, "QiShiFuHao", "")), end,
                                            DepthBands::IsInclusiveSymbol(TextOr(set, "ZhongZhiFuHao", "")));
    if (band.empty()) // a bound without a sign: its bounds, neutrally
        band = NumberFormat::Fixed(start, 1) + "～" + NumberFormat::Fixed(end, 1);
    return band;
}

bool containsNoCase(const std::vector<std::string>& list, const std::string& value)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& item) { return AsciiText::equalsNoCase(item, value); });
}

std::size_t indexNoCase(const std::vector<std::string>& list, const std::string& value)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (AsciiText::equalsNoCase(list[i], value))
            return i;
    return list.size();
}

Status openFailed(const std::string& table, const CADORecordset& set)
{
    return Status::Error(StatTableRegistry::TitleOf(table) + "打开失败!\n" + set.GetLastErrorString());
}

Status categoryMissing(int category)
{
    // Mend: a workbook whose category is not chosen used to leave the transfer file unwritten
    // and let the component read whatever an earlier export had left.
    return Status::Error(category == 0 ? "本工程未选择\"岩土工程勘察\"工作类别, 没有可统计的外业数据。"
                                       : "本工程未选择\"室内试验\"工作类别, 没有可统计的试验数据。");
}

// The quantity, coefficient and unit price of a statistics table's rows (ShuLiang, XiShu,
// DanJia; a null reads as 0), read from the result of a builder's query.
class PriceReader
{
public:
    explicit PriceReader(const CADORecordset& set)
        : m_reader(set, set.FindField("ShunXuHao"), -1, "请重新统计后再生成报表。"),
          m_quantity(set.FindField("ShuLiang")), m_coefficient(set.FindField("XiShu")),
          m_unitPrice(set.FindField("DanJia"))
    {
    }

    // The three figures of the current row, and the amount worked out from them (the stored JinE
    // is not used). Mend: a figure that was text (a database made before the number columns
    // refused it) was read as 0, and a negative quantity, price or coefficient (a statistics row
    // edited by hand) was printed as it was, with a negative amount; both are refused, naming the
    // table, the row and the value.
    Status read(ReportRow& row)
    {
        row.dQuantity = m_reader.NonNegative(m_quantity, 0.0, "工作量");
        row.dCoefficient = m_reader.NonNegative(m_coefficient, 0.0);
        row.dUnitPrice = m_reader.NonNegative(m_unitPrice, 0.0);
        row.dAmount = row.dQuantity * row.dCoefficient * row.dUnitPrice;
        return m_reader.Ok() ? Status::Ok() : Status::Error(m_reader.Error());
    }

private:
    StatFieldReader m_reader;
    int m_quantity, m_coefficient, m_unitPrice;
};

// The key of a priced line: its first text, coefficient and unit price ("%s,%.3lf,%.3lf").
std::string priceKey(const ReportRow& r)
{
    return r.strKey1 + "," + TransferFile::Number(r.dCoefficient, 3) + "," + TransferFile::Number(r.dUnitPrice, 3);
}

// The key of a priced item: coefficient and item number ("%.3lf,%d").
std::string itemKey(const ReportRow& r)
{
    return TransferFile::Number(r.dCoefficient, 3) + "," + std::to_string(r.nItemNo);
}

// Calls visit(first row, rows of its key) once per distinct key, letter case ignored, in the
// order the keys first occur.
template <typename Visit>
void forEachKey(const std::vector<ReportRow>& rows, std::string (*keyOf)(const ReportRow&), Visit visit)
{
    std::vector<std::string> keys;
    for (const ReportRow& first : rows) {
        const std::string key = keyOf(first);
        if (containsNoCase(keys, key))
            continue;
        keys.push_back(key);
        std::vector<const ReportRow*> same;
        for (const ReportRow& row : rows)
            if (AsciiText::equalsNoCase(keyOf(row), key))
                same.push_back(&row);
        visit(first, same);
    }
}

// The rows of an export result: the count its progress bar runs over. Each export's bar stays
// shown while the component fills the workbook (keepShown), and RunReport hides it however the
// export ends.
std::size_t rowCount(const CADORecordset& set)
{
    return static_cast<std::size_t>(std::max<long>(set.GetRecordCount(), 0));
}

// A priced item's groups: one line, or more when a later row would overwrite a filled group
// with another price (Mend: that row used to replace the earlier one, losing its quantity).
struct ItemLines
{
    std::vector<std::vector<const ReportRow*>> lines; // per line, per group slot

    void place(const ReportRow& row, std::size_t slot, std::size_t slots)
    {
        for (auto& line : lines) {
            const ReportRow*& at = line[slot];
            if (!at || std::fabs(at->dUnitPrice - row.dUnitPrice) < 0.001) {
                at = &row; // the last row of the same price wins, as before
                return;
            }
        }
        lines.emplace_back(slots, nullptr);
        lines.back()[slot] = &row;
    }
};

// The rows that no grade column of the workbook takes (their grade has no symbol Ⅰ to Ⅶ), in
// one sentence; "" when every row has its column. nItemNo holds the row's grade number.
std::string rowsWithoutGrade(const std::vector<ReportRow>& rows)
{
    int count = 0;
    double quantity = 0;
    std::vector<int> grades;
    for (const ReportRow& row : rows) {
        if (gradeIndex(row.strKey2) >= 0)
            continue;
        ++count;
        quantity += row.dQuantity;
        if (std::find(grades.begin(), grades.end(), row.nItemNo) == grades.end())
            grades.push_back(row.nItemNo);
    }
    if (count == 0)
        return {};
    std::string numbers;
    for (int grade : grades)
        numbers += (numbers.empty() ? "" : "、") + std::to_string(grade);
    return "有 " + std::to_string(count) + " 条统计记录的土石等级 (序号 " + numbers +
           ") 在土质复杂程度表中没有 Ⅰ～Ⅶ 级别符号, 表中没有它的列: 其工作量共 " +
           NumberFormat::Shortest(NumberFormat::RoundDecimal(quantity, 3)) + " 未列入表格。";
}

std::string groupOf(const ReportRow* row)
{
    return row ? TransferFile::Group(row->dQuantity, row->dUnitPrice, row->dCoefficient, row->dAmount)
               : std::string(TransferFile::kEmptyGroup);
}

// Rows of each grade by rising start depth, placed as a selection sort with exchanges places
// them: for each row, the first later row of the same grade with the smallest start below its
// own changes place with it. Rows of equal start keep the order these exchanges leave them in,
// which the lines and their sums follow. The first later minimum comes from a tournament tree
// over each grade's rows, so a grade of n rows takes n log n steps instead of n².
void SortByStartWithinGrade(std::vector<ReportRow>& rows, std::vector<double>& starts)
{
    std::unordered_map<std::string, std::vector<std::size_t>, AsciiText::NoCaseHash, AsciiText::NoCaseEqual> grades;
    for (std::size_t i = 0; i < rows.size(); ++i)
        grades[rows[i].strKey2].push_back(i);
    for (const auto& grade : grades) {
        const std::vector<std::size_t>& at = grade.second;
        const std::size_t m = at.size();
        std::vector<double> value(m);
        for (std::size_t k = 0; k < m; ++k)
            value[k] = starts[at[k]];
        // Leaves hold the grade's rows; each inner node the first row of the smaller start below
        // it; m stands for no row.
        std::size_t leaves = 1;
        while (leaves < m)
            leaves *= 2;
        std::vector<std::size_t> tree(2 * leaves, m);
        const auto better = [&](std::size_t a, std::size_t b) {
            if (a == m || b == m)
                return a == m ? b : a;
            return value[b] < value[a] ? b : a;
        };
        for (std::size_t k = 0; k < m; ++k)
            tree[leaves + k] = k;
        for (std::size_t n = leaves - 1; n >= 1; --n)
            tree[n] = better(tree[2 * n], tree[2 * n + 1]);
        const auto update = [&](std::size_t k) {
            for (std::size_t n = (leaves + k) / 2; n >= 1; n /= 2)
                tree[n] = better(tree[2 * n], tree[2 * n + 1]);
        };
        // The first row of the smallest start among rows first .. m - 1.
        const auto firstMinimum = [&](std::size_t first) {
            std::size_t left = m, right = m;
            for (std::size_t lo = leaves + first, hi = leaves + m; lo < hi; lo /= 2, hi /= 2) {
                if (lo & 1)
                    left = better(left, tree[lo++]);
                if (hi & 1)
                    right = better(tree[--hi], right);
            }
            return better(left, right);
        };
        for (std::size_t i = 0; i + 1 < m; ++i) {
            const std::size_t best = firstMinimum(i + 1);
            if (best == m || !(value[best] < value[i]))
                continue;
            std::swap(rows[at[i]], rows[at[best]]);
            std::swap(starts[at[i]], starts[at[best]]);
            std::swap(value[i], value[best]);
            update(best);
        }
    }
}

// The quantities of a per-hole workbook: one data line per grade symbol and band (in order of
// first appearance), one column per hole.
struct PerHoleGrid
{
    std::vector<std::pair<std::string, std::string>> pairs; // grade symbol, band
    std::vector<std::vector<double>> sums;
    std::vector<std::vector<bool>> has;

    // The quantities of line p for the holes first to last - 1, each followed by a comma; "0.0"
    // where the hole has none.
    std::string Quantities(std::size_t p, std::size_t first, std::size_t last) const
    {
        std::string out;
        for (std::size_t h = first; h < last; ++h)
            out += has[p][h] ? TransferFile::Number(sums[p][h], 2) + "," : std::string("0.0,");
        return out;
    }
};

// Each hole's quantity summed per grade symbol and band; holes holds the hole numbers in column
// order.
PerHoleGrid SumPerGradeAndBand(const std::vector<ReportRow>& rows, const std::vector<int>& holes)
{
    PerHoleGrid grid;
    std::unordered_map<int, std::size_t> column;
    for (std::size_t h = 0; h < holes.size(); ++h)
        column.emplace(holes[h], h);
    // Symbol and band joined by a byte that neither holds.
    std::unordered_map<std::string, std::size_t, AsciiText::NoCaseHash, AsciiText::NoCaseEqual> line;
    for (const ReportRow& row : rows) {
        const auto [at, added] = line.try_emplace(row.strKey2 + '\x1f' + row.strKey1, grid.pairs.size());
        const std::size_t p = at->second;
        if (added) {
            grid.pairs.emplace_back(row.strKey2, row.strKey1);
            grid.sums.emplace_back(holes.size(), 0.0);
            grid.has.emplace_back(holes.size(), false);
        }
        const std::size_t h = column.at(row.nHoleNo);
        // Mend: summed as numbers and printed once; each addition used to round to cents again.
        grid.sums[p][h] += row.dQuantity;
        grid.has[p][h] = true;
    }
    return grid;
}
}

std::string CStatReportEngine::GetGradeSymbol(int gradeNumber)
{
    const std::array<int, 3> key = {m_session.projectNo, 0, gradeNumber};
    if (auto it = m_gradeSymbols.find(key); it != m_gradeSymbols.end())
        return it->second;
    CADORecordset set(&Database());
    if (!set.Open("Select * from u_TuZhiFZCD Where GongChengXuHao=? AND BiaoZhunXuHao=? AND JiBieXuHao=?",
                  CADORecordset::openQuery, {m_session.projectNo, 0, gradeNumber}))
        return {};
    std::string symbol;
    for (; !set.IsEof(); set.MoveNext())
        symbol = TextOr(set, "JiBieFuHao", "");
    m_gradeSymbols[key] = symbol;
    return symbol;
}

std::string CStatReportEngine::GetHoleCode(int holeNumber, int kind)
{
    assert(kind == 1 || kind == 2);
    // Mend: codes are kept per project (and cleared at every export), so that another
    // project's or an edited hole's code never stands in a workbook.
    const std::array<int, 3> key = {m_session.projectNo, kind, holeNumber};
    if (auto it = m_HoleCodes.find(key); it != m_HoleCodes.end())
        return it->second;
    ReadHoleCodes(kind, holeNumber);
    // A hole without a row (or a query that failed) has no code.
    return m_HoleCodes[key];
}

void CStatReportEngine::LoadHoleCodes(int kind)
{
    assert(kind == 1 || kind == 2);
    ReadHoleCodes(kind, std::nullopt);
}

void CStatReportEngine::ReadHoleCodes(int kind, std::optional<int> holeNumber)
{
    const bool borehole = kind == 1;
    std::string sql = borehole ? "Select ZuanKongXuHao As HoleNo, ZuanKongBianHao As Code from g_ZuanKong Where "
                                 "GongChengXuHao=? AND BiaoZhunXuHao=0"
                               : "Select TanJingXuHao As HoleNo, TanJingBianHao As Code from g_TanJing Where "
                                 "GongChengXuHao=? AND BiaoZhunXuHao=0";
    std::vector<DbValue> params = {m_session.projectNo};
    if (holeNumber) {
        sql += borehole ? " AND ZuanKongXuHao=?" : " AND TanJingXuHao=?";
        params.push_back(*holeNumber);
    }
    CADORecordset set(&Database());
    if (!set.Open(sql, CADORecordset::openQuery, params))
        return;
    for (; !set.IsEof(); set.MoveNext())
        m_HoleCodes[{m_session.projectNo, kind, IntOr(set, "HoleNo", 0)}] = TextOr(set, "Code", "");
}

Status CStatReportEngine::BuildDrillStatText(const std::string& tableName, std::vector<std::string>& lines)
{
    lines.clear();
    const bool boreholes = AsciiText::equalsNoCase(tableName, "g_ZuanKongTJ");
    if (!boreholes && !AsciiText::equalsNoCase(tableName, "g_TanJingTJ"))
        return Status::Error(StatTableRegistry::TitleOf(tableName) + "不是钻孔或探井统计表");
    const std::string table = boreholes ? "g_ZuanKongTJ" : "g_TanJingTJ";
    std::optional<ReadSnapshot> snapshot;
    if (Status s = PrepareTable(0, table, snapshot); !s)
        return s;
    CADORecordset set(&Database());
    if (!set.Open("Select t.ShunXuHao, t.TuShiLeiXingXuHao, t.ShuLiang, t.DanJia, t.XiShu, h.ShenDuQiShiZhi, "
                  "h.QiShiFuHao, h.ShenDuZhongZhiZhi, h.ZhongZhiFuHao from " +
                      table +
                      " t, u_ShenDuHF h Where t.GongChengXuHao=? AND t.BiaoZhunXuHao=0 AND "
                      "t.ShenDuHuaFenXuHao=h.ShenDuXuHao AND h.GongChengXuHao=t.GongChengXuHao AND "
                      "h.BiaoZhunXuHao=t.BiaoZhunXuHao Order by t.ShunXuHao",
                  CADORecordset::openQuery, {m_session.projectNo}))
        return openFailed(table, set);
    ProgressMeter progress(m_session.progress);
    progress.start(boreholes ? "正在生成钻孔Excel文件..." : "正在生成探井Excel文件...", rowCount(set));
    progress.keepShown();
    std::vector<ReportRow> rows;
    PriceReader prices(set);
    for (std::size_t position = 1; !set.IsEof(); set.MoveNext(), ++position) {
        progress.position(position);
        ReportRow row;
        row.nItemNo = IntOr(set, "TuShiLeiXingXuHao", 0);
        row.strKey1 = bandText(set);
        row.strKey2 = GetGradeSymbol(row.nItemNo);
        if (Status read = prices.read(row); !read)
            return read;
        row.nOrder = IntOr(set, "ShunXuHao", 0);
        rows.push_back(row);
    }
    // Mend: rows of a grade without a column used to be left out of the workbook without a word.
    m_notice = rowsWithoutGrade(rows);

    lines.push_back(HeaderFields() + "\n");
    forEachKey(rows, &priceKey, [&](const ReportRow& first, const std::vector<const ReportRow*>& same) {
        struct Group
        {
            bool set = false;
            double quantity = 0, unitPrice = 0, coefficient = 0, amount = 0;
        } groups[7];
        for (const ReportRow* row : same) {
            const int g = gradeIndex(row->strKey2);
            if (g < 0)
                continue;
            Group& group = groups[g];
            if (!group.set) {
                group = {true, row->dQuantity, row->dUnitPrice, row->dCoefficient, row->dAmount};
            } else if (std::fabs(row->dUnitPrice - group.unitPrice) < 0.001 &&
                       std::fabs(row->dCoefficient - group.coefficient) < 0.001) {
                group.quantity += row->dQuantity;
                group.amount = group.quantity * row->dUnitPrice * row->dCoefficient;
            }
        }
        std::string line = TransferFile::Field(first.strKey1) + ",";
        for (const Group& group : groups)
            line += group.set ? TransferFile::Group(group.quantity, group.unitPrice, group.coefficient, group.amount)
                              : std::string(TransferFile::kEmptyGroup);
        lines.push_back(line + "\n");
    });
    MergeSameBandLines(lines);
    return Status::Ok();
}

void CStatReportEngine::MergeSameBandLines(std::vector<std::string>& lines)
{
    if (lines.size() < 2)
        return;
    std::vector<std::vector<std::string>> fields(lines.size());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        SplitByComma(line, fields[i]);
    }
    const auto empty = [](const std::vector<std::string>& f, int k) {
        const auto value = [&](std::size_t at) {
            double v = 0;
            return at < f.size() && NumberFormat::Parse(f[at], v) ? v : 0.0;
        };
        const std::size_t q = std::size_t(4 * k - 2);
        return value(q) < 0.001 && value(q + 1) < 0.001 && value(q + 3) < 0.001;
    };
    std::vector<bool> removed(lines.size(), false);
    for (std::size_t l = 1; l < lines.size(); ++l) {
        if (removed[l] || fields[l].size() < 2)
            continue;
        for (std::size_t m = l + 1; m < lines.size(); ++m) {
            if (removed[m] || fields[m].size() < 2 || !AsciiText::equalsNoCase(fields[l][1], fields[m][1]))
                continue;
            bool both = false, one = false;
            for (int k = 1; k <= 7; ++k) {
                const bool inL = !empty(fields[l], k), inM = !empty(fields[m], k);
                both = both || (inL && inM);
                one = one || (inL != inM);
            }
            if (both || !one)
                continue;
            for (int k = 1; k <= 7; ++k)
                if (empty(fields[l], k) && !empty(fields[m], k))
                    for (std::size_t at = std::size_t(4 * k - 2); at <= std::size_t(4 * k + 1); ++at)
                        if (at < fields[l].size() && at < fields[m].size())
                            fields[l][at] = fields[m][at];
            removed[m] = true;
        }
    }
    std::vector<std::string> kept = {lines[0]};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (removed[i])
            continue;
        std::string line;
        for (std::size_t f = 1; f + 1 < fields[i].size(); ++f)
            line += fields[i][f] + ",";
        line += fields[i].size() > 1 ? fields[i].back() : std::string();
        kept.push_back(line + "\n");
    }
    lines = std::move(kept);
}

Status CStatReportEngine::BuildPerHoleStatText(const std::string& tableName, std::vector<std::string>& lines)
{
    lines.clear();
    const bool boreholes = AsciiText::equalsNoCase(tableName, "g_ZuanKongDKTJ");
    if (!boreholes && !AsciiText::equalsNoCase(tableName, "g_TanJingDKTJ"))
        return Status::Error(StatTableRegistry::TitleOf(tableName) + "不是单孔统计表");
    const std::string table = boreholes ? "g_ZuanKongDKTJ" : "g_TanJingDKTJ";
    const std::string holeColumn = boreholes ? "ZuanKongXuHao" : "TanJingXuHao";
    std::optional<ReadSnapshot> snapshot;
    if (Status s = PrepareTable(0, table, snapshot); !s)
        return s;
    CADORecordset set(&Database());
    if (!set.Open("Select t.ShunXuHao, t.TuShiLeiXingXuHao, t.ShuLiang, t.DanJia, t.XiShu, t." + holeColumn +
                      " As HoleNo, h.ShenDuQiShiZhi, h.QiShiFuHao, h.ShenDuZhongZhiZhi, h.ZhongZhiFuHao from " + table +
                      " t, u_ShenDuHF h Where t.GongChengXuHao=? AND t.BiaoZhunXuHao=0 AND "
                      "t.ShenDuHuaFenXuHao=h.ShenDuXuHao AND h.GongChengXuHao=t.GongChengXuHao AND "
                      "h.BiaoZhunXuHao=t.BiaoZhunXuHao Order by t.TuShiLeiXingXuHao, t." +
                      holeColumn + ", t.ShunXuHao, t.ShenDuHuaFenXuHao",
                  CADORecordset::openQuery, {m_session.projectNo}))
        return openFailed(table, set);
    ProgressMeter progress(m_session.progress);
    progress.start(boreholes ? "正在生成钻孔单孔Excel文件..." : "正在生成探井单孔Excel文件...", rowCount(set));
    progress.keepShown();
    std::vector<ReportRow> rows;
    PriceReader prices(set);
    std::vector<double> starts;
    rows.reserve(rowCount(set));
    starts.reserve(rows.capacity());
    std::vector<int> holes; // hole numbers in order of first appearance
    std::unordered_set<int> seen;
    LoadHoleCodes(boreholes ? 1 : 2);
    for (std::size_t position = 1; !set.IsEof(); set.MoveNext(), ++position) {
        progress.position(position);
        ReportRow row;
        row.nItemNo = IntOr(set, "ShunXuHao", 0);
        row.strKey1 = bandText(set);
        row.strKey2 = GetGradeSymbol(IntOr(set, "TuShiLeiXingXuHao", 0));
        row.nHoleNo = IntOr(set, "HoleNo", 0);
        row.strKey3 = GetHoleCode(row.nHoleNo, boreholes ? 1 : 2);
        if (Status read = prices.read(row); !read)
            return read;
        // Mend: holes are told apart by their number; two holes with the same code text (or
        // none) used to fall into one column and add up.
        if (seen.insert(row.nHoleNo).second)
            holes.push_back(row.nHoleNo);
        rows.push_back(row);
        starts.push_back(DoubleOr(set, "ShenDuQiShiZhi", 0.0));
    }

    SortByStartWithinGrade(rows, starts);
    const PerHoleGrid grid = SumPerGradeAndBand(rows, holes);
    const auto& pairs = grid.pairs;
    const auto codes = [&](std::size_t first, std::size_t last) {
        std::string out;
        for (std::size_t h = first; h < last; ++h)
            out += TransferFile::Field(GetHoleCode(holes[h], boreholes ? 1 : 2)) + ",";
        return out;
    };
    const std::size_t n = holes.size();
    const std::string count = std::to_string(pairs.size());
    if (n <= std::size_t(kHolesPerBlock)) {
        lines.push_back(HeaderFields() + "," + count + ",1\n");
        lines.push_back(codes(0, n) + "\n");
        lines.push_back("1.0,1," + std::to_string(n) + "\n");
        for (std::size_t p = 0; p < pairs.size(); ++p)
            lines.push_back(TransferFile::Field(pairs[p].first) + "," + TransferFile::Field(pairs[p].second) + "," +
                            grid.Quantities(p, 0, n) + "\n");
        return Status::Ok();
    }
    const std::size_t blocks = (n + kHolesPerBlock - 1) / kHolesPerBlock;
    lines.push_back(HeaderFields() + "," + count + "," + std::to_string(blocks) + "\n");
    for (std::size_t k = 0; k < blocks; ++k) {
        const std::size_t first = k * kHolesPerBlock, last = std::min(n, first + kHolesPerBlock);
        lines.push_back(codes(first, last) + "\n");
        lines.push_back(std::to_string(k + 1) + "," + std::to_string(first + 1) + "," + std::to_string(last) + "\n");
        for (std::size_t p = 0; p < pairs.size(); ++p) {
            // The last block's lines take the closing empty field too, as they always have.
            const std::string tail = last == n ? "," : "";
            lines.push_back(TransferFile::Field(pairs[p].first) + "," + TransferFile::Field(pairs[p].second) + "," +
                            grid.Quantities(p, first, last) + tail + "\n");
        }
    }
    return Status::Ok();
}

void CStatReportEngine::MergeReportRows(std::vector<ReportRow>& rows)
{
    // Mend: rows are taken out by their place, not by their sequence number: rows with a NULL
    // or a repeated ShunXuHao used to be removed without being added to any row.
    std::vector<ReportRow> merged;
    std::vector<bool> used(rows.size(), false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (used[i])
            continue;
        ReportRow a = rows[i];
        double total = a.dQuantity;
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const ReportRow& b = rows[j];
            if (used[j] || a.strKey1 != b.strKey1 || a.strKey2 != b.strKey2 || a.strKey3 != b.strKey3 ||
                a.nItemNo != b.nItemNo || std::fabs(a.dCoefficient - b.dCoefficient) >= 0.001 ||
                std::fabs(a.dUnitPrice - b.dUnitPrice) >= 0.001)
                continue;
            total += b.dQuantity;
            used[j] = true;
        }
        a.dQuantity = total;
        a.dAmount = total * a.dCoefficient * a.dUnitPrice;
        merged.push_back(a);
    }
    rows = std::move(merged);
}

Status CStatReportEngine::BuildSamplingStatText(std::vector<std::string>& lines)
{
    lines.clear();
    std::optional<ReadSnapshot> snapshot;
    if (Status s = PrepareTable(0, "g_QuYangTJ", snapshot); !s)
        return s;
    CADORecordset set(&Database());
    if (!set.Open("Select t.ShunXuHao, t.QuYangQiXuHao As ItemNo, t.ShuLiang, t.DanJia, t.XiShu, q.XiangMuMingCheng, "
                  "q.QiJuZhiJingStartValue, q.QiJuZhiJingEndValue, q.StartLength, q.EndLength, q.TuShiFenLei, "
                  "h.ShenDuQiShiZhi, h.QiShiFuHao, h.ShenDuZhongZhiZhi, h.ZhongZhiFuHao "
                  "from g_QuYangTJ t, u_QuYangQi q, u_ShenDuHF h Where t.GongChengXuHao=? AND t.BiaoZhunXuHao=0 AND "
                  "t.QuYangQiXuHao=q.QuYangQiXuHao AND t.ShenDuXuHao=h.ShenDuXuHao AND "
                  "q.GongChengXuHao=t.GongChengXuHao AND q.BiaoZhunXuHao=t.BiaoZhunXuHao AND "
                  "h.GongChengXuHao=t.GongChengXuHao AND h.BiaoZhunXuHao=t.BiaoZhunXuHao "
                  "Order by t.QuYangQiXuHao, t.ShunXuHao",
                  CADORecordset::openQuery, {m_session.projectNo}))
        return openFailed("g_QuYangTJ", set);
    ProgressMeter progress(m_session.progress);
    progress.start("正在生成取样Excel文件...", rowCount(set));
    progress.keepShown();
    std::vector<ReportRow> rows;
    PriceReader prices(set);
    std::vector<std::string> bands;
    for (std::size_t position = 1; !set.IsEof(); set.MoveNext(), ++position) {
        progress.position(position);
        ReportRow row;
        row.nItemNo = IntOr(set, "ItemNo", 0);
        row.strKey1 = bandText(set);
        const int kind = IntOr(set, "TuShiFenLei", 0);
        const char* kindText = kind == 1 ? "取土" : kind == 2 ? "取石" : kind == 3 ? "取水" : "";
        const double d1 = DoubleOr(set, "QiJuZhiJingStartValue", 0.0), d2 = DoubleOr(set, "QiJuZhiJingEndValue", 0.0);
        const double l1 = DoubleOr(set, "StartLength", 0.0), l2 = DoubleOr(set, "EndLength", 0.0);
        const auto set_ = [](double v) { return std::fabs(v) > 0.001; };
        const auto f1 = [](double v) { return NumberFormat::Fixed(v, 1); };
        // Mend: every sampler gets its two size fields, also for size combinations outside the
        // three usual ones (which used to leave the line without any text field).
        std::string diameter = " ", length = " ";
        if (set_(d1) && set_(d2))
            diameter = "Φ=" + f1(d1) + " ～" + f1(d2) + "mm";
        else if (set_(d1) || set_(d2))
            diameter = "Φ=" + f1(set_(d1) ? d1 : d2) + "mm";
        if (set_(l1) && set_(l2))
            length = "L=" + f1(l1) + "～" + f1(l2) + "mm";
        else if (set_(l1) || set_(l2))
            length = "L=" + f1(set_(l1) ? l1 : l2) + "mm";
        row.strKey2 = std::string(kindText) + "," + TransferFile::Field(TextOr(set, "XiangMuMingCheng", "")) + "," +
                      diameter + "," + length + ",";
        if (Status read = prices.read(row); !read)
            return read;
        row.dQuantity = std::trunc(row.dQuantity); // a count of samples or tests
        row.dAmount = row.dQuantity * row.dCoefficient * row.dUnitPrice;
        row.nOrder = IntOr(set, "ShunXuHao", 0);
        if (!containsNoCase(bands, row.strKey1))
            bands.push_back(row.strKey1);
        rows.push_back(row);
    }
    MergeReportRows(rows);

    lines.push_back(HeaderFields() + "\n");
    std::string bandLine;
    for (const std::string& band : bands)
        bandLine += TransferFile::Field(band) + ",";
    lines.push_back(bandLine + "\n");
    forEachKey(rows, &itemKey, [&](const ReportRow& first, const std::vector<const ReportRow*>& same) {
        ItemLines item;
        for (const ReportRow* row : same)
            item.place(*row, indexNoCase(bands, row->strKey1), bands.size());
        for (const auto& line : item.lines) {
            std::string out = first.strKey2;
            for (const ReportRow* group : line)
                out += groupOf(group);
            lines.push_back(out + "\n");
        }
    });
    return Status::Ok();
}

Status CStatReportEngine::BuildLabTestStatText(std::vector<std::string>& lines)
{
    lines.clear();
    std::optional<ReadSnapshot> snapshot;
    if (Status s = PrepareTable(1, "g_ShiNeiSYTJ", snapshot); !s)
        return s;
    CADORecordset set(&Database());
    if (!set.Open("Select t.ShunXuHao, t.ShiNeiXiangMuXuHao As ItemNo, t.ShuLiang, t.DanJia, t.XiShu, x.ShiYanLeiXing, "
                  "x.XiangMuMiaoShu1, x.XiangMuMiaoShu2 from g_ShiNeiSYTJ t, u_ShiNeiSYXM x Where "
                  "t.GongChengXuHao=? AND t.BiaoZhunXuHao=1 AND t.ShiNeiXiangMuXuHao=x.ShiYanXiangMuXuHao AND "
                  "x.GongChengXuHao=t.GongChengXuHao AND x.BiaoZhunXuHao=t.BiaoZhunXuHao "
                  "Order by t.ShiNeiXiangMuXuHao, t.ShunXuHao",
                  CADORecordset::openQuery, {m_session.projectNo}))
        return openFailed("g_ShiNeiSYTJ", set);
    ProgressMeter progress(m_session.progress);
    progress.start("正在生成室内试验Excel文件...", rowCount(set));
    progress.keepShown();
    std::vector<ReportRow> rows;
    PriceReader prices(set);
    for (std::size_t position = 1; !set.IsEof(); set.MoveNext(), ++position) {
        progress.position(position);
        ReportRow row;
        row.nItemNo = IntOr(set, "ItemNo", 0);
        const int kind = IntOr(set, "ShiYanLeiXing", 0);
        // Mend: the rock tests (4 physical and mechanical, 5 chemical) belong to the rock samples
        // as their preparation (3) does; they had no category, and the workbook's 岩样 stopped at
        // its first such row instead of standing over all of them.
        const char* kindText = kind == 1 ? "土工" : kind == 2 ? "水质" : kind >= 3 && kind <= 5 ? "岩样" : "";
        row.strKey2 = std::string(kindText) + "," + TransferFile::Field(TextOr(set, "XiangMuMiaoShu1", "")) + "," +
                      TransferFile::Field(TextOr(set, "XiangMuMiaoShu2", "")) + ",";
        if (Status read = prices.read(row); !read)
            return read;
        row.dQuantity = std::trunc(row.dQuantity); // a count of samples or tests
        row.dAmount = row.dQuantity * row.dCoefficient * row.dUnitPrice;
        row.nOrder = IntOr(set, "ShunXuHao", 0);
        rows.push_back(row);
    }
    MergeReportRows(rows);

    std::vector<std::string> body;
    forEachKey(rows, &itemKey, [&](const ReportRow& first, const std::vector<const ReportRow*>& same) {
        ItemLines item;
        for (const ReportRow* row : same)
            item.place(*row, 0, 1);
        for (const auto& line : item.lines)
            body.push_back(first.strKey2 + groupOf(line[0]) + "\n");
    });
    const std::size_t pages = (body.size() + kLabRowsPerPage - 1) / kLabRowsPerPage;
    lines.push_back(HeaderFields() + "\n");
    lines.push_back(std::to_string(pages) + "," + std::to_string(kLabRowsPerPage) + "\n");
    lines.insert(lines.end(), body.begin(), body.end());
    return Status::Ok();
}

Status CStatReportEngine::BuildInSituStatText(int kind, std::vector<std::string>& lines)
{
    lines.clear();
    static const char* const kTables[] = {"g_BiaoGuanTJ", "g_DongTanTJ", "g_JingTanTJ", "g_ShiZiBanTJ"};
    static const char* const kTexts[] = {"正在生成标贯Excel文件...", "正在生成动探Excel文件...",
                                         "正在生成静探Excel文件...", "正在生成十字板剪切Excel文件..."};
    if (kind < 1 || kind > 4)
        return Status::Error("未知原位测试类型 " + std::to_string(kind));
    const std::string table = kTables[kind - 1];
    std::optional<ReadSnapshot> snapshot;
    if (Status s = PrepareTable(0, table, snapshot); !s)
        return s;
    CADORecordset set(&Database());
    if (!set.Open("Select t.ShunXuHao, t.TuShiLeiXingXuHao, t.ShuLiang, t.DanJia, t.XiShu, k.LeiXingMiaoShu1, "
                  "k.LeiXingMiaoShu2, h.ShenDuQiShiZhi, h.QiShiFuHao, h.ShenDuZhongZhiZhi, h.ZhongZhiFuHao from " +
                      table +
                      " t, u_ShenDuHF h, u_KanChaLX k Where t.GongChengXuHao=? AND t.BiaoZhunXuHao=0 AND "
                      "t.ShenDuHuaFenXuHao=h.ShenDuXuHao AND t.LeiXingXuHao=k.XuHao AND "
                      "h.GongChengXuHao=t.GongChengXuHao AND h.BiaoZhunXuHao=t.BiaoZhunXuHao AND "
                      "k.GongChengXuHao=t.GongChengXuHao AND k.BiaoZhunXuHao=t.BiaoZhunXuHao "
                      "Order by k.XuHao, t.ShunXuHao",
                  CADORecordset::openQuery, {m_session.projectNo}))
        return openFailed(table, set);
    ProgressMeter progress(m_session.progress);
    progress.start(kTexts[kind - 1], rowCount(set));
    progress.keepShown();
    std::vector<ReportRow> rows;
    PriceReader prices(set);
    for (std::size_t position = 1; !set.IsEof(); set.MoveNext(), ++position) {
        progress.position(position);
        ReportRow row;
        row.strKey1 = bandText(set) + "," + TransferFile::Field(TextOr(set, "LeiXingMiaoShu1", " ")) + "," +
                      TransferFile::Field(TextOr(set, "LeiXingMiaoShu2", " "));
        row.nItemNo = IntOr(set, "TuShiLeiXingXuHao", 0);
        row.strKey2 = GetGradeSymbol(row.nItemNo);
        if (Status read = prices.read(row); !read)
            return read;
        row.nOrder = IntOr(set, "ShunXuHao", -1);
        rows.push_back(row);
    }
    // Mend: rows of a grade without a column used to be left out of the workbook without a word.
    m_notice = rowsWithoutGrade(rows);

    lines.push_back(HeaderFields() + "\n");
    forEachKey(rows, &priceKey, [&](const ReportRow& first, const std::vector<const ReportRow*>& same) {
        std::string groups[7];
        double sums[7] = {};
        for (std::string& g : groups)
            g = TransferFile::kEmptyGroup;
        for (const ReportRow* row : same) {
            const int g = gradeIndex(row->strKey2);
            if (g < 0)
                continue;
            sums[g] += row->dQuantity;
            groups[g] = TransferFile::Group(sums[g], row->dUnitPrice, row->dCoefficient,
                                            sums[g] * row->dUnitPrice * row->dCoefficient);
        }
        std::string line = first.strKey1 + ",";
        for (const std::string& g : groups)
            line += g;
        lines.push_back(line + "\n");
    });
    return Status::Ok();
}

Status CStatReportEngine::PrepareTable(int category, const std::string& table, std::optional<ReadSnapshot>& snapshot)
{
    if (!CategoryChosen(category))
        return categoryMissing(category);
    return EnsureRows(table,
                      "Select Count(*) from " + table + " Where GongChengXuHao=? AND BiaoZhunXuHao=" +
                          std::to_string(category),
                      {m_session.projectNo}, snapshot);
}
