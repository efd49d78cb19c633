// InvestigationImport, the steps: the laboratory rows (g_ShiNeiSY, work category
// 1) from the routine tests of the samples and from the eight laboratory test tables.

#include "import/InvestigationImport.h"

#include "db/CADODataBase.h"
#include "db/FeeWriter.h"
#include "db/LibraryLookups.h"
#include "db/QueryRows.h"
#include "import/ImportRules.h"
#include "import/LabTestRules.h"
#include "platform/AsciiText.h"
#include "platform/ProgressMeter.h"

#include <functional>
#include <map>
#include <set>

namespace
{
using LabTestRules::LabTestRow;

constexpr const char* kItemTable = "室内试验类型表";
// ConfirmMissingItem must return this value, the Windows IDYES, for the import to go on; any other
// answer ends the step with an error.
constexpr int kIdYes = 6;

Status sourceFailure(const QueryRows& rows)
{
    return Status::Error("读取勘察数据库失败: " + rows.error());
}

// Writes laboratory rows of the target project: finds each row's library item (once per item),
// asks when it is missing, and numbers the rows from a given sequence number on.
class LabWriter
{
public:
    // The writer keeps references, so tool and fee must outlive it. next is the number the first
    // added row gets.
    LabWriter(InvestigationImport& tool, FeeWriter& fee, int next) : m_tool(tool), m_fee(fee), m_next(next) {}

    // Resolves the item number through m_items, checks the sequence number, then inserts. The
    // first problem is returned at once and the row in hand is not written, so callers stop their
    // loops on a failed status.
    Status add(const LabTestRow& row)
    {
        // Item and variant together form the key: the same item with two variants is looked up,
        // and if need be asked about, twice.
        const auto key = std::make_pair(row.item, row.variant);
        auto found = m_items.find(key);
        if (found == m_items.end()) {
            // A result of -1 means the library of the target project has no such item.
            int item = m_tool.Lookups().FindLabTestItem(row.item, row.variant, m_tool.TargetProject(), 1);
            if (item == -1) {
                if (m_tool.ConfirmMissingItem(kItemTable, row.item, row.variant) != kIdYes)
                    return Status::Error("室内试验类型表中没有<" + row.item +
                                         (row.variant.empty() ? std::string() : "的" + row.variant) +
                                         ">项目，没有继续导入");
                // The fallback number goes into m_items just like a found one, so a confirmed item
                // is not asked about again by this writer. Later rows with the same item and
                // variant take the number of the first such row, even if their own fallback
                // differs.
                item = row.fallback;
            }
            found = m_items.emplace(key, item).first;
        }
        // The check comes before the insert, so a sequence number that does not fit the column
        // stops the import with a message instead of reaching the database.
        if (Status s = FeeWriter::checkSmallInt(m_next, "室内试验序号"); !s)
            return s;
        // The leading 1 is the BiaoZhunXuHao that every delete, count and library query here also
        // filters on. m_next advances while the value list is built, before the insert runs, so a
        // failed insert has used up its number too.
        return m_fee.insert("g_ShiNeiSY",
                            {"BiaoZhunXuHao", "GongChengXuHao", "ShunXuHao", "ShiYanBiaoHao", "ShiYanXiangMuXuHao"},
                            {1, m_tool.TargetProject(), m_next++, row.label, found->second});
    }

