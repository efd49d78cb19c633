#pragma once
// CProjectDataTool: the program's service object for a project as a whole in the fee database.
// It maps table commands to table titles and back, keeps the project records (one g_GongCheng row
// per work category), gives a project its own copy of the library's template rows, finds library
// items by their descriptions, renumbers sequence columns, and (the import side) brings a project's
// data over from the investigation source database.
//
// It holds no connection of its own: every operation works on g_Databases[2] (the fee database),
// the import side also on g_Databases[0] (the investigation source). Commands build it on the stack;
// the statistics and report engines hold one as a member. It never reads the program's
// current-project globals: the owner sets m_nTargetProjectNo (and, for an import, the source
// fields) and passes the work categories, the message service and the progress display in.
//
// Project numbers: -1 marks the template (standard library) rows, -2 means "no project". No routine
// here writes rows of a project below 0.

#include "platform/Status.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CADORecordset;
class IMessageService;
class IProgress;

// The work categories chosen for a project: entries 0 to 14 are 1 for each chosen category
// (BiaoZhunXuHao), entry 15 is 1 when the profession categories 7 to 14 were taken from the
// project dialog.
using CategoryFlags = std::array<int, 16>;

// One hole of the investigation source with its layers (import side).
struct LayerDepthRecord
{
    // Hole code (ZKBH).
    std::string holeCode;
    // Raw layer codes of the hole, in order of increasing bottom depth.
    std::vector<std::string> layerCodes;
    // Bottom depth of each layer in metres, at the same positions as layerCodes.
    std::vector<double> bottomDepths;
};

// The existing projects as the project dialog lists them: parallel lists, one position per
// project code.
struct ProjectList
{
    // Project code (GCBH), trimmed.
    std::vector<std::string> codes;
    // Project name (GCMC), trimmed.
    std::vector<std::string> names;
    // Project number (GongChengXuHao).
    std::vector<int> numbers;
    // Mean air temperature in degrees Celsius (QiWen).
    std::vector<double> temperatures;
    // Lowest site elevation in metres (QiShiGaoCheng).
    std::vector<double> minElevations;
    // Highest site elevation in metres (ZhongZhiGaoCheng).
    std::vector<double> maxElevations;
    // Investment in units of 10,000 yuan (TouZeE).
    std::vector<double> investments;
    // (lowest + highest) / 2, in metres.
    std::vector<double> meanElevations;
    // Geotechnical investigation grade (YTDengJi): 0 甲级, 1 乙级, 2 丙级.
    std::vector<int> grades;
};

// What the New project dialog writes into every g_GongCheng row of a new project.
struct NewProjectValues
{
    // Project code (GCBH), already trimmed.
    std::string code;
    // Project name (GCMC).
    std::string name;
    // Mean air temperature in degrees Celsius (QiWen).
    double temperature = 20.0;
    // Lowest site elevation in metres (QiShiGaoCheng).
    double minElevation = 0.0;
    // Highest site elevation in metres (ZhongZhiGaoCheng).
    double maxElevation = 0.0;
    // Investment in units of 10,000 yuan (TouZeE).
    double investment = 200.0;
};

class CProjectDataTool
{
public:
    CProjectDataTool();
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

    // The number of the project whose trimmed code equals the trimmed code exactly (case counts):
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
    // failure nothing is deleted, "删除工程失败！" is shown and the result is 0.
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
    // 14 found). Leaves flags unchanged when the project has no rows or the table cannot be read.
    void GetProjectStandard(int number, CategoryFlags& flags);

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
    // category 1 the laboratory item and technical-ratio tables. Every table is tried, all in one
    // transaction with a savepoint per table. The error names the tables whose copy failed (their
    // rows stay as they were); a library table without template rows of the category is no
    // failure (the project gets none, as the standard library has none), g_GongCheng is.
    Status InitProjectLibrary(const CategoryFlags& flags);
    // The base-price tables of categories 0 (five tables) and 1 (six tables), as above.
    Status InitProjectBasePrices(const CategoryFlags& flags);

    // The work of the New project dialog once the code is settled and m_nTargetProjectNo set:
    // status "正在导入一般数据...", InitProjectLibrary, the dialog's values into every g_GongCheng
    // row of the project, status "正在导入基价数据......", InitProjectBasePrices. status (may be
    // null) receives the two texts through SetProgressText. The error collects what failed.
    Status InitNewProject(const NewProjectValues& values, const CategoryFlags& flags, IProgress* status);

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

