// The driver of a whole import, the sequences of steps with their transaction, the summary of
// failed steps, the missing-item question and the project record's update from the investigation
// project.

#include "import/InvestigationImport.h"

#include "db/CADODataBase.h"
#include "db/DbErrorTranslator.h"
#include "db/FeeWriter.h"
#include "db/ProjectRecords.h"
#include "db/QueryRows.h"
#include "db/SameProjectCode.h"
#include "db/ScopedTransaction.h"
#include "db/SqliteStatement.h"
#include "import/ImportRules.h"
#include "platform/AsciiText.h"
#include "platform/IMessageService.h"
#include "platform/NumberFormat.h"
#include "platform/ProgressMeter.h"
#include "platform/ReportFolders.h"

namespace
{
using Msg = IMessageService;

constexpr int kIdYes = 6;
constexpr int kIdNo = 7;
// The rename to the source's code finds the code taken by another project.
constexpr const char* kCodeInUse = "数据库中有相同的工程编号，修改失败!";

std::string trimmed(const std::string& text)
{
    return std::string(AsciiText::trim(text, " \t\r\n"));
}

std::string feeError(const CADODataBase& fee)
{
    if (!fee.IsOpen())
        return "概算数据库没有打开";
    // Mend: a write refused for a reason of our own (no project) printed SQLite's "not an error".
    if (!fee.LastCallFailed())
        return "概算数据库没有写入";
    return fee.SqliteMessage();
}

Status writeProjectRecord(InvestigationImport& tool, const std::string& code, const std::string& name);
} // namespace

int InvestigationImport::FindInStringArray(const std::string& text, const std::vector<std::string>& array, int& index)
{
    index = -1;
    for (size_t i = 0; i < array.size(); ++i) {
        if (AsciiText::equalsNoCase(array[i], text)) {
            index = int(i);
            return 1;
        }
    }
    return 0;
}

// ---- Steps, sequences and the summary ----

void InvestigationImport::RunImportStep(const std::string& title, const std::function<Status()>& step)
{
    Status result = Status::Ok();
    const size_t notes = m_arrImportNotes.size();
    // Mend: without a project the rows were written under project -2.
    if (TargetProject() < 0) {
        result = Status::Error("没有打开的工程");
    } else if (!AnyCategoryChosen(m_session.categories)) {
        // Mend: an owner that never gave the project's categories had every step skip its work
        // and the import end without a word, as if the source held nothing.
        result = Status::Error("工程没有选择任何工作类别");
    } else {
        // Mend: a step deleted the project's rows first and, when it failed later, left them
        // lost and the new ones half written; a failed step now keeps the rows it had.
        ScopedTransaction savepoint(FeeDatabase());
        // Text in a number column of the source refuses the step, named where it stands.
        QueryRows::ValueCheck values;
        if (!savepoint.isActive())
            result = Status::Error(feeError(FeeDatabase()));
        else if ((result = step()) && !values.refusal().empty())
            result = Status::Error("勘察数据库中的数据有误: " + values.refusal() + "。请在勘察数据库中改正后重新导入");
        else if (result && !savepoint.commit())
            result = Status::Error(feeError(FeeDatabase()));
    }
    if (!result) {
        // What a step that is rolled back left out does not matter any more, and the layer table
        // it may have built from values it refused is built again by the next step.
        m_arrImportNotes.resize(notes);
        m_bLayerMapBuilt = 0;
        m_bStepFailed = true;
        m_arrImportFailures.push_back(title + ": " + result.message());
    }
}

namespace
{
std::string sourceRowsKey(const std::string& sql, const std::vector<DbValue>& params)
{
    std::string key = sql;
    for (const DbValue& p : params)
        key += '\x1f' + std::to_string(int(p.type())) + ':' + p.toText();
    return key;
}
} // namespace

std::shared_ptr<const QueryRows> InvestigationImport::SourceRows(const std::string& sql,
                                                                 const std::vector<DbValue>& params)
{
    if (!m_bShareSourceRows)
        return std::make_shared<const QueryRows>(SourceDatabase(), sql, params);
    const std::string key = sourceRowsKey(sql, params);
    if (auto found = m_mapSourceRows.find(key); found != m_mapSourceRows.end())
        return found->second;
    auto rows = std::make_shared<const QueryRows>(SourceDatabase(), sql, params);
    if (rows->ok())
        m_mapSourceRows.emplace(key, rows);
    return rows;
}

