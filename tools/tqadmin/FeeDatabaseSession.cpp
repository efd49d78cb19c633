#include "tools/tqadmin/FeeDatabaseSession.h"

#include "db/CADORecordset.h"
#include "db/GlobalConnections.h"
#include "db/ProjectCatalogueSql.h"
#include "db/ProjectRecords.h"

#include <charconv>

FeeDatabaseSession::FeeDatabaseSession(const std::string& path)
{
    std::string connection;
    // The investigation-source builder takes a given path; its text is the program's format.
    BuildConnectionString(0, connection, path.c_str());
    m_open = g_Databases[2].OpenFeeDatabase(connection);
    g_bDatabaseOpen[2] = m_open ? 1 : 0;
}

FeeDatabaseSession::~FeeDatabaseSession()
{
    g_Databases[2].Close();
    g_bDatabaseOpen[2] = 0;
}

namespace
{
std::function<void()> g_beforeProjectWrite;
}

void FeeDatabaseSession::SetBeforeProjectWrite(std::function<void()> hook)
{
    g_beforeProjectWrite = std::move(hook);
}

FeeSession FeeDatabaseSession::Session(IMessageService* messages, IProgress* progress)
{
    FeeSession session(g_Databases[2]);
    session.beforeProjectWrite = g_beforeProjectWrite;
    session.options = StatOptions::ReadFromIni();
    session.messages = messages;
    session.progress = progress;
    return session;
}

bool FeeDatabaseSession::ParseInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool FeeDatabaseSession::ResolveProject(FeeSession& session, const std::string& numberOrCode, int& project,
                                        std::ostream& err)
{
    project = -2;
    int codeProject = -2;
    bool byCode = false;
    // Mend: a table that could not be read (a full disk, a damaged file) was reported as a
    // missing project.
    if (!ProjectRecords(session).LoadProjectNumbers(numberOrCode, codeProject, byCode)) {
        err << ProjectRecords::ProjectTableReadError(session.fee.GetLastErrorString()) << "\n";
        return false;
    }
    int number = -2;
    std::string numberCode;
    bool numberExists = false;
    if (ParseInt(numberOrCode, number)) {
        CADORecordset rs(&session.fee);
        if (!rs.Open("Select GCBH from g_GongCheng Where GongChengXuHao=? ORDER BY BiaoZhunXuHao, rowid",
                     CADORecordset::openQuery, {number})) {
            err << ProjectRecords::ProjectTableReadError(rs.GetLastErrorString()) << "\n";
            return false;
        }
        numberExists = rs.GetRecordCount() > 0;
        if (numberExists && !rs.IsFieldNull("GCBH"))
            rs.GetFieldValue("GCBH", numberCode);
    }
    // Mend: a text that is the number of one project and the code of another chose the number
    // silently; a delete or a report of the wrong project is worse than a refusal.
    if (numberExists && byCode && codeProject != number) {
        err << "“" << numberOrCode << "”既可以是序号为 " << number << " 的工程（编号 " << numberCode
            << "），也可以是编号为 " << numberOrCode << " 的工程（序号 " << codeProject
            << "），不能确定是哪一个工程。\n";
        return false;
    }
    if (numberExists) {
        project = number;
    } else if (byCode) {
        project = codeProject;
        numberCode = numberOrCode;
        CADORecordset rs(&session.fee);
        if (rs.Open("Select GCBH from g_GongCheng Where GongChengXuHao=? ORDER BY BiaoZhunXuHao, rowid",
                    CADORecordset::openQuery, {project}) &&
            rs.GetRecordCount() > 0 && !rs.IsFieldNull("GCBH"))
            rs.GetFieldValue("GCBH", numberCode);
    } else {
        // Mend: a project number that no project has was taken as it stood (a delete of it did
        // nothing and reported success).
        err << "工程 " << numberOrCode << " 不存在。\n";
        return false;
    }
    // What the command's routines check, under their write lock, before they write into it.
    session.projectNo = project;
    session.projectCode = ProjectCatalogueSql::TrimBlanks(numberCode);
    return true;
}

bool FeeDatabaseSession::FindProject(FeeSession& session, const std::string& numberOrCode, int& project,
                                     CategoryFlags& flags, std::ostream& err)
{
    if (!ResolveProject(session, numberOrCode, project, err))
        return false;
    flags.fill(0);
    if (Status read = ProjectRecords(session).ReadProjectStandard(project, flags); !read) {
        err << read.message() << "\n";
        return false;
    }
    bool anyCategory = false;
    for (int i = 0; i < 15; ++i)
        anyCategory = anyCategory || flags[static_cast<std::size_t>(i)] != 0;
    if (project < 0 || !anyCategory) {
        err << "工程 " << numberOrCode << " 不存在或没有工程记录。\n";
        return false;
    }
    return true;
}
