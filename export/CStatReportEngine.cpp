#include "export/CStatReportEngine.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/CategoryFlags.h"
#include "db/DbErrorTranslator.h"
#include "db/ProjectRecords.h"
#include "export/TransferFile.h"
#include "platform/AsciiText.h"
#include "platform/DispatchDriver.h"
#include "platform/IDesktopOpener.h"
#include "platform/IMessageService.h"
#include "platform/IProgress.h"
#include "platform/PordexDispIds.h"
#include "platform/ProgressMeter.h"
#include "platform/ReportFileNames.h"
#include "platform/ReportFolders.h"
#include "stats/StatTableRegistry.h"

#include <filesystem>
#include <optional>

namespace
{
using Answer = IMessageService::Answer;
using Buttons = IMessageService::Buttons;
using Icon = IMessageService::Icon;

// The one connection to the report component, shared by every engine of the run.
DispatchDriver g_ReportComponent;

enum class Builder { Drill, PerHole, Sampling, LabTest, InSitu, FeeReport };
}

// One report's export: its builder, the component property and method, its templates.
struct CStatReportEngine::ExportKind
{
    const char* table; // "" for the fee report
    Builder builder;
    DispId kindProperty; // nZK_TJ_Type or nYuanWeiLX
    int kindValue;
    DispId method;
    ReportTemplate plain;
    std::optional<ReportTemplate> money; // none: the per-hole workbooks have no with-money form
};

namespace
{
using namespace PordexDispIds;
using T = ReportTemplate;

const CStatReportEngine::ExportKind kKinds[] = {
    {"g_ZuanKongDKTJ", Builder::PerHole, nZK_TJ_Type, 1, fnCreateZK_DK, T::ZK_DK, std::nullopt},
    {"g_ZuanKongTJ", Builder::Drill, nZK_TJ_Type, 1, fnCreateZK, T::ZK, T::ZK_M},
    {"g_TanJingDKTJ", Builder::PerHole, nZK_TJ_Type, 2, fnCreateZK_DK, T::TJ_DK, std::nullopt},
    {"g_TanJingTJ", Builder::Drill, nZK_TJ_Type, 2, fnCreateZK, T::TJ, T::TJ_M},
    {"g_QuYangTJ", Builder::Sampling, nZK_TJ_Type, 1, fnCreateQY, T::QY, T::QY_M},
    {"g_ShiNeiSYTJ", Builder::LabTest, nZK_TJ_Type, 1, fnCreateShNSY, T::SHN, T::SHN_M},
    {"g_ShiZiBanTJ", Builder::InSitu, nYuanWeiLX, 4, fnCreateYuanWei, T::SHZB, T::SHZB_M},
    {"g_JingTanTJ", Builder::InSitu, nYuanWeiLX, 3, fnCreateYuanWei, T::JT, T::JT_M},
    {"g_BiaoGuanTJ", Builder::InSitu, nYuanWeiLX, 1, fnCreateYuanWei, T::BG, T::BG_M},
    {"g_DongTanTJ", Builder::InSitu, nYuanWeiLX, 2, fnCreateYuanWei, T::DT, T::DT_M},
};

// The fee report: one document whatever the with-money choice.
const CStatReportEngine::ExportKind kFeeReport = {"", Builder::FeeReport, nZK_TJ_Type, 1, fnCreateReport,
                                                  T::Report, T::Report};

const CStatReportEngine::ExportKind* findKind(const std::string& table)
{
    for (const auto& kind : kKinds)
        if (AsciiText::equalsNoCase(kind.table, table))
            return &kind;
    return nullptr;
}
}

CStatReportEngine::CStatReportEngine(FeeSession& session, IDesktopOpener& opener)
    : m_session(session), m_opener(opener), m_Calculator(session)
{
}

CStatReportEngine::~CStatReportEngine() = default;

IMessageService::Answer CStatReportEngine::Ask(const std::string& text, const std::string& caption, Buttons buttons,
                                               Icon icon, Answer defaultButton) const
{
    if (!m_session.messages)
        return Answer::No;
    return m_session.messages->messageBox(text, caption, buttons, icon, defaultButton);
}

