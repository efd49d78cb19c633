// InvestigationImport, the steps: the in-situ tests (g_YuanWeiCS) and their
// depth segments (g_YuanWeiMX1): standard penetration, dynamic and static cone penetration and
// vane shear.

#include "import/InvestigationImport.h"

#include "db/CADODataBase.h"
#include "db/FeeWriter.h"
#include "db/LibraryLookups.h"
#include "db/QueryRows.h"
#include "db/SqliteStatement.h"
#include "import/ImportRules.h"
#include "import/InSituRules.h"
#include "platform/AsciiText.h"
#include "platform/NumberFormat.h"
#include "platform/ProgressMeter.h"

#include <algorithm>
#include <functional>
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

// One in-situ method: where its readings are and how they become tests.
struct InSituMethod
{
    const char* title;
    const char* progress;
    std::string table;
    const char* depthColumn;
    // The kind column of the cone methods (1, 2, 3; 1 when null); null for one-type methods.
    const char* kindColumn;
    // The test types (u_KanChaLX): the type and its sub-kind per kind, in kind order.
    const char* typeName;
    std::vector<const char*> subKinds;
    // The test code's suffix for a kind, with or without pore pressure.
    std::function<std::string(int kind, bool porePressure)> suffix;
    bool chained;
};

// The first participating hole of each code (trimmed), as the borehole import takes it.
// Mend: the readings were joined with every participating hole row of their code, so two rows
// of one code doubled the readings and the metres.
class SourceHoles
{
public:
    explicit SourceHoles(InvestigationImport& tool) : m_rows(tool.SourceHoleRows())
    {
        const int code = m_rows->column("ZKBH");
        for (size_t r = 0; r < m_rows->size(); ++r) {
            const std::string hole = m_rows->code(r, code);
            if (!hole.empty())
                m_first.emplace(hole, r);
        }
    }
    const QueryRows& rows() const { return *m_rows; }
    // The hole row of a code; -1 when the code has no participating hole.
    long find(const std::string& hole) const
    {
        auto found = m_first.find(hole);
        return found == m_first.end() ? -1 : long(found->second);
    }

private:
    std::shared_ptr<const QueryRows> m_rows;
    NoCaseMap<size_t> m_first;
};

// A reading of a participating hole: its row, its hole row and its kind (1 to 3; 0: a kind code
// without a type).
struct Taken
{
    size_t row;
    long hole;
    int kind;
};

// The readings of participating holes, in reading order; unknownKinds counts those whose kind
// code names no type.
std::vector<Taken> takeReadings(const QueryRows& readings, const SourceHoles& holes, const InSituMethod& method,
                                int& unknownKinds)
{
    const int holeColumn = readings.column("ZKBH"),
              kindColumn = method.kindColumn ? readings.column(method.kindColumn) : -1;
    std::vector<Taken> taken;
    unknownKinds = 0;
    for (size_t r = 0; r < readings.size(); ++r) {
        const long hole = holes.find(readings.code(r, holeColumn));
        if (hole < 0)
            continue;
        int kind = 1;
        if (kindColumn >= 0) {
            kind = int(readings.integer(r, kindColumn, 1));
            // Mend: a kind without a type went on with the type of the reading before it.
            if (kind < 1 || kind > 3) {
                ++unknownKinds;
                kind = 0;
            }
        }
        taken.push_back({r, hole, kind});
    }
    return taken;
}

// Mend: a type missing from the library stopped the method even when the source has no reading
// of it (a library without "超重型" failed every import); it stops the method only when readings
// of that type are there to import. A missing type has no old tests to delete.
Status checkTypes(const std::vector<int>& types, const std::vector<Taken>& taken, const InSituMethod& method)
{
    for (size_t k = 0; k < types.size(); ++k) {
        const bool used = std::any_of(taken.begin(), taken.end(), [k](const Taken& t) { return t.kind == int(k) + 1; });
        if (types[k] == -1 && used) {
            const char* sub = method.subKinds[k];
            return Status::Error(std::string("岩土工程勘察类型表中没有<") + method.typeName + ">" +
                                 (*sub ? std::string("的<") + sub + ">" : std::string()) + "项目");
        }
    }
    return Status::Ok();
}

