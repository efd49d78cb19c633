// InvestigationImport, the steps: boreholes and test pits with their layer
// segments (g_ZuanKong, g_ZuanKongMX, g_TanJing, g_TanJingMX).

#include "import/InvestigationImport.h"

#include "db/CADODataBase.h"
#include "db/FeeWriter.h"
#include "db/QueryRows.h"
#include "import/ImportRules.h"
#include "platform/AsciiText.h"
#include "platform/NumberFormat.h"
#include "platform/ProgressMeter.h"

#include <memory>
#include <unordered_map>

namespace
{
template <typename T>
using NoCaseMap = std::unordered_map<std::string, T, AsciiText::NoCaseHash, AsciiText::NoCaseEqual>;

Status sourceFailure(const QueryRows& rows)
{
    return Status::Error("读取勘察数据库失败: " + rows.error());
}

// The target project's field-work layer types by layer code (the first row of a code counts; a
// null type is 1).
class LayerTypes
{
public:
    // layers: the source rows whose types are asked for.
    LayerTypes(const CADODataBase& fee, int project, const QueryRows& layers)
        : m_main(layers.column("TCZCBH")), m_sub(layers.column("TCYCBH")), m_subSub(layers.column("TCCYCBH")),
          m_textNumbers(layers.isTextColumn(m_main))
    {
        QueryRows rows(fee,
                       "Select TuCengBianHao, TuCengLeiXingXuHao from g_TuCeng Where BiaoZhunXuHao=0 AND "
                       "GongChengXuHao=? ORDER BY rowid",
                       {project});
        for (size_t r = 0; r < rows.size(); ++r)
            if (!rows.isNull(r, 0))
                m_types.emplace(rows.text(r, 0), int(rows.integer(r, 1, 1)));
    }