bool CStatReportEngine::Refuse(const std::string& text, Icon icon) const
{
    // Mend: a reason from the database is shown as the user reads it, without the connection's
    // frame ("Connection String = ..."), which a statistics run or a read of the report gave.
    if (!text.empty())
        Ask(DbErrorTranslator::UserMessage(text), "警告", Buttons::Ok, icon);
    return false;
}

void CStatReportEngine::SetProject(const std::string& code, const std::string& name)
{
    m_projectCode = code;
    m_projectName = name;
}

bool CStatReportEngine::CategoryChosen(int category) const
{
    return category >= 0 && category < 15 && m_session.categories[std::size_t(category)] != 0;
}

std::string CStatReportEngine::HeaderFields() const
{
    return TransferFile::Field(m_projectName) + "," + TransferFile::Field(m_projectCode) + "," +
           TransferFile::Field(m_strTeam) + "," + TransferFile::Field(m_strTechLead) + "," +
           TransferFile::Field(m_strDate);
}

std::string CStatReportEngine::ResultPath(const std::string& tableName) const
{
    std::optional<ReportTemplate> which;
    if (tableName.empty()) {
        which = ReportTemplate::Report;
    } else if (const ExportKind* kind = findKind(tableName)) {
        which = m_bWithMoney ? kind->money : std::optional<ReportTemplate>(kind->plain);
    }
    if (!which)
        return {};
    return (ReportFolders::ProjectOutputFolder(m_projectCode) / ResultFileName(*which)).string();
}

void CStatReportEngine::OpenResult(const std::string& path) const
{
    // Mend: a file that no program on this desktop opens was only said to be unopenable; the user
    // now learns why and can have its folder shown instead.
    if (std::error_code error; std::filesystem::is_regular_file(path, error) && !m_opener.HasProgramFor(path)) {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        const Answer answer = Ask("本机没有可以打开此类文件的程序，无法打开文件:\n" + path + "\n\n现在打开文件所在的文件夹吗?",
                                  "提示", Buttons::YesNo, Icon::Information, Answer::Yes);
        if (answer == Answer::Yes && !m_opener.OpenFolder(folder))
            Ask("无法打开文件夹 " + folder + "\n\n文件保存在该文件夹中。", "警告", Buttons::Ok, Icon::Warning);
        return;
    }
    if (!m_opener.OpenFile(path))
        Ask("无法打开文件 " + path, "警告", Buttons::Ok, Icon::Warning);
}

int CStatReportEngine::CheckOutputFile(const std::string& tableName)
{
    const std::string path = ResultPath(tableName);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return -1;
    const Answer answer = Ask(path + " 文件已存在,重新生成吗? \n\n<是>--重新生成 <否>--打开文件 <取消>--退出", "警告",
                              Buttons::YesNoCancel, Icon::Warning, Answer::Yes);
    if (answer == Answer::Yes)
        return 6;
    if (answer == Answer::No) {
        OpenResult(path);
        return 7;
    }
    return 0;
}

void CStatReportEngine::AskOpenOutputFile(const std::string& path)
{
    std::string text = "文件名: " + path + " 现在打开吗?";
    if (!m_notice.empty())
        text = m_notice + "\n\n" + text;
    m_notice.clear();
    if (Ask(text, "提示", Buttons::YesNo, Icon::Question, Answer::Yes) == Answer::Yes) {
        if (m_session.progress)
            m_session.progress->LayoutProgressBar();
        // Mend: a file that cannot be opened is said, not passed over.
        OpenResult(path);
    }
    TransferFile::Remove();
}