    // The number the next row will get; for a writer started at 1 this is the count of rows
    // written plus one.
    int next() const { return m_next; }

private:
    InvestigationImport& m_tool;
    FeeWriter& m_fee;
    int m_next;
    std::map<std::pair<std::string, std::string>, int> m_items;
};

// The project's laboratory rows numbered 1, 2, 3 ... in the order of their items.
Status renumber(InvestigationImport& tool)
{
    // Rows are inserted in source order, sample by sample, so this runs after the last insert; any
    // row added later would again stand outside the item order.
    if (tool.Lookups().RenumberColumn("g_ShiNeiSY", "ShunXuHao", "ShiYanXiangMuXuHao"))
        return Status::Ok();
    return Status::Error("室内试验表重新编号失败");
}

// The routine tests of one sample row (soil or rock table).
Status addSampleTests(LabWriter& writer, const QueryRows& rows, size_t r, const std::string& label,
                      const std::vector<LabTestRules::RoutineTest>& tests)
{
    // Walks the rule list, not the table's columns: a test is written if its own column in the
    // sample row counts as done. One sample can thus give several rows, or none, which all share
    // the label and differ in the suffix.
    for (const LabTestRules::RoutineTest& test : tests) {
        if (!LabTestRules::IsDone(rows.number(r, rows.column(test.column))))
            continue;
        if (Status s = writer.add({label + test.suffix, test.item, test.variant, test.fallback}); !s)
            return s;
    }
    return Status::Ok();
}

// ---- The laboratory test tables ----

// One laboratory test table: its source query, the item categories whose rows it replaces, the
// fallback numbers it may write, and the rows one source row gives (a detail query may fail).
struct LabMember
{
    const char* title;
    const char* progress;
    // Must hold exactly one placeholder, for the source project, since importLabMember binds a
    // single value.
    std::string sql;
    // Compared with XiangMuMiaoShu1 of the library items. These have to cover the categories of
    // the items rowsOf produces; otherwise a repeated import leaves the earlier rows in place and
    // adds them again.
    std::vector<std::string> categories;
    // Has to list the fallback numbers that the matching LabTestRules function can give. A number
    // left out here would not be cleared before a repeated import when its item is missing from
    // the library.
    std::vector<int> fallbacks;
    // Gets an empty out for each source row and may leave it empty, in which case that row writes
    // nothing. A returned error ends the whole member.
    std::function<Status(const QueryRows& rows, size_t r, std::vector<LabTestRow>& out)> rowsOf;
};

// Mend: at most five items of a category were deleted, and nothing at all when one category was
// missing from the library, so a re-import doubled rows. Every row of the member's categories
// goes, and so do the rows under its fallback numbers that no other category's item carries.
Status deleteMemberRows(const InvestigationImport& tool, FeeWriter& fee, const LabMember& member)
{
    QueryRows items(tool.FeeDatabase(),
                    "Select ShiYanXiangMuXuHao, XiangMuMiaoShu1 from u_ShiNeiSYXM Where GongChengXuHao=? AND "
                    "BiaoZhunXuHao=1",
                    {tool.TargetProject()});
    if (!items.ok())
        return Status::Error("读取室内试验类型表失败: " + items.error());
    // mine collects the item numbers whose rows will be deleted, others the numbers that belong to
    // the remaining categories of the library.
    std::set<long long> mine, others;
    for (size_t r = 0; r < items.size(); ++r) {
        // An item without a number cannot be matched to any laboratory row, and reading it as a
        // number could put a wrong one into the sets.
        if (items.isNull(r, 0))
            continue;
        const std::string category = items.code(r, 1);
        const bool ofMember = std::any_of(member.categories.begin(), member.categories.end(),
                                          [&](const std::string& c) { return AsciiText::equalsNoCase(c, category); });
        (ofMember ? mine : others).insert(items.integer(r, 0));
    }
    // Runs after the loop above because others must be complete first. With fallbacks 5 and 8, and
    // a library where 8 belongs to a different category, only 5 is added and the rows under 8
    // stay.
    for (int fallback : member.fallbacks)
        if (!others.count(fallback))
            mine.insert(fallback);
    // Builds one placeholder per item number, so the statement and params must grow together. For
    // items 5 and 8 the list ends as IN (?,?) with three parameters: the project, 5 and 8.
    std::string sql = "Delete from g_ShiNeiSY Where GongChengXuHao=? AND BiaoZhunXuHao=1 AND ShiYanXiangMuXuHao IN (";
    std::vector<DbValue> params = {tool.TargetProject()};
    for (long long item : mine) {
        // params already holds the project, so its size is 1 at the first item, which therefore
        // gets no comma.
        sql += params.size() > 1 ? ",?" : "?";
        params.emplace_back(int64_t(item));
    }
    // An empty set would give IN () with nothing to delete, so the statement is skipped and the
    // closing bracket is added only when it is run.
    return mine.empty() ? Status::Ok() : fee.execute(sql + ")", params);
}

// The shared path of the eight test tables: read the source, delete the member's old rows, find
// the highest number left, append the new rows, renumber. The source is read first so that a
// failing query leaves the existing rows untouched.
Status importLabMember(InvestigationImport& tool, const LabMember& member)
{
    // With category 1 switched off the step succeeds without deleting anything.
    if (!tool.Session().categories[1])
        return Status::Ok();
    QueryRows rows(tool.SourceDatabase(), member.sql, {tool.SourceProjectIndex()});
    if (!rows.ok())
        return sourceFailure(rows);
    FeeWriter fee(tool.FeeDatabase());
    if (Status s = deleteMemberRows(tool, fee, member); !s)
        return s;
    // Must follow the deletion: the new rows continue after the rows that other steps wrote, and
    // the member's own old rows should no longer count.
    QueryRows largest(tool.FeeDatabase(),
                      "Select Max(ShunXuHao) AS XH_MAX from g_ShiNeiSY Where GongChengXuHao=? AND BiaoZhunXuHao=1",
                      {tool.TargetProject()});
    if (!largest.ok())
        return Status::Error("读取室内试验表失败: " + largest.error());
    // Reached after the deletion, so an empty source table still clears what an earlier import of
    // this member wrote.
    if (rows.empty())
        return Status::Ok();
    ProgressMeter progress(tool.Session().progress);
    progress.start(member.progress, rows.size());
    // With a highest number of 12 the new rows start at 13. When no rows are left Max is NULL, the
    // default of -1 applies and numbering starts at 0; renumber then brings the sequence back to
    // 1.
    LabWriter writer(tool, fee, int(largest.integer(0, 0, -1)) + 1);
    for (size_t r = 0; r < rows.size(); ++r) {
        progress.position(r + 1);
        // Declared inside the loop so that the rows of one source row are not written again with
        // the next.
        std::vector<LabTestRow> written;
        if (Status s = member.rowsOf(rows, r, written); !s)
            return s;
        for (const LabTestRow& row : written)
            if (Status s = writer.add(row); !s)
                return s;
    }
    // The new rows were appended at the end, and this moves them among the existing rows by item
    // number.
    return renumber(tool);
}

// Hole and sample code of a row of a laboratory table.
struct SampleKey
{
    std::string hole, sample;
};
// Uses code(), not text(), because detailRows trims the column side of its comparison only and
// relies on the key being trimmed already.
SampleKey keyOf(const QueryRows& rows, size_t r)
{
    return {rows.code(r, rows.column("ZKBH")), rows.code(r, rows.column("QYBH"))};
}

// The rows of a detail table of one sample (hole and sample codes compared trimmed and without
// regard to case). Mend: the codes were pasted into the query, and a quote in one failed it.
QueryRows detailRows(const InvestigationImport& tool, const char* table, const SampleKey& key, const char* condition = "")
{
    return QueryRows(tool.SourceDatabase(),
                     std::string("Select * from ") + table +
                         " Where GCSY=? AND trim(ZKBH)=? COLLATE NOCASE AND trim(QYBH)=? COLLATE NOCASE" + condition +
                         " ORDER BY rowid",
                     {tool.SourceProjectIndex(), key.hole, key.sample});
}

// The statement has one placeholder, for the source project, as LabMember::sql requires. rowid
// settles the order of rows with equal hole and sample codes, so repeated imports write them in
// the same sequence. condition follows the same rule as in detailRows.
std::string orderedQuery(const char* table, const char* condition = "")
{
    return std::string("Select * from ") + table + " Where GCSY=?" + condition + " Order By ZKBH,QYBH,rowid";
}
} // namespace