    // The type of the layer of source row r. Mend: a code without a layer type took the type of
    // the segment before (or none); it is type 1, as a layer type without a number is.
    int of(const QueryRows& layers, size_t r)
    {
        std::string raw = ImportRules::LayerCode(layers.value(r, m_main), layers.value(r, m_sub),
                                                 layers.value(r, m_subSub), m_textNumbers);
        // A source has few layer codes and many segments: each raw code is looked up once.
        if (auto known = m_byRawCode.find(raw); known != m_byRawCode.end())
            return known->second;
        auto found = m_types.find(InvestigationImport::NormalizeLayerCode(raw));
        const int type = found == m_types.end() ? 1 : found->second;
        m_byRawCode.emplace(std::move(raw), type);
        return type;
    }

private:
    // The layer number columns of the source rows.
    int m_main, m_sub, m_subSub;
    bool m_textNumbers;
    NoCaseMap<int> m_types;
    std::unordered_map<std::string, int> m_byRawCode;
};

// Mend: holes without a code (ZKBH) were imported without one, and the layers without a code
// dropped, without a word; the summary says how many of each. Only the first hole of the empty
// code is imported, as of any code.
void noteUncoded(InvestigationImport& tool, const char* title, const char* kind, size_t holes, size_t layers)
{
    if (holes == 0 && layers == 0)
        return;
    const std::string count = std::to_string(holes);
    std::string note = std::string(title) + ": ";
    if (holes == 1)
        note += "1 个" + std::string(kind) + "没有编号(ZKBH)，导入时不带编号";
    else if (holes > 1)
        note += count + " 个" + kind + "没有编号(ZKBH)，只导入了其中第一个(不带编号)";
    if (layers > 0)
        note += std::string(holes > 0 ? "；" : "") + "没有编号的 " + std::to_string(layers) +
                " 条土层记录(z_g_TuCeng)没有导入";
    tool.m_arrImportNotes.push_back(note);
}

// One depth segment written to a detail table: of a pit (g_TanJingMX) or of a borehole
// (g_ZuanKongMX).
Status addSegment(FeeWriter& fee, bool pit, int project, int number, int layer, double from, double to, int type)
{
    if (Status s = FeeWriter::checkSmallInt(layer, "层序号"); !s)
        return s;
    // The column lists are made once: a project has tens of thousands of segments.
    auto columns = [](const char* numberColumn) {
        return std::vector<std::string>{"BiaoZhunXuHao", "GongChengXuHao", numberColumn,        "CengXuHao",
                                        "KaiShiShenDu",  "JieShuShenDu",   "TuCengLeiXingXuHao"};
    };
    static const std::vector<std::string> holeColumns = columns("ZuanKongXuHao"), pitColumns = columns("TanJingXuHao");
    return fee.insert(pit ? "g_TanJingMX" : "g_ZuanKongMX", pit ? pitColumns : holeColumns,
                      {0, project, number, layer, NumberFormat::RoundDecimal(from, 3),
                       NumberFormat::RoundDecimal(to, 3), type});
}

// A deep pit (hole deeper than the pit) whose code has no borehole yet gets one: its layers below
// the pit depth are borehole detail under that number.
struct DeepPit
{
    double pitDepth;
    int hole;
};

// The pits (g_TanJing), one per code, numbered from 1 in source order; numbers receives each
// code's number, deep the deep pits and the boreholes they were given (whose old detail rows go).
Status writePits(InvestigationImport& tool, FeeWriter& fee, ProgressMeter& progress, const QueryRows& pits,
                 NoCaseMap<int>& numbers, NoCaseMap<DeepPit>& deep)
{
    const int codeColumn = pits.column("ZKBH"), collar = pits.column("ZKBG"), water = pits.column("ZKHSBG");
    const int holeDepth = pits.column("ZKSD"), pitDepth = pits.column("ZKTJSD");
    int n = 1;
    for (size_t r = 0; r < pits.size(); ++r) {
        progress.position(size_t(n));
        const std::string code = pits.code(r, codeColumn);
        const double waterDepth = ImportRules::WaterDepth(pits.value(r, collar), pits.value(r, water));
        // Mend: a pit without a code looked its borehole up by the empty code, which never
        // matches the null code the borehole import stored for it, and so added a second
        // borehole row with a null code; a pit without a code gets no detail rows anyway.
        if (!code.empty() && !pits.isNull(r, holeDepth) && !pits.isNull(r, pitDepth) &&
            pits.number(r, holeDepth) > pits.number(r, pitDepth)) {
            QueryRows largest(tool.FeeDatabase(),
                              "Select MAX(ZuanKongXuHao) AS ZK_MAX from g_ZuanKong Where BiaoZhunXuHao=0 AND "
                              "GongChengXuHao=?",
                              {tool.TargetProject()});
            QueryRows same(tool.FeeDatabase(),
                           "Select ZuanKongXuHao from g_ZuanKong Where BiaoZhunXuHao=0 AND GongChengXuHao=? AND "
                           "ZuanKongBianHao=?",
                           {tool.TargetProject(), code});
            if (!largest.ok() || !same.ok())
                return Status::Error("读取钻孔表失败: " + (largest.ok() ? same.error() : largest.error()));
            if (same.empty()) {
                // The first such borehole of a project without boreholes is number 0, the next 1.
                const int hole = int(largest.integer(0, 0, -1)) + 1;
                deep.emplace(code, DeepPit{pits.number(r, pitDepth), hole});
                if (Status s = fee.insert("g_ZuanKong",
                                          {"BiaoZhunXuHao", "GongChengXuHao", "ZuanKongXuHao", "ZuanKongBianHao",
                                           "ShuiWeiShenDu"},
                                          {0, tool.TargetProject(), hole, code, waterDepth});
                    !s)
                    return s;
            }
        }
        if (numbers.count(code))
            continue;
        numbers.emplace(code, n);
        if (Status s = FeeWriter::checkSmallInt(n, "探井序号"); !s)
            return s;
        if (Status s = fee.insert("g_TanJing",
                                  {"BiaoZhunXuHao", "GongChengXuHao", "TanJingXuHao", "TanJingBianHao", "ShuiWeiShenDu"},
                                  {0, tool.TargetProject(), n, code, waterDepth});
            !s)
            return s;
        ++n;
    }
    for (const auto& [code, entry] : deep)
        if (Status s = fee.execute("Delete from g_ZuanKongMX Where GongChengXuHao=? AND ZuanKongXuHao=? AND "
                                   "BiaoZhunXuHao=0",
                                   {tool.TargetProject(), entry.hole});
            !s)
            return s;
    return Status::Ok();
}

// The pits' layers as pit detail (g_TanJingMX); of a deep pit, the part below the pit depth as
// detail of its borehole (g_ZuanKongMX).
Status writePitSegments(InvestigationImport& tool, FeeWriter& fee, ProgressMeter& progress, const QueryRows& layers,
                        const NoCaseMap<int>& numbers, const NoCaseMap<DeepPit>& deep)
{
    LayerTypes types(tool.FeeDatabase(), tool.TargetProject(), layers);
    const int layerHole = layers.column("ZKBH"), bottom = layers.column("TCCDSD"), thickness = layers.column("TCHD");
    int pitCounter = 1, holeCounter = 1;
    std::string previous;
    for (size_t r = 0; r < layers.size(); ++r) {
        progress.position(r + 1);
        const std::string code = layers.code(r, layerHole);
        auto pit = code.empty() ? numbers.end() : numbers.find(code);
        if (pit == numbers.end())
            continue;
        auto below = deep.find(code);
        if (!AsciiText::equalsNoCase(code, previous)) {
            pitCounter = 1;
            if (below != deep.end())
                holeCounter = 1;
        }
        previous = code;
        const int type = types.of(layers, r);
        const double to = layers.number(r, bottom);
        const double from = to - layers.number(r, thickness);
        const std::vector<ImportRules::PitSegment> pieces =
            below == deep.end() ? std::vector<ImportRules::PitSegment>{{true, from, to}}
                                : ImportRules::SplitPitLayer(from, to, below->second.pitDepth);
        for (const ImportRules::PitSegment& piece : pieces) {
            Status s = piece.inPit ? addSegment(fee, true, tool.TargetProject(), pit->second, pitCounter++, piece.from,
                                                piece.to, type)
                                   : addSegment(fee, false, tool.TargetProject(), below->second.hole, holeCounter++,
                                                piece.from, piece.to, type);
            if (!s)
                return s;
        }
    }
    return Status::Ok();
}
} // namespace

