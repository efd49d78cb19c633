// InvestigationImport, the steps: the depth clean-ups after an import. Each reads
// its readings and rows, runs the functions of DepthCleanups over them and writes back what
// changed, in the step's savepoint.

#include "import/InvestigationImport.h"

#include "db/CADODataBase.h"
#include "db/FeeWriter.h"
#include "db/LibraryLookups.h"
#include "db/QueryRows.h"
#include "import/DepthCleanups.h"
#include "import/InSituRules.h"
#include "platform/AsciiText.h"
#include "platform/NumberFormat.h"
#include "platform/ProgressMeter.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using DepthCleanups::CptReading;
using DepthCleanups::DetailRow;
using DepthCleanups::DptReading;

Status sourceFailure(const QueryRows& rows)
{
    return Status::Error("读取勘察数据库失败: " + rows.error());
}

std::optional<double> depthOf(const QueryRows& rows, size_t r, int column)
{
    return rows.isNull(r, column) ? std::nullopt : std::optional<double>(rows.number(r, column));
}

// The cone readings of the source project, hole by hole in depth order. In edition 9.0 the
// double- and multi-bridge readings are merged into the private copy first, as the import does.
Status cptReadings(InvestigationImport& tool, std::vector<CptReading>& out)
{
    if (InvestigationSource::IsEdition9(tool.Session().sourceEdition) && (!tool.DeleteMergedCptRows() || !tool.MergeCptSourceRows()))
        tool.m_arrImportNotes.push_back("静力触探: 没有合并 z_y_JingTanSQ 中的双桥、多桥读数");
    const std::shared_ptr<const QueryRows> read = tool.SourceReadingRows("z_y_JingTan", "JTDSD");
    const QueryRows& rows = *read;
    if (!rows.ok())
        return sourceFailure(rows);
    const int hole = rows.column("ZKBH"), depth = rows.column("JTDSD"), kind = rows.column("JTLX");
    const int single = rows.column("JTBGRZL"), tip = rows.column("JTZTZL"), friction = rows.column("JTCMZ");
    for (size_t r = 0; r < rows.size(); ++r)
        out.push_back({rows.code(r, hole), depthOf(rows, r, depth), int(rows.integer(r, kind, 1)),
                       rows.number(r, single, 1.0), rows.number(r, tip, 1.0), rows.number(r, friction, 1.0)});
    return Status::Ok();
}

// Appends the detail rows of the target project's field work that query gives, in its order.
Status appendDetailRows(const QueryRows& rows, const char* table, const char* owner, std::vector<DetailRow>& out)
{
    if (!rows.ok())
        return Status::Error(std::string("读取") + table + "失败: " + rows.error());
    const int id = rows.column("row_id"), number = rows.column(owner), layer = rows.column("CengXuHao");
    const int start = rows.column("KaiShiShenDu"), end = rows.column("JieShuShenDu");
    const int waterStart = rows.column("ShuiWeiKaiShiShenDu"), waterEnd = rows.column("ShuiWeiJieShuShenDu");
    const int layerType = rows.column("TuCengLeiXingXuHao"), drillKind = rows.column("TuCengZuanTanLeiXing");
    for (size_t r = 0; r < rows.size(); ++r)
        out.push_back({rows.integer(r, id), int(rows.integer(r, number, -1)), int(rows.integer(r, layer, -1)),
                       rows.number(r, start), rows.number(r, end), rows.value(r, waterStart), rows.value(r, waterEnd),
                       rows.value(r, layerType), rows.value(r, drillKind)});
    return Status::Ok();
}

// The detail rows of the target project's field work in the order owner, layer, start.
Status detailRows(const InvestigationImport& tool, const char* table, const char* owner, std::vector<DetailRow>& out)
{
    return appendDetailRows(QueryRows(tool.FeeDatabase(),
                                      std::string("Select rowid AS row_id, * from ") + table +
                                          " Where BiaoZhunXuHao=0 AND GongChengXuHao=? Order by " + owner +
                                          ", CengXuHao, KaiShiShenDu, rowid",
                                      {tool.TargetProject()}),
                            table, owner, out);
}

