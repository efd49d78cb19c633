#include "tools/tqadmin/ReportCommand.h"

#include "db/CADORecordset.h"
#include "db/ProjectRecords.h"
#include "db/GlobalConnections.h"
#include "export/CStatReportEngine.h"
#include "platform/FileErrorText.h"
#include "platform/IDesktopOpener.h"
#include "platform/IMessageService.h"
#include "platform/TemporaryFiles.h"
#include "platform/TextFile.h"
#include "stats/StatTableRegistry.h"
#include "tools/tqadmin/CommandOptions.h"
#include "tools/tqadmin/ConsoleProgress.h"
#include "tools/tqadmin/FeeDatabaseSession.h"

#include <clocale>
#include <filesystem>

namespace
{
// The questions of a headless report: an existing result is made again, everything else (open
// the result now? count a missing ratio as 100 %?) is answered No. Every box is printed.
class ReportAnswers : public IMessageService
{
public:
    explicit ReportAnswers(std::ostream& err) : m_err(err) {}
    Answer messageBox(const std::string& text, const std::string& caption, Buttons buttons, Icon,
                      Answer defaultButton) override
    {
        m_err << caption << ": " << text << "\n";
        if (buttons == Buttons::Ok)
            return defaultButton;
        return text.find("文件已存在") != std::string::npos ? Answer::Yes : Answer::No;
    }

private:
    std::ostream& m_err;
};

// Nothing is opened headlessly: the path is printed instead.
class NoOpener : public IDesktopOpener
{
public:
    bool OpenFile(const std::string&) override { return true; }
};

// What the report takes from the project's first record.
struct ProjectRecord
{
    std::string code, name;
    int32_t grade = -1;
    double investment = 0;
};

// The project's first g_GongCheng row (by category); false, told on err, when it cannot be read or
// the project has none. given is the project as the user named it.
bool readProjectRecord(int project, const std::string& given, ProjectRecord& record, std::ostream& err)
{
    CADORecordset set(&g_Databases[2]);
    if (!set.Open("Select GCBH, GCMC, YTDengJi, TouZeE from g_GongCheng Where GongChengXuHao=? Order by BiaoZhunXuHao",
                  CADORecordset::openQuery, {project})) {
        err << ProjectRecords::ProjectTableReadError(set.GetLastErrorString()) << "\n";
        return false;
    }
    if (set.IsEof()) {
        err << "工程 " << given << " 不存在或没有工程记录。\n";
        return false;
    }
    set.GetFieldValue("GCBH", record.code);
    set.GetFieldValue("GCMC", record.name);
    if (!set.IsFieldNull("YTDengJi"))
        set.GetFieldValue("YTDengJi", record.grade);
    set.GetFieldValue("TouZeE", record.investment);
    return true;
}

// Whether the --out folder can take the copy: a folder, or a name of nothing yet (made then). A
// link that points nowhere, or a file, is said here, before the report is made.
Status checkOutFolder(const std::filesystem::path& folder)
{
    // Mend: a link that points nowhere failed, after the report, with "文件已存在".
    std::error_code error;
    const std::filesystem::file_status own = std::filesystem::symlink_status(folder, error);
    if (std::filesystem::is_symlink(own)) {
        std::error_code targetError;
        if (!std::filesystem::exists(std::filesystem::status(folder, targetError))) {
            std::error_code readError;
            const std::filesystem::path target = std::filesystem::read_symlink(folder, readError);
            return Status::Error("输出文件夹 " + folder.string() + " 是一个链接，它指向的 " +
                                 (readError ? std::string("位置") : target.string()) + " 不存在。");
        }
    }
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error))
        return Status::Error("输出位置 " + folder.string() + " 不是文件夹。");
    return Status::Ok();
}

// A copy of the result at copy (the --out folder); false, told on err, when it cannot be written.
bool copyResult(const std::filesystem::path& result, const std::filesystem::path& copy, std::ostream& err)
{
    // Mend: an --out that names the result's own folder made a copy onto itself, which failed
    // with "File exists" after the report had been produced. The copy is written as every result
    // is (a temporary renamed into place), what a killed copy left goes first.
    std::error_code same;
    if (std::filesystem::equivalent(result, copy, same))
        return true;
    TemporaryFiles::RemoveStale(copy.parent_path(), TextFile::kTemporaryTag);
    std::string bytes;
    Status copied = TextFile::ReadAll(result, bytes) ? TextFile::WriteAtomic(copy, bytes)
                                                     : Status::Error("无法读取 " + result.string());
    if (!copied) {
        err << "无法复制到 " << copy.string() << ": " << copied.message() << "\n";
        return false;
    }
    return true;
}
} // namespace

