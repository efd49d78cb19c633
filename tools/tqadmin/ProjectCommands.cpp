/*
 * Creates and deletes projects in a fee database from the command line. Both commands check their
 * arguments before they open the database, then build a FeeSession whose questions have their
 * answer fixed beforehand, and leave the actual change to ProjectRecords. Creation looks the code
 * up first, and the outcome decides between a new project, a re-initialisation and a refusal.
 * Deletion resolves the number first, so that a project's code cannot stand in for it.
 */
#include "tools/tqadmin/ProjectCommands.h"

#include "db/GlobalConnections.h"
#include "db/ProjectCatalogueSql.h"
#include "db/ProjectRecords.h"
#include "import/InvestigationSource.h"
#include "platform/IMessageService.h"
#include "platform/ReportFolders.h"
#include "tools/tqadmin/CommandOptions.h"
#include "tools/tqadmin/ConsoleMessages.h"
#include "tools/tqadmin/FeeDatabaseSession.h"

#include <charconv>
#include <ostream>
#include <sstream>

namespace
{
// "0,1,3" -> flags 0, 1 and 3 set; false for anything but categories 0 to 14.
bool parseCategories(const std::string& text, CategoryFlags& flags)
{
    // The caller's default is cleared, not added to: "3" selects category 3 alone. After a false
    // return the flags may be partly set, so the caller must not use them.
    flags.fill(0);
    size_t pos = 0;
    // The bound includes the end of the text, so an empty text or the piece after a trailing comma
    // is still handed to ParseInt instead of being passed over. For "0,1" the pieces start at 0
    // and 2; pos then becomes 4, past the size of 3, and the loop ends.
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        if (comma == std::string::npos)
            comma = text.size();
        int category = -1;
        if (!FeeDatabaseSession::ParseInt(text.substr(pos, comma - pos), category) || category < 0 || category > 14)
            return false;
        flags[size_t(category)] = 1;
        pos = comma + 1;
    }
    return true;
}
} // namespace

int ProjectCommands::RunNew(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    using Kind = CommandOptions::Kind;
    CommandOptions options;
    std::string why;
    if (!options.Parse(args, {{"--categories", Kind::Text}, {"--grade", Kind::Text}, {"--reinit", Kind::Switch}},
                       why)) {
        err << why << "\n用法: " << UsageNew() << "\n";
        return kUsage;
    }
    CategoryFlags categories{};
    categories[0] = categories[1] = 1;
    if (options.Has("--categories") && !parseCategories(options.Value("--categories"), categories)) {
        err << "类别应为 0 至 14 之间以逗号分隔的数字。\n用法: " << UsageNew() << "\n";
        return kUsage;
    }
    int grade = 0;
    if (options.Has("--grade") &&
        (!FeeDatabaseSession::ParseInt(options.Value("--grade"), grade) || grade < 0 || grade > 2)) {
        err << "勘察等级应为 0（甲级）、1（乙级）或 2（丙级）。\n用法: " << UsageNew() << "\n";
        return kUsage;
    }
    const bool reinit = options.Has("--reinit");
    const std::vector<std::string>& words = options.Words();
    if (words.size() != 3) {
        err << "用法: " << UsageNew() << "\n";
        return kUsage;
    }
    const std::string& path = words[0];
    // Trimmed before the check, the lookup and the creation, so all three work on the same code.
    // The word as typed is compared with it at the end.
    const std::string code = ReportFolders::TrimProjectCode(words[1]);
    const std::string& name = words[2];

    // The checks of the dialog's OK button, in its order.
    if (name.empty()) {
        err << "没有工程可选!\n";
        return kFailed;
    }
    // At least one of categories 0 to 6 is required. "--categories 7,8" therefore parses well but
    // is refused here, with exit code 1 and not the usage code.
    bool general = false;
    for (int i = 0; i <= 6; ++i)
        general = general || categories[size_t(i)];
    if (!general) {
        err << "通用类型至少选中一个！\n";
        return kFailed;
    }
    // An empty code too ("编号为空", "工程编号不能为空或只有空格").
    if (Status usable = ReportFolders::CheckProjectCode(code); !usable) {
        err << usable.message() << "\n";
        return kFailed;
    }

    FeeDatabaseSession database(path);
    if (!database.isOpen()) {
        err << "连接概算数据库错误!\n" << g_Databases[2].GetLastErrorString();
        return kFailed;
    }
    // The switch becomes the reply held by the message service, so the question about an existing
    // project below needs no second look at reinit.
    ConsoleMessages messages(err, reinit ? IMessageService::Answer::Yes : IMessageService::Answer::No);
    FeeSession session = FeeDatabaseSession::Session(&messages);
    ProjectRecords records(session);
    // A negative number counts as a failed read even when the call reports success. Whether the
    // code is already taken is told by found, not by the number.
    int number = -2;
    bool found = false;
    if (!records.LoadProjectNumbers(code, number, found) || number < 0) {
        err << "打开g_GongCheng失败!\n";
        return kFailed;
    }
    // Asked only for a code that exists. Any answer but Yes leaves before CreateProject is
    // reached.
    if (found && messages.messageBox("该工程已存在，需要重新导入数据吗?", "提示", IMessageService::Buttons::YesNo,
                                     IMessageService::Icon::Warning,
                                     IMessageService::Answer::No) != IMessageService::Answer::Yes)
        return kFailed;

    NewProjectValues values;
    values.code = code;
    values.name = name;
    values.grade = grade;
    // Without an investigation source the elevations stay 0, as in the dialog.
    if (double lowest = 0, highest = 0; InvestigationSource(session).ReadCollarElevationRange(lowest, highest)) {
        values.minElevation = lowest;
        values.maxElevation = highest;
    }
    int created = -2;
    // The number from the lookup is not passed on: CreateProject gets the code in values and,
    // through found, whether the project exists. It reports the resulting number in created.
    Status status = records.CreateProject(values, categories, found, nullptr, created);
    // Mend: the number was printed whatever the result, so a failed creation still named a project.
    if (!status.ok()) {
        err << status.message() << "\n";
        return kFailed;
    }
    // A script names the project by the code it gave: it learns the code that is kept.
    if (code != words[1])
        err << "工程编号两端的空白已去掉，工程编号为“" << code << "”。\n";
    // The number is all that goes to out, so a script can capture it directly; the note about a
    // trimmed code goes to err.
    out << created << "\n";
    return kDone;
}

