#pragma once
// CStatReportEngine: the program's side of every report. It holds a report's header data (team,
// technical lead, date, with-money choice, project), turns the project's statistics tables into
// the transfer file "1.txt", drives the report component (loaded once per run by its ProgID and
// shared by every engine), asks before an existing result is replaced, offers to open the
// produced file, and removes the transfer file afterwards.
//
// The engine works on the FeeSession its holder builds for the command: the fee connection, the
// project number and its work categories, the statistics options (for a table that has to be
// computed first), the message service and the progress sink all come from it. The engine keeps
// the session by reference (it must outlive the engine) and reads it at every export. What is the
// report's own (its header texts, the with-money choice, the project code and name it is headed
// and filed by, the fee report's grade and investment) the holder sets on the engine.
//
// The engine is Qt-free: it asks and tells the user through the session's IMessageService
// (without one it shows nothing and every question is answered No), opens files through
// IDesktopOpener and shows progress through the session's IProgress. Every export reports its
// outcome once: a result, or one message saying why there is none. Its routines that can fail
// return a Status and show nothing; the export that called them tells it.

#include "db/FeeSession.h"
#include "db/ReadSnapshot.h"
#include "platform/IDispatchObject.h"
#include "platform/IMessageService.h"
#include "platform/Status.h"
#include "stats/CStatCalculator.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class IDesktopOpener;
class TransferFile;

// One statistics row as the exports collect, merge and print it.
struct ReportRow
{
    int32_t nItemNo = -1;     // item number of the row; -1 none yet
    std::string strKey1;      // first text (the depth band, for most kinds)
    std::string strKey2;      // second text (grade symbol, sampler or item texts)
    double dQuantity = 0;     // quantity (metres, samples, tests)
    double dCoefficient = 1.0; // coefficient
    double dUnitPrice = 0;    // unit price (yuan)
    double dAmount = 0;       // quantity × coefficient × unit price (yuan)
    int32_t nOrder = 1;       // sequence number of the statistics row
    std::string strKey3;      // third text (the hole code of a per-hole row)
    // The hole's sequence number (per-hole rows); identifies the hole, not its code text.
    int32_t nHoleNo = 0;

    void Reset() { *this = ReportRow(); }
};

class CStatReportEngine
{
public:
    explicit CStatReportEngine(FeeSession& session, IDesktopOpener& opener);
    ~CStatReportEngine();
    CStatReportEngine(const CStatReportEngine&) = delete;
    CStatReportEngine& operator=(const CStatReportEngine&) = delete;

    // The session the engine works on (its project: Session().projectNo).
    const FeeSession& Session() const { return m_session; }

    // --- The report's own, set by the holder before an export ---
    std::string m_strTechLead;         // 工程技术负责人
    std::string m_strDate;             // 统计日期, "%ld年%2d月%2d日"
    std::string m_strTeam;             // 施工队别
    int m_bWithMoney = 0;              // 1 workload and estimate, 0 workload only

    // The project code and name the report is headed and filed by (the current project's, or
    // what the user typed in the table-generation dialog).
    void SetProject(const std::string& code, const std::string& name);
    // The fee report's project data (the program gives its session's grade, investment and
    // professions flag; tqadmin the project's record): grade 0 甲级, 1 乙级, 2 丙级; investment in
    // 10,000 yuan.
    void SetFeeContext(int projectGrade, double investment, int specialStandards)
    {
        m_nProjectGrade = projectGrade;
        m_dProjectInvestment = investment;
        m_bSpecialStandards = specialStandards;
    }
    // For checks: every transfer file written is also copied to path (empty: none).
    void SetTransferCopy(const std::filesystem::path& path) { m_transferCopy = path; }

    // The statistics tab's and the table window's command: the workbook of one statistics
    // table, named without regard to case. True when a workbook was produced (or the user chose
    // to open the existing one); every other outcome has been told to the user once.
    bool GenerateTableExcel(const std::string& tableName);

    // The fee report command ("Olvenar报告(&C)"): the fee summary into the transfer file, the
    // document made by the component. True when it was produced (or the existing one opened).
    bool CreateWordReport();

    // -1 no result file exists, 6 the user chose to regenerate it, 7 the user chose to open the
    // existing file (opened), 0 the user cancelled. An empty table name checks the fee report.
    int CheckOutputFile(const std::string& tableName);
    // Offers to open the produced file; the transfer file is removed in every case.
    void AskOpenOutputFile(const std::string& path);
    // The result file of a table's workbook (or of the fee report for ""), or "" when the table
    // has none (a per-hole table with money).
    std::string ResultPath(const std::string& tableName) const;

    // At exit: quits and releases the report component shared by all engines.
    static void ReleaseReportComponent();

    // --- The builders: the transfer file's lines (each ending in "\n") of one kind. An error
    // says why nothing can be written (category not chosen, no rows, a failed computation). ---
    Status BuildDrillStatText(const std::string& tableName, std::vector<std::string>& lines);
    Status BuildPerHoleStatText(const std::string& tableName, std::vector<std::string>& lines);
    Status BuildSamplingStatText(std::vector<std::string>& lines);
    Status BuildLabTestStatText(std::vector<std::string>& lines);
    Status BuildInSituStatText(int kind, std::vector<std::string>& lines);

