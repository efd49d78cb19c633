// The import side of CProjectDataTool, first part: the investigation source. A source is a private
// in-memory copy of the chosen database file, opened as g_Databases[0]; a work path is a folder of
// the investigation product with one sub-folder (and one database) per project.

#include "import/CProjectDataTool.h"

#include "db/CADORecordset.h"
#include "db/GlobalConnections.h"
#include "import/ImportRules.h"
#include "db/QueryRows.h"
#include "import/SourceDatabaseLoader.h"
#include "platform/AsciiText.h"
#include "platform/IFileChooser.h"
#include "platform/IFolderChooser.h"
#include "platform/IMessageService.h"
#include "platform/IProjectChooser.h"
#include "platform/IniFile.h"
#include "platform/ShellServices.h"
#include "platform/UserFolders.h"
#include "platform/ProgramTitle.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

std::string g_strSourceEdition;

namespace fs = std::filesystem;

namespace
{
std::string editionOf(const CADODataBase& db)
{
    QueryRows rows(db, "select * from version ORDER BY rowid");
    if (!rows.ok() || rows.empty())
        return {};
    return rows.text(0, rows.column("version"));
}

bool firstProjectOf(const CADODataBase& db, DbValue& sourceIndex, DbValue& standard)
{
    QueryRows rows(db, "select * from x_GongCheng ORDER BY rowid");
    if (!rows.ok() || rows.empty())
        return false;
    standard = rows.value(0, rows.column("GCBZ"));
    sourceIndex = rows.value(0, rows.column("GCSY"));
    return true;
}

// A file or folder of dir named name, letter case ignored: folders made on Windows may spell
// their names otherwise than "ProjectInfo.ini" and CURDB say. dir/name when none is found.
fs::path childNoCase(const fs::path& dir, const std::string& name)
{
    std::error_code ec;
    if (fs::exists(dir / name, ec))
        return dir / name;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (AsciiText::equalsNoCase(it->path().filename().string(), name))
            return it->path();
    return dir / name;
}

// A file of the investigation program's folder ("yxq.ini", "Database"); without a program path it
// is looked for where the program keeps its own INI files.
fs::path cadProgramFile(const char* name)
{
    std::string folder;
    ReadCadProgramPath(folder);
    return folder.empty() ? IniFile::resolve(name) : fs::path(folder) / name;
}

std::string projectInfo(const std::string& folder, const char* section, const char* key)
{
    const fs::path ini = childNoCase(folder, "ProjectInfo.ini");
    return IniFile::GetPrivateProfileString(section, key, "", ini.string(), 500);
}
} // namespace

bool CProjectDataTool::IsEdition9(const std::string& edition)
{
    return AsciiText::equalsNoCase(edition, "QUIRN9.0(工勘版)");
}

Status CProjectDataTool::OpenInvestigationSource(const std::string& file)
{
    CloseInvestigationSource();
    SqliteHandle copy;
    Status loaded = SourceDatabaseLoader::Load(file, copy);
    if (!loaded)
        return loaded;
    // The program's one source connection: the app's later commands find it open there.
    m_session.source = OpenSourceConnection(std::move(copy), file);
    if (!m_session.source)
        return Status::Error("连接数据库失败!");
    g_strSourceEdition = GetSourceEdition();
    return Status::Ok();
}

void CProjectDataTool::CloseInvestigationSource()
{
    CloseSourceConnection();
    m_session.source = nullptr;
}

std::string CProjectDataTool::GetSourceEdition()
{
    return editionOf(g_Databases[0]);
}

bool CProjectDataTool::ListInvestigationProjects(std::vector<std::string>& codes, std::vector<std::string>& names,
                                                 std::vector<int32_t>& indexes, std::vector<int>& flags,
                                                 std::vector<std::string>* refusals)
{
    QueryRows rows(SourceDatabase(), "Select * from x_GongCheng ORDER BY GCBZ,GCSY,rowid");
    if (!rows.ok() || rows.empty())
        return false;
    const int code = rows.column("GCBH"), name = rows.column("GCMC");
    const int index = rows.column("GCSY"), flag = rows.column("GCBZ");
    for (size_t r = 0; r < rows.size(); ++r) {
        codes.push_back(rows.code(r, code));
        names.push_back(rows.code(r, name));
        // Mend: the number was cut to 32 bits, so 2^32+7 was listed and imported as project 7
        // (another project's rows, or none, which emptied the target).
        int32_t number = -1;
        const std::string refusal = ImportRules::SourceProjectNumber(rows.value(r, index), number);
        indexes.push_back(number);
        if (refusals)
            refusals->push_back(refusal);
        flags.push_back(int(rows.integer(r, flag, -1)));
    }
    return true;
}

