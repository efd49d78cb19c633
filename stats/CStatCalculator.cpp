// The engine itself: construction, the table dispatcher, the merge, the writing of statistics
// rows with their rounding, the g_TJResult sums and their renumbering, and the small project
// look-ups shared by all routines. The borehole and test-pit routines are in
// CStatCalculatorHoles.cpp, the adjustment coefficients in CStatCalculatorCoefficients.cpp.

#include "stats/CStatCalculator.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/PreparedInsert.h"
#include "db/ProjectRecords.h"
#include "db/ScopedTransaction.h"
#include "db/SqliteStatement.h"
#include "platform/NumberFormat.h"
#include "db/DepthBands.h"
#include "stats/StatLookupCache.h"
#include "stats/StatPassRunner.h"
#include "stats/StatPricing.h"
#include "stats/StatSupport.h"
#include "stats/StatTableRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace statdetail
{
std::string AsText(const DbValue& value)
{
    return value.isNull() ? std::string() : value.toText();
}

bool ResolveFields(const CADORecordset& recordset, std::initializer_list<FieldSlot> fields, std::string& error)
{
    for (const FieldSlot& slot : fields) {
        *slot.index = recordset.FindField(slot.name);
        if (*slot.index < 0) {
            error = std::string("查询结果中没有字段") + slot.name + "。\n" + recordset.GetQuery();
            return false;
        }
    }
    return true;
}

bool ResolveBandFields(const CADORecordset& recordset, BandFields& fields, std::string& error)
{
    return ResolveFields(recordset,
                         {{"u_ShenDuHF.ShenDuQiShiZhi", &fields.start},
                          {"u_ShenDuHF.QiShiFuHao", &fields.startSign},
                          {"u_ShenDuHF.ShenDuZhongZhiZhi", &fields.end},
                          {"u_ShenDuHF.ZhongZhiFuHao", &fields.endSign}},
                         error);
}

DepthDivision ReadBand(StatFieldReader& reader, const BandFields& fields, int number)
{
    DepthDivision band;
    band.number = number;
    band.start = reader.Double(fields.start, -1.0);
    band.startKind = DepthBands::IsInclusiveSymbol(reader.Text(fields.startSign));
    band.end = reader.Double(fields.end, -1.0);
    band.endKind = DepthBands::IsInclusiveSymbol(reader.Text(fields.endSign));
    return band;
}

std::string RecordsetError(const CADORecordset& recordset)
{
    return recordset.GetLastErrorString();
}

std::string DatabaseError(CADODataBase& database, const std::string& sql)
{
    database.ReportSqliteError(sql);
    return database.GetLastErrorString();
}
} // namespace statdetail

using namespace statdetail;

CStatCalculator::CStatCalculator(FeeSession& session) : m_session(session), m_database(session.fee) {}

CStatCalculator::~CStatCalculator() = default;

namespace
{
// A fresh cache for the project, reading into the memory of the one before.
void ResetCache(std::unique_ptr<StatLookupCache>& cache, int project)
{
    auto fresh = std::make_unique<StatLookupCache>();
    if (cache)
        fresh->storage = cache->TakeStorage();
    fresh->project = project;
    cache = std::move(fresh);
}
} // namespace

void CStatCalculator::EnterComputation()
{
    if (m_nComputationDepth++ == 0) {
        ResetCache(m_pCache, m_session.projectNo);
        m_unpriced.clear();
        m_strReadError.clear();
        for (WrittenHoleRows& written : m_writtenHoleRows) {
            written.filled = false;
            written.rows.clear();
        }
        m_pricedPasses.clear();
        m_pricedItems.clear();
        m_pricedRowStarts.clear();
        m_pricedRows.clear();
    }
}

void CStatCalculator::KeepReadError(const StatFieldReader& reader)
{
    KeepReadError(reader.Error());
}

void CStatCalculator::KeepReadError(const std::string& error)
{
    if (m_strReadError.empty())
        m_strReadError = error;
}

void CStatCalculator::CountUnpriced(const std::string& table, int pass, long unmatchedItems, long emptyPrices)
{
    if (pass != 1 || (unmatchedItems == 0 && emptyPrices == 0))
        return;
    auto found = std::find_if(m_unpriced.begin(), m_unpriced.end(),
                              [&](const StatUnpricedCount& count) { return count.table == table; });
    if (found == m_unpriced.end())
        found = m_unpriced.insert(m_unpriced.end(), StatUnpricedCount{table, 0, 0});
    found->unmatchedItems += unmatchedItems;
    found->emptyPrices += emptyPrices;
}

void CStatCalculator::LeaveComputation()
{
    --m_nComputationDepth;
}

StatLookupCache& CStatCalculator::Cache()
{
    if (!m_pCache || m_pCache->project != m_session.projectNo)
        ResetCache(m_pCache, m_session.projectNo);
    return *m_pCache;
}