// The same for the owners that segments matched alone: the clean-ups change no other owner's
// rows, and a project of 30,000 holes may have readings in a few hundred.
Status matchedDetailRows(const InvestigationImport& tool, const char* table, const char* owner,
                         const std::vector<ProbeSegment>& segments, std::vector<DetailRow>& out)
{
    std::set<int> matched;
    for (const ProbeSegment& segment : segments)
        if (segment.matched >= 0)
            matched.insert(segment.matched);
    // Some hundred owners a query, each found by the table's key, in the order of the owners.
    constexpr size_t kPerQuery = 500;
    for (auto next = matched.begin(); next != matched.end();) {
        std::vector<DbValue> params{tool.TargetProject()};
        std::string marks;
        for (; next != matched.end() && params.size() <= kPerQuery; ++next) {
            marks += marks.empty() ? "?" : ",?";
            params.emplace_back(*next);
        }
        if (Status s = appendDetailRows(QueryRows(tool.FeeDatabase(),
                                                  std::string("Select rowid AS row_id, * from ") + table +
                                                      " Where BiaoZhunXuHao=0 AND GongChengXuHao=? AND " + owner +
                                                      " IN (" + marks + ") Order by " + owner +
                                                      ", CengXuHao, KaiShiShenDu, rowid",
                                                  params),
                                        table, owner, out);
            !s)
            return s;
    }
    return Status::Ok();
}

// Deletes, shortens and adds the rows as the clean-up left them.
Status writeBack(const InvestigationImport& tool, const char* table, const std::vector<DetailRow>& rows)
{
    FeeWriter fee(tool.FeeDatabase());
    const std::string name = table;
    for (const DetailRow& row : rows) {
        Status s = Status::Ok();
        if (row.id && row.deleted)
            s = fee.execute("DELETE FROM " + name + " WHERE rowid=?", {int64_t(row.id)});
        else if (row.id && row.changed)
            s = fee.execute("UPDATE " + name + " SET KaiShiShenDu=?, JieShuShenDu=? WHERE rowid=?",
                            {row.start, row.end, int64_t(row.id)});
        else if (!row.id && !row.deleted)
            s = fee.insert(name,
                           {"BiaoZhunXuHao", "GongChengXuHao", "ZuanKongXuHao", "CengXuHao", "KaiShiShenDu",
                            "JieShuShenDu", "ShuiWeiKaiShiShenDu", "ShuiWeiJieShuShenDu", "TuCengLeiXingXuHao",
                            "TuCengZuanTanLeiXing"},
                           {0, tool.TargetProject(), row.owner, row.layer, row.start, row.end, row.waterStart,
                            row.waterEnd, row.layerType, row.drillKind});
        if (!s)
            return s;
    }
    return Status::Ok();
}

// Code and number of the target project's participating field-work boreholes or tests.
Status owners(const InvestigationImport& tool, const char* table, const char* code, const char* number,
              std::vector<std::pair<std::string, int>>& out)
{
    QueryRows rows(tool.FeeDatabase(),
                   std::string("Select ") + code + ", " + number + " from " + table +
                       " Where BiaoZhunXuHao=0 AND GongChengXuHao=? AND ShiFouCanYu=1 ORDER BY rowid",
                   {tool.TargetProject()});
    if (!rows.ok())
        return Status::Error(std::string("读取") + table + "失败: " + rows.error());
    for (size_t r = 0; r < rows.size(); ++r)
        out.emplace_back(rows.text(r, 0), int(rows.integer(r, 1, -1)));
    return Status::Ok();
}
} // namespace

