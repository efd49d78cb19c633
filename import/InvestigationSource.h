#pragma once
// InvestigationSource: the investigation source an import reads. A source is a private in-memory
// copy of the chosen database file, opened as the program's one source connection and made the
// session's source; a work path is a folder of the investigation product with one sub-folder (and
// one database) per project. The part lets the user choose a work path or a database file and
// then one of its projects, and keeps what was offered and what was chosen.

#include "db/FeeSession.h"
#include "platform/Status.h"

#include <cstdint>
#include <string>
#include <vector>

class CADODataBase;
class IFileChooser;
class IFolderChooser;
class IProjectChooser;

// One project folder of an investigation work path.
struct WorkPathProject
{
    // Project name (GCMC) and code (GCBH) from the folder's "ProjectInfo.ini".
    std::string name;
    std::string code;
    // Full path of the project folder.
    std::string folder;
    // The project's database file as found on disk (CURDB and CURMDB of "ProjectInfo.ini").
    std::string database;
    // GCSY and GCBZ of the first x_GongCheng row of that database; GCSY -1 when the project
    // cannot be imported, refusal then says why ("工程序号 4294967303 超出范围").
    int32_t sourceIndex = -1;
    int standard = -1;
    std::string refusal;
    // Last use from the work path's "ALLGC.ini" (larger is more recent); folders without one
    // count -1, -2, ... in scan order.
    int time = 0;
};

class InvestigationSource
{
public:
    // session must outlive the part; the part sets its source.
    explicit InvestigationSource(FeeSession& session) : m_session(session) {}

    // Opens the investigation source on file: its private copy becomes the session's source (the
    // program's source connection, flag set) and the session's sourceEdition its edition. A source open
    // before is closed first. On failure the source stays closed and the error says why.
    Status OpenInvestigationSource(const std::string& file);
    // Closes the investigation source when it is open; the session then has none.
    void CloseInvestigationSource();
    // The session's source, or a connection that is not open (every query on it fails) while the
    // session has none.
    CADODataBase& SourceDatabase() const;
    // The edition text of source (field version of the first row of table version); "" when
    // there is none or the query fails.
    static std::string GetSourceEdition(const CADODataBase& source);
    // True when edition is "QUIRN9.0(工勘版)", letter case ignored.
    static bool IsEdition9(const std::string& edition);

    // The source chooser of m_nSourceMode (work folder 0, database file otherwise), then the
    // project list. 1 when a project with a number was chosen and its source is open
    // (m_nSourceProjectIndex, m_strSourceCode and m_strSourceName tell which); 0 otherwise, the
    // source then closed when the choice failed. Tells the user through the session's message
    // service why a chosen project cannot be imported.
    int ChooseInvestigationSource();
    // Lets the user choose a work folder of the investigation product and collects its valid
    // projects. Nonzero when a folder with at least one valid project was chosen; 0 when cancelled
    // or none was found ("该工作路径下不存在合法工程！").
    int SelectWorkPath();
    // Lets the user choose an investigation database file, connects the investigation source and
    // reads its edition and project list. Nonzero on success; 0 when cancelled or the connection or
    // list fails ("连接数据库失败!").
    int SelectInvestigationDatabase();
    // Lets the user pick one of the offered projects and opens the investigation source on it.
    // 1 on success; 2 on cancel or failure ("数据库连接失败！").
    int SelectInvestigationProject();

    // The projects of the open source's x_GongCheng (ordered by GCBZ, GCSY) appended to the four
    // lists: code and name trimmed, a null GCBZ as -1. A project whose GCSY is no number from 0
    // to 2147483647 (null, 2^32+7, 7.5) cannot be imported: its index is -1 and refusals (when
    // given) receives why; "" for the others. An error when the query fails or finds no project,
    // saying which ("其中没有勘察工程(...)" for a source without x_GongCheng or without rows in it).
    Status ListInvestigationProjects(std::vector<std::string>& codes, std::vector<std::string>& names,
                                     std::vector<int32_t>& indexes, std::vector<int>& flags,
                                     std::vector<std::string>* refusals = nullptr);
    // Which file holds no project and why, when ListInvestigationProjects refused the database
    // file file for the reason why (the program puts "连接数据库失败!" before it; tqadmin prints it).
    static std::string NoProjectText(const std::string& file, const std::string& why);
    // GCSY and GCBZ of the first x_GongCheng row of source as texts ("" for null). False when the
    // query fails or finds no row.
    static bool LoadInvestigationProjects(const CADODataBase& source, std::string& sourceIndex, std::string& standard);

