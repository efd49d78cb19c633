#pragma once
// InvestigationImport: brings an investigation project's data into the session's project. The
// sequences run the importers and clean-ups as steps of one transaction and tell the user once,
// at the end, which steps failed and which source rows were left out.
//
// The session gives the target project, its categories, the option YW_CUT_MORE, the message
// service and the progress display; the source part gives the investigation source and the
// chosen source project (m_nSourceProjectIndex). The investigation source is the session's: a
// private in-memory copy of the chosen file, never the file itself.
//
// Without a target project or without any chosen category every step refuses (named in the
// summary) and nothing is written. The target is the session's project as it was chosen, its
// number and code: a sequence, and the project record's update, check under the write lock that
// it is still there (another program may have deleted it, or deleted it and made a project that
// took its number) and otherwise write nothing and say so.
//
// Every importer and clean-up is one step: it runs in a savepoint of the fee database, and a step
// that fails (a source query, a row the fee database refuses, a "No" to a missing library item)
// is rolled back to the rows it had and named in m_arrImportFailures. A sequence is one change
// or none: it runs its steps in one transaction, and the first step that fails ends it and undoes
// the steps before it too, so that no kept row refers to a replaced one (old boreholes under new
// layer types). One summary at the end says what was not imported and why.

#include "db/FeeSession.h"
#include "import/InvestigationSource.h"
#include "platform/AsciiText.h"
#include "platform/Status.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CADODataBase;
class DbValue;
class LibraryLookups;
class QueryRows;

// Layer type numbers (TuCengLeiXingXuHao) by normalised layer code, the codes compared without
// regard to letter case, as the layer import makes one layer type of "8-A" and "8-a".
using LayerTypeMap = std::map<std::string, int, AsciiText::NoCaseLess>;

// One hole of the investigation source with its layers.
struct LayerDepthRecord
{
    // Hole code (ZKBH).
    std::string holeCode;
    // Raw layer codes of the hole, in order of increasing bottom depth.
    std::vector<std::string> layerCodes;
    // Bottom depth of each layer in metres, at the same positions as layerCodes.
    std::vector<double> bottomDepths;
};

class InvestigationImport
{
public:
    // session, source and lookups must outlive the part.
    InvestigationImport(FeeSession& session, InvestigationSource& source, LibraryLookups& lookups)
        : m_session(session), m_source(source), m_lookups(lookups)
    {
    }

    // 1 when an element of array equals text without regard to letter case (other characters,
    // Chinese ones included, compare byte for byte), with the position of the first such element
    // in index; 0 with index -1 otherwise (also for an empty array).
    static int FindInStringArray(const std::string& text, const std::vector<std::string>& array, int& index);

    // A layer code as every importer keys it: trimmed, then a last "-"-separated part equal to
    // "0" dropped, at most twice and never the only part: "3-1-0" -> "3-1", "3-0-0" -> "3",
    // "3-10-0" -> "3-10", "0-0-0" -> "0"; "3-10", "20" and "3-2-1" stay. "" for an empty code.
    static std::string NormalizeLayerCode(const std::string& code);

    // Whole import for a project just created (New project mode only): the source choice,
    // RunFullImportSequence and, when that imported the data, MatchProjectToInvestigation. On
    // cancel or failure of the choice the investigation-source connection is closed and nothing
    // is imported.
    void ImportInvestigationData();
    // After an import of a new project: unless the investigation project's code equals the
    // project's (letter case ignored), asks "修改工程编号及工程名称使它和工程地质勘察对应的工程一致吗?"
    // and gives the project record the investigation project's code and name (Yes, unless another
    // project has that code or it cannot name the project's report folder,
    // ReportFolders::CheckProjectCode: then the user is told why, once) or keeps its own (No);
    // the collar elevations are written either way.
    // m_strCurProjectCode and m_strCurProjectName follow a rename.
    void MatchProjectToInvestigation();

    // -- The sequences (each one transaction; one summary of the failed steps at the end) --

    // Steps 1 to 20: layers, boreholes, test pits, samples, the in-situ and laboratory tests and
    // the depth clean-ups (the last only while the option YW_CUT_MORE is on). The edition
    // variants follow the session's sourceEdition. 0 when everything was imported; 1 when a step
    // failed and nothing was (the database as before the call, the summary naming the step and why).
    // With withElevations (the re-import of all data) the first step writes the source's collar
    // elevations into the project record, code and name kept (m_strCurProjectCode/Name), in the
    // same transaction as the rows.
    int RunFullImportSequence(bool withElevations = false);
    // The importers behind one data table title ("钻孔表", "土层表", "取样表", "原位测试表",
    // "室内试验表", ...), one change or none as the full sequence; 0 when the title names none
    // (nothing is run), else 1.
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
    // Run together they are idempotent. An error when a statement fails.
    Status DeleteMergedCptRows();
    Status MergeCptSourceRows();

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