void InvestigationImport::SplitBoreholeSegmentsByProbes()
{
    RunImportStep("钻孔明细表(静力触探分段)", [this]() -> Status {
        if (!m_session.categories[0])
            return Status::Ok();
        std::vector<CptReading> readings;
        if (Status s = cptReadings(*this, readings); !s)
            return s;
        std::vector<ProbeSegment> segments = DepthCleanups::CptIntervalsWithValues(readings);
        if (segments.empty())
            return Status::Ok();
        std::vector<std::pair<std::string, int>> boreholes;
        if (Status s = owners(*this, "g_ZuanKong", "ZuanKongBianHao", "ZuanKongXuHao", boreholes); !s)
            return s;
        DepthCleanups::MatchSegments(segments, boreholes);
        std::vector<DetailRow> rows;
        if (Status s = matchedDetailRows(*this, "g_ZuanKongMX", "ZuanKongXuHao", segments, rows); !s)
            return s;
        ProgressMeter progress(m_session.progress);
        progress.start("正在根据动探、静探数据重新划分钻孔表中的分段...", segments.size());
        std::set<int> before;
        for (const DetailRow& row : rows)
            before.insert(row.owner);
        DepthCleanups::CutBoreholeDetail(rows, segments);
        progress.start("正在根据动探、静探数据修改钻孔表...", segments.size());
        if (Status s = writeBack(*this, "g_ZuanKongMX", rows); !s)
            return s;
        if (!m_lookups.RenumberColumnByGroup("g_ZuanKongMX", "ZuanKongXuHao", "KaiShiShenDu", "CengXuHao"))
            return Status::Error("钻孔明细表重新编号失败");
        progress.hide();

        // Mend: every participating borehole without detail rows went, also one that never had
        // any (a hole without layers), whenever some other hole had cone readings; only the
        // boreholes whose rows this clean-up took all away go now.
        std::set<int> left;
        for (const DetailRow& row : rows)
            if (!row.deleted)
                left.insert(row.owner);
        FeeWriter fee(FeeDatabase());
        bool removed = false;
        for (const auto& [code, number] : boreholes) {
            if (!before.count(number) || left.count(number))
                continue;
            if (Status s = fee.execute("Delete from g_ZuanKong Where BiaoZhunXuHao=0 AND GongChengXuHao=? AND "
                                       "ZuanKongXuHao=? AND ShiFouCanYu=1",
                                       {TargetProject(), number});
                !s)
                return s;
            removed = true;
        }
        // The detail rows follow their borehole's new number (the schema carries the change over).
        if (removed && !m_lookups.RenumberColumnByGroup("g_ZuanKong", "", "ZuanKongXuHao", "ZuanKongXuHao"))
            return Status::Error("钻孔表重新编号失败");
        return Status::Ok();
    });
}