bool CStatCalculator::CategoryChosen(int category) const
{
    return m_session.projectNo >= 0 && category >= 0 && category < 15 &&
           m_session.categories[static_cast<std::size_t>(category)] != 0;
}

bool CStatCalculator::IsStatisticsTable(const std::string& tableName)
{
    return StatTableRegistry::Find(tableName) != nullptr;
}

Status CStatCalculator::ComputeTable(const std::string& tableName)
{
    ComputationScope scope(*this);

    const StatTableInfo* table = StatTableRegistry::Find(tableName);
    if (!table)
        return Status::Ok();
    // Mend: without a project, or with no work category set, the engine answered Ok having
    // computed nothing, so a command that forgot to give it the project's categories looked done.
    if (m_session.projectNo < 0)
        return Status::Error("没有打开的工程，不能统计。");
    if (!AnyCategoryChosen(m_session.categories))
        return Status::Error("工程没有选择任何工作类别，不能统计。");
    if (!table->compute)
        return Status::Error(std::string(table->title) + "的计算尚未提供，统计表未改动。");

    // What a caller's own transaction holds is not yet kept when this call ends.
    const bool keptAtEnd = !m_database.InTransaction();
    ProjectRecords::BeforeProjectWrite(m_session, m_database);
    ScopedTransaction transaction(m_database);
    if (!transaction.isActive())
        return Status::Error("统计失败：无法开始数据库事务。\n" + m_database.GetLastErrorString());
    // Mend: a project that another program deleted since it was chosen got statistics rows under
    // a number no project has, and one that took its number got them as the old project's.
    if (Status same = ProjectRecords(m_session).CheckSessionProject(); !same)
        return Status::Error("统计失败：" + same.message() + "\n统计表没有改动。");
    // Pass 1 (all participating holes) first: pass 0 (new holes only) adds only its sum.
    for (int pass = 1; pass > 1 - table->passCount; --pass) {
        Status status = table->compute(*this, pass);
        if (!status)
            return status;
    }
    // Taken under the write lock, before the commit: taken after it, a commit of another
    // connection in between would count as part of what the per-hole table was computed from.
    const CADODataBase::ChangeStamp computedFrom = m_database.GetChangeStamp();
    if (!transaction.commit())
        return Status::Error("统计失败：统计结果无法保存。\n" + m_database.GetLastErrorString());
    if (keptAtEnd)
        NoteHoleTable(table->tableName, computedFrom);
    return Status::Ok();
}

void CStatCalculator::MergeStatRows(StatRowArray* rows, int mode)
{
    if (rows)
        StatPricing::MergeRows(*rows, mode);
}

double CStatCalculator::StatAmount(double coefficient, double unitPrice, double quantity)
{
    return StatPricing::Amount(coefficient, unitPrice, quantity);
}

int CStatCalculator::IsInclusiveSymbol(const std::string& sign)
{
    return DepthBands::IsInclusiveSymbol(sign);
}

int CStatCalculator::IsComplexSite(const std::string& description)
{
    // Views: every item of every pass asks, and the words need not be measured each time.
    static constexpr std::string_view words[] = {"岩溶", "洞穴", "泥石流", "滑坡", "沙漠", "山前洪积裙", "复杂场地"};
    for (std::string_view word : words)
        if (EqualsNoCase(description, word))
            return 1;
    return 0;
}

void CStatCalculator::GetProjectConditions(double& elevation, double& temperature, double& investment)
{
    elevation = temperature = investment = -1.0;
    CADORecordset recordset(&m_database);
    if (!recordset.Open("Select * from g_GongCheng Where GongChengXuHao=? ORDER BY GongChengXuHao, rowid",
                        CADORecordset::openQuery, {m_session.projectNo}) ||
        recordset.IsEof())
        return;
    const int lowest = recordset.FindField("QiShiGaoCheng");
    const int highest = recordset.FindField("ZhongZhiGaoCheng");
    const int air = recordset.FindField("QiWen");
    const int money = recordset.FindField("TouZeE");
    StatFieldReader reader(recordset, recordset.FindField("GongChengXuHao"));
    const bool hasLow = lowest >= 0 && !reader.IsNull(lowest);
    const bool hasHigh = highest >= 0 && !reader.IsNull(highest);
    const double low = hasLow ? reader.Double(lowest, -1.0) : -1.0;
    const double high = hasHigh ? reader.Double(highest, -1.0) : -1.0;
    // Mend: with one elevation missing the other one is the project's elevation; counting the
    // missing one as -1.0 gave 49.5 for a site at 100 m and the wrong elevation coefficient.
    if (hasLow && hasHigh)
        elevation = (low + high) * 0.5;
    else if (hasLow)
        elevation = low;
    else if (hasHigh)
        elevation = high;
    if (air >= 0)
        temperature = reader.Double(air, -1.0);
    if (money >= 0)
        investment = reader.Double(money, -1.0);
    KeepReadError(reader);
}

