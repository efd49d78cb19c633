// InvestigationImport, the steps: layer codes, the layer types of g_TuCeng and
// the per-hole layer table of the in-situ importers.

#include "import/InvestigationImport.h"

#include "db/CADODataBase.h"
#include "db/FeeWriter.h"
#include "db/QueryRows.h"
#include "import/ImportRules.h"
#include "platform/AsciiText.h"
#include "platform/ProgressMeter.h"

#include <unordered_set>

namespace
{
Status sourceFailure(const QueryRows& rows)
{
    return Status::Error("读取勘察数据库失败: " + rows.error());
}
} // namespace

std::string InvestigationImport::NormalizeLayerCode(const std::string& code)
{
    const std::string_view text = AsciiText::trim(code, " \t\r\n");
    if (text.empty())
        return {};
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t dash = text.find('-', start);
        parts.push_back(text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
        if (dash == std::string_view::npos)
            break;
        start = dash + 1;
    }
    // Mend: two characters were cut, so 3-10-0 and 3-20-0 both became "3-" and named one layer
    // type; whole parts are dropped now, which is the same for codes of one-digit parts.
    for (int i = 0; i < 2 && parts.size() > 1 && parts.back() == "0"; ++i)
        parts.pop_back();
    std::string normalised;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            normalised += '-';
        normalised += parts[i];
    }
    return normalised;
}

void InvestigationImport::ImportSoilLayers()
{
    RunImportStep("土层表", [this]() -> Status {
        if (!m_session.categories[0])
            return Status::Ok();
        // The layer types change: the in-situ importers build their layer table anew.
        m_bLayerMapBuilt = 0;
        // No order is asked for: the layer types are numbered in the source's stored order.
        QueryRows rows(SourceDatabase(), "Select * from z_g_TuCeng Where GCSY=? ORDER BY rowid", {SourceProjectIndex()});
        if (!rows.ok())
            return sourceFailure(rows);
        FeeWriter fee(FeeDatabase());
        if (Status s = fee.execute("Delete from g_TuCeng Where GongChengXuHao=?", {TargetProject()}); !s)
            return s;
        if (rows.empty())
            return Status::Ok();

        ProgressMeter progress(m_session.progress);
        progress.start("正在从工程勘察库中导入土层数据...", rows.size());
        const int main = rows.column("TCZCBH"), sub = rows.column("TCYCBH"), subSub = rows.column("TCCYCBH");
        const bool textNumbers = rows.isTextColumn(main);
        const int kind = rows.column("TCLM");
        const int soil[] = {rows.column("TCMSD"), rows.column("TCKSX"), rows.column("TCSID")};
        const int rock[] = {rows.column("TCJYCD"), rows.column("TCZTX"), rows.column("TCFHCD")};
        std::unordered_set<std::string, AsciiText::NoCaseHash, AsciiText::NoCaseEqual> made;
        int type = 1;
        for (size_t r = 0; r < rows.size(); ++r) {
            progress.position(size_t(type));
            const std::string code = NormalizeLayerCode(
                ImportRules::LayerCode(rows.value(r, main), rows.value(r, sub), rows.value(r, subSub), textNumbers));
            if (!made.insert(code).second)
                continue;
            const bool isRock = ImportRules::IsRockLayer(rows.text(r, kind));
            const int* describe = isRock ? rock : soil;
            if (Status s = FeeWriter::checkSmallInt(type, "土层类型序号"); !s)
                return s;
            Status s = fee.insert("g_TuCeng",
                                  {"BiaoZhunXuHao", "GongChengXuHao", "TuCengLeiXingXuHao", "TuShiLeiXing",
                                   "TuCengBianHao", "MiShiDu", "TuZhuangTai", "TuShiDu", "DiXiaShuiWei", "JiBieXuHao"},
                                  {0, TargetProject(), type, isRock ? 0 : 1, code, rows.text(r, describe[0]),
                                   rows.text(r, describe[1]), rows.text(r, describe[2]), " ", 1});
            if (!s)
                return s;
            ++type;
        }
        progress.hide();
        return Status::Ok();
    });
}

bool InvestigationImport::BuildLayerDepthMap()
{
    QueryRows layers(SourceDatabase(),
                     "select ZKBH, TCCDSD, TCZCBH, TCYCBH, TCCYCBH from z_g_TuCeng where GCSY = ? "
                     "order by trim(ZKBH) COLLATE NOCASE, TCCDSD, rowid",
                     {SourceProjectIndex()});
    if (!layers.ok() || layers.empty())
        return false;
    m_arrLayerDepths.clear();
    const bool textNumbers = layers.isTextColumn(2);
    for (size_t r = 0; r < layers.size(); ++r) {
        // Mend: hole codes were grouped as read, so "ZK1 " and "zk1" never met the readings of ZK1.
        const std::string hole = layers.code(r, 0);
        if (m_arrLayerDepths.empty() || !AsciiText::equalsNoCase(m_arrLayerDepths.back().holeCode, hole))
            m_arrLayerDepths.push_back(LayerDepthRecord{hole, {}, {}});
        m_arrLayerDepths.back().layerCodes.push_back(
            ImportRules::LayerCode(layers.value(r, 2), layers.value(r, 3), layers.value(r, 4), textNumbers));
        m_arrLayerDepths.back().bottomDepths.push_back(layers.number(r, 1));
    }
    QueryRows types(FeeDatabase(),
                    "select TuCengLeiXingXuHao, TuCengBianHao from g_TuCeng where BiaoZhunXuHao = 0 and "
                    "GongChengXuHao = ? ORDER BY rowid",
                    {TargetProject()});
    if (!types.ok() || types.empty())
        return false;
    m_mapLayerIndex.clear();
    // Mend: the codes were keyed exactly while the layer import makes one layer type of codes
    // equal but for letter case, so a segment in "8-a" of one hole missed the type of "8-A" and
    // got type 1. The first row of a code counts, as for the boreholes.
    for (size_t r = 0; r < types.size(); ++r)
        if (!types.isNull(r, 1))
            m_mapLayerIndex.emplace(types.text(r, 1), int(types.integer(r, 0, 1)));
    return true;
}