// Deletes the project's tests of the method's types; next receives the first free test number
// (YuanWeiXuHao) of the project's field work, 1 when it has none.
Status deleteOldTests(InvestigationImport& tool, FeeWriter& fee, const std::vector<int>& types, int& next)
{
    for (int type : types)
        if (type != -1)
            if (Status s = fee.execute("Delete from g_YuanWeiCS Where GongChengXuHao=? AND XuHao=?",
                                       {tool.TargetProject(), type});
                !s)
                return s;
    QueryRows largest(tool.FeeDatabase(),
                      "Select Max(YuanWeiXuHao) AS XH_MAX from g_YuanWeiCS Where GongChengXuHao=? AND BiaoZhunXuHao=0",
                      {tool.TargetProject()});
    if (!largest.ok())
        return Status::Error("读取原位测试表失败: " + largest.error());
    next = int(largest.integer(0, 0, -1)) + 1;
    if (next == 0)
        next = 1;
    return Status::Ok();
}

// The tests (g_YuanWeiCS) of the taken readings, one per key (hole code, or hole kind, hole code
// and type for the cone methods), numbered from next; tests receives each key's number and type,
// keys the key of each taken reading ("" for one without a type).
Status writeTests(InvestigationImport& tool, FeeWriter& fee, ProgressMeter& progress, const InSituMethod& method,
                  const QueryRows& readings, const QueryRows& holeRows, const std::vector<Taken>& taken,
                  const std::vector<int>& types, int next, NoCaseMap<std::pair<int, int>>& tests,
                  std::vector<std::string>& keys)
{
    const int holeColumn = readings.column("ZKBH");
    const int kindOfHole = holeRows.column("ZKLX"), collar = holeRows.column("ZKBG"), water = holeRows.column("ZKHSBG");
    const int pore = readings.column("JTKXYL");
    keys.assign(taken.size(), std::string());
    for (size_t i = 0; i < taken.size(); ++i) {
        progress.position(i + 1);
        const Taken& t = taken[i];
        if (t.kind == 0)
            continue;
        const std::string hole = readings.code(t.row, holeColumn);
        const std::string holeKind = holeRows.code(size_t(t.hole), kindOfHole);
        const int type = types[size_t(t.kind - 1)];
        keys[i] = method.kindColumn ? holeKind + "-" + hole + "-" + std::to_string(type) : hole;
        if (tests.count(keys[i]))
            continue;
        if (Status s = FeeWriter::checkSmallInt(next, "原位测试序号"); !s)
            return s;
        tests.emplace(keys[i], std::make_pair(next, type));
        const bool porePressure = pore >= 0 && readings.number(t.row, pore) > 0.001;
        std::vector<std::string> columns = {"BiaoZhunXuHao", "GongChengXuHao", "XuHao",
                                            "YuanWeiXuHao",  "YuanWeiBianHao", "ShuiWeiShenDu"};
        std::vector<DbValue> values = {0,
                                       tool.TargetProject(),
                                       type,
                                       next,
                                       hole + method.suffix(t.kind, porePressure),
                                       ImportRules::WaterDepth(holeRows.value(size_t(t.hole), collar),
                                                               holeRows.value(size_t(t.hole), water))};
        if (ImportRules::IsOldHole(holeKind)) {
            columns.push_back("ShiFouJiuZK");
            values.push_back(1);
        }
        if (Status s = fee.insert("g_YuanWeiCS", columns, values); !s)
            return s;
        ++next;
    }
    return Status::Ok();
}