// ---- Rows from the samples ----

void InvestigationImport::ImportLabTests()
{
    RunImportStep("室内试验表(样品试验)", [this]() -> Status {
        if (!m_session.categories[1])
            return Status::Ok();
        QueryRows soil(SourceDatabase(), "Select * from z_c_QuYang Where GCSY=? AND CY=1 Order By ZKBH,QYBH,QYSD,rowid",
                       {SourceProjectIndex()});
        // Checked before the deletion, so an unreadable source keeps the rows already in the
        // project.
        if (!soil.ok())
            return sourceFailure(soil);
        FeeWriter fee(FeeDatabase());
        // No item filter here, in contrast to deleteMemberRows; this is also why the writer below
        // can start at 1.
        if (Status s =
                fee.execute("Delete from g_ShiNeiSY Where GongChengXuHao=? AND BiaoZhunXuHao=1", {TargetProject()});
            !s)
            return s;
        if (soil.empty())
            return Status::Ok();
        ProgressMeter progress(m_session.progress);
        progress.start("正在从工程勘察库中导入室内实验数据...", soil.size());
        LabWriter writer(*this, fee, 1);
        // The column positions are the same for every row, so they are looked up once before the
        // loop.
        const int hole = soil.column("ZKBH"), number = soil.column("QYBH"), depth = soil.column("QYSD");
        for (size_t r = 0; r < soil.size(); ++r) {
            progress.position(size_t(writer.next()));
            const auto kind = ImportRules::SampleKindText(soil.value(r, soil.column("QYLX")), false);
            // A sample type that cannot be recognised does not fail the step: the sample is named
            // in the import notes, none of its tests is written, and the loop goes on with the
            // next sample.
            if (!kind) {
                m_arrImportNotes.push_back("室内试验表: 样品 " + soil.code(r, hole) + "-" + soil.code(r, number) +
                                           " 的取样类型(QYLX)无法识别");
                continue;
            }
            // The label is shared by the sample's tests; addSampleTests appends the suffix of each
            // test to it.
            const std::string label =
                ImportRules::SampleLabel(soil.code(r, hole), soil.code(r, number), *kind, soil.number(r, depth));
            if (Status s = addSampleTests(writer, soil, r, label, LabTestRules::SoilSampleTests()); !s)
                return s;
        }
        return renumber(*this);
    });
}

