#include "import/InvestigationSource.h"

#include "db/CADORecordset.h"
#include "db/DbErrorTranslator.h"
#include "db/GlobalConnections.h"
#include "db/QueryRows.h"
#include "import/ImportRules.h"
#include "import/SourceDatabaseLoader.h"
#include "platform/AppProfile.h"
#include "platform/AsciiText.h"
#include "platform/IFileChooser.h"
#include "platform/IFolderChooser.h"
#include "platform/IMessageService.h"
#include "platform/IProjectChooser.h"
#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramTitle.h"
#include "platform/ShellServices.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace
{
// Where the profile keeps the folder of the investigation database chosen last.
const char* const kSourceFolderPurpose = "SourceDatabase";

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

bool InvestigationSource::IsEdition9(const std::string& edition)
{
    return AsciiText::equalsNoCase(edition, "QUIRN9.0(工勘版)");
}

Status InvestigationSource::OpenInvestigationSource(const std::string& file)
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
    m_session.sourceEdition = GetSourceEdition(*m_session.source);
    return Status::Ok();
}

void InvestigationSource::CloseInvestigationSource()
{
    CloseSourceConnection();
    m_session.source = nullptr;
}

CADODataBase& InvestigationSource::SourceDatabase() const
{
    if (m_session.source)
        return *m_session.source;
    static CADODataBase closed;
    return closed;
}

std::string InvestigationSource::GetSourceEdition(const CADODataBase& source)
{
    return editionOf(source);
}

std::string InvestigationSource::NoProjectText(const std::string& file, const std::string& why)
{
    return "不能从数据库 " + file + " 导入: " + why;
}

Status InvestigationSource::ListInvestigationProjects(std::vector<std::string>& codes, std::vector<std::string>& names,
                                                      std::vector<int32_t>& indexes, std::vector<int>& flags,
                                                      std::vector<std::string>* refusals)
{
    QueryRows rows(SourceDatabase(), "Select * from x_GongCheng ORDER BY GCBZ,GCSY,rowid");
    if (!rows.ok()) {
        // The copy holds the source's tables as they were read: without x_GongCheng the file is
        // no investigation database (or one of another product), not a damaged one.
        QueryRows
            table(SourceDatabase(),
                  "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'x_GongCheng' COLLATE NOCASE");
        if (SourceDatabase().IsOpen() && table.ok() && table.integer(0, 0) == 0)
            return Status::Error("其中没有勘察工程(没有工程表x_GongCheng)");
        return Status::Error("无法读取勘察数据库的工程表(x_GongCheng)");
    }
    if (rows.empty())
        return Status::Error("其中没有勘察工程(工程表x_GongCheng中没有记录)");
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
    return Status::Ok();
}

bool InvestigationSource::LoadInvestigationProjects(const CADODataBase& source, std::string& sourceIndex,
                                                    std::string& standard)
{
    DbValue index, flag;
    if (!firstProjectOf(source, index, flag))
        return false;
    sourceIndex = index.toText();
    standard = flag.toText();
    return true;
}

std::string InvestigationSource::ReadIniProjectNumber(const std::string& folder)
{
    return projectInfo(folder, "GCInfo", "GCBH");
}

std::string InvestigationSource::ReadIniProjectName(const std::string& folder)
{
    return projectInfo(folder, "GCInfo", "GCMC");
}

std::string InvestigationSource::GetProjectDatabasePath(const std::string& folder)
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

bool InvestigationSource::CheckProjectFolder(const std::string& folder, WorkPathProject& project, std::string* refused)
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

