#include "tools/tqadmin/ImportCommand.h"

#include "db/GlobalConnections.h"
#include "db/QueryRows.h"
#include "db/LibraryLookups.h"
#include "db/ProjectCatalogueSql.h"
#include "db/ProjectRecords.h"
#include "import/InvestigationImport.h"
#include "import/InvestigationSource.h"
#include "stats/CStatCalculator.h"
#include "tools/tqadmin/CommandOptions.h"
#include "tools/tqadmin/ConsoleMessages.h"
#include "tools/tqadmin/ConsoleProgress.h"
#include "tools/tqadmin/FeeDatabaseSession.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace
{
using Answer = IMessageService::Answer;

// "yes,no,yes" -> the answers in order; false for any other word.
bool parseAnswers(const std::string& text, std::vector<Answer>& answers)
{
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string word = text.substr(pos, comma - pos);
        if (word == "yes")
            answers.push_back(Answer::Yes);
        else if (word == "no")
            answers.push_back(Answer::No);
        else
            return false;
        pos = comma + 1;
    }
    return true;
}

bool parseWide(const std::string& text, long long& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// The tables an import writes, for the report of what arrived.
const char* const kTables[] = {"g_TuCeng", "g_ZuanKong", "g_ZuanKongMX", "g_TanJing",   "g_TanJingMX",
                               "g_QuYang", "g_ShiNeiSY", "g_YuanWeiCS",  "g_YuanWeiMX1"};

// The command's words and options.
struct ImportArguments
{
    // The fee database, the project, the investigation database.
    std::vector<std::string> words;
    // Read wide, so that a number beyond 32 bits is refused, never cut to another project's.
    long long sourceIndex = -1;
    bool indexGiven = false;
    std::vector<Answer> answers;
    // YW_CUT_MORE as given (1 on, 0 off); -1 when not given.
    int cut = -1;
};

// False, with the usage on err, when an option is unknown, lacks its value or is given twice, or
// the words are not three.
bool parseArguments(const std::vector<std::string>& args, ImportArguments& into, std::ostream& err)
{
    using Kind = CommandOptions::Kind;
    CommandOptions options;
    std::string why;
    if (!options.Parse(args, {{"--project-index", Kind::Text}, {"--answers", Kind::Text}, {"--cut", Kind::Text}},
                       why)) {
        err << why << "\n用法: " << ImportCommand::Usage() << "\n";
        return false;
    }
    if (options.Has("--project-index")) {
        if (!parseWide(options.Value("--project-index"), into.sourceIndex)) {
            err << "--project-index 后应为勘察工程序号。\n用法: " << ImportCommand::Usage() << "\n";
            return false;
        }
        into.indexGiven = true;
    }
    if (options.Has("--answers") && !parseAnswers(options.Value("--answers"), into.answers)) {
        err << "--answers 后应为以逗号分隔的 yes 或 no。\n用法: " << ImportCommand::Usage() << "\n";
        return false;
    }
    if (options.Has("--cut")) {
        const std::string cut = options.Value("--cut");
        if (cut != "on" && cut != "off") {
            err << "--cut 后应为 on 或 off。\n用法: " << ImportCommand::Usage() << "\n";
            return false;
        }
        into.cut = cut == "on" ? 1 : 0;
    }
    into.words = options.Words();
    if (into.words.size() != 3) {
        err << "用法: " << ImportCommand::Usage() << "\n";
        return false;
    }
    return true;
}

// Why the chosen investigation project cannot be imported, and the source's projects that can and
// cannot.
void tellSourceProjects(std::ostream& err, long long sourceIndex, bool indexGiven,
                        const std::vector<std::string>& codes, const std::vector<std::string>& names,
                        const std::vector<int32_t>& indexes, const std::vector<std::string>& refusals)
{
    if (!indexGiven && indexes.size() != 1)
        err << "勘察数据库中有 " << indexes.size() << " 个工程，请用 --project-index 指定一个:\n";
    else if (sourceIndex < 0)
        err << "所选勘察工程不能导入。\n";
    else if (sourceIndex > INT32_MAX)
        err << "勘察工程序号 " << sourceIndex << " 超出范围，不能导入。\n";
    else
        err << "勘察数据库中没有序号为 " << sourceIndex << " 的工程。\n";
    err << "可导入的工程:\n";
    for (size_t i = 0; i < indexes.size(); ++i)
        if (indexes[i] >= 0)
            err << "  " << indexes[i] << "  " << codes[i] << "  " << names[i] << "\n";
    if (std::find(indexes.begin(), indexes.end(), -1) != indexes.end()) {
        err << "不能导入的工程:\n";
        for (size_t i = 0; i < indexes.size(); ++i)
            if (indexes[i] < 0)
                err << "  " << codes[i] << "  " << names[i] << "  " << refusals[i] << "\n";
    }
}
} // namespace