Status CStatReportEngine::CreateReportComponent()
{
    if (!g_ReportComponent.IsCreated()) {
        // Mend: the export stops here; it used to go on and make a transfer file for nothing.
        if (Status s = g_ReportComponent.CreateDispatch(kProgId); !s)
            return Status::Error("创建表对象失败!\n" + s.message());
    }
    const std::pair<DispId, Variant> puts[] = {
        {strGCBH, Variant::String(m_projectCode)},
        {nGongChengXuHao, Variant::I4(m_session.projectNo)},
        {nBiaoZhunXuHao, Variant::I4(0)},
        {bWithMoney, Variant::I4(m_bWithMoney)},
    };
    for (const auto& [id, value] : puts)
        if (Status s = g_ReportComponent.SetProperty(id, value); !s)
            return Status::Error("报表组件设置失败: " + s.message());
    return Status::Ok();
}

void CStatReportEngine::ReleaseReportComponent()
{
    if (!g_ReportComponent.IsCreated())
        return;
    Variant ignored;
    (void)g_ReportComponent.InvokeHelper(fnQuitExcel, ignored);
    (void)g_ReportComponent.InvokeHelper(fnQuitWord, ignored);
    g_ReportComponent.ReleaseDispatch();
}

Status CStatReportEngine::CheckReportable() const
{
    // Mend: without an open project (-2) a report used to be attempted for that number, from
    // rows of no project, into a folder named by an empty code.
    if (m_session.projectNo < 0)
        return Status::Error("没有打开的工程，不能生成报表！\n\n请先新建或打开工程。");
    // Mend: a holder that never gave the project's work categories got a report that listed
    // none and priced what its tables happened to hold.
    if (!AnyCategoryChosen(m_session.categories))
        return Status::Error("工程没有选择任何工作类别，不能生成报表！");
    if (Status usable = ReportFolders::CheckProjectCode(m_projectCode); !usable)
        return usable;
    // Asked before anything else, so that no question about an existing result comes for a
    // project that is gone; the rows are read in a snapshot that checks it again.
    if (Status same = ProjectRecords(m_session).CheckSessionProject(); !same)
        return Status::Error(same.message() + "\n不能生成报表。");
    return Status::Ok();
}

void CStatReportEngine::ForgetEarlierExports()
{
    // Mend: no report is ever filled from an earlier export's data: every export writes a
    // transfer file of its own and removes it after the component returned, whatever happened;
    // what an older version or a killed export left goes here.
    TransferFile::Remove();
    TransferFile::RemoveStale();
    m_HoleCodes.clear();
    m_gradeSymbols.clear();
    m_notice.clear();
}

bool CStatReportEngine::GenerateTableExcel(const std::string& tableName)
{
    const ExportKind* kind = findKind(tableName);
    if (!kind)
        return false;
    return RunReport(*kind, tableName);
}

bool CStatReportEngine::CreateWordReport()
{
    return RunReport(kFeeReport, "");
}