bool CProjectDataTool::LoadInvestigationProjects(std::string& sourceIndex, std::string& standard)
{
    DbValue index, flag;
    if (!firstProjectOf(g_Databases[0], index, flag))
        return false;
    sourceIndex = index.toText();
    standard = flag.toText();
    return true;
}

std::string CProjectDataTool::ReadIniProjectNumber(const std::string& folder)
{
    return projectInfo(folder, "GCInfo", "GCBH");
}

std::string CProjectDataTool::ReadIniProjectName(const std::string& folder)
{
    return projectInfo(folder, "GCInfo", "GCMC");
}

std::string CProjectDataTool::GetProjectDatabasePath(const std::string& folder)
{
    fs::path path = folder;
    // CURDB may name nested folders the Windows way.
    std::string parts = projectInfo(folder, "DataBase", "CURDB");
    std::replace(parts.begin(), parts.end(), '\\', '/');
    for (const fs::path& part : fs::path(parts))
        if (!part.empty() && part != "/")
            path = childNoCase(path, part.string());
    return childNoCase(path, projectInfo(folder, "DataBase", "CURMDB")).string();
}

bool CProjectDataTool::CheckProjectFolder(const std::string& folder, WorkPathProject& project, std::string* refused)
{
    std::error_code ec;
    if (!fs::is_regular_file(childNoCase(folder, "ProjectInfo.ini"), ec))
        return false;
    project.folder = folder;
    project.name = ReadIniProjectName(folder);
    project.code = ReadIniProjectNumber(folder);
    // Mend: the file was looked for in one place (also directly in the folder) and opened in
    // another; the path checked is the path opened.
    project.database = GetProjectDatabasePath(folder);
    if (!fs::is_regular_file(project.database, ec))
        return false;
    SqliteHandle loadedCopy;
    Status loaded = SourceDatabaseLoader::Load(project.database, loadedCopy, {"version", "x_GongCheng"});
    if (!loaded) {
        if (refused)
            *refused = loaded.message();
        return false;
    }
    CADODataBase copy;
    DbValue sourceIndex, standard;
    if (!copy.OpenPrivateCopy(std::move(loadedCopy), project.database) || !firstProjectOf(copy, sourceIndex, standard))
        return false;
    // Mend: a project without a number read as project 0, whose import then wiped the target.
    if (sourceIndex.isNull())
        return false;
    // Mend: a number beyond 32 bits was cut (2^32+7 imported project 7); it is listed as one that
    // cannot be imported, with why.
    project.refusal = ImportRules::SourceProjectNumber(sourceIndex, project.sourceIndex);
    project.standard = standard.isNull() ? -1 : int(standard.toDouble());
    return IsEdition9(editionOf(copy));
}

bool CProjectDataTool::ScanWorkPath(const std::string& workPath)
{
    m_arrProjectFolders.clear();
    m_strAllGcIniPath = childNoCase(workPath, "ALLGC.ini").string();
    // Folders in name order, so that the scan order does not depend on the file system.
    std::vector<fs::path> folders;
    std::error_code ec;
    for (fs::directory_iterator it(workPath, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec))
            folders.push_back(it->path());
    std::sort(folders.begin(), folders.end());
    // Mend: at most 256 folders took part; now every folder does.
    std::string refusedAll;
    for (const fs::path& folder : folders) {
        WorkPathProject project;
        std::string refused;
        if (CheckProjectFolder(folder.string(), project, &refused))
            m_arrProjectFolders.push_back(project);
        else if (!refused.empty())
            refusedAll += "\n" + refused;
    }
    // Mend: a folder whose database could not be read was left out without a word; the user
    // learns which files are damaged, once for the whole scan, and the other folders are listed.
    if (!refusedAll.empty() && m_pMessages)
        m_pMessages->messageBox("以下工程的数据库已损坏或无法读取，未列出:" + refusedAll, "警告", IMessageService::Buttons::Ok,
                                IMessageService::Icon::Warning);
    if (m_arrProjectFolders.empty()) {
        if (m_pMessages)
            m_pMessages->messageBox("该工作路径下不存在合法工程！", kProgramTitle);
        return false;
    }
    SortProjectsByTime();
    for (const WorkPathProject& project : m_arrProjectFolders) {
        m_arrSourceNames.push_back(project.name);
        m_arrSourceCodes.push_back(project.code);
        m_arrSourceIndexes.push_back(project.sourceIndex);
        m_arrSourceFlags.push_back(project.standard);
        m_arrSourceRefusals.push_back(project.refusal);
    }
    return true;
}