// The depth segments (g_YuanWeiMX1) of the taken readings, each under the test of its reading's
// key, with the layer type at its bottom.
Status writeSegments(InvestigationImport& tool, FeeWriter& fee, const InSituMethod& method, const QueryRows& readings,
                     const std::vector<Taken>& taken, const NoCaseMap<std::pair<int, int>>& tests,
                     const std::vector<std::string>& keys)
{
    const bool edition9 = InvestigationSource::IsEdition9(tool.Session().sourceEdition);
    const int holeColumn = readings.column("ZKBH");
    const int depthColumn = readings.column(method.depthColumn), length = readings.column("BGYZCD");
    std::vector<InSituRules::Reading> chain;
    for (size_t i = 0; i < taken.size(); ++i) {
        const size_t r = taken[i].row;
        const double depth = readings.number(r, depthColumn);
        chain.push_back({readings.code(r, holeColumn), depth,
                         InSituRules::SptStart(depth, readings.value(r, length), edition9), taken[i].kind != 0});
    }
    for (const InSituRules::Segment& segment : InSituRules::Segments(chain, method.chained)) {
        const auto& [number, type] = tests.at(keys[segment.reading]);
        const int layerType = InSituRules::LayerTypeAt(tool.m_arrLayerDepths, tool.m_mapLayerIndex,
                                                       chain[segment.reading].hole, segment.to);
        if (Status s = FeeWriter::checkSmallInt(segment.layer, "层序号"); !s)
            return s;
        if (Status s = fee.insert("g_YuanWeiMX1",
                                  {"BiaoZhunXuHao", "GongChengXuHao", "XuHao", "YuanWeiXuHao", "CengXuHao",
                                   "KaiShiShenDu", "JieShuShenDu", "TuCengLeiXingXuHao"},
                                  {0, tool.TargetProject(), type, number, segment.layer,
                                   NumberFormat::RoundDecimal(segment.from, 3),
                                   NumberFormat::RoundDecimal(segment.to, 3), layerType});
            !s)
            return s;
    }
    return Status::Ok();
}

Status importInSitu(InvestigationImport& tool, const InSituMethod& method)
{
    if (!tool.Session().categories[0])
        return Status::Ok();
    const std::shared_ptr<const QueryRows> readingRows = tool.SourceReadingRows(method.table, method.depthColumn);
    const QueryRows& readings = *readingRows;
    if (!readings.ok())
        return sourceFailure(readings);
    const SourceHoles holes(tool);
    if (!holes.rows().ok())
        return sourceFailure(holes.rows());

    // Mend: the types were looked up one by one, each kind's old tests deleted before the next
    // was found missing; every type is looked up before anything is deleted.
    std::vector<int> types;
    for (const char* sub : method.subKinds)
        types.push_back(tool.Lookups().FindInvestigationType(method.typeName, sub, tool.TargetProject(), 0));
    int unknownKinds = 0;
    const std::vector<Taken> taken = takeReadings(readings, holes, method, unknownKinds);
    if (Status s = checkTypes(types, taken, method); !s)
        return s;
    FeeWriter fee(tool.FeeDatabase());
    int next = 1;
    if (Status s = deleteOldTests(tool, fee, types, next); !s)
        return s;

    if (unknownKinds)
        tool.m_arrImportNotes.push_back(std::string(method.title) + ": " + std::to_string(unknownKinds) +
                                        " 条读数的类型(" + method.kindColumn + ")无法识别");
    if (taken.empty())
        return Status::Ok();
    // The layer of each tested interval, from the source's layers: built when a step first has
    // readings to place (a source without them never needs it).
    if (!tool.m_bLayerMapBuilt)
        tool.m_bLayerMapBuilt = tool.BuildLayerDepthMap() ? 1 : 0;

    // The bar stays up until the segments are written too.
    ProgressMeter progress(tool.Session().progress);
    progress.start(method.progress, readings.size());
    NoCaseMap<std::pair<int, int>> tests;
    std::vector<std::string> keys;
    if (Status s = writeTests(tool, fee, progress, method, readings, holes.rows(), taken, types, next, tests, keys);
        !s)
        return s;
    if (Status s = writeSegments(tool, fee, method, readings, taken, tests, keys); !s)
        return s;
    if (!tool.Lookups().RenumberColumn("g_YuanWeiCS", "YuanWeiXuHao", "XuHao,YuanWeiBianHao"))
        return Status::Error("原位测试表重新编号失败");
    return Status::Ok();
}

} // namespace

void InvestigationImport::ImportSptTests()
{
    const InSituMethod method{"原位测试表(标准贯入)",
                              "正在从工程勘察库中导入原位测试标贯数据...",
                              "z_y_BiaoGuan",
                              "BGDSD",
                              nullptr,
                              "标准贯入试验",
                              {""},
                              [](int, bool) {
                                  return InSituRules::TestCodeSuffix(InSituRules::Method::StandardPenetration);
                              },
                              false};
    RunImportStep(method.title, [&] { return importInSitu(*this, method); });
}