std::string InvestigationImport::SourceLayersSql(bool codesTrimmed)
{
    // Only the columns the steps read, and the codes that name a refused value, of those the
    // table has (a column it lacks reads as null, as with "*"): the layer table is the source's
    // largest, and its other columns would be read and kept for nothing.
    std::string columns;
    const QueryRows names(SourceDatabase(), "SELECT name FROM pragma_table_info('z_g_TuCeng')");
    for (const char* wanted : {"ZKBH", "TCCDSD", "TCHD", "TCZCBH", "TCYCBH", "TCCYCBH", "QYBH", "GCBH"})
        for (size_t r = 0; r < names.size(); ++r)
            if (AsciiText::equalsNoCase(names.text(r, 0), wanted))
                columns += ", " + SqliteStatement::QuoteIdentifier(names.text(r, 0));
    // Codes that are their own trimmed codes come in the order of the table's index of code and
    // depth, if it has one, without being sorted.
    return "Select rowid AS tq_rowid" + (names.ok() ? columns : std::string(", *")) +
           " from z_g_TuCeng Where GCSY=? Order By GCSY, " +
           (codesTrimmed ? "ZKBH COLLATE NOCASE" : "trim(ZKBH) COLLATE NOCASE") + ", TCCDSD, rowid";
}

std::shared_ptr<const QueryRows> InvestigationImport::SourceLayerRows()
{
    const std::vector<DbValue> project = {SourceProjectIndex()};
    if (m_bShareSourceRows && !m_strSourceLayersSql.empty())
        return SourceRows(m_strSourceLayersSql, project);
    // Read as if every hole code were text without blanks at its ends (trim() would not change
    // it), and read again in the order of the trimmed codes when one is not: the rows read tell,
    // where a look at every layer first cost a sixth of an import.
    std::string sql = SourceLayersSql(true);
    std::shared_ptr<const QueryRows> rows = SourceRows(sql, project);
    const int code = rows->ok() ? rows->column("ZKBH") : -1;
    bool trimmed = code >= 0;
    for (size_t r = 0; trimmed && r < rows->size(); ++r) {
        const DbValue& value = rows->value(r, code);
        trimmed = value.isNull() ||
                  (value.type() == DbValue::Type::Text &&
                   (value.text().empty() || (value.text().front() != ' ' && value.text().back() != ' ')));
    }
    if (!trimmed && rows->ok()) {
        m_mapSourceRows.erase(sourceRowsKey(sql, project));
        sql = SourceLayersSql(false);
        rows = SourceRows(sql, project);
    }
    if (m_bShareSourceRows)
        m_strSourceLayersSql = sql;
    return rows;
}

std::shared_ptr<const QueryRows> InvestigationImport::SourceHoleRows()
{
    return SourceRows("Select * from z_ZuanKong Where GCSY=? AND ZKSFCY=1 Order By ZKH,ZKV,rowid",
                      {SourceProjectIndex()});
}

std::shared_ptr<const QueryRows> InvestigationImport::SourceReadingRows(const std::string& table,
                                                                        const std::string& depthColumn)
{
    return SourceRows("Select * from " + table + " Where GCSY=? AND CY=1 Order By GCSY, trim(ZKBH) COLLATE NOCASE, " +
                          depthColumn + ", rowid",
                      {SourceProjectIndex()});
}

bool InvestigationImport::SourceLayerRowsRead() const
{
    return m_bShareSourceRows && !m_strSourceLayersSql.empty() &&
           m_mapSourceRows.count(sourceRowsKey(m_strSourceLayersSql, {SourceProjectIndex()}));
}

void InvestigationImport::ForgetSourceRows(const std::string& table)
{
    const std::string name = AsciiText::toLower(table);
    for (auto it = m_mapSourceRows.begin(); it != m_mapSourceRows.end();)
        it = AsciiText::toLower(it->first).find(name) != std::string::npos ? m_mapSourceRows.erase(it) : std::next(it);
}