    // ---- Import side ----

    // 1 when an element of array equals text without regard to letter case (other characters,
    // Chinese ones included, compare byte for byte), with the position of the first such element
    // in index; 0 with index -1 otherwise (also for an empty array).
    static int FindInStringArray(const std::string& text, const std::vector<std::string>& array, int& index);

    // The lowest and highest collar elevation (ZKBG of z_ZuanKong) of the source project
    // m_nSourceProjectIndex, each rounded to 3 decimals; a null counts as 0. Returns at once,
    // leaving both unchanged, while the investigation-source connection is closed or a query fails.
    void GetCollarElevationRange(double* lowest, double* highest);

    // The import of an investigation project into m_nTargetProjectNo. The callers set
    // m_nSourceMode, m_pMainFrame and m_nSourceProjectIndex first. Each importer deletes the target
    // project's old rows of its tables and appends the source project's rows; a missing library
    // item is confirmed with the user inside the importer.

    // Whole import for a project just created (New project mode only): lets the user choose the
    // source and the project, imports it and refreshes the workspace. On cancel or failure it
    // closes the investigation-source connection and returns.
    void ImportInvestigationData();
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
    // Post-import clean-ups of the borehole and in-situ segments; the last runs only while the
    // option YW_CUT_MORE is on (the caller tests it).
    void SplitBoreholeSegmentsByProbes();
    void SplitInSituSegmentsByProbes();
    void TruncateInSituBelowLayers();
    // Writes GCBH := code, GCMC := name and the lowest and highest collar elevation of the source
    // project into every g_GongCheng row of the target project.
    void UpdateProjectFromInvestigation(const std::string& code, const std::string& name);

    // ---- Members (set by the owner where said) ----

    // Investigation projects offered for import: code (GCBH), name (GCMC), index in the source
    // database (GCSY) and standard flag (GCBZ), parallel lists filled by the source chooser.
    std::vector<std::string> m_arrSourceCodes;
    std::vector<std::string> m_arrSourceNames;
    std::vector<int32_t> m_arrSourceIndexes;
    std::vector<int> m_arrSourceFlags;
    // Work folder chosen for a folder-based import.
    std::string m_strChosenFolder;
    // Source database file chosen for a file-based import.
    std::string m_strDatabaseFile;
    // Per hole of the source project: its layers and their bottom depths.
    std::vector<LayerDepthRecord> m_arrLayerDepths;
    // Normalised layer code -> layer type number of the target project.
    std::map<std::string, int> m_mapLayerIndex;
    // 1 once the two layer members above are filled for the current import.
    int m_bLayerMapBuilt = 0;
    // Path of the work folder's "ALLGC.ini".
    std::string m_strAllGcIniPath;
    // One entry per accepted project folder of the work folder.
    std::vector<std::string> m_arrProjectFolders;
    // Sorting aid: entries keyed by the times read from "ALLGC.ini".
    std::map<std::string, std::string> m_mapTimeToEntry;
    // GCMC + "_" + GCBH -> full path of the project folder.
    std::map<std::string, std::string> m_mapProjectFolder;
    // GCMC + "_" + GCBH -> GCSY + "_" + GCBZ of that folder's database.
    std::map<std::string, std::string> m_mapProjectKeys;
    // GCBH and GCMC of the investigation project chosen for import.
    std::string m_strSourceCode;
    std::string m_strSourceName;

    // Mend: the three numbers that steer an import and a renumbering were left unset, so an owner
    // that forgot one made the tool read garbage and write some random project.
    // 0: the import source is a work folder; otherwise an investigation database file. Set by the owner.
    int m_nSourceMode = 0;
    // Progress display during long work; null shows none. Set by the owner.
    IProgress* m_pMainFrame = nullptr;
    // GCSY of the investigation project being imported; -1 none. Set by the import entry.
    int m_nSourceProjectIndex = -1;
    // GongChengXuHao of the project being written (the template copy, the renumbering and the
    // imports work on it); -2 until the owner sets it.
    int m_nTargetProjectNo = -2;
};