    // The rows of sql with params on the investigation source. While a sequence runs, a query is
    // read once and its rows are shared by every step that asks for it again; only the cone
    // merge writes to the source, and it drops what was read of its table. Outside a sequence
    // every call reads anew. A query that fails is never kept.
    std::shared_ptr<const QueryRows> SourceRows(const std::string& sql, const std::vector<DbValue>& params);
    // The source project's layer rows (z_g_TuCeng), the rows of one hole together (codes trimmed,
    // letter case ignored) in order of bottom depth: their rowid as "tq_rowid" in front, then those
    // of ZKBH, TCCDSD, TCHD, the three layer numbers, QYBH and GCBH that the table has. What the
    // borehole, test-pit and in-situ steps read of the layers, and the layer step of their codes.
    std::shared_ptr<const QueryRows> SourceLayerRows();
    // The source project's holes that take part (z_ZuanKong, ZKSFCY 1, every column) in order of
    // ZKH, ZKV: what the borehole and in-situ steps read of the holes.
    std::shared_ptr<const QueryRows> SourceHoleRows();
    // The source project's readings of an in-situ table (every column) that take part (CY 1),
    // hole by hole (codes trimmed, letter case ignored) in order of depthColumn: what the in-situ
    // steps and the clean-ups read of them.
    std::shared_ptr<const QueryRows> SourceReadingRows(const std::string& table, const std::string& depthColumn);
    // True while a sequence runs, the steps sharing what they read of the source.
    bool SourceRowsShared() const { return m_bShareSourceRows; }
    // True when this sequence has read SourceLayerRows and that worked.
    bool SourceLayerRowsRead() const;

    // Fills m_arrLayerDepths from the source project's layers (one record per hole, codes trimmed
    // and grouped without regard to case, layers by bottom depth) and m_mapLayerIndex from the
    // target project's field-work layer types. True when both found rows.
    bool BuildLayerDepthMap();

    // Writes GCBH := code, GCMC := name and the lowest and highest collar elevation of the source
    // project into every g_GongCheng row of the target project, in one transaction, and the
    // session's projectCode then follows the code; an error (rows unchanged) that says why when
    // that fails, the project being gone included. When the elevations cannot be read the
    // project keeps its own, and m_arrImportFailures says that they were not updated and why.
    Status UpdateProjectFromInvestigation(const std::string& code, const std::string& name);

    // Asks whether to go on although a library item is missing ("在<title>中，没有找到<item>的
    // <subItem>项目..."); IDYES (6) or IDNO (7). Each item is asked once per part: a repeated
    // question gets the first answer. No message service counts as No.
    int ConfirmMissingItem(const std::string& title, const std::string& item, const std::string& subItem);

    // Shows the failed steps of m_arrImportFailures and the rows left out of m_arrImportNotes in
    // one message (nothing when both are empty) and empties both lists.
    void ReportImportFailures();

    // The session, its fee database, the source part and its connection, the look-ups.
    FeeSession& Session() const { return m_session; }
    CADODataBase& FeeDatabase() const { return m_session.fee; }
    InvestigationSource& Source() const { return m_source; }
    CADODataBase& SourceDatabase() const { return m_source.SourceDatabase(); }
    LibraryLookups& Lookups() const { return m_lookups; }
    // GongChengXuHao of the project being written: the session's project number.
    int TargetProject() const { return m_session.projectNo; }
    // GCSY of the investigation project being imported; -1 none.
    int SourceProjectIndex() const { return m_source.m_nSourceProjectIndex; }

    // ---- Members (set by the owner where said) ----

    // Per hole of the source project: its layers and their bottom depths.
    std::vector<LayerDepthRecord> m_arrLayerDepths;
    // Normalised layer code -> layer type number of the target project.
    LayerTypeMap m_mapLayerIndex;
    // 1 once the two layer members above are filled for the current import.
    int m_bLayerMapBuilt = 0;
    // How the project dialog was opened (1 new project); the whole import works only in mode 1.
    int m_nProjectOpenMode = 0;
    // Code and name of the current project. ImportInvestigationData may change both to the
    // investigation project's; the owner then takes them over. Set by the owner.
    std::string m_strCurProjectCode;
    std::string m_strCurProjectName;
    // The steps that failed since the last summary: "title: reason", in order.
    std::vector<std::string> m_arrImportFailures;
    // Source rows the steps left out since the last summary (a sample of a kind without a kind
    // text, ...): "title: what", in order.
    std::vector<std::string> m_arrImportNotes;

private:
    FeeSession& m_session;
    InvestigationSource& m_source;
    LibraryLookups& m_lookups;

    // Runs one step in a savepoint of the fee database; a failure rolls it back and is noted in
    // m_arrImportFailures under title.
    void RunImportStep(const std::string& title, const std::function<Status()>& step);
    // Runs steps in one transaction of the fee database, hides the progress and reports; 1 when a
    // step failed and the whole transaction was undone, else 0.
    int RunSequence(const std::vector<std::function<void()>>& steps);
    // Shows that the sequence imported nothing because of failure, and empties both lists.
    void ReportRefusedImport(const std::string& failure);

    // Set by RunImportStep when its step failed and was rolled back.
    bool m_bStepFailed = false;

    // What SourceRows has read in the sequence being run, by query and parameters; sharing only
    // while m_bShareSourceRows (set by RunSequence).
    std::map<std::string, std::shared_ptr<const QueryRows>> m_mapSourceRows;
    bool m_bShareSourceRows = false;
    // The query of SourceLayerRows in the sequence being run ("" before it is formed).
    std::string m_strSourceLayersSql;
    // The query of the source's layers, in the order of their codes as they are (codesTrimmed:
    // no code has blanks at its ends) or trimmed.
    std::string SourceLayersSql(bool codesTrimmed);
    // Drops the rows read of the tables whose names (letter case ignored) contain table.
    void ForgetSourceRows(const std::string& table);

    // Answers given to ConfirmMissingItem, by item.
    std::map<std::string, int> m_mapMissingItemAnswers;
};
