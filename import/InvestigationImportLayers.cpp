// InvestigationImport, the steps: layer codes, the layer types of g_TuCeng and
// the per-hole layer table of the in-situ importers.

#include "import/InvestigationImport.h"

#include "db/CADODataBase.h"
#include "db/FeeWriter.h"
#include "db/QueryRows.h"
#include "import/ImportRules.h"
#include "platform/AsciiText.h"
#include "platform/ProgressMeter.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace
{
using NoCaseSet = std::unordered_set<std::string, AsciiText::NoCaseHash, AsciiText::NoCaseEqual>;

// The descriptions of a soil layer and of a rock layer (density, state, moisture; hardness,
// integrity, weathering).
const char* const kSoil[] = {"TCMSD", "TCKSX", "TCSID"};
const char* const kRock[] = {"TCJYCD", "TCZTX", "TCFHCD"};

Status sourceFailure(const QueryRows& rows)
{
    return Status::Error("读取勘察数据库失败: " + rows.error());
}

// The source project's layer rows in the order the source stores them (rowid), which numbers the
// layer types: the layer numbers of every row, and the kind and descriptions of a row that is the
// first of its code.
//
// Within a sequence the layer numbers come from the rows that the borehole step reads too, put in
// stored order, and only rows near the first of each code are read whole, so that the largest
// table of the source is read once. That is done when those rows can stand for a query of their
// own: a column "rowid" does not hide the rowid, and a refused value is named by its hole code
// (ZKBH, a text column) and not by its position in the result. Otherwise, and outside a sequence,
// the rows are read whole in stored order.
class StoredLayers
{
public:
    explicit StoredLayers(InvestigationImport& tool) : m_tool(tool)
    {
        if (tool.SourceRowsShared()) {
            m_rows = tool.SourceLayerRows();
            const QueryRows& rows = *m_rows;
            m_shared = rows.ok() && rows.column("tq_rowid") == 0 && rows.column("rowid") < 0 &&
                       rows.isTextColumn(rows.column("ZKBH"));
        }
        if (m_shared) {
            std::vector<std::pair<long long, size_t>> byRowid;
            byRowid.reserve(m_rows->size());
            for (size_t r = 0; r < m_rows->size(); ++r)
                byRowid.emplace_back(m_rows->integer(r, 0), r);
            std::sort(byRowid.begin(), byRowid.end());
            m_order.reserve(byRowid.size());
            for (const auto& entry : byRowid)
                m_order.push_back(entry.second);
        } else {
            m_rows = std::make_shared<const QueryRows>(tool.SourceDatabase(),
                                                       "Select * from z_g_TuCeng Where GCSY=? ORDER BY rowid",
                                                       std::vector<DbValue>{tool.SourceProjectIndex()});
            m_order.resize(m_rows->size());
            for (size_t r = 0; r < m_order.size(); ++r)
                m_order[r] = r;
        }
        m_main = m_rows->column("TCZCBH");
        m_sub = m_rows->column("TCYCBH");
        m_subSub = m_rows->column("TCCYCBH");
        m_textNumbers = m_rows->isTextColumn(m_main);
    }

    // The rows with the layer numbers, and their positions in stored order.
    const QueryRows& rows() const { return *m_rows; }
    const std::vector<size_t>& order() const { return m_order; }

    // The raw layer code of rows() row r.
    std::string rawCode(size_t r) const
    {
        return ImportRules::LayerCode(m_rows->value(r, m_main), m_rows->value(r, m_sub), m_rows->value(r, m_subSub),
                                      m_textNumbers);
    }

    // The row whole (kind and descriptions) of the row at position p of order(): the rows and
    // the position in them; null rows when they could not be read (why in error).
    std::pair<const QueryRows*, size_t> whole(size_t p, std::string& error)
    {
        if (!m_shared)
            return {m_rows.get(), m_order[p]};
        auto found = m_wholeOf.find(m_rows->integer(m_order[p], 0));
        if (found == m_wholeOf.end()) {
            // The rows from p on are read a few hundred at a time: a source has few codes, and
            // their first rows lie close together.
            std::vector<DbValue> ids;
            std::string marks;
            for (size_t q = p; q < m_order.size() && ids.size() < kBatch; ++q) {
                const long long id = m_rows->integer(m_order[q], 0);
                if (m_wholeOf.count(id))
                    continue;
                ids.emplace_back(int64_t(id));
                marks += marks.empty() ? "?" : ",?";
            }
            m_whole.emplace_back(m_tool.SourceDatabase(),
                                 "Select rowid AS tq_rowid, * from z_g_TuCeng Where rowid IN (" + marks + ")", ids);
            const QueryRows& part = m_whole.back();
            if (!part.ok()) {
                error = part.error();
                return {nullptr, 0};
            }
            for (size_t r = 0; r < part.size(); ++r)
                m_wholeOf.emplace(part.integer(r, 0), std::make_pair(m_whole.size() - 1, r));
            found = m_wholeOf.find(m_rows->integer(m_order[p], 0));
            if (found == m_wholeOf.end()) {
                error = "z_g_TuCeng 的记录读取不完整";
                return {nullptr, 0};
            }
        }
        return {&m_whole[found->second.first], found->second.second};
    }

private:
    static constexpr size_t kBatch = 500;
    InvestigationImport& m_tool;
    std::shared_ptr<const QueryRows> m_rows;
    bool m_shared = false;
    std::vector<size_t> m_order;
    int m_main = -1, m_sub = -1, m_subSub = -1;
    bool m_textNumbers = false;
    // The rows read whole, and where each rowid is among them.
    std::deque<QueryRows> m_whole;
    std::unordered_map<long long, std::pair<size_t, size_t>> m_wholeOf;
};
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
        StoredLayers layers(*this);
        const QueryRows& rows = layers.rows();
        if (!rows.ok())
            return sourceFailure(rows);
        FeeWriter fee(FeeDatabase());
        if (Status s = fee.execute("Delete from g_TuCeng Where GongChengXuHao=?", {TargetProject()}); !s)
            return s;
        if (rows.empty())
            return Status::Ok();

        ProgressMeter progress(m_session.progress);
        progress.start("正在从工程勘察库中导入土层数据...", rows.size());
        // The raw codes met: a raw code met before names a layer type already made.
        std::unordered_set<std::string> seen;
        NoCaseSet made;
        int type = 1;
        const std::vector<size_t>& order = layers.order();
        for (size_t p = 0; p < order.size(); ++p) {
            progress.position(size_t(type));
            std::string raw = layers.rawCode(order[p]);
            if (!seen.insert(raw).second)
                continue;
            const std::string code = NormalizeLayerCode(raw);
            if (!made.insert(code).second)
                continue;
            std::string error;
            const auto [whole, w] = layers.whole(p, error);
            if (!whole)
                return Status::Error("读取勘察数据库失败: " + error);
            const bool isRock = ImportRules::IsRockLayer(whole->text(w, whole->column("TCLM")));
            const char* const* describe = isRock ? kRock : kSoil;
            if (Status s = FeeWriter::checkSmallInt(type, "土层类型序号"); !s)
                return s;
            Status s = fee.insert("g_TuCeng",
                                  {"BiaoZhunXuHao", "GongChengXuHao", "TuCengLeiXingXuHao", "TuShiLeiXing",
                                   "TuCengBianHao", "MiShiDu", "TuZhuangTai", "TuShiDu", "DiXiaShuiWei", "JiBieXuHao"},
                                  {0, TargetProject(), type, isRock ? 0 : 1, code,
                                   whole->text(w, whole->column(describe[0])), whole->text(w, whole->column(describe[1])),
                                   whole->text(w, whole->column(describe[2])), " ", 1});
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
    // The rows the borehole step reads, in the same order, stand for a query of the five columns
    // when they have those columns and no other that would name a refused value (QYBH, GCBH).
    std::shared_ptr<const QueryRows> layerRows = SourceRowsShared() ? SourceLayerRows() : nullptr;
    const char* const used[] = {"ZKBH", "TCCDSD", "TCZCBH", "TCYCBH", "TCCYCBH"};
    int columns[5];
    for (int i = 0; i < 5; ++i)
        columns[i] = layerRows ? layerRows->column(used[i]) : -1;
    if (!layerRows || !layerRows->ok() || std::count(std::begin(columns), std::end(columns), -1) > 0 ||
        layerRows->column("QYBH") >= 0 || layerRows->column("GCBH") >= 0) {
        layerRows =
            std::make_shared<const QueryRows>(SourceDatabase(),
                                              "select ZKBH, TCCDSD, TCZCBH, TCYCBH, TCCYCBH from z_g_TuCeng "
                                              "where GCSY = ? order by trim(ZKBH) COLLATE NOCASE, TCCDSD, rowid",
                                              std::vector<DbValue>{SourceProjectIndex()});
        for (int i = 0; i < 5; ++i)
            columns[i] = i;
    }
    const QueryRows& layers = *layerRows;
    if (!layers.ok() || layers.empty())
        return false;
    m_arrLayerDepths.clear();
    const int code = columns[0], bottom = columns[1], main = columns[2], sub = columns[3], subSub = columns[4];
    const bool textNumbers = layers.isTextColumn(main);
    for (size_t r = 0; r < layers.size(); ++r) {
        // Mend: hole codes were grouped as read, so "ZK1 " and "zk1" never met the readings of ZK1.
        const std::string hole = layers.code(r, code);
        if (m_arrLayerDepths.empty() || !AsciiText::equalsNoCase(m_arrLayerDepths.back().holeCode, hole))
            m_arrLayerDepths.push_back(LayerDepthRecord{hole, {}, {}});
        m_arrLayerDepths.back().layerCodes.push_back(
            ImportRules::LayerCode(layers.value(r, main), layers.value(r, sub), layers.value(r, subSub), textNumbers));
        m_arrLayerDepths.back().bottomDepths.push_back(layers.number(r, bottom));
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