int InvestigationImport::RunSequence(const std::vector<std::function<void()>>& steps)
{
    // Each step shows the bar with a meter of its own; the sequence hides it before its summary.
    ProgressMeter progress(m_session.progress);
    progress.hideAtEnd();
    // The steps share what they read of the source while the sequence runs, and only then.
    struct ShareSourceRows
    {
        InvestigationImport& tool;
        explicit ShareSourceRows(InvestigationImport& t) : tool(t)
        {
            tool.m_mapSourceRows.clear();
            tool.m_strSourceLayersSql.clear();
            tool.m_bShareSourceRows = true;
        }
        ~ShareSourceRows()
        {
            tool.m_bShareSourceRows = false;
            tool.m_mapSourceRows.clear();
            tool.m_strSourceLayersSql.clear();
        }
    } share(*this);
    std::string refusal;
    std::string projectRefusal;
    ProjectRecords::BeforeProjectWrite(m_session, FeeDatabase());
    {
        ScopedTransaction transaction(FeeDatabase());
        const CADODataBase& fee = FeeDatabase();
        // Mend: the project was looked up once, before the source was read. When another program
        // deleted it meanwhile, the rows went under a number no project has, or into the project
        // that took the number, whose record then got the old code. It is checked under the
        // write lock.
        Status same = Status::Ok();
        if (transaction.isActive() && TargetProject() >= 0)
            same = ProjectRecords(m_session).CheckSessionProject();
        if (!transaction.isActive()) {
            refusal = "导入: " + feeError(FeeDatabase());
        } else if (!same) {
            projectRefusal = same.message();
        } else {
            for (const auto& step : steps) {
                m_bStepFailed = false;
                step();
                // Mend: a failed step was undone alone and the steps around it kept their rows,
                // so the project's old boreholes came to refer to the new layer types and the
                // summary said the project was unchanged. The first failure undoes the import.
                if (m_bStepFailed) {
                    refusal = m_arrImportFailures.empty() ? feeError(FeeDatabase()) : m_arrImportFailures.back();
                    break;
                }
                // A failure that makes the database undo the whole transaction itself (a full
                // disk, ...) ends the sequence too: no later step may write on its own.
                if (fee.IsOpen() && !fee.InTransaction()) {
                    refusal = feeError(FeeDatabase());
                    break;
                }
            }
            if (refusal.empty() && !transaction.commit())
                refusal = "导入: " + feeError(FeeDatabase());
        }
    }
    progress.hide();
    if (!projectRefusal.empty()) {
        m_arrImportFailures.clear();
        m_arrImportNotes.clear();
        if (m_session.messages)
            m_session.messages->messageBox("导入勘察数据失败，没有写入任何数据：\n\n" + projectRefusal, "警告",
                                           Msg::Buttons::Ok, Msg::Icon::Warning);
        return 1;
    }
    if (!refusal.empty()) {
        // The layer table may have been built from rows the rollback took back.
        m_bLayerMapBuilt = 0;
        ReportRefusedImport(refusal);
        return 1;
    }
    ReportImportFailures();
    return 0;
}

void InvestigationImport::ReportRefusedImport(const std::string& failure)
{
    // What the steps before noted or left out is moot: none of their rows stayed.
    m_arrImportFailures.clear();
    m_arrImportNotes.clear();
    const std::string text = DbErrorTranslator::UserText(
        "导入勘察数据失败，全部数据没有导入，工程的所有数据保持导入前的样子。\n\n失败的一项：\n" + failure);
    if (m_session.messages)
        m_session.messages->messageBox(text, "警告", Msg::Buttons::Ok, Msg::Icon::Warning);
}

