#pragma once
// CProjectDataTool: the program's service object for a project as a whole in the fee database.
// It maps table commands to table titles and back, keeps the project records (one g_GongCheng row
// per work category), gives a project its own copy of the library's template rows, finds library
// items by their descriptions, renumbers sequence columns, and (the import side) brings a project's
// data over from the investigation source database.
//
// The tool is a thin facade: each method forwards to the part that does the work (ProjectRecords,
// LibraryCopy and LibraryLookups in db/; InvestigationSource and InvestigationImport here), turns
// the part's Status into the 0/1, bool or message it has always given, and keeps the members
// callers set under their old names as references to the parts' fields.
//
// It holds no connection of its own: it works on the session it is given (FeeSession: the fee
// database, the investigation source, the target project, its categories, the options, the
// message service and the progress display), which the owner builds for one command and which
// outlives the tool. It never reads the program's globals, except the table-command look-ups
// (the title lists and open flags of db/ProjectCatalogueLists) and the two static readers of the
// source (GetSourceEdition, LoadInvestigationProjects), which read the program's source connection.
//
// Project numbers: -1 marks the template (standard library) rows, -2 means "no project". No routine
// here writes rows of a project below 0.

#include "db/CategoryFlags.h"
#include "db/FeeSession.h"
#include "db/LibraryCopy.h"
#include "db/LibraryLookups.h"
#include "db/ProjectRecords.h"
#include "import/InvestigationImport.h"
#include "import/InvestigationSource.h"
#include "platform/Status.h"

#include <cstdint>
#include <string>
#include <vector>

class CADORecordset;
class IFileChooser;
class IFolderChooser;
class IMessageService;
class IProgress;
class IProjectChooser;

class CProjectDataTool
{
    // The parts that do the work, declared first: the members below refer to their fields.
    FeeSession& m_session;
    ProjectRecords m_records;
    LibraryCopy m_library;
    LibraryLookups m_lookups;
    InvestigationSource m_source;
    InvestigationImport m_import;

public:
    // session must outlive the tool; the tool reads and writes its fields.
    explicit CProjectDataTool(FeeSession& session);
    ~CProjectDataTool();
    CProjectDataTool(const CProjectDataTool&) = delete;
    CProjectDataTool& operator=(const CProjectDataTool&) = delete;

    // ---- Table commands and titles (see db/ProjectCatalogueLists.h for the four ranges) ----

    // The first command id whose title equals title exactly (case counts), searching the data,
    // statistics, user and standard ranges in that order, each upwards; TableCommand::NotFound
    // (32861) when no title matches.
    static int FindTableCommandId(const std::string& title);
    // The title of a command id; "" when the id lies in no range.
    static std::string GetTableTitle(int commandId);
    // The open flag of a command id (1 while its window is open); 1 when the id lies in no range.
    static int IsTableOpen(int commandId);

    // ---- Project records ----

    // The number of the first project whose code is the same code (SameProjectCode, one rule):
    // bFound = 1 and that number. Otherwise bFound = 0 and the next free number (highest project
    // number + 1; 0 when there is no project yet). Template rows are never matched and never give
    // a number. Returns -2 with bFound = 0 only when g_GongCheng cannot be read: the caller must
    // then report the failure and create nothing.
    int LoadProjectNumbers(const std::string& code, int& bFound);

    // Deletes the g_GongCheng rows of a project, as re-initialising an existing code does before
    // the template copy (the project's data rows stay). Numbers below 0 are left alone (result 1).
    // On failure shows "删除工程失败！" and returns 0; 1 otherwise.
    int DeleteProject(int number, IMessageService& messages);

    // Deletes the project from every table that has a GongChengXuHao column, in one transaction,
    // as the Open dialog's delete command promises. Numbers below 0 are left alone (result 1). On
    // failure nothing is deleted, "删除工程失败！" and the database's reason are shown and the
    // result is 0.
    int DeleteProjectCompletely(int number, IMessageService& messages);

    // Fills list with the projects other than the template, one entry per code (codes compared
    // without regard to case; the values of the project's first row in number order), and sets
    // flags to the categories used by any project (all 16 entries cleared first; categories
    // outside 0 to 14 are ignored). When g_GongCheng cannot be read shows "打开g_GongCheng失败!"
    // and leaves list and flags as they were.
    void LoadProjectList(ProjectList& list, CategoryFlags& flags, IMessageService& messages);

    // Writes the five values into every g_GongCheng row of the project, adds a row (code and name
    // of an existing row) for each chosen category 0 to 14 that has none, deletes the row of each
    // category not chosen, then does the same with the keys of g_GongChengCommon. Nothing happens
    // for a project without g_GongCheng rows. All in one transaction: false (nothing saved) when a
    // write fails.
    bool SaveProjectRecords(int number, double QiWen, double QiShiGaoCheng, double ZhongZhiGaoCheng, double TouZeE,
                            int YTDengJi, const CategoryFlags& flags);