int CStatCalculator::GetLayerGrade(int layerType, int& soilRock)
{
    ComputationScope scope(*this);
    StatLookupCache& cache = Cache();
    if (!cache.layers) {
        cache.layers.emplace();
        CADORecordset recordset(&m_database);
        // A table that cannot be read gives every layer the neutral grade 1.
        if (recordset.Open("Select * from g_TuCeng Where GongChengXuHao=? ORDER BY rowid", CADORecordset::openQuery,
                           {m_session.projectNo})) {
            const int typeField = recordset.FindField("TuCengLeiXingXuHao");
            const int gradeField = recordset.FindField("JiBieXuHao");
            const int kindField = recordset.FindField("TuShiLeiXing");
            StatFieldReader reader(recordset, typeField);
            for (; typeField >= 0 && !recordset.IsEof(); recordset.MoveNext()) {
                if (reader.IsNull(typeField))
                    continue;
                LayerGradeRow row;
                row.grade = gradeField >= 0 ? reader.Int(gradeField, 1) : 1;
                row.kind = kindField >= 0 ? reader.Int(kindField, 1) : 1;
                (*cache.layers)[reader.Int(typeField, -1)] = row; // the last row of a type wins
            }
            KeepReadError(reader);
        }
    }
    const auto found = cache.layers->find(layerType);
    if (found == cache.layers->end())
        return 1;
    soilRock = found->second.kind == 1 ? 1 : 0;
    return found->second.grade;
}

bool CStatCalculator::ReadMaxResultNo(int& max1, std::string& error)
{
    CADORecordset recordset(&m_database);
    if (!recordset.Open("Select Max(ShunXuHao) As MAX1 from g_TJResult Where GongchengXuhao=?",
                        CADORecordset::openQuery, {m_session.projectNo})) {
        error = RecordsetError(recordset);
        return false;
    }
    StatFieldReader reader(recordset);
    max1 = recordset.IsEof() ? 0 : reader.Int(0, 0);
    error = reader.Error();
    return reader.Ok();
}

namespace
{
// The failure of a row whose amount is no finite number, named by its place and its factors.
// Row 3 (ZuanKongXuHao 2) at coefficient 1.7e308, price 10, quantity 8 -> "第3行（ZuanKongXuHao
// 为2）的金额超出数值范围：系数1.7e+308、单价10、数量8。…"
std::string AmountOutOfRange(const StatTableLayout& layout, std::size_t index, const StatRow& row)
{
    std::string text = "第" + std::to_string(index + 1) + "行";
    if (layout.itemColumn)
        text += "（" + std::string(layout.itemColumn) + "为" + std::to_string(row.itemNo) + "）";
    return text + "的金额超出数值范围：系数" + NumberFormat::Shortest(row.coefficient) + "、单价" +
           NumberFormat::Shortest(row.unitPrice) + "、数量" + NumberFormat::Shortest(row.quantity) +
           "。请检查所用的单价、系数和深度。";
}
} // namespace

bool CStatCalculator::AppendStatRows(const std::string& table, const StatTableLayout& layout, int category,
                                     const StatRowArray& rows, double& sum, std::string& error)
{
    // The columns the table keeps, each with the field of the row it takes.
    enum class Field
    {
        Item,
        Grade,
        Depth,
        SoilRock,
        Type
    };
    std::vector<Field> kept;
    std::vector<std::string> columns{"GongChengXuHao", "BiaoZhunXuHao", "ShunXuHao"};
    for (const auto& [column, field] : {std::pair{layout.itemColumn, Field::Item},
                                        std::pair{layout.gradeColumn, Field::Grade},
                                        std::pair{layout.depthColumn, Field::Depth},
                                        std::pair{layout.soilRockColumn, Field::SoilRock},
                                        std::pair{layout.typeColumn, Field::Type}})
        if (column) {
            columns.emplace_back(column);
            kept.push_back(field);
        }
    for (const char* column : {"ShuLiang", "DanJia", "XiShu", "JinE"})
        columns.emplace_back(column);

    // One statement prepared for all rows: a large project writes tens of thousands of them. The
    // names are the layout's own constants.
    PreparedInsert insert(m_database, table, columns);
    if (!insert.ok()) {
        error = DatabaseError(m_database, insert.sql());
        return false;
    }
    std::vector<DbValue> values(columns.size());
    // The summary of a per-hole table reads back what is written here.
    WrittenHoleRows* keptRows = WrittenHoleRowsOf(table, category);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const StatRow& row = rows[i];
        // Pieces below a millimetre are not worth a row (and their amount is left out of the sum).
        if (std::fabs(row.quantity) < 0.001)
            continue;
        const StatPricing::RowFigures figures = StatPricing::RoundRow(row.coefficient, row.unitPrice, row.quantity);
        // Mend: an amount that is no finite number stops the computation; it was written as inf
        // (or as NULL, which SQLite makes of NaN) and summed into the fee.
        if (!std::isfinite(figures.amount)) {
            error = AmountOutOfRange(layout, i, row);
            return false;
        }
        sum += figures.amount;
        auto value = values.begin();
        *value++ = m_session.projectNo;
        *value++ = category;
        *value++ = static_cast<int>(i + 1);
        for (Field field : kept) {
            switch (field) {
            case Field::Item:
                *value++ = row.itemNo;
                break;
            case Field::Grade:
                *value++ = row.gradeNo;
                break;
            case Field::Depth:
                *value++ = row.depthNo;
                break;
            case Field::SoilRock:
                *value++ = row.soilRock;
                break;
            case Field::Type:
                *value++ = layout.typeValue;
                break;
            }
        }
        *value++ = figures.quantity;
        *value++ = figures.unitPrice;
        *value++ = figures.coefficient;
        *value++ = figures.amount;
        if (!insert.Run(values)) {
            error = DatabaseError(m_database, insert.sql());
            return false;
        }
        if (keptRows) {
            StatRow written;
            written.gradeNo = row.gradeNo;
            written.depthNo = row.depthNo;
            written.soilRock = row.soilRock;
            written.quantity = figures.quantity;
            written.unitPrice = figures.unitPrice;
            written.coefficient = figures.coefficient;
            keptRows->rows.push_back(written);
        }
    }
    return true;
}

