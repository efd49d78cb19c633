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
// outlives the tool. It never reads the program's globals, except the two static readers of the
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
#include "platform/AsciiText.h"
#include "platform/Status.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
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

    // ---- Library rows from template rows (for the project m_nTargetProjectNo) ----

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

    // The work of the New project dialog once the code is settled and m_nTargetProjectNo set:
    // status "正在导入一般数据...", InitProjectLibrary, the dialog's values into every g_GongCheng
    // row of the project, status "正在导入基价数据......", InitProjectBasePrices. status (may be
    // null) receives the two texts through SetProgressText. One transaction (a savepoint inside
    // the caller's): the first failure ends it with nothing written, and the error says where and
    // why.
    Status InitNewProject(const NewProjectValues& values, const CategoryFlags& flags, IProgress* status);

    // The one way a project is created, by the project dialog and by "tqadmin project-new", as one
    // write transaction begun with BEGIN IMMEDIATE: waits once (the connection's busy timeout) for
    // another writer, then finds the number of values.code inside it (the next free one for a new
    // code, so creators running together each get their own), refuses an existing code unless
    // reinitialise is set (then its g_GongCheng rows are removed, its data rows stay), and gives
    // the project its records, library copy, base prices, the dialog's values and the grade
    // (InitNewProject). On success number and m_nTargetProjectNo receive the project's number.
    // On failure nothing is written, number is -2 and the error says that nothing was written,
    // where it failed and why (a locked database, a full disk: the database's reason in Chinese).
    // Without any chosen category it refuses before anything is read or changed.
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

    // ---- Renumbering (rows of m_nTargetProjectNo, all categories) ----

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

    // ---- Import side (import/): an investigation project into m_nTargetProjectNo ----
    //
    // The session gives the target project, its categories, the option YW_CUT_MORE, the message
    // service and the progress display; the owner sets the source fields below
    // (m_nSourceProjectIndex, m_nSourceMode, the choosers, ...) before it calls an import method.
    // The investigation source is the session's (SourceDatabase()): a private in-memory copy of
    // the chosen file, never the file itself. Only the two static readers of the source
    // (GetSourceEdition, LoadInvestigationProjects) read the program's source connection.
    //
    // Without a target project or without any chosen category every step refuses (named in the
    // summary) and nothing is written.
    //
    // Every importer and clean-up is one step: it runs in a savepoint of the fee database, and a
    // step that fails (a source query, a row the fee database refuses, a "No" to a missing library
    // item) is rolled back to the rows it had and named in m_arrImportFailures; the steps after it
    // still run. The sequences run their steps in one transaction and show one summary at the end.

    // 1 when an element of array equals text without regard to letter case (other characters,
    // Chinese ones included, compare byte for byte), with the position of the first such element
    // in index; 0 with index -1 otherwise (also for an empty array).
    static int FindInStringArray(const std::string& text, const std::vector<std::string>& array, int& index);

    // value printed with decimals places and read back: the program's one rounding helper
    // (shortest decimal text, half away from zero), so RoundTo(101.2345, 3) == 101.235.
    static double RoundTo(double value, int decimals);

    // A layer code as every importer keys it: trimmed, then a last "-"-separated part equal to
    // "0" dropped, at most twice and never the only part: "3-1-0" -> "3-1", "3-0-0" -> "3",
    // "3-10-0" -> "3-10", "0-0-0" -> "0"; "3-10", "20" and "3-2-1" stay. "" for an empty code.
    static std::string NormalizeLayerCode(const std::string& code);

    // The lowest and highest collar elevation (ZKBG of z_ZuanKong) of the source project
    // m_nSourceProjectIndex, each rounded to 3 decimals; a null counts as 0. Returns at once,
    // leaving both unchanged, while the investigation-source connection is closed, a query fails
    // or an elevation is no finite number.
    void GetCollarElevationRange(double* lowest, double* highest);
    // The same, saying why it could not read them (both then unchanged): the source closed, its
    // holes unreadable, an elevation that is text or not finite.
    Status ReadCollarElevationRange(double& lowest, double& highest);

    // -- The source --

    // Opens the investigation source on file: its private copy becomes the session's source (the
    // program's source connection, flag set) and g_strSourceEdition its edition. A source open
    // before is closed first. On failure the source stays closed and the error says why.
    Status OpenInvestigationSource(const std::string& file);
    // Closes the investigation source when it is open; the session then has none.
    void CloseInvestigationSource();
    // The edition text of the open source (field version of the first row of table version);
    // "" when there is none or the query fails.
    static std::string GetSourceEdition();
    // True when edition is "QUIRN9.0(工勘版)", letter case ignored.
    static bool IsEdition9(const std::string& edition);

    // Whole import for a project just created (New project mode only): ChooseInvestigationSource,
    // RunFullImportSequence, MatchProjectToInvestigation. On cancel or failure of the choice the
    // investigation-source connection is closed and nothing is imported.
    void ImportInvestigationData();
    // The source chooser of m_nSourceMode (work folder 0, database file otherwise), then the
    // project list. 1 when a project with a number was chosen and its source is open
    // (m_nSourceProjectIndex, m_strSourceCode and m_strSourceName tell which); 0 otherwise, the
    // source then closed when the choice failed.
    int ChooseInvestigationSource();
    // After an import of a new project: unless the investigation project's code equals the
    // project's (letter case ignored), asks "修改工程编号及工程名称使它和工程地质勘察对应的工程一致吗?"
    // and gives the project record the investigation project's code and name (Yes, unless another
    // project has that code) or keeps its own (No); the collar elevations are written either way.
    // m_strCurProjectCode and m_strCurProjectName follow a rename.
    void MatchProjectToInvestigation();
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
    // given) receives why; "" for the others. False when the query fails or finds no project.
    bool ListInvestigationProjects(std::vector<std::string>& codes, std::vector<std::string>& names,
                                   std::vector<int32_t>& indexes, std::vector<int>& flags,
                                   std::vector<std::string>* refusals = nullptr);
    // GCSY and GCBZ of the first x_GongCheng row of the open source as texts ("" for null). False
    // when the query fails or finds no row.
    static bool LoadInvestigationProjects(std::string& sourceIndex, std::string& standard);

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

    // -- The sequences (each one transaction; one summary of the failed steps at the end) --

    // Steps 1 to 20: layers, boreholes, test pits, samples, the in-situ and laboratory tests and
    // the depth clean-ups (the last only while m_bCutInSituBeyondLayer is set). The edition
    // variants follow g_strSourceEdition. The number of steps that failed (0: all went through).
    // With withElevations (the re-import of all data) the first step writes the source's collar
    // elevations into the project record, code and name kept (m_strCurProjectCode/Name), in the
    // same transaction as the rows.
    int RunFullImportSequence(bool withElevations = false);
    // The importers behind one data table title ("钻孔表", "土层表", "取样表", "原位测试表",
    // "室内试验表", ...); 0 when the title names none (nothing is run), else 1.
    int RunTableImportSequence(const std::string& title);

    // -- The steps --
    void ImportSoilLayers();
    void ImportBoreholes();
    void ImportTestPits();
    void ImportSamplesV9();
    void ImportSamples();
    void ImportSptTests();
    void ImportDynamicPenetrationTests();
    void ImportCptTestsMerged();
    // The static cone penetration tests of one source table (called with "z_y_JingTan" and 1).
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
    // Edition 9.0 keeps its double- and multi-bridge cone readings in z_y_JingTanSQ. The merge
    // works on the private copy of the source, never on the file: DeleteMergedCptRows removes the
    // project's readings of kinds 2 and 3 from z_y_JingTan, MergeCptSourceRows copies the
    // project's readings of kinds 2 and 3 from z_y_JingTanSQ into it, column by position.
    // Run together they are idempotent. False when a statement fails.
    bool DeleteMergedCptRows();
    bool MergeCptSourceRows();

    // Post-import clean-ups of the borehole and in-situ segments; the last runs only while the
    // option YW_CUT_MORE is on (the caller tests it).
    void SplitBoreholeSegmentsByProbes();
    void SplitInSituSegmentsByProbes();
    void TruncateInSituBelowLayers();
    // The bottom of the deepest layer of the hole of the target project's field-work test
    // testNumber (YuanWeiXuHao), rounded to 3 decimals; 1000.0 when the test, its name, its hole
    // or the hole's layers are not found. The hole is the longest hole code of the source's
    // layers that, followed by "-", begins the test's name.
    double GetTestHoleLayerBottom(int testNumber);

    // Fills m_arrLayerDepths from the source project's layers (one record per hole, codes trimmed
    // and grouped without regard to case, layers by bottom depth) and m_mapLayerIndex from the
    // target project's field-work layer types. True when both found rows.
    bool BuildLayerDepthMap();

    // Writes GCBH := code, GCMC := name and the lowest and highest collar elevation of the source
    // project into every g_GongCheng row of the target project, in one transaction; false (rows
    // unchanged) when that fails. When the elevations cannot be read the project keeps its own,
    // and m_arrImportFailures says that they were not updated and why.
    bool UpdateProjectFromInvestigation(const std::string& code, const std::string& name);

    // Asks whether to go on although a library item is missing ("在<title>中，没有找到<item>的
    // <subItem>项目..."); IDYES (6) or IDNO (7). Each item is asked once per tool: a repeated
    // question gets the first answer. No message service counts as No.
    int ConfirmMissingItem(const std::string& title, const std::string& item, const std::string& subItem);

    // Shows the failed steps of m_arrImportFailures and the rows left out of m_arrImportNotes in
    // one message (nothing when both are empty) and empties both lists.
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

    // The session's fields under the names the import side has always used: the categories of
    // the target project (an importer whose category, 0 field work or 1 laboratory, is not chosen
    // does nothing at all) and the option YW_CUT_MORE (the sequences end by cutting in-situ
    // segments below the deepest layer of their hole).
    CategoryFlags& m_bStandardSelected;
    int& m_bCutInSituBeyondLayer;
    // The session's message service (questions, messages and the summary of an import; null
    // answers every question No and shows nothing).
    IMessageService*& m_pMessages;
    // The session's progress display during long work; null shows none.
    IProgress*& m_pMainFrame;
    // GongChengXuHao of the project being written (the template copy, the renumbering and the
    // imports work on it): the session's project number.
    int& m_nTargetProjectNo;

    FeeSession& Session() const { return m_session; }
    // The session's fee database, and its investigation source: a connection that is not open
    // (every query on it fails) while the session has none, as the source was before one is chosen.
    CADODataBase& FeeDatabase() const { return m_session.fee; }
    CADODataBase& SourceDatabase() const;
};