// Does the work of ImportLabTests with a second source, the rock table t_YanShi, and with the
// other setting of SampleKindText. It too clears every laboratory row of the project and so must
// precede the test table steps.
void InvestigationImport::ImportLabTestsV9()
{
    RunImportStep("室内试验表(样品试验)", [this]() -> Status {
        if (!m_session.categories[1])
            return Status::Ok();
        const CADODataBase& source = SourceDatabase();
        QueryRows soil(source, "Select * from z_c_QuYang Where GCSY=? AND CY=1 Order By ZKBH,QYBH,QYSD,rowid",
                       {SourceProjectIndex()});
        QueryRows rock(source, "Select * from t_YanShi Where GCSY=? Order By ZKBH,QYBH,QYSDTOP,rowid",
                       {SourceProjectIndex()});
        // Both queries have to succeed before anything is deleted; a failure in either one leaves
        // the project as it was.
        for (const QueryRows* rows : {&soil, &rock})
            if (!rows->ok())
                return sourceFailure(*rows);
        FeeWriter fee(FeeDatabase());
        if (Status s =
                fee.execute("Delete from g_ShiNeiSY Where GongChengXuHao=? AND BiaoZhunXuHao=1", {TargetProject()});
            !s)
            return s;
        if (soil.empty() && rock.empty())
            return Status::Ok();
        ProgressMeter progress(m_session.progress);
        progress.start("正在从工程勘察库中导入室内实验数据...", soil.size());
        // One writer serves both tables, so the numbers run on and a missing item confirmed for a
        // soil sample is not asked about again for a rock sample. If the soil samples give 7 rows,
        // the first rock row gets number 8.
        LabWriter writer(*this, fee, 1);
        // Mend: without soil samples the rock samples' tests were never read, and an empty rock
        // or water table left the rows unrenumbered; each table is read on its own and the rows
        // are always renumbered. Water samples carry no routine test.
        for (size_t r = 0; r < soil.size(); ++r) {
            progress.position(size_t(writer.next()));
            const std::string hole = soil.code(r, soil.column("ZKBH")), number = soil.code(r, soil.column("QYBH"));
            const auto kind = ImportRules::SampleKindText(soil.value(r, soil.column("QYLX")), true);
            if (!kind) {
                m_arrImportNotes.push_back("室内试验表: 样品 " + hole + "-" + number + " 的取样类型(QYLX)无法识别");
                continue;
            }
            const std::string label = ImportRules::SampleLabel(hole, number, *kind, soil.number(r, soil.column("QYSD")));
            if (Status s = addSampleTests(writer, soil, r, label, LabTestRules::SoilSampleTests()); !s)
                return s;
        }
        // The kind of a rock sample is a fixed text rather than a decoded column, so no rock
        // sample is skipped for its type. Its depth comes from QYSDTOP, where the soil table has
        // QYSD.
        for (size_t r = 0; r < rock.size(); ++r) {
            progress.position(size_t(writer.next()));
            const std::string label =
                ImportRules::SampleLabel(rock.code(r, rock.column("ZKBH")), rock.code(r, rock.column("QYBH")), "取岩",
                                         rock.number(r, rock.column("QYSDTOP")));
            if (Status s = addSampleTests(writer, rock, r, label, LabTestRules::RockSampleTests()); !s)
                return s;
        }
        return renumber(*this);
    });
}