bool InvestigationSource::ScanWorkPath(const std::string& workPath)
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
    if (!refusedAll.empty() && m_session.messages)
        m_session.messages->messageBox("以下工程的数据库已损坏或无法读取，未列出:" + refusedAll, "警告",
                                       IMessageService::Buttons::Ok, IMessageService::Icon::Warning);
    if (m_arrProjectFolders.empty()) {
        if (m_session.messages)
            m_session.messages->messageBox("该工作路径下不存在合法工程！", kProgramTitle);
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

void InvestigationSource::SortProjectsByTime()
{
    int counter = -1;
    for (WorkPathProject& project : m_arrProjectFolders) {
        // The investigation product keys its times by name^code^folder.
        const std::string key = project.name + "^" + project.code + "^" + fs::path(project.folder).filename().string();
        // Mend: a time that is present but empty counts as none.
        project.time = IniFile::GetPrivateProfileInt("TIME", key, counter--, m_strAllGcIniPath);
    }
    std::stable_sort(m_arrProjectFolders.begin(), m_arrProjectFolders.end(),
                     [](const WorkPathProject& a, const WorkPathProject& b) { return a.time > b.time; });
}

// ---- Choosing the source ----

int InvestigationSource::ChooseInvestigationSource()
{
    const int chosen = m_nSourceMode == 0 ? SelectWorkPath() : SelectInvestigationDatabase();
    if (chosen == 0 || SelectInvestigationProject() != 1) {
        CloseInvestigationSource();
        return 0;
    }
    if (m_nSourceProjectIndex >= 0)
        return 1;
    // Mend: a listed project without a number (GCSY) was chosen and nothing happened, not a word.
    // The same for a number the import cannot use (beyond 32 bits), which the list names.
    const std::string& refusal = m_strSourceRefusal;
    if (m_session.messages)
        m_session.messages->messageBox(refusal.empty() || refusal == ImportRules::kNoProjectNumber
                                           ? "所选勘察工程没有工程序号，不能导入!"
                                           : "所选勘察工程不能导入：" + refusal + "。",
                                       "警告", IMessageService::Buttons::Ok, IMessageService::Icon::Warning);
    return 0;
}

int InvestigationSource::SelectWorkPath()
{
    using Msg = IMessageService;
    CloseInvestigationSource();
    const std::string settings = cadProgramFile("yxq.ini").string();
    // Mend: "C:\" means nothing here; a first choice starts in the user's home folder.
    const std::string start =
        IniFile::GetPrivateProfileString("PATH", "KCWORKPATH", UserFolders::home().string(), settings, 512);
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
    if (!saved && m_session.messages)
        m_session.messages->messageBox("无法保存工作路径: " + saved.message(), "警告", Msg::Buttons::Ok,
                                       Msg::Icon::Warning);
    return 1;
}

int InvestigationSource::SelectInvestigationDatabase()
{
    using Msg = IMessageService;
    // Mend: the process's current folder is left alone (the report export writes its transfer file there).
    const fs::path start = cadProgramFile("Database");
    std::error_code ec;
    fs::create_directories(start, ec);
    IFileChooser::Request request;
    request.title = "选择工程地质勘察数据库";
    // The folder of the database chosen last; the program's database folder before the first choice.
    request.folder = AppProfile::GetLastFolder(kSourceFolderPurpose, start.string());
    request.fileName = "PXQUIRN1.mdb";
    request.defaultExtension = "*.mdb";
    // Mend: the filter offered Access files only ("Sorvig数据库|*.mdb| 数据库文件 (*.mdb)|*.mdb|All
    // Files (*.*)|*.*||"), so a SQLite investigation database, which the import reads too, was
    // hidden; both kinds are listed, under the first entry and each under its own.
    request.filter = "Sorvig数据库|*.mdb;*.db| 数据库文件 (*.mdb)|*.mdb| 数据库文件 (*.db)|*.db|All Files (*.*)|*.*||";
    std::string file;
    if (!m_pFileChooser || !m_pFileChooser->ChooseFile(request, file))
        return 0;
    // A folder that cannot be kept only means the next choice starts elsewhere; the user learns it.
    if (Status kept = AppProfile::WriteLastFolder(kSourceFolderPurpose, file); !kept && m_session.messages)
        m_session.messages->messageBox("无法保存数据库所在的文件夹: " + kept.message(), "警告", Msg::Buttons::Ok,
                                       Msg::Icon::Warning);
    auto refuse = [this](const std::string& why) {
        CloseInvestigationSource();
        if (m_session.messages)
            m_session.messages->messageBox("连接数据库失败!" + why, "警告", Msg::Buttons::Ok, Msg::Icon::Warning);
        return 0;
    };
    // Mend: a file that could not be read (damaged, or no database) got the bare message; it now
    // says which file and why.
    Status opened = OpenInvestigationSource(file);
    if (!opened)
        return refuse("\n" + opened.message());
    m_arrProjectFolders.clear();
    Status listed = ListInvestigationProjects(m_arrSourceCodes, m_arrSourceNames, m_arrSourceIndexes, m_arrSourceFlags,
                                              &m_arrSourceRefusals);
    if (!listed) {
        // Mend: a file that reads but holds no investigation project was only said to fail to
        // connect; the user now also learns which file and that it holds no project.
        return refuse("\n" + NoProjectText(file, listed.message()));
    }
    return 1;
}

int InvestigationSource::SelectInvestigationProject()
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
        if (m_session.messages)
            m_session.messages->messageBox("数据库连接失败！\n" + opened.message(), kProgramTitle);
        return 2;
    }
    return 1;
}

// ---- The chosen project ----

Status InvestigationSource::ReadCollarElevationRange(double& lowest, double& highest)
{
    if (!m_session.source || !m_session.source->IsOpen())
        return Status::Error("勘察数据库没有打开");
    CADORecordset rs(m_session.source);
    if (!rs.Open("Select Min(ZKBG) AS ZK_MIN, Max(ZKBG) AS ZK_MAX from z_ZuanKong Where GCSY=?",
                 CADORecordset::openQuery, {m_nSourceProjectIndex}) ||
        rs.GetRecordCount() == 0)
        return Status::Error("无法读取勘察数据库的钻孔表(z_ZuanKong)：" +
                             DbErrorTranslator::Description(rs.GetLastErrorString()));
    // Mend: an elevation that was text or not finite was written as 0 or inf into the project.
    // A number column holds numbers; text sorts after them, so Max finds it.
    double bounds[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const DbValue value = rs.GetValue(i);
        if (value.type() == DbValue::Type::Null)
            continue;
        const bool number = value.type() == DbValue::Type::Integer || value.type() == DbValue::Type::Real;
        if (!number || !std::isfinite(value.toDouble()))
            return Status::Error("勘察数据库钻孔表(z_ZuanKong)中孔口高程(ZKBG)的值" +
                                 (number ? value.toText() + "不是有限的数值" : "“" + value.toText() + "”不是数值"));
        bounds[i] = NumberFormat::RoundDecimal(value.toDouble(), 3);
    }
    lowest = bounds[0];
    highest = bounds[1];
    return Status::Ok();
}