void InvestigationImport::SplitInSituSegmentsByProbes()
{
    RunImportStep("原位测试明细表(无读数分段)", [this]() -> Status {
        if (!m_session.categories[0])
            return Status::Ok();
        const std::shared_ptr<const QueryRows> dptRead = SourceReadingRows("z_y_DongTan", "DTDSD");
        const QueryRows& dptRows = *dptRead;
        if (!dptRows.ok())
            return sourceFailure(dptRows);
        std::vector<DptReading> dpt;
        const int hole = dptRows.column("ZKBH"), depth = dptRows.column("DTDSD"), kind = dptRows.column("DTLX");
        const int blows = dptRows.column("DTJS");
        for (size_t r = 0; r < dptRows.size(); ++r)
            dpt.push_back({dptRows.code(r, hole), depthOf(dptRows, r, depth), int(dptRows.integer(r, kind, 1)),
                           dptRows.number(r, blows, 1.0)});
        std::vector<CptReading> cpt;
        if (Status s = cptReadings(*this, cpt); !s)
            return s;
        std::vector<ProbeSegment> intervals = DepthCleanups::IntervalsWithoutReadings(dpt, cpt);
        if (intervals.empty())
            return Status::Ok();
        std::vector<std::pair<std::string, int>> tests;
        if (Status s = owners(*this, "g_YuanWeiCS", "YuanWeiBianHao", "YuanWeiXuHao", tests); !s)
            return s;
        // Mend: a cone test named with its pore-pressure ending matched no interval and kept the
        // depth without readings that the same test without pore pressure loses.
        const std::string pore = "-加测孔压";
        for (size_t i = 0, n = tests.size(); i < n; ++i) {
            const std::string& name = tests[i].first;
            if (name.size() > pore.size() && name.compare(name.size() - pore.size(), pore.size(), pore) == 0)
                tests.emplace_back(name.substr(0, name.size() - pore.size()), tests[i].second);
        }
        DepthCleanups::MatchSegments(intervals, tests);
        std::vector<DetailRow> rows;
        if (Status s = matchedDetailRows(*this, "g_YuanWeiMX1", "YuanWeiXuHao", intervals, rows); !s)
            return s;
        ProgressMeter progress(m_session.progress);
        progress.start("正在根据动探、静探数据修改原位测试明细表...", intervals.size());
        DepthCleanups::CutInSituDetail(rows, intervals);
        if (Status s = writeBack(*this, "g_YuanWeiMX1", rows); !s)
            return s;
        progress.hide();
        return Status::Ok();
    });
}

namespace
{
constexpr double kNoBottom = 1000.0;

// The bottom of the deepest layer of every hole of the source project, read once per run.
class HoleBottoms
{
public:
    // layers: the source project's layers as the sequence has read them already, if it has.
    HoleBottoms(const CADODataBase& source, int sourceIndex, const QueryRows* layers = nullptr)
    {
        if (layers && FromLayers(*layers))
            return;
        m_rows.emplace(source,
                       "Select trim(ZKBH), Max(TCCDSD) from z_g_TuCeng Where GCSY=? AND ZKBH IS NOT NULL "
                       "Group By trim(ZKBH) COLLATE NOCASE",
                       std::vector<DbValue>{sourceIndex});
        for (size_t r = 0; r < m_rows->size(); ++r)
            if (!m_rows->isNull(r, 1))
                m_bottoms.emplace(m_rows->text(r, 0), NumberFormat::RoundDecimal(m_rows->number(r, 1), 3));
    }

    bool ok() const { return !m_rows || m_rows->ok(); }
    // The query's rows, when the bottoms were read by it (to tell why it failed).
    const QueryRows& rows() const { return *m_rows; }

    // The bottom for a test named testCode; 1000.0 when its hole has no layer with a depth.
    // Mend: the hole code was the name up to its first "-", so the tests of hole "ZK-1" were cut
    // at the layers of hole "ZK". A name the in-situ import formed is its hole code and a known
    // ending; a name typed in by hand takes the longest hole code that, followed by "-", begins it.
    double of(const std::string& testCode) const
    {
        std::optional<std::string> hole = InSituRules::HoleOfTestCode(testCode);
        if (!hole) {
            for (const auto& [code, bottom] : m_bottoms)
                if ((!hole || code.size() > hole->size()) && testCode.size() > code.size() &&
                    testCode[code.size()] == '-' &&
                    AsciiText::equalsNoCase(std::string_view(testCode).substr(0, code.size()), code))
                    hole = code;
        }
        auto found = hole ? m_bottoms.find(*hole) : m_bottoms.end();
        return found == m_bottoms.end() ? kNoBottom : found->second;
    }

private:
    // The bottoms as the query finds them, from layers read already: the largest depth of the
    // layers of each code, its blanks (spaces, as trim() takes them) dropped and its letters
    // compared without regard to case. False, having kept nothing, when a code is not text or a
    // depth no number: how the query orders those is left to it.
    bool FromLayers(const QueryRows& layers)
    {
        const int code = layers.column("ZKBH"), depth = layers.column("TCCDSD");
        if (!layers.ok() || code < 0 || depth < 0)
            return false;
        std::unordered_map<std::string, std::optional<double>, AsciiText::NoCaseHash, AsciiText::NoCaseEqual> deepest;
        for (size_t r = 0; r < layers.size(); ++r) {
            const DbValue& hole = layers.value(r, code);
            if (hole.isNull())
                continue;
            const DbValue& bottom = layers.value(r, depth);
            if (hole.type() != DbValue::Type::Text ||
                (!bottom.isNull() && bottom.type() != DbValue::Type::Integer && bottom.type() != DbValue::Type::Real))
                return false;
            std::optional<double>& found = deepest[std::string(AsciiText::trim(hole.text(), " "))];
            if (bottom.isNull())
                continue;
            const double value =
                bottom.type() == DbValue::Type::Integer ? static_cast<double>(bottom.integer()) : bottom.real();
            if (!found || value > *found)
                found = value;
        }
        for (const auto& [hole, bottom] : deepest)
            if (bottom)
                m_bottoms.emplace(hole, NumberFormat::RoundDecimal(*bottom, 3));
        return true;
    }

