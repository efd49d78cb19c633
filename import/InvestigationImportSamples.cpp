// InvestigationImport, the steps: the samples (g_QuYang) of both editions.

#include "import/InvestigationImport.h"

#include "db/CADODataBase.h"
#include "db/FeeWriter.h"
#include "db/QueryRows.h"
#include "import/ImportRules.h"
#include "platform/AsciiText.h"
#include "platform/NumberFormat.h"
#include "platform/ProgressMeter.h"

#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace
{
using NoCaseSet = std::unordered_set<std::string, AsciiText::NoCaseHash, AsciiText::NoCaseEqual>;

constexpr const char* kTitle = "取样表";

Status sourceFailure(const QueryRows& rows)
{
    return Status::Error("读取勘察数据库失败: " + rows.error());
}

// The water depth of every hole of the source project by code (any kind, taking part or not; the
// first row of a code counts).
class HoleWaterDepths
{
public:
    HoleWaterDepths(const CADODataBase& source, int sourceIndex)
        : m_holes(source, "Select * from z_ZuanKong Where GCSY=? ORDER BY rowid", {sourceIndex})
    {
        const int code = m_holes.column("ZKBH"), collar = m_holes.column("ZKBG"), water = m_holes.column("ZKHSBG");
        for (size_t r = 0; r < m_holes.size(); ++r)
            m_depths.emplace(m_holes.code(r, code),
                             ImportRules::WaterDepth(m_holes.value(r, collar), m_holes.value(r, water)));
    }
    const QueryRows& rows() const { return m_holes; }
    // 0 for a hole that is not there.
    double of(const std::string& hole) const
    {
        auto found = m_depths.find(hole);
        return found == m_depths.end() ? 0.0 : found->second;
    }

private:
    QueryRows m_holes;
    std::unordered_map<std::string, double, AsciiText::NoCaseHash, AsciiText::NoCaseEqual> m_depths;
};

// What the sample phases share: the g_QuYang rows written, their running number and the codes met.
struct SampleWriter
{
    SampleWriter(FeeWriter& writer, int projectNo) : fee(writer), project(projectNo) {}

    FeeWriter& fee;
    int project;
    int next = 1;
    NoCaseSet codes;

    Status add(const std::string& code, double waterDepth, double depth)
    {
        if (Status s = FeeWriter::checkSmallInt(next, "土样序号"); !s)
            return s;
        return fee.insert("g_QuYang",
                          {"BiaoZhunXuHao", "GongChengXuHao", "TuYangXuHao", "TuYangBianHao", "ShuiWeiShenDu",
                           "QuYangShenDu"},
                          {0, project, next++, code, NumberFormat::RoundDecimal(waterDepth, 3),
                           NumberFormat::RoundDecimal(depth, 3)});
    }
};

// The rows of one sample table as samples: hole, sample number, kind (null when the source row's
// kind has no text) and depth.
struct Sample
{
    std::string hole, number;
    std::optional<std::string> kind;
    double depth = 0;
};

std::vector<Sample> samplesOf(const QueryRows& rows, const char* depthColumn, const char* fixedKind, bool edition9)
{
    const int hole = rows.column("ZKBH"), number = rows.column("QYBH"), depth = rows.column(depthColumn);
    const int kind = rows.column("QYLX");
    std::vector<Sample> samples;
    for (size_t r = 0; r < rows.size(); ++r)
        samples.push_back({rows.code(r, hole), rows.code(r, number),
                           fixedKind ? std::optional<std::string>(fixedKind)
                                     : ImportRules::SampleKindText(rows.value(r, kind), edition9),
                           rows.number(r, depth)});
    return samples;
}

// A sample without a kind text gets no code: it is left out and named in the summary.
// Mend: it took the kind text of the sample before it.
std::string unknownKindNote(const Sample& s)
{
    return std::string(kTitle) + ": 样品 " + s.hole + "-" + s.number + " 的取样类型(QYLX)无法识别";
}

// The soil samples of both editions: a sample without a kind is named and left out, and only the
// first sample of a code is imported. waterDepth gives the depth stored with a sample of a hole.
template <typename WaterDepth>
Status addSoilSamples(SampleWriter& writer, const QueryRows& rows, bool edition9, WaterDepth waterDepth,
                      ProgressMeter& progress, std::vector<std::string>& notes)
{
    for (const Sample& s : samplesOf(rows, "QYSD", nullptr, edition9)) {
        progress.position(size_t(writer.next));
        if (!s.kind) {
            notes.push_back(unknownKindNote(s));
            continue;
        }
        const std::string code = ImportRules::SampleCode(s.hole, s.number, *s.kind);
        if (!writer.codes.insert(code).second)
            continue;
        if (Status st = writer.add(code, waterDepth(s.hole), s.depth); !st)
            return st;
    }
    return Status::Ok();
}
} // namespace