// ---- The eight test tables ----

void InvestigationImport::ImportGrainSizeTests()
{
    // The initialiser fills the fields of LabMember by position, so their order there and here
    // must agree. This lambda captures this because it runs a second query on the source database.
    const LabMember member{"室内试验表(颗粒分析)",
                           "正在从工程勘察库中导入室内试验颗分数据...",
                           orderedQuery("z_c_KeFen"),
                           {"颗粒分析"},
                           {5, 8},
                           [this](const QueryRows& rows, size_t r, std::vector<LabTestRow>& out) -> Status {
                               const SampleKey key = keyOf(rows, r);
                               const std::string method = rows.text(r, rows.column("KLSYFF"));
                               bool fine = false;
                               // The detail table is read for hydrometer tests alone; for other
                               // methods fine stays false without a query.
                               if (LabTestRules::IsHydrometer(method)) {
                                   // One fraction with KLLJ below 0.002 is enough: a sample with
                                   // 0.005 and 0.001 sets fine, one with 0.075 and 0.005 does not.
                                   // A NULL KLLJ does not match the condition.
                                   QueryRows fractions = detailRows(*this, "z_c_KeFenCSXM", key, " AND KLLJ<0.002");
                                   if (!fractions.ok())
                                       return sourceFailure(fractions);
                                   fine = !fractions.empty();
                               }
                               out = LabTestRules::GrainSize(key.hole, key.sample, method, fine);
                               return Status::Ok();
                           }};
    // member is captured by reference and lives on this method's stack, so the step has to run
    // before RunImportStep returns. The same holds for the other test tables.
    RunImportStep(member.title, [&] { return importLabMember(*this, member); });
}