    // Sets flags from the project's g_GongCheng rows (all 16 cleared, then one per category 0 to
    // 14 found). Leaves flags unchanged when the project has no rows or the table cannot be read;
    // the latter is shown through the session's message service (ProjectTableReadError).
    void GetProjectStandard(int number, CategoryFlags& flags);
    // As GetProjectStandard, but a table that cannot be read is an error that says why (the disk,
    // a damaged file), never taken for a project without rows.
    Status ReadProjectStandard(int number, CategoryFlags& flags);
    // "读取工程记录(g_GongCheng)失败！" and the reason kept in lastError (a connection's or a
    // recordset's error text): what the user reads when the project table cannot be read.
    static std::string ProjectTableReadError(const std::string& lastError);

    // ---- Library rows from template rows (for the session's project) ----

    // Replaces the target project's rows of one category of table with copies of the template
    // rows (GongChengXuHao -1) of that category, in one transaction. Columns of the types
    // small/tiny/long integer, single, double and text are copied (an empty text becomes null);
    // other columns get their defaults. 1 when the copy was made. 0 when the fee database is not
    // open, the target is not a project, the table is not a library table, the category has no
    // template rows, or a write fails: the project's rows then stay as they were. A caller's
    // recordset on the same table (the table editor's grid) is moved on by one row per row copied;
    // the caller requeries it afterwards.
    int CopyTemplateRows(const std::string& table, int category, CADORecordset* callerRecordset);

    // The project records and library rows of every chosen category: g_GongCheng and
    // g_GongChengCommon for each; for category 0 the fourteen field-work library tables, for
    // category 1 the laboratory item and technical-ratio tables. All in one transaction (a
    // savepoint inside the caller's): the first copy that fails ends it and none of its copies
    // stays; the error names that table and the database's reason. A library table without
    // template rows of the category is no failure (the project gets none, as the standard library
    // has none), g_GongCheng is.
    Status InitProjectLibrary(const CategoryFlags& flags);
    // The base-price tables of categories 0 (five tables) and 1 (six tables), as above.
    Status InitProjectBasePrices(const CategoryFlags& flags);

    // The New project dialog's set-up of a project and the one way a project is created (see
    // ProjectRecords); CreateProject leaves the new number in the session's projectNo.
    Status InitNewProject(const NewProjectValues& values, const CategoryFlags& flags, IProgress* status);
    Status CreateProject(const NewProjectValues& values, const CategoryFlags& flags, bool reinitialise,
                         IProgress* status, int& number);

    // ---- Library item look-ups ----

    // ShiYanXiangMuXuHao of the first u_ShiNeiSYXM row of the project and category whose
    // XiangMuMiaoShu1 equals d1 and, only when d2 is not empty, whose XiangMuMiaoShu2 equals d2
    // (both trimmed, letter case ignored). -1 when none matches, its number is null, or the query
    // fails. Shows nothing.
    int FindLabTestItem(const std::string& d1, const std::string& d2, int32_t project, int category);
    // The same on u_KanChaLX (LeiXingMiaoShu1, LeiXingMiaoShu2), returning XuHao.
    int FindInvestigationType(const std::string& d1, const std::string& d2, int32_t project, int category);

    // ---- Renumbering (rows of the session's project, all categories) ----

    // Gives column the values 1, 2, 3 ... in the order of orderBy (one or more column names; ties
    // keep the order of insertion). Two passes: first every row goes above the old maximum, then
    // to 1..n, so no two rows share a number at any moment (a unique index stays satisfied). One
    // transaction: false with the old numbers kept when a write fails or the target is no project.
    bool RenumberColumn(const std::string& table, const std::string& column, const std::string& orderBy);
    // The same per group: with a group column, every distinct group value other than null and -1
    // is numbered from 1 apart (rows whose group is null or -1 keep their numbers); with an empty
    // group column the whole project is one group. Rows are taken in the order of orderColumn.
    bool RenumberColumnByGroup(const std::string& table, const std::string& groupColumn,
                               const std::string& orderColumn, const std::string& numberColumn);

    // ---- Import side (import/): an investigation project into the session's project ----
    //
    // The owner sets the source fields below (m_nSourceProjectIndex, m_nSourceMode, the choosers,
    // ...) before it calls an import method. Each method is that of InvestigationSource (the
    // source, its choice and the chosen project) or of InvestigationImport (the sequences, the
    // steps and the summary), where its contract is written; where the part reports a Status,
    // the tool gives its bool (true when ok).

    static int FindInStringArray(const std::string& text, const std::vector<std::string>& array, int& index);
    // value printed with decimals places and read back: the program's one rounding helper
    // (shortest decimal text, half away from zero), so RoundTo(101.2345, 3) == 101.235.
    static double RoundTo(double value, int decimals);
    static std::string NormalizeLayerCode(const std::string& code);