    // The fee report's eighteen and more lines (Part of the fee report's transfer file).
    Status BuildReportText(std::vector<std::string>& lines);
    // The chosen work categories of list 0 (common, 0..6) or 1 (special, 7..14), each + ",".
    std::string GetWorkCategoryList(int list) const;
    // Titles of the workbooks already made for the project, each + ",", in the fixed order.
    std::string GetProducedTableList() const;
    // The figures the fee report reads refuse what the library cannot mean: a value that is no
    // number (text, a blob: a database made before its columns refused them) or negative, with an
    // error naming the table, the row and the value.
    //
    // Sum of g_TJResult of fee category k (1..8) and pass (1 all holes, 0 new holes), 0 without
    // rows; an error naming the table when it cannot be read (the table or a column missing).
    Status GetTableSum(int k, int pass, double& sum);
    // ratio: JiShuBiLi of u_JiShuBL for the grade (category 0) or the laboratory (category 1), 0
    // for a null; 1.0 with found false when there is no row (or no grade).
    Status GetTechRatio(int grade, int category, double& ratio, bool& found);
    // coefficient: (1 + FuDongXiShu) × (1 + FuDongXiShu2) of the u_FuDongXS row whose range holds
    // the investment, 1.0 when none does; a fraction below -1 is refused. row (when given)
    // receives that row in words, "" for none.
    Status GetFloatCoefficient(double investment, double& coefficient, std::string* row = nullptr);

    // Lines of one depth band whose grades complement each other become one line.
    static void MergeSameBandLines(std::vector<std::string>& lines);
    // Equal rows (texts, item, coefficient and unit price) become one with the summed quantity.
    static void MergeReportRows(std::vector<ReportRow>& rows);
    // The grade symbol of a grade number (JiBieFuHao of u_TuZhiFZCD), "" when there is none.
    std::string GetGradeSymbol(int gradeNumber);
    // The hole code of a hole of kind 1 (borehole) or 2 (test pit) of the engine's project.
    std::string GetHoleCode(int holeNumber, int kind);
    // Reads the codes of all holes of kind 1 (boreholes) or 2 (test pits) of the engine's project
    // into the cache at once, so that a per-hole export asks the database once instead of once per
    // hole.
    void LoadHoleCodes(int kind);

    // The header line of a workbook's transfer file (without its line end).
    std::string HeaderFields() const;

    // One statistics table's export (its builder, component member and templates).
    struct ExportKind;

private:
    // Tells the user through the message service.
    IMessageService::Answer Ask(const std::string& text, const std::string& caption, IMessageService::Buttons buttons,
                                IMessageService::Icon icon,
                                IMessageService::Answer defaultButton = IMessageService::Answer::Ok) const;
    // Tells why a report was not made (once) and returns false; an empty text says nothing, the
    // user having chosen to stop.
    bool Refuse(const std::string& text, IMessageService::Icon icon) const;
    // Opens a produced (or existing) result with the desktop's program for it; says once why not.
    void OpenResult(const std::string& path) const;

    // Every report's one run: the refusals, the component, the existing-result question, the
    // lines, the transfer file and the component's method; the outcome is told once.
    bool RunReport(const ExportKind& kind, const std::string& tableName);
    // An error when no report can be made for the engine's project: none open, no work
    // category, a code that cannot name its output folder, a project another program deleted or
    // replaced since the session chose it.
    Status CheckReportable() const;
    // Creates the shared component when it is not yet, and puts the common properties.
    Status CreateReportComponent();
    // What an earlier export left goes: the shared transfer file, stale ones, looked-up texts.
    void ForgetEarlierExports();
    // The transfer file's lines of the kind.
    Status BuildLines(const ExportKind& kind, std::vector<std::string>& lines);
    // Hands the transfer file to the component and calls the kind's method; an error gives the
    // component's reason.
    Status CallComponent(const ExportKind& kind, const TransferFile& transfer);
    // Makes sure the table has rows for the project: computes it once when it has none. On
    // success snapshot holds the read transaction in which the rows were found: the export
    // reads everything else inside it too.
    Status EnsureRows(const std::string& tableName, const std::string& countSql, const std::vector<int>& params,
                      std::optional<ReadSnapshot>& snapshot);
    bool CategoryChosen(int category) const;
    // The table's category is chosen and the table has rows for the project (computed first
    // when it has none); otherwise an error saying which. snapshot as for EnsureRows.
    Status PrepareTable(int category, const std::string& table, std::optional<ReadSnapshot>& snapshot);
    // Begins snapshot and checks in it that the session's project is still the one chosen, its
    // number and code (another program may have deleted or replaced it since the holder chose it).
    Status BeginSnapshot(std::optional<ReadSnapshot>& snapshot);
    CADODataBase& Database() const { return m_session.fee; }
    // Reads into the hole-code cache the codes of one hole of the kind, or of all its holes.
    void ReadHoleCodes(int kind, std::optional<int> holeNumber);

    FeeSession& m_session;
    IDesktopOpener& m_opener;
    // Works on the same session: a table computed for an export is the session's project's.
    CStatCalculator m_Calculator;
    std::string m_projectCode;
    std::string m_projectName;
    int m_nProjectGrade = -1;
    double m_dProjectInvestment = 0;
    int m_bSpecialStandards = 0;
    std::filesystem::path m_transferCopy;
    // Hole codes by project, kind and hole number; cleared at every export.
    std::map<std::array<int, 3>, std::string> m_HoleCodes;
    // Grade symbols by project and grade number; cleared at every export.
    std::map<std::array<int, 3>, std::string> m_gradeSymbols;
    // What the workbook being made leaves out, said with the offer to open it; "" when nothing.
    std::string m_notice;
};