    std::optional<QueryRows> m_rows;
    std::unordered_map<std::string, double, AsciiText::NoCaseHash, AsciiText::NoCaseEqual> m_bottoms;
};

// The name of each field-work test of the project by its number (the last name that is not null).
std::map<int, std::string> testNames(const InvestigationImport& tool)
{
    QueryRows rows(tool.FeeDatabase(),
                   "Select YuanWeiXuHao, YuanWeiBianHao from g_YuanWeiCS Where BiaoZhunXuHao=0 AND GongChengXuHao=? "
                   "ORDER BY rowid",
                   {tool.TargetProject()});
    std::map<int, std::string> names;
    for (size_t r = 0; r < rows.size(); ++r)
        if (!rows.isNull(r, 0) && !rows.isNull(r, 1))
            names[int(rows.integer(r, 0))] = rows.text(r, 1);
    return names;
}
} // namespace

double InvestigationImport::GetTestHoleLayerBottom(int testNumber)
{
    const std::map<int, std::string> names = testNames(*this);
    auto name = names.find(testNumber);
    if (name == names.end() || name->second.empty())
        return kNoBottom;
    return HoleBottoms(SourceDatabase(), SourceProjectIndex()).of(name->second);
}

void InvestigationImport::TruncateInSituBelowLayers()
{
    RunImportStep("原位测试明细表(截断)", [this]() -> Status {
        if (!m_session.categories[0])
            return Status::Ok();
        std::vector<DetailRow> rows;
        if (Status s = detailRows(*this, "g_YuanWeiMX1", "YuanWeiXuHao", rows); !s)
            return s;
        // Without segments there is nothing to cut. The bottoms are read all the same unless this
        // sequence has read the layers already, which shows that reading them cannot fail.
        if (rows.empty() && SourceLayerRowsRead())
            return Status::Ok();
        // The layers and the test names are read once: a project may have thousands of tests.
        // The layers this sequence has read already give the bottoms without a query of their own.
        const std::shared_ptr<const QueryRows> layers = SourceLayerRowsRead() ? SourceLayerRows() : nullptr;
        const HoleBottoms holes(SourceDatabase(), SourceProjectIndex(), layers.get());
        if (!holes.ok())
            return sourceFailure(holes.rows());
        const std::map<int, std::string> names = testNames(*this);
        std::map<int, double> bottoms;
        DepthCleanups::CutBelowBottom(rows, [&](const DetailRow& row) {
            auto found = bottoms.find(row.owner);
            if (found == bottoms.end()) {
                auto name = names.find(row.owner);
                found = bottoms.emplace(row.owner, name == names.end() ? kNoBottom : holes.of(name->second)).first;
            }
            return found->second;
        });
        return writeBack(*this, "g_YuanWeiMX1", rows);
    });
}