void InvestigationImport::ImportBoreholes()
{
    RunImportStep("钻孔表", [this]() -> Status {
        if (!m_session.categories[0])
            return Status::Ok();
        // Mend: codes equal but for letter case or blanks now sort together, so the segments of
        // one hole are numbered on as one run and never twice from 1.
        const std::shared_ptr<const QueryRows> layerRows = SourceLayerRows();
        const QueryRows& layers = *layerRows;
        if (!layers.ok())
            return sourceFailure(layers);
        const std::shared_ptr<const QueryRows> holeRows = SourceHoleRows();
        const QueryRows& holes = *holeRows;
        if (!holes.ok())
            return sourceFailure(holes);
        FeeWriter fee(FeeDatabase());
        for (const char* sql :
             {"Delete from g_ZuanKong Where GongChengXuHao=?", "Delete from g_ZuanKongMX Where GongChengXuHao=?"})
            if (Status s = fee.execute(sql, {TargetProject()}); !s)
                return s;
        if (holes.empty())
            return Status::Ok();

        ProgressMeter progress(m_session.progress);
        progress.start("正在从工程勘察库中导入钻孔数据...", holes.size());
        const int codeColumn = holes.column("ZKBH"), kindColumn = holes.column("ZKLX");
        const int collar = holes.column("ZKBG"), water = holes.column("ZKHSBG");
        // Only the first hole of a code is imported; its number is kept for the layers.
        NoCaseMap<int> numbers;
        int n = 1;
        size_t uncoded = 0;
        for (size_t r = 0; r < holes.size(); ++r) {
            progress.position(size_t(n));
            const std::string code = holes.code(r, codeColumn);
            uncoded += code.empty();
            if (numbers.count(code))
                continue;
            numbers.emplace(code, n);
            if (Status s = FeeWriter::checkSmallInt(n, "钻孔序号"); !s)
                return s;
            std::vector<std::string> columns = {"BiaoZhunXuHao", "GongChengXuHao", "ZuanKongXuHao", "ZuanKongBianHao",
                                                "ShuiWeiShenDu"};
            std::vector<DbValue> values = {0, TargetProject(), n, code,
                                           ImportRules::WaterDepth(holes.value(r, collar), holes.value(r, water))};
            const std::string kind = holes.text(r, kindColumn);
            if (ImportRules::IsInclinedHole(kind)) {
                columns.push_back("ShiFouChuiZhi");
                values.push_back(0);
            }
            if (ImportRules::IsOldHole(kind)) {
                columns.push_back("ShiFouJiuZK");
                values.push_back(1);
            }
            if (Status s = fee.insert("g_ZuanKong", columns, values); !s)
                return s;
            ++n;
        }
        progress.hide();

        progress.start("正在从工程勘察库中导入钻孔明细数据...", layers.size());
        LayerTypes types(FeeDatabase(), TargetProject(), layers);
        const int layerHole = layers.column("ZKBH"), bottom = layers.column("TCCDSD"), thickness = layers.column("TCHD");
        int counter = 1;
        size_t uncodedLayers = 0;
        std::string previous;
        for (size_t r = 0; r < layers.size(); ++r) {
            progress.position(r + 1);
            const std::string code = layers.code(r, layerHole);
            // A layer of a hole that was not imported (or of a hole without a code) is left out.
            uncodedLayers += code.empty();
            auto hole = code.empty() ? numbers.end() : numbers.find(code);
            if (hole == numbers.end())
                continue;
            if (!AsciiText::equalsNoCase(code, previous))
                counter = 1;
            previous = code;
            const double to = layers.number(r, bottom);
            if (Status s = addSegment(fee, false, TargetProject(), hole->second, counter++,
                                      to - layers.number(r, thickness), to, types.of(layers, r));
                !s)
                return s;
        }
        progress.hide();
        noteUncoded(*this, "钻孔表", "钻孔", uncoded, uncodedLayers);
        return Status::Ok();
    });
}