void CProjectDataTool::SortProjectsByTime()
{
    int counter = -1;
    for (WorkPathProject& project : m_arrProjectFolders) {
        // The investigation product keys its times by name^code^folder.
        const std::string key =
            project.name + "^" + project.code + "^" + fs::path(project.folder).filename().string();
        // Mend: a time that is present but empty counts as none.
        project.time = IniFile::GetPrivateProfileInt("TIME", key, counter--, m_strAllGcIniPath);
    }
    std::stable_sort(m_arrProjectFolders.begin(), m_arrProjectFolders.end(),
                     [](const WorkPathProject& a, const WorkPathProject& b) { return a.time > b.time; });
}

// ---- Choosing the source ----

int CProjectDataTool::SelectWorkPath()
{
    using Msg = IMessageService;
    CloseInvestigationSource();
    const std::string settings = cadProgramFile("yxq.ini").string();
    // Mend: "C:\" means nothing here; a first choice starts in the user's home folder.
    const std::string start = IniFile::GetPrivateProfileString("PATH", "KCWORKPATH", UserFolders::home().string(),
                                                               settings, 512);
    IFolderChooser::Request request;
    request.title = "选择Sorvig9.0工作路径";
    request.startFolder = start;
    std::string folder;
    if (!m_pFolderChooser || !m_pFolderChooser->ChooseFolder(request, folder))
        return 0;
    if (!ScanWorkPath(folder))
        return 0;
    // Mend: a failed write of the last work path was not noticed; the user learns it, the import goes on.
    Status saved = IniFile::WritePrivateProfileString("PATH", "KCWORKPATH", folder, settings);
    if (!saved && m_pMessages)
        m_pMessages->messageBox("无法保存工作路径: " + saved.message(), "警告", Msg::Buttons::Ok, Msg::Icon::Warning);
    return 1;
}

int CProjectDataTool::SelectInvestigationDatabase()
{
    using Msg = IMessageService;
    // Mend: the process's current folder is left alone (the report export writes its transfer file there).
    const fs::path start = cadProgramFile("Database");
    std::error_code ec;
    fs::create_directories(start, ec);
    IFileChooser::Request request;
    request.title = "选择工程地质勘察数据库";
    request.folder = start.string();
    request.fileName = "PXQUIRN1.mdb";
    request.defaultExtension = "*.mdb";
    request.filter = "Sorvig数据库|*.mdb| 数据库文件 (*.mdb)|*.mdb|All Files (*.*)|*.*||";
    std::string file;
    if (!m_pFileChooser || !m_pFileChooser->ChooseFile(request, file))
        return 0;
    auto refuse = [this](const std::string& why) {
        CloseInvestigationSource();
        if (m_pMessages)
            m_pMessages->messageBox("连接数据库失败!" + why, "警告", Msg::Buttons::Ok, Msg::Icon::Warning);
        return 0;
    };
    // Mend: a file that could not be read (damaged, or no database) got the bare message; it now
    // says which file and why.
    Status opened = OpenInvestigationSource(file);
    if (!opened)
        return refuse("\n" + opened.message());
    m_arrProjectFolders.clear();
    if (!ListInvestigationProjects(m_arrSourceCodes, m_arrSourceNames, m_arrSourceIndexes, m_arrSourceFlags,
                                   &m_arrSourceRefusals))
        return refuse("");
    return 1;
}

int CProjectDataTool::SelectInvestigationProject()
{
    IProjectChooser::Offer offer;
    offer.codes = m_arrSourceCodes;
    offer.names = m_arrSourceNames;
    offer.sourceIndexes.assign(m_arrSourceIndexes.begin(), m_arrSourceIndexes.end());
    offer.standards = m_arrSourceFlags;
    offer.refusals = m_arrSourceRefusals;
    IProjectChooser::Choice choice;
    if (!m_pProjectChooser || !m_pProjectChooser->ChooseProject(offer, choice))
        return 2;
    m_nSourceProjectIndex = choice.sourceIndex;
    m_strSourceCode = choice.code;
    m_strSourceName = choice.name;
    m_strSourceRefusal = choice.row >= 0 && size_t(choice.row) < m_arrSourceRefusals.size()
                             ? m_arrSourceRefusals[size_t(choice.row)]
                             : std::string();
    // A database file is open already; a work path opens the chosen project's own database.
    if (m_arrProjectFolders.empty())
        return 1;
    // Mend: folders were found by "name_code", so two folders of one name and code both opened the
    // last one's database; the chosen row names its folder.
    if (choice.row < 0 || size_t(choice.row) >= m_arrProjectFolders.size())
        return 2;
    // Mend: the edition was that of the last folder scanned, not of the project chosen; it is
    // read from the chosen project's own database.
    Status opened = OpenInvestigationSource(m_arrProjectFolders[size_t(choice.row)].database);
    if (!opened) {
        if (m_pMessages)
            m_pMessages->messageBox("数据库连接失败！\n" + opened.message(), kProgramTitle);
        return 2;
    }
    return 1;
}