int ProjectCommands::RunDelete(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    int number = 0;
    // The number is parsed here for the checks, while the text itself is kept for ResolveProject
    // below.
    if (args.size() != 2 || !FeeDatabaseSession::ParseInt(args[1], number)) {
        err << "用法: " << UsageDelete() << "\n";
        return kUsage;
    }
    // The dialog refuses the template project and the "no project" numbers.
    if (number < 0) {
        err << "不能删除当前工程!\n";
        return kFailed;
    }
    FeeDatabaseSession database(args[0]);
    if (!database.isOpen()) {
        err << "连接概算数据库错误!\n" << g_Databases[2].GetLastErrorString();
        return kFailed;
    }
    ConsoleMessages messages(err, IMessageService::Answer::No);
    FeeSession session = FeeDatabaseSession::Session(&messages);
    int project = -2;
    std::ostringstream why;
    // NUMBER is a number: the project whose code merely reads like it is not deleted.
    if (!FeeDatabaseSession::ResolveProject(session, args[1], project, why) || project != number) {
        // A reason written by ResolveProject takes precedence. The message that the project does
        // not exist is used only when no reason was given and the resolved number differs, as with
        // "12" leading to 7.
        err << "删除工程失败！\n" << (project != number && why.str().empty() ? "工程 " + args[1] + " 不存在。\n" : why.str());
        return kFailed;
    }
    if (Status deleted = ProjectRecords(session).DeleteProjectCompletely(number); !deleted) {
        // Called through the interface, where messageBox can be given just a text and a caption.
        static_cast<IMessageService&>(messages).messageBox(deleted.message(), ProjectCatalogueSql::kAppTitle);
        return kFailed;
    }
    // Success prints nothing here; the exit code alone reports it.
    return kDone;
}

const char* ProjectCommands::UsageNew()
{
    return "tqadmin project-new DB CODE NAME [--categories 0,1] [--grade 0|1|2] [--reinit]";
}

const char* ProjectCommands::UsageDelete()
{
    return "tqadmin project-delete DB NUMBER";
}