    // The valid project folders of a work path into m_arrProjectFolders, most recent first, and
    // the four lists. Folders whose database is damaged are named in one warning and left out.
    // False, after "该工作路径下不存在合法工程！", when there is no valid folder.
    bool ScanWorkPath(const std::string& workPath);
    // Whether folder holds a project of edition 9.0 with a project number: its "ProjectInfo.ini",
    // its database file and that database's first x_GongCheng row with a GCSY. project receives
    // what was found; a GCSY the import cannot use (2^32+7) is accepted with its refusal, so that
    // the list shows why it cannot be imported. Reads the database on its own: the investigation
    // source is not touched. When the database file is there but cannot be read (damaged),
    // refused, when given, receives the reason, which names the file.
    static bool CheckProjectFolder(const std::string& folder, WorkPathProject& project, std::string* refused = nullptr);
    // GCBH and GCMC of section GCInfo of the folder's "ProjectInfo.ini" ("" when missing).
    static std::string ReadIniProjectNumber(const std::string& folder);
    static std::string ReadIniProjectName(const std::string& folder);
    // The project's database, folder/CURDB/CURMDB of section DataBase of the folder's
    // "ProjectInfo.ini", each name found on disk without regard to letter case (the folders are
    // made on Windows). The path as written when a part is not found.
    static std::string GetProjectDatabasePath(const std::string& folder);
    // Orders m_arrProjectFolders by their times in "ALLGC.ini", most recent first; equal times
    // keep the scan order.
    void SortProjectsByTime();

    // The lowest and highest collar elevation (ZKBG of z_ZuanKong) of the source project
    // m_nSourceProjectIndex, each rounded to 3 decimals; a null counts as 0. An error saying why
    // (both then unchanged): the source closed, its holes unreadable, an elevation that is text or
    // not finite.
    Status ReadCollarElevationRange(double& lowest, double& highest);

    // ---- What was offered and chosen (set by the owner where said) ----

    // Investigation projects offered for import: code (GCBH), name (GCMC), index in the source
    // database (GCSY) and standard flag (GCBZ), parallel lists filled by the source chooser.
    std::vector<std::string> m_arrSourceCodes;
    std::vector<std::string> m_arrSourceNames;
    std::vector<int32_t> m_arrSourceIndexes;
    std::vector<int> m_arrSourceFlags;
    // Why each offered project cannot be imported (its index is then -1); "" when it can.
    std::vector<std::string> m_arrSourceRefusals;
    // Path of the work path's "ALLGC.ini" and its valid project folders (ScanWorkPath).
    std::string m_strAllGcIniPath;
    std::vector<WorkPathProject> m_arrProjectFolders;
    // GCBH and GCMC of the investigation project chosen for import.
    std::string m_strSourceCode;
    std::string m_strSourceName;
    // Why the chosen investigation project cannot be imported (m_arrSourceRefusals); "" when it can.
    std::string m_strSourceRefusal;
    // Mend: the numbers that steer an import were left unset, so an owner that forgot one made the
    // import read garbage.
    // 0: the import source is a work folder; otherwise an investigation database file. Set by the owner.
    int m_nSourceMode = 0;
    // How the source is chosen: the work folder, the database file and the project of the source.
    // Null choosers count as cancelled. Set by the owner.
    IFolderChooser* m_pFolderChooser = nullptr;
    IFileChooser* m_pFileChooser = nullptr;
    IProjectChooser* m_pProjectChooser = nullptr;
    // GCSY of the investigation project being imported; -1 none. Set by the import entry.
    int m_nSourceProjectIndex = -1;

private:
    FeeSession& m_session;
};