void InvestigationImport::ImportDynamicPenetrationTests()
{
    const InSituMethod method{"原位测试表(动力触探)",
                              "正在从工程勘察库中导入原位测试动探数据...",
                              "z_y_DongTan",
                              "DTDSD",
                              "DTLX",
                              "圆锥动力触探试验",
                              {"轻型", "重型", "超重型"},
                              [](int kind, bool) {
                                  return InSituRules::TestCodeSuffix(InSituRules::Method::DynamicCone, kind);
                              },
                              true};
    RunImportStep(method.title, [&] { return importInSitu(*this, method); });
}

void InvestigationImport::ImportCptTests(const std::string& sourceTable, int)
{
    const InSituMethod method{"原位测试表(静力触探)",
                              "正在从工程勘察库中导入原位测试静探数据...",
                              sourceTable,
                              "JTDSD",
                              "JTLX",
                              "静力触探试验",
                              {"单桥", "双桥", "加测孔压"},
                              [](int kind, bool pore) {
                                  return InSituRules::TestCodeSuffix(InSituRules::Method::StaticCone, kind, pore);
                              },
                              true};
    RunImportStep(method.title, [&] { return importInSitu(*this, method); });
}

void InvestigationImport::ImportVaneShearTests()
{
    const InSituMethod method{"原位测试表(十字板剪切)",
                              "正在从工程勘察库中导入原位测试十字板数据...",
                              "z_y_ShiZiBan",
                              "SZBSD",
                              nullptr,
                              "十字板剪切试验",
                              {""},
                              [](int, bool) { return InSituRules::TestCodeSuffix(InSituRules::Method::VaneShear); },
                              true};
    RunImportStep(method.title, [&] { return importInSitu(*this, method); });
}

void InvestigationImport::ImportCptTestsMerged()
{
    // Mend: the merged rows were written into the investigation database itself and deleted
    // again afterwards; the merge works on the private copy, and its rows stay there so that the
    // clean-ups after the import see the double-bridge readings as in the other editions.
    if (!DeleteMergedCptRows() || !MergeCptSourceRows())
        m_arrImportNotes.push_back("原位测试表(静力触探): 没有合并 z_y_JingTanSQ 中的双桥、多桥读数");
    ImportCptTests("z_y_JingTan", 1);
}

Status InvestigationImport::DeleteMergedCptRows()
{
    ForgetSourceRows("z_y_JingTan");
    FeeWriter source(SourceDatabase());
    return source.execute("Delete from z_y_JingTan Where (JTLX=2 or JTLX=3) and GCSY=?", {SourceProjectIndex()});
}

Status InvestigationImport::MergeCptSourceRows()
{
    ForgetSourceRows("z_y_JingTan");
    const CADODataBase& copy = SourceDatabase();
    QueryRows target(copy, "SELECT name FROM pragma_table_info('z_y_JingTan')");
    QueryRows merged(copy, "SELECT name FROM pragma_table_info('z_y_JingTanSQ')");
    if (!target.ok() || !merged.ok() || target.empty() || merged.empty())
        return Status::Error("勘察数据库中没有静力触探表(z_y_JingTan、z_y_JingTanSQ)");
    // Columns go by position: the second table has the first's columns in the same order.
    const size_t count = std::min(target.size(), merged.size());
    std::string into, from, project, kind;
    for (size_t i = 0; i < count; ++i) {
        const std::string name = target.text(i, 0), quoted = SqliteStatement::QuoteIdentifier(merged.text(i, 0));
        into += (i ? ", " : "") + SqliteStatement::QuoteIdentifier(name);
        from += (i ? ", " : "") + std::string("NULLIF(") + quoted + ", '')";
        if (AsciiText::equalsNoCase(name, "GCSY"))
            project = quoted;
        if (AsciiText::equalsNoCase(name, "JTLX"))
            kind = quoted;
    }
    if (project.empty() || kind.empty())
        return Status::Error("静力触探表(z_y_JingTanSQ)没有工程序号(GCSY)或类型(JTLX)字段");
    FeeWriter source(copy);
    return source.execute("INSERT INTO z_y_JingTan (" + into + ") SELECT " + from + " FROM z_y_JingTanSQ WHERE " +
                              project + "=? AND " + kind + " IN (2, 3) ORDER BY rowid",
                          {SourceProjectIndex()});
}