bool CStatCalculator::WritePassResult(const std::string& table, const StatTableLayout& layout, int category,
                                      int pass, const StatRowArray& rows, std::string& error)
{
    double sum = 0.0;
    if (pass == 1) {
        if (!AppendStatRows(table, layout, category, rows, sum, error))
            return false;
    } else {
        // The new-holes sum counts every merged piece, also those too small to be written.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double amount = StatAmount(rows[i].coefficient, rows[i].unitPrice, rows[i].quantity);
            if (!std::isfinite(amount)) {
                error = AmountOutOfRange(layout, i, rows[i]);
                return false;
            }
            sum += amount;
        }
    }
    return AppendResultRow(category, table, pass, sum, error) && RenumberResultRows(error);
}

bool CStatCalculator::AppendResultRow(int category, const std::string& tableName, int pass, double sum,
                                      std::string& error)
{
    if (!std::isfinite(sum)) {
        error = "统计结果的合计超出数值范围。请检查所用的单价、系数和深度。";
        return false;
    }
    int max1 = 0;
    if (!ReadMaxResultNo(max1, error))
        return false;
    // Mend: a sum that cannot be written fails the computation; carrying on left the fee summary
    // without the table's amount while the computation looked finished.
    if (!m_database.Execute("INSERT INTO g_TJResult (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, TableName, "
                            "HaveJiuZuanKong, dSum) VALUES (?,?,?,?,?,?)",
                            {m_session.projectNo, category, max1 + 1, tableName, pass,
                             NumberFormat::RoundDecimal(sum, 3)})) {
        error = m_database.GetLastErrorString();
        return false;
    }
    return true;
}

bool CStatCalculator::RenumberResultRows(std::string& error)
{
    int max1 = 0;
    if (!ReadMaxResultNo(max1, error))
        return false;
    // Walked in number order, so the sums keep their order; the first walk lifts every row above
    // the old numbers, so no two rows share a number while the second walk numbers them 1..n.
    // Each row is written by its rowid through one prepared statement: a recordset's update
    // prepared its own and read the row back, for every row of every pass.
    CADORecordset rows(&m_database);
    if (!rows.Open("Select rowid AS ResultRowId from g_TJResult Where GongchengXuhao=? ORDER BY ShunXuHao, rowid",
                   CADORecordset::openQuery, {m_session.projectNo})) {
        error = RecordsetError(rows);
        return false;
    }
    std::vector<int64_t> rowids;
    for (; !rows.IsEof(); rows.MoveNext())
        rowids.push_back(rows.GetValue(0).integer());
    if (rowids.empty())
        return true;
    const char* const update = "UPDATE g_TJResult SET ShunXuHao=? WHERE rowid=?";
    SqliteStatement renumber(m_database, update);
    if (!renumber.ok()) {
        error = DatabaseError(m_database, update);
        return false;
    }
    for (int start : {max1 + 1, 1}) {
        int number = start;
        for (int64_t rowid : rowids) {
            const bool done = renumber.bind({static_cast<int32_t>(number++), rowid}) && renumber.stepDone();
            renumber.reset();
            if (!done) {
                error = DatabaseError(m_database, update);
                return false;
            }
        }
    }
    return true;
}
