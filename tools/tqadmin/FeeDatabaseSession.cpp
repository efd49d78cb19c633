#include "tools/tqadmin/FeeDatabaseSession.h"

#include "db/GlobalConnections.h"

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

bool FeeDatabaseSession::ParseInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool FeeDatabaseSession::FindProject(const std::string& numberOrCode, int& project, CategoryFlags& flags,
                                     std::ostream& err)
{
    CProjectDataTool tool;
    project = -2;
    if (!ParseInt(numberOrCode, project)) {
        int found = 0;
        project = tool.LoadProjectNumbers(numberOrCode, found);
        // Mend: a table that could not be read (a full disk, a damaged file) was reported as a
        // missing project.
        if (!found && project == -2) {
            err << CProjectDataTool::ProjectTableReadError(g_Databases[2].GetLastErrorString()) << "\n";
            return false;
        }
        if (!found) {
            err << "工程 " << numberOrCode << " 不存在。\n";
            return false;
        }
    }
    flags.fill(0);
    if (Status read = tool.ReadProjectStandard(project, flags); !read) {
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