bool CStatReportEngine::RunReport(const ExportKind& kind, const std::string& tableName)
{
    // The export's steps leave the bar shown for the next; it is hidden however the export ends.
    ProgressMeter progress(m_session.progress);
    progress.hideAtEnd();
    if (Status s = CheckReportable(); !s)
        return Refuse(s.message(), Icon::Warning);
    if (Status s = CreateReportComponent(); !s)
        return Refuse(s.message(), Icon::Error);
    const int check = CheckOutputFile(tableName);
    if (check == 7)
        return true;
    if (check == 0)
        return false;
    ForgetEarlierExports();
    const std::string failure = kind.builder == Builder::FeeReport ? "没有生成勘察报告!" : "没有生成Excel文件!";
    std::vector<std::string> lines;
    if (Status built = BuildLines(kind, lines); !built)
        return Refuse(built.message().empty() ? std::string() : failure + "\n" + built.message(), Icon::Error);
    Status made = Status::Ok();
    {
        // Mend: every export used to write and delete the one "1.txt": two exports at once (the
        // program beside "tqadmin report") filled one project's workbook with the other's rows, or
        // found the file gone. Each export now has a file of its own and hands its path over.
        TransferFile transfer;
        if (Status written = transfer.Write(lines); !written)
            return Refuse(failure + "\n" + written.message(), Icon::Error);
        if (!m_transferCopy.empty()) {
            std::error_code ignored;
            std::filesystem::copy_file(transfer.Path(), m_transferCopy,
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
        made = CallComponent(kind, transfer);
    }
    progress.hide();
    // Mend: a report that was not made is said, once, with the component's reason.
    if (!made)
        return Refuse(failure + "\n" + made.message(), Icon::Warning);
    AskOpenOutputFile(ResultPath(tableName));
    return true;
}

Status CStatReportEngine::BuildLines(const ExportKind& kind, std::vector<std::string>& lines)
{
    switch (kind.builder) {
    case Builder::Drill: return BuildDrillStatText(kind.table, lines);
    case Builder::PerHole: return BuildPerHoleStatText(kind.table, lines);
    case Builder::Sampling: return BuildSamplingStatText(lines);
    case Builder::LabTest: return BuildLabTestStatText(lines);
    case Builder::InSitu: return BuildInSituStatText(kind.kindValue, lines);
    case Builder::FeeReport: return BuildReportText(lines);
    }
    return Status::Error("未知的报表类型");
}

Status CStatReportEngine::CallComponent(const ExportKind& kind, const TransferFile& transfer)
{
    Variant result;
    Status called = g_ReportComponent.SetProperty(strTransferFile, Variant::String(transfer.Path().string()));
    if (called)
        called = g_ReportComponent.SetProperty(kind.kindProperty, Variant::I4(kind.kindValue));
    if (called)
        called = g_ReportComponent.InvokeHelper(kind.method, result);
    if (!called)
        return called;
    std::int16_t produced = 0;
    if (!result.toInt16(produced) || produced == 0)
        return Status::Error(g_ReportComponent.GetProperty(strLastError).toString());
    return Status::Ok();
}

Status CStatReportEngine::BeginSnapshot(std::optional<ReadSnapshot>& snapshot)
{
    snapshot.reset();
    ProjectRecords::BeforeProjectWrite(m_session, Database());
    snapshot.emplace(Database());
    // What was looked up belongs to the view it was read in.
    m_HoleCodes.clear();
    m_gradeSymbols.clear();
    if (!snapshot->isActive())
        return Status::Error("g_GongCheng 打开失败!\n" + Database().GetLastErrorString());
    // Mend: a project deleted by another program, whose number another project then took, was
    // reported with the new project's figures into the old project's folder (the document of the
    // old code overwritten). The session's project must still be itself in the snapshot read.
    if (Status same = ProjectRecords(m_session).CheckSessionProject(); !same)
        return Status::Error(same.message() + "\n不能生成报表。");
    return Status::Ok();
}

Status CStatReportEngine::EnsureRows(const std::string& tableName, const std::string& countSql,
                                     const std::vector<int>& params, std::optional<ReadSnapshot>& snapshot)
{
    // Mend: an export used to read the project with several statements, each seeing the
    // database as it was at its own moment: beside an import, a statistics run or a deletion of
    // the project it mixed hole codes of one state with figures of another. Everything an
    // export reads now comes from one snapshot, the one in which its table's rows were found.
    const auto count = [&](long& rows) -> Status {
        if (Status s = BeginSnapshot(snapshot); !s)
            return s;
        CADORecordset set(&Database());
        std::vector<DbValue> values(params.begin(), params.end());
        if (!set.Open(countSql, CADORecordset::openQuery, values))
            return Status::Error(StatTableRegistry::TitleOf(tableName) + "打开失败!\n" + set.GetLastErrorString());
        int32_t n = 0;
        set.GetFieldValue(0, n);
        rows = n;
        return Status::Ok();
    };
    long rows = 0;
    if (Status s = count(rows); !s)
        return s;
    if (rows > 0)
        return Status::Ok();
    // The computation writes: not inside the read transaction.
    snapshot.reset();
    if (Status s = m_Calculator.ComputeTable(tableName); !s)
        return s;
    if (Status s = count(rows); !s)
        return s;
    if (rows == 0)
        return Status::Error(StatTableRegistry::TitleOf(tableName) + "中没有本工程的数据");
    return Status::Ok();
}