void InvestigationImport::ImportConsolidationTests()
{
    const LabMember member{"室内试验表(标准固结)",
                           "正在从工程勘察库中导入室内试验固结数据...",
                           orderedQuery("z_c_GuJie"),
                           {"标准固结"},
                           {20, 21},
                           [](const QueryRows& rows, size_t r, std::vector<LabTestRow>& out) {
                               const SampleKey key = keyOf(rows, r);
                               // The method text and GJHTZS of the row itself decide the result,
                               // so no detail query is needed and this function always returns Ok.
                               out = LabTestRules::Consolidation(key.hole, key.sample,
                                                                 rows.text(r, rows.column("GJSYFF")),
                                                                 rows.number(r, rows.column("GJHTZS")));
                               return Status::Ok();
                           }};
    RunImportStep(member.title, [&] { return importLabMember(*this, member); });
}

void InvestigationImport::ImportDirectShearTests()
{
    const LabMember member{"室内试验表(直接剪切)",
                           "正在从工程勘察库中导入室内试验直剪数据...",
                           orderedQuery("z_c_ZhiJian"),
                           {"直接剪切"},
                           {34, 35, 36},
                           [](const QueryRows& rows, size_t r, std::vector<LabTestRow>& out) {
                               const SampleKey key = keyOf(rows, r);
                               // The method text alone selects the rows; the three fallback
                               // numbers above are the ones cleared when the library lacks the
                               // items.
                               out = LabTestRules::DirectShear(key.hole, key.sample, rows.text(r, rows.column("ZJSYFF")));
                               return Status::Ok();
                           }};
    RunImportStep(member.title, [&] { return importLabMember(*this, member); });
}

void InvestigationImport::ImportTriaxialTests()
{
    const LabMember member{"室内试验表(三轴压缩)",
                           "正在从工程勘察库中导入室内实验三轴数据...",
                           orderedQuery("z_c_SanZhou"),
                           {"三轴压缩（低压≤600kPa）"},
                           {28, 29, 30, 31},
                           [this](const QueryRows& rows, size_t r, std::vector<LabTestRow>& out) -> Status {
                               const SampleKey key = keyOf(rows, r);
                               const std::string method = rows.text(r, rows.column("SYFF"));
                               bool pore = false;
                               // Pore pressure matters to the choice of item just for consolidated
                               // undrained tests, so the stages are not read for other methods.
                               if (LabTestRules::IsConsolidatedUndrained(method)) {
                                   QueryRows stages = detailRows(*this, "z_c_SanZhouCSXM", key);
                                   if (!stages.ok())
                                       return sourceFailure(stages);
                                   // Stops at the first stage that counts as measured, judged from
                                   // SHKXYL and SHKXDS together. A sample without stage rows
                                   // leaves pore false and is still imported.
                                   for (size_t s = 0; s < stages.size() && !pore; ++s)
                                       pore = LabTestRules::StageMeasuresPorePressure(stages.number(s, stages.column(
                                                                                                           "SHKXYL")),
                                                                                      stages.number(s, stages.column(
                                                                                                           "SHKXDS")));
                               }
                               out = LabTestRules::Triaxial(key.hole, key.sample, method, pore);
                               return Status::Ok();
                           }};
    RunImportStep(member.title, [&] { return importLabMember(*this, member); });
}

void InvestigationImport::ImportHighPressureConsolidationTests()
{
    const LabMember member{"室内试验表(高压固结)",
                           "正在从工程勘察库中导入室内实验高压固结数据...",
                           orderedQuery("z_c_GaoGuJie"),
                           {"压缩"},
                           {22},
                           [](const QueryRows& rows, size_t r, std::vector<LabTestRow>& out) {
                               const SampleKey key = keyOf(rows, r);
                               // No measured value is read: the presence of a source row is enough
                               // to produce the test.
                               out = LabTestRules::HighPressureConsolidation(key.hole, key.sample);
                               return Status::Ok();
                           }};
    RunImportStep(member.title, [&] { return importLabMember(*this, member); });
}