const char* ReportCommand::Usage()
{
    return "tqadmin report 数据库文件 工程序号或工程编号 (统计表|--fee-report) [--money 0|1] [--out 文件夹] "
           "[--team 队别] [--lead 负责人] [--date 日期] [--transfer-out 文件]\n"
           "    统计表: 表名或标题，如 g_ZuanKongTJ 或 钻孔统计表";
}

int ReportCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    using Kind = CommandOptions::Kind;
    CommandOptions options;
    std::string why;
    if (!options.Parse(args,
                       {{"--fee-report", Kind::Switch},
                        {"--money", Kind::Text},
                        {"--out", Kind::Path},
                        {"--team", Kind::Text},
                        {"--lead", Kind::Text},
                        {"--date", Kind::Text},
                        {"--transfer-out", Kind::Path}},
                       why)) {
        err << why << "\n用法: " << Usage() << "\n";
        return kUsage;
    }
    const bool feeReport = options.Has("--fee-report");
    const std::vector<std::string>& words = options.Words();
    if (words.size() != (feeReport ? 2u : 3u)) {
        err << "用法: " << Usage() << "\n";
        return kUsage;
    }
    // The user's locale, as the program has it (its toolkit sets it): numbers in the transfer
    // file must not follow it.
    std::setlocale(LC_ALL, "");
    const std::string money = options.Value("--money", "0");
    if (money != "0" && money != "1") {
        err << "--money 后应为 0 或 1。\n用法: " << Usage() << "\n";
        return kUsage;
    }
    // Mend: the usage named a statistics table by what the program calls it, but only the
    // table's name in the database was taken; its title (钻孔统计表) is taken too.
    const StatTableInfo* statistics = feeReport ? nullptr : StatTableRegistry::FindByNameOrTitle(words[2]);
    if (!feeReport && !statistics) {
        err << "未知的统计表: " << words[2] << "\n用法: " << Usage() << "\n统计表:";
        for (const StatTableInfo& known : StatTableRegistry::Tables())
            err << " " << known.tableName << "（" << known.title << "）";
        err << "\n";
        return kUsage;
    }
    const std::string table = feeReport ? std::string() : std::string(statistics->tableName);
    if (options.Has("--out")) {
        if (Status usable = checkOutFolder(options.Value("--out")); !usable) {
            err << usable.message() << "\n";
            return kFailed;
        }
    }

    FeeDatabaseSession database(words[0]);
    if (!database.isOpen()) {
        err << "连接概算数据库错误!\n" << g_Databases[2].GetLastErrorString() << "\n";
        return kFailed;
    }
    ReportAnswers messages(err);
    NoOpener opener;
    ConsoleProgress progress(out);
    FeeSession session = FeeDatabaseSession::Session(&messages, &progress);
    int project = -2;
    CategoryFlags flags{};
    if (!FeeDatabaseSession::FindProject(session, words[1], project, flags, err))
        return kFailed;
    ProjectRecord record;
    if (!readProjectRecord(project, words[1], record, err))
        return kFailed;
    session.projectNo = project;
    session.categories = flags;
    CStatReportEngine engine(session, opener);
    engine.m_bWithMoney = money == "1" ? 1 : 0;
    engine.m_strTeam = options.Value("--team");
    engine.m_strTechLead = options.Value("--lead");
    engine.m_strDate = options.Value("--date");
    engine.SetProject(record.code, record.name);
    int special = 0;
    for (int i = 7; i < 15; ++i)
        special = special || flags[static_cast<std::size_t>(i)] != 0;
    engine.SetFeeContext(record.grade, record.investment, special);
    if (options.Has("--transfer-out"))
        engine.SetTransferCopy(options.Value("--transfer-out"));
    if (!(feeReport ? engine.CreateWordReport() : engine.GenerateTableExcel(table)))
        return kFailed;
    const std::filesystem::path result = engine.ResultPath(table);
    if (options.Has("--out")) {
        const std::filesystem::path copy = std::filesystem::path(options.Value("--out")) / result.filename();
        if (!copyResult(result, copy, err))
            return kFailed;
        out << copy.string() << "\n";
    } else {
        out << result.string() << "\n";
    }
    CStatReportEngine::ReleaseReportComponent();
    return kDone;
}