    // The collar elevations of the chosen source project (ReadCollarElevationRange); both stay
    // unchanged, and nothing is said, when they cannot be read.
    void GetCollarElevationRange(double* lowest, double* highest);
    Status ReadCollarElevationRange(double& lowest, double& highest);

    // -- The source --
    Status OpenInvestigationSource(const std::string& file);
    void CloseInvestigationSource();
    // The edition, and the first project, of the program's source connection.
    static std::string GetSourceEdition();
    static bool LoadInvestigationProjects(std::string& sourceIndex, std::string& standard);
    static bool IsEdition9(const std::string& edition);
    int ChooseInvestigationSource();
    int SelectWorkPath();
    int SelectInvestigationDatabase();
    int SelectInvestigationProject();
    // False when the source holds no project it can list; why (when given) receives the reason
    // (InvestigationSource::NoProjectText tells it with the file).
    bool ListInvestigationProjects(std::vector<std::string>& codes, std::vector<std::string>& names,
                                   std::vector<int32_t>& indexes, std::vector<int>& flags,
                                   std::vector<std::string>* refusals = nullptr, std::string* why = nullptr);
    bool ScanWorkPath(const std::string& workPath);
    static bool CheckProjectFolder(const std::string& folder, WorkPathProject& project, std::string* refused = nullptr);
    static std::string ReadIniProjectNumber(const std::string& folder);
    static std::string ReadIniProjectName(const std::string& folder);
    static std::string GetProjectDatabasePath(const std::string& folder);
    void SortProjectsByTime();

    // -- The import --
    void ImportInvestigationData();
    void MatchProjectToInvestigation();
    int RunFullImportSequence(bool withElevations = false);
    int RunTableImportSequence(const std::string& title);
    void ImportSoilLayers();
    void ImportBoreholes();
    void ImportTestPits();
    void ImportSamplesV9();
    void ImportSamples();
    void ImportSptTests();
    void ImportDynamicPenetrationTests();
    void ImportCptTestsMerged();
    void ImportCptTests(const std::string& sourceTable, int kind);
    void ImportVaneShearTests();
    void ImportLabTestsV9();
    void ImportLabTests();
    void ImportHighPressureConsolidationTests();
    void ImportConsolidationTests();
    void ImportCollapsibilityTests();
    void ImportDirectShearTests();
    void ImportTriaxialTests();
    void ImportExpansiveSoilTests();
    void ImportWaterAnalyses();
    void ImportGrainSizeTests();
    bool DeleteMergedCptRows();
    bool MergeCptSourceRows();
    void SplitBoreholeSegmentsByProbes();
    void SplitInSituSegmentsByProbes();
    void TruncateInSituBelowLayers();
    double GetTestHoleLayerBottom(int testNumber);
    bool BuildLayerDepthMap();
    bool UpdateProjectFromInvestigation(const std::string& code, const std::string& name);
    int ConfirmMissingItem(const std::string& title, const std::string& item, const std::string& subItem);
    void ReportImportFailures();

    // ---- Members (set by the owner where said) ----

    // The source part's choice under the names the callers have always used (see
    // InvestigationSource): the offered projects, the work path's folders, the chosen project, how
    // it is chosen.
    std::vector<std::string>& m_arrSourceCodes;
    std::vector<std::string>& m_arrSourceNames;
    std::vector<int32_t>& m_arrSourceIndexes;
    std::vector<int>& m_arrSourceFlags;
    std::vector<std::string>& m_arrSourceRefusals;
    std::string& m_strAllGcIniPath;
    std::vector<WorkPathProject>& m_arrProjectFolders;
    std::string& m_strSourceCode;
    std::string& m_strSourceName;
    std::string& m_strSourceRefusal;
    int& m_nSourceMode;
    IFolderChooser*& m_pFolderChooser;
    IFileChooser*& m_pFileChooser;
    IProjectChooser*& m_pProjectChooser;
    int& m_nSourceProjectIndex;
    // The project the imports write into and the renumbering works on: the session's projectNo.
    int& m_nTargetProjectNo;

    // The import part's state under the same names (see InvestigationImport): the layer map, how
    // the project dialog was opened, the current project's code and name, the failed steps and
    // the rows left out since the last summary.
    std::vector<LayerDepthRecord>& m_arrLayerDepths;
    LayerTypeMap& m_mapLayerIndex;
    int& m_bLayerMapBuilt;
    int& m_nProjectOpenMode;
    std::string& m_strCurProjectCode;
    std::string& m_strCurProjectName;
    std::vector<std::string>& m_arrImportFailures;
    std::vector<std::string>& m_arrImportNotes;
};