void InvestigationImport::ImportCollapsibilityTests()
{
    const LabMember member{"室内试验表(黄土湿陷)",
                           "正在从工程勘察库中导入室内实验黄土湿陷数据...",
                           orderedQuery("z_c_ShiXian", " AND (SXXS_=1 OR SXZXS_=1)"),
                           {"黄土湿陷系数", "黄土自重湿陷系数", "黄土自重起始压力"},
                           {24, 25, 26},
                           [](const QueryRows& rows, size_t r, std::vector<LabTestRow>& out) {
                               const SampleKey key = keyOf(rows, r);
                               // Each coefficient is passed with its own flag, since the query
                               // lets a row through when just one is set. With SXXS_=1 and
                               // SXZXS_=0 the first flag is true and the second false, and the
                               // rule has to tell them apart.
                               out = LabTestRules::Collapsibility(key.hole, key.sample,
                                                                  rows.number(r, rows.column("SXXS")),
                                                                  rows.integer(r, rows.column("SXXS_")) == 1,
                                                                  rows.number(r, rows.column("SXZXS")),
                                                                  rows.integer(r, rows.column("SXZXS_")) == 1,
                                                                  rows.number(r, rows.column("SXQSYL")));
                               return Status::Ok();
                           }};
    RunImportStep(member.title, [&] { return importLabMember(*this, member); });
}

void InvestigationImport::ImportExpansiveSoilTests()
{
    const LabMember member{"室内试验表(膨胀土)",
                           "正在从工程勘察库中导入室内实验膨胀土数据...",
                           orderedQuery("z_c_PengZhangTu", " AND CY=1"),
                           {"自由膨胀率", "膨胀率", "膨胀力", "收缩"},
                           {38, 39, 40, 41},
                           [](const QueryRows& rows, size_t r, std::vector<LabTestRow>& out) {
                               const SampleKey key = keyOf(rows, r);
                               auto value = [&](const char* column) { return rows.number(r, rows.column(column)); };
                               // ratios and pressures belong together by index: PZPZLV2 is the
                               // ratio measured under PZPZYLP2. Both arrays must keep the same
                               // order and length.
                               const double ratios[3] = {value("PZPZLV1"), value("PZPZLV2"), value("PZPZLV3")};
                               const double pressures[3] = {value("PZPZYLP1"), value("PZPZYLP2"), value("PZPZYLP3")};
                               out = LabTestRules::ExpansiveSoil(key.hole, key.sample, value("PZZYPZL"), ratios,
                                                                 pressures, value("PZSSXS"));
                               return Status::Ok();
                           }};
    RunImportStep(member.title, [&] { return importLabMember(*this, member); });
}

void InvestigationImport::ImportWaterAnalyses()
{
    const LabMember member{"室内试验表(水质分析)",
                           "正在从工程勘察库中导入室内实验水质分析数据...",
                           orderedQuery("z_c_ShuiZhi"),
                           {"水质简分析", "一般水质全分析"},
                           {48, 49},
                           [](const QueryRows& rows, size_t r, std::vector<LabTestRow>& out) {
                               const SampleKey key = keyOf(rows, r);
                               std::vector<std::string> texts;
                               // The texts are passed on without their column names, so
                               // WaterAnalysis knows them by content and position alone. SZSA is
                               // handed over separately, as are the numeric SZSW and SZQSSD.
                               for (const char* column : {"SZQN", "SZKW", "SZSD", "SZTMD", "SZHZD", "SZPDJG"})
                                   texts.push_back(rows.text(r, rows.column(column)));
                               out = LabTestRules::WaterAnalysis(key.hole, key.sample,
                                                                 rows.number(r, rows.column("SZSW")), texts,
                                                                 rows.text(r, rows.column("SZSA")),
                                                                 rows.number(r, rows.column("SZQSSD")));
                               return Status::Ok();
                           }};
    RunImportStep(member.title, [&] { return importLabMember(*this, member); });
}