void InvestigationImport::ImportTestPits()
{
    RunImportStep("探井表", [this]() -> Status {
        if (!m_session.categories[0])
            return Status::Ok();
        std::vector<DbValue> params = {SourceProjectIndex()};
        std::string kinds;
        for (const std::string& kind : ImportRules::PitKinds()) {
            kinds += kinds.empty() ? "?" : ",?";
            params.emplace_back(kind);
        }
        QueryRows pits(SourceDatabase(),
                       "Select * from z_ZuanKong Where GCSY=? AND ZKSFCY=1 AND ZKLX IN (" + kinds +
                           ") Order By ZKH,ZKV,rowid",
                       params);
        if (!pits.ok())
            return sourceFailure(pits);
        // The layers are read only for a project with pits: most have none, and the layer table
        // is the source's largest.
        const std::shared_ptr<const QueryRows> layerRows =
            pits.empty() ? std::make_shared<const QueryRows>() : SourceLayerRows();
        const QueryRows& layers = *layerRows;
        if (!pits.empty() && !layers.ok())
            return sourceFailure(layers);
        FeeWriter fee(FeeDatabase());
        for (const char* sql :
             {"Delete from g_TanJing Where GongChengXuHao=?", "Delete from g_TanJingMX Where GongChengXuHao=?"})
            if (Status s = fee.execute(sql, {TargetProject()}); !s)
                return s;
        if (pits.empty())
            return Status::Ok();

        ProgressMeter progress(m_session.progress);
        progress.start("正在从工程勘察库中导入探井数据...", pits.size());
        NoCaseMap<int> numbers;
        NoCaseMap<DeepPit> deep;
        if (Status s = writePits(*this, fee, progress, pits, numbers, deep); !s)
            return s;
        progress.hide();

        progress.start("正在从工程勘察库中导入探井明细数据...", layers.size());
        if (Status s = writePitSegments(*this, fee, progress, layers, numbers, deep); !s)
            return s;
        // The layers without a code are told with the pits only when a pit lacks one: else they
        // are the boreholes' and were told there.
        size_t uncoded = 0, uncodedLayers = 0;
        for (size_t r = 0; r < pits.size(); ++r)
            uncoded += pits.code(r, pits.column("ZKBH")).empty();
        for (size_t r = 0; uncoded > 0 && r < layers.size(); ++r)
            uncodedLayers += layers.code(r, layers.column("ZKBH")).empty();
        noteUncoded(*this, "探井表", "探井", uncoded, uncodedLayers);
        return Status::Ok();
    });
}