void InvestigationImport::ImportSamples()
{
    RunImportStep(kTitle, [this]() -> Status {
        if (!m_session.categories[0])
            return Status::Ok();
        QueryRows rows(SourceDatabase(), "Select * from z_c_QuYang Where GCSY=? AND CY=1 Order By ZKBH,QYBH,QYSD,rowid",
                       {SourceProjectIndex()});
        if (!rows.ok())
            return sourceFailure(rows);
        const HoleWaterDepths water(SourceDatabase(), SourceProjectIndex());
        if (!water.rows().ok())
            return sourceFailure(water.rows());
        FeeWriter fee(FeeDatabase());
        if (Status s = fee.execute("Delete from g_QuYang Where GongChengXuHao=?", {TargetProject()}); !s)
            return s;
        if (rows.empty())
            return Status::Ok();
        ProgressMeter progress(m_session.progress);
        progress.start("正在从工程勘察库中导入取样数据...", rows.size());
        SampleWriter writer(fee, TargetProject());
        return addSoilSamples(
            writer, rows, false, [&water](const std::string& hole) { return water.of(hole); }, progress,
            m_arrImportNotes);
    });
}

void InvestigationImport::ImportSamplesV9()
{
    RunImportStep(kTitle, [this]() -> Status {
        if (!m_session.categories[0])
            return Status::Ok();
        const CADODataBase& source = SourceDatabase();
        QueryRows soil(source, "Select * from z_c_QuYang Where GCSY=? AND CY=1 Order By ZKBH,QYBH,QYSD,rowid",
                       {SourceProjectIndex()});
        QueryRows rock(source, "Select * from t_YanShi Where GCSY=? Order By ZKBH,QYBH,QYSDTOP,rowid",
                       {SourceProjectIndex()});
        QueryRows water(source, "Select * from t_ShuiZhiJianFX Where GCSY=? Order By ZKBH,QYBH,SZQSSD,rowid",
                        {SourceProjectIndex()});
        for (const QueryRows* rows : {&soil, &rock, &water})
            if (!rows->ok())
                return sourceFailure(*rows);
        FeeWriter fee(FeeDatabase());
        if (Status s = fee.execute("Delete from g_QuYang Where GongChengXuHao=?", {TargetProject()}); !s)
            return s;
        if (soil.empty() && rock.empty() && water.empty())
            return Status::Ok();
        ProgressMeter progress(m_session.progress);
        progress.start("正在从工程勘察库中导入取样数据...", soil.size());
        SampleWriter writer(fee, TargetProject());
        // Mend: an empty soil (or rock) table ended the import, so the rock and water samples
        // after it were lost; each table is a phase of its own now. One running number goes
        // through the three; this edition stores no water depth with its samples.
        if (Status st = addSoilSamples(
                writer, soil, true, [](const std::string&) { return 0.0; }, progress, m_arrImportNotes);
            !st)
            return st;
        // Rock and water samples of a code met before are written again under a new number.
        for (const auto& [rows, depth, kind] :
             {std::tuple{&rock, "QYSDTOP", "取岩"}, std::tuple{&water, "SZQSSD", "取水"}}) {
            for (const Sample& s : samplesOf(*rows, depth, kind, true)) {
                progress.position(size_t(writer.next));
                const std::string code = ImportRules::SampleCode(s.hole, s.number, *s.kind);
                writer.codes.insert(code);
                if (Status st = writer.add(code, 0.0, s.depth); !st)
                    return st;
            }
        }
        return Status::Ok();
    });
}