const char* ImportCommand::Usage()
{
    return "tqadmin import 数据库文件 工程序号或工程编号 勘察数据库 [--project-index 勘察工程序号] "
           "[--answers yes,no,...] [--cut on|off]";
}

int ImportCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    ImportArguments arguments;
    if (!parseArguments(args, arguments, err))
        return kUsage;
    const std::vector<std::string>& words = arguments.words;
    long long sourceIndex = arguments.sourceIndex;
    const bool indexGiven = arguments.indexGiven;

    FeeDatabaseSession database(words[0]);
    if (!database.isOpen()) {
        err << "连接概算数据库错误!\n" << g_Databases[2].GetLastErrorString() << "\n";
        return kFailed;
    }
    ConsoleMessages messages(err, Answer::Yes, arguments.answers);
    FeeSession session = FeeDatabaseSession::Session(&messages);
    int project = -2;
    if (!FeeDatabaseSession::ResolveProject(session, words[1], project, err))
        return kFailed;
    ProjectRecords records(session);
    ProjectList projects;
    CategoryFlags used{};
    IMessageService& boxes = messages;
    if (Status listed = records.LoadProjectList(projects, used); !listed)
        boxes.messageBox(listed.message(), ProjectCatalogueSql::kAppTitle);
    size_t row = 0;
    while (row < projects.numbers.size() && projects.numbers[row] != project)
        ++row;
    CategoryFlags categories{};
    if (Status read = records.ReadProjectStandard(project, categories); !read)
        boxes.messageBox(read.message(), ProjectCatalogueSql::kAppTitle, IMessageService::Buttons::Ok,
                         IMessageService::Icon::Warning);
    if (project < 0 || row == projects.numbers.size() || (!categories[0] && !categories[1])) {
        err << "工程 " << words[1] << " 不存在，或没有野外或室内试验类别。\n";
        return kFailed;
    }

    InvestigationSource source(session);
    Status opened = source.OpenInvestigationSource(words[2]);
    if (!opened) {
        err << opened.message() << "\n";
        return kFailed;
    }
    std::vector<std::string> codes, names, refusals;
    std::vector<int32_t> indexes;
    std::vector<int> flags;
    // Mend: a source without projects was told it had 0 of them and asked to pick one.
    if (Status listed = source.ListInvestigationProjects(codes, names, indexes, flags, &refusals); !listed) {
        err << InvestigationSource::NoProjectText(words[2], listed.message()) << "\n";
        source.CloseInvestigationSource();
        return kFailed;
    }
    if (!indexGiven && indexes.size() == 1)
        sourceIndex = indexes.front();
    // Mend: a number that no project of the source has, or a project without a number, was
    // imported as a project without rows: the target lost its rows and the command reported
    // success. A project whose number does not fit 32 bits is listed as not importable (its
    // index -1), so --project-index 7 never takes 2^32+7 for 7.
    const bool known = sourceIndex >= 0 && std::find(indexes.begin(), indexes.end(), sourceIndex) != indexes.end();
    if (!known) {
        tellSourceProjects(err, sourceIndex, indexGiven, codes, names, indexes, refusals);
        source.CloseInvestigationSource();
        return kFailed;
    }

    ConsoleProgress progress(out);
    session.projectNo = project;
    session.categories = categories;
    if (arguments.cut >= 0)
        session.options.cutInSituBeyondLayer = arguments.cut;
    session.progress = &progress;
    source.m_nSourceProjectIndex = int(sourceIndex);
    LibraryLookups lookups(session);
    InvestigationImport importer(session, source, lookups);
    importer.m_strCurProjectCode = projects.codes[row];
    importer.m_strCurProjectName = projects.names[row];
    const bool ok = importer.RunFullImportSequence(true) == 0;
    source.CloseInvestigationSource();
    // The project another program deleted or replaced meanwhile got nothing; what its number
    // holds now is not this project's.
    if (bool gone = false; !ok && !records.CheckSessionProject(&gone) && gone) {
        out << "导入勘察工程 " << sourceIndex << " 失败(原因见上面的提示)，没有写入任何数据。\n";
        return kFailed;
    }

    // A run with a failed step imported nothing (the step and why were told above); the counts
    // below are what the tables hold now.
    if (ok)
        out << "已导入勘察工程 " << sourceIndex << " 到工程 " << project << ":\n";
    else
        out << "导入勘察工程 " << sourceIndex << " 到工程 " << project
            << " 失败(原因见上面的提示)，全部数据没有导入，工程的数据保持导入前的样子，各表现有记录:\n";
    for (const char* table : kTables) {
        QueryRows count(g_Databases[2],
                        std::string("SELECT count(*) FROM ") + table + " WHERE GongChengXuHao = ?", {project});
        out << "  " << table << " " << count.integer(0, 0) << "\n";
    }
    return ok ? kDone : kFailed;
}