void InvestigationImport::ReportImportFailures()
{
    if (m_arrImportFailures.empty() && m_arrImportNotes.empty())
        return;
    std::string text;
    if (!m_arrImportFailures.empty()) {
        text = "导入勘察数据时，以下各项没有导入，其数据保持导入前的样子：\n";
        for (const std::string& line : m_arrImportFailures)
            text += "\n" + line;
    }
    if (!m_arrImportNotes.empty()) {
        text += text.empty() ? "导入勘察数据时，以下源数据没有导入或没有完整导入：\n"
                             : "\n\n以下源数据没有导入或没有完整导入：\n";
        for (const std::string& line : m_arrImportNotes)
            text += "\n" + line;
    }
    // Mend: the database's and the system's reasons reached the user in English.
    text = DbErrorTranslator::UserText(text);
    const bool failed = !m_arrImportFailures.empty();
    m_arrImportFailures.clear();
    m_arrImportNotes.clear();
    if (m_session.messages)
        m_session.messages->messageBox(text, failed ? "警告" : "提示", Msg::Buttons::Ok,
                                       failed ? Msg::Icon::Warning : Msg::Icon::Information);
}

namespace
{
using Steps = std::vector<std::function<void()>>;

// The importers in the groups that the sequences run them in; the edition picks the variants.
Steps holeSteps(InvestigationImport& t)
{
    return {[&t] { t.ImportBoreholes(); }, [&t] { t.ImportTestPits(); }};
}

Steps sampleSteps(InvestigationImport& t, bool edition9)
{
    return {[&t, edition9] { edition9 ? t.ImportSamplesV9() : t.ImportSamples(); }};
}

Steps inSituSteps(InvestigationImport& t, bool edition9)
{
    return {[&t] { t.ImportSptTests(); }, [&t] { t.ImportDynamicPenetrationTests(); },
            [&t, edition9] { edition9 ? t.ImportCptTestsMerged() : t.ImportCptTests("z_y_JingTan", 1); },
            [&t] { t.ImportVaneShearTests(); }};
}

Steps labSteps(InvestigationImport& t, bool edition9)
{
    return {[&t, edition9] { edition9 ? t.ImportLabTestsV9() : t.ImportLabTests(); },
            [&t] { t.ImportHighPressureConsolidationTests(); },
            [&t] { t.ImportConsolidationTests(); },
            [&t] { t.ImportCollapsibilityTests(); },
            [&t] { t.ImportDirectShearTests(); },
            [&t] { t.ImportTriaxialTests(); },
            [&t] { t.ImportExpansiveSoilTests(); },
            [&t] { t.ImportWaterAnalyses(); },
            [&t] { t.ImportGrainSizeTests(); }};
}

Steps operator+(Steps a, const Steps& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace

int InvestigationImport::RunFullImportSequence(bool withElevations)
{
    const bool edition9 = InvestigationSource::IsEdition9(m_session.sourceEdition);
    Steps steps;
    // Mend: the elevations were written in a transaction of their own before the import, so an
    // import that failed as a whole (or was killed) left the old rows under new elevations.
    if (withElevations)
        steps.push_back([this] {
            RunImportStep("工程高程",
                          [this] { return writeProjectRecord(*this, m_strCurProjectCode, m_strCurProjectName); });
        });
    steps = steps + Steps{[this] { ImportSoilLayers(); }} + holeSteps(*this) + sampleSteps(*this, edition9) +
            inSituSteps(*this, edition9) + labSteps(*this, edition9) +
            Steps{[this] { SplitBoreholeSegmentsByProbes(); }, [this] { SplitInSituSegmentsByProbes(); }};
    if (m_session.options.cutInSituBeyondLayer)
        steps.push_back([this] { TruncateInSituBelowLayers(); });
    return RunSequence(steps);
}

int InvestigationImport::RunTableImportSequence(const std::string& title)
{
    const bool edition9 = InvestigationSource::IsEdition9(m_session.sourceEdition);
    auto is = [&](std::initializer_list<const char*> titles) {
        for (const char* t : titles)
            if (AsciiText::equalsNoCase(title, t))
                return true;
        return false;
    };
    Steps steps;
    if (is({"钻孔表", "钻孔明细表", "探井表", "探井明细表"})) {
        steps = holeSteps(*this) + Steps{[this] { SplitBoreholeSegmentsByProbes(); }};
    } else if (is({"土层表"})) {
        steps = {[this] { ImportSoilLayers(); }};
    } else if (is({"取样表"})) {
        steps = sampleSteps(*this, edition9);
    } else if (is({"原位测试表", "原位测试明细表一", "原位测试明细表二"})) {
        steps = inSituSteps(*this, edition9) + Steps{[this] { SplitInSituSegmentsByProbes(); }};
        if (m_session.options.cutInSituBeyondLayer)
            steps.push_back([this] { TruncateInSituBelowLayers(); });
    } else if (is({"室内试验表"})) {
        steps = labSteps(*this, edition9);
    } else {
        return 0;
    }
    RunSequence(steps);
    return 1;
}

// ---- The whole import of a new project ----

void InvestigationImport::ImportInvestigationData()
{
    if (m_nProjectOpenMode != 1 || !m_source.ChooseInvestigationSource())
        return;
    // A refused import leaves the project record as it was too: nothing to match.
    if (RunFullImportSequence() == 0)
        MatchProjectToInvestigation();
}

void InvestigationImport::MatchProjectToInvestigation()
{
    // Elevations that could not be read are told once the project record is settled.
    struct ReportAtEnd
    {
        InvestigationImport& tool;
        ~ReportAtEnd() { tool.ReportImportFailures(); }
    } report{*this};
    // Mend: the source's code became the project's with what shows nothing at its ends ("KC-1　"
    // with a full-width blank named another folder than "KC-1"); it is trimmed as a typed code is.
    const std::string code = ReportFolders::TrimProjectCode(m_source.m_strSourceCode);
    if (SameProjectCode(code, m_strCurProjectCode))
        return;
    const bool rename =
        m_session.messages &&
        m_session.messages->messageBox("修改工程编号及工程名称使它和工程地质勘察对应的工程一致吗?", "信息",
                                       Msg::Buttons::YesNo, Msg::Icon::Warning, Msg::Answer::Yes) == Msg::Answer::Yes;
    // Keeping the project's own code and name writes the elevations only; a write that fails
    // leaves the record as it was, and the summary at the end says why.
    auto keepOwn = [this] {
        if (Status kept = UpdateProjectFromInvestigation(m_strCurProjectCode, m_strCurProjectName); !kept)
            m_arrImportFailures.push_back("工程高程: 没有更新（" + kept.message() + "）");
    };
    if (!rename) {
        keepOwn();
        return;
    }
    // Mend: the source's code became the project's without the rule every project code keeps, so
    // a source code "KC/2" gave a project no report could take; such a code is refused as a
    // code already taken is, and the project keeps its own code and name.
    if (const std::string fault = ReportFolders::ProjectCodeFault(code); !fault.empty()) {
        if (m_session.messages)
            m_session.messages->messageBox("工程编号不能修改为勘察工程的编号，修改失败!\n" + fault + "。\n本工程保留原来的编号“" +
                                               m_strCurProjectCode + "”和名称。",
                                           "警告", Msg::Buttons::Ok, Msg::Icon::Warning);
        keepOwn();
        return;
    }
    int number = -2;
    bool found = false;
    const Status read = ProjectRecords(m_session).LoadProjectNumbers(code, number, found);
    if (found || !read) {
        if (m_session.messages)
            m_session.messages->messageBox(found ? kCodeInUse : "打开g_GongCheng失败!", "警告", Msg::Buttons::Ok,
                                           Msg::Icon::Warning);
        keepOwn();
        return;
    }
    // Mend: a failed write renamed the program's current project while its record kept the old name.
    Status renamed = UpdateProjectFromInvestigation(code, m_source.m_strSourceName);
    if (!renamed && renamed.message() == kCodeInUse) {
        // Another program gave a project this code since the look-up above.
        if (m_session.messages)
            m_session.messages->messageBox(kCodeInUse, "警告", Msg::Buttons::Ok, Msg::Icon::Warning);
        keepOwn();
        return;
    }
    if (!renamed) {
        if (m_session.messages)
            m_session.messages->messageBox("修改工程编号及工程名称失败!\n\n" + DbErrorTranslator::UserText(renamed.message()),
                                           "警告", Msg::Buttons::Ok, Msg::Icon::Warning);
        return;
    }
    m_strCurProjectCode = code;
    m_strCurProjectName = m_source.m_strSourceName;
}

namespace
{
// UpdateProjectFromInvestigation, saying why the record could not be written.
Status writeProjectRecord(InvestigationImport& tool, const std::string& code, const std::string& name)
{
    if (tool.TargetProject() < 0)
        return Status::Error("没有打开的工程");
    double lowest = 0, highest = 0;
    // Mend: holes that could not be read, or an elevation that is no number, gave the project
    // the elevations 0 and 0 without a word; it keeps its own and the summary says so.
    const Status elevations = tool.Source().ReadCollarElevationRange(lowest, highest);
    ProjectRecords::BeforeProjectWrite(tool.Session(), tool.FeeDatabase());
    const bool nested = tool.FeeDatabase().InTransaction();
    ScopedTransaction transaction(tool.FeeDatabase());
    if (!transaction.isActive())
        return Status::Error(feeError(tool.FeeDatabase()));
    // Mend: a project deleted by another program since the import, whose number another project
    // took, was renamed back to the old code.
    if (Status same = ProjectRecords(tool.Session()).CheckSessionProject(); !same)
        return same;
    // Mend: that no other project has the new code was looked up only before the write, so a
    // project another program made meanwhile with that code shared it (one folder, one entry of
    // the project list); it is looked up again under the write lock.
    if (!SameProjectCode(code, tool.Session().projectCode)) {
        int number = -2;
        bool found = false;
        if (Status read = ProjectRecords(tool.Session()).LoadProjectNumbers(code, number, found); !read)
            return read;
        if (found && number != tool.TargetProject())
            return Status::Error(kCodeInUse);
    }
    FeeWriter fee(tool.FeeDatabase());
    auto text = [](const std::string& t) { return t.empty() ? DbValue() : DbValue(t); };
    const Status written =
        elevations ? fee.execute("UPDATE g_GongCheng SET GCBH=?, GCMC=?, QiShiGaoCheng=?, ZhongZhiGaoCheng=? "
                                 "WHERE GongChengXuHao=?",
                                 {text(code), text(name), lowest, highest, tool.TargetProject()})
                   : fee.execute("UPDATE g_GongCheng SET GCBH=?, GCMC=? WHERE GongChengXuHao=?",
                                 {text(code), text(name), tool.TargetProject()});
    if (!written)
        return written;
    if (!transaction.commit())
        return Status::Error(feeError(tool.FeeDatabase()));
    // The session's project goes by the code it has now (a write inside a sequence keeps it).
    if (!nested)
        tool.Session().projectCode = code;
    if (!elevations)
        tool.m_arrImportFailures.push_back("工程高程: 没有更新，工程的起始高程和终止高程保持原值（" +
                                           elevations.message() + "）");
    return Status::Ok();
}
} // namespace

Status InvestigationImport::UpdateProjectFromInvestigation(const std::string& code, const std::string& name)
{
    return writeProjectRecord(*this, code, name);
}

int InvestigationImport::ConfirmMissingItem(const std::string& title, const std::string& item, const std::string& subItem)
{
    const std::string first = trimmed(item);
    const std::string second = trimmed(subItem);
    // Mend: the question came once per source row; one answer now holds for the item.
    const std::string key = title + '\x1f' + first + '\x1f' + second;
    if (auto known = m_mapMissingItemAnswers.find(key); known != m_mapMissingItemAnswers.end())
        return known->second;
    const std::string text = second.empty() ? "在<" + title + ">中，没有找到<" + first +
                                                  ">项目，请首先增加该项目！\n\n如果继续则可能用到别的类型，继续吗?"
                                            : "在<" + title + ">中，没有找到<" + first + ">的<" + second +
                                                  ">项目，请首先增加该项目！\n\n如果继续则可能用到别的类型，继续吗?";
    const int answer =
        m_session.messages && m_session.messages->messageBox(text, "警告", Msg::Buttons::YesNo, Msg::Icon::None,
                                                             Msg::Answer::Yes) == Msg::Answer::Yes
            ? kIdYes
            : kIdNo;
    m_mapMissingItemAnswers[key] = answer;
    return answer;
}
