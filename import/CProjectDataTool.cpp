/*
 * Gives callers one object for work on a project and passes each request to a part built on the
 * same session. Project records, library rows, look-ups, the investigation source and the import
 * each have their own part, and the import also receives the source and look-up parts, so a source
 * chosen through the tool is the one imported from. The public reference members are windows onto
 * the parts' fields and the session's project number: setting one before a call changes what the
 * part sees, and results appear there without copying. Depending on the method, failures come back
 * as a Status, a plain number or bool, or a message box.
 */
#include "import/CProjectDataTool.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/GlobalConnections.h"
#include "db/ProjectCatalogueLists.h"
#include "db/ProjectCatalogueSql.h"
#include "platform/IMessageService.h"
#include "platform/NumberFormat.h"

// The order matters: members are initialised in the order of their declaration, so the parts exist
// before the references are bound to their fields, and m_source and m_lookups exist before
// m_import receives them. m_nTargetProjectNo is bound to the session itself, so a change made
// through either name is seen by both. A new reference member must be declared after the part it
// refers to.
CProjectDataTool::CProjectDataTool(FeeSession& session)
    : m_session(session), m_records(session), m_library(session), m_lookups(session), m_source(session),
      m_import(session, m_source, m_lookups), m_arrSourceCodes(m_source.m_arrSourceCodes),
      m_arrSourceNames(m_source.m_arrSourceNames), m_arrSourceIndexes(m_source.m_arrSourceIndexes),
      m_arrSourceFlags(m_source.m_arrSourceFlags), m_arrSourceRefusals(m_source.m_arrSourceRefusals),
      m_strAllGcIniPath(m_source.m_strAllGcIniPath), m_arrProjectFolders(m_source.m_arrProjectFolders),
      m_strSourceCode(m_source.m_strSourceCode), m_strSourceName(m_source.m_strSourceName),
      m_strSourceRefusal(m_source.m_strSourceRefusal), m_nSourceMode(m_source.m_nSourceMode),
      m_pFolderChooser(m_source.m_pFolderChooser), m_pFileChooser(m_source.m_pFileChooser),
      m_pProjectChooser(m_source.m_pProjectChooser), m_nSourceProjectIndex(m_source.m_nSourceProjectIndex),
      m_nTargetProjectNo(session.projectNo),
      m_arrLayerDepths(m_import.m_arrLayerDepths), m_mapLayerIndex(m_import.m_mapLayerIndex),
      m_bLayerMapBuilt(m_import.m_bLayerMapBuilt), m_nProjectOpenMode(m_import.m_nProjectOpenMode),
      m_strCurProjectCode(m_import.m_strCurProjectCode), m_strCurProjectName(m_import.m_strCurProjectName),
      m_arrImportFailures(m_import.m_arrImportFailures), m_arrImportNotes(m_import.m_arrImportNotes)
{
}
// The parts go in reverse order of declaration, so m_import is destroyed before the m_source and
// m_lookups it was given. The session is only referred to and stays with its owner.
CProjectDataTool::~CProjectDataTool() = default;

namespace
{
// The int 0/1 of the dialogs' project commands: a failure is shown once, in the program's caption.
int shownOnce(const Status& done, IMessageService& messages)
{
    // Success returns before the message service is touched, so a box appears only for a failed
    // Status.
    if (done)
        return 1;
    messages.messageBox(done.message(), ProjectCatalogueSql::kAppTitle);
    return 0;
}
} // namespace

int CProjectDataTool::FindTableCommandId(const std::string& title)
{
    return TableCommand::FindId(title);
}

std::string CProjectDataTool::GetTableTitle(int commandId)
{
    return TableCommand::Title(commandId);
}

int CProjectDataTool::IsTableOpen(int commandId)
{
    return TableCommand::IsOpen(commandId);
}

// ---- Project records ----

int CProjectDataTool::LoadProjectNumbers(const std::string& code, int& bFound)
{
    // Starts as "no project", and the return line gives -2 again on a failed read whatever the
    // part left in number. A caller must therefore test for -2 before using the result as a free
    // number.
    int number = -2;
    bool found = false;
    const Status read = m_records.LoadProjectNumbers(code, number, found);
    bFound = found ? 1 : 0;
    return read ? number : -2;
}

int CProjectDataTool::DeleteProject(int number, IMessageService& messages)
{
    return shownOnce(m_records.DeleteProject(number), messages);
}

int CProjectDataTool::DeleteProjectCompletely(int number, IMessageService& messages)
{
    return shownOnce(m_records.DeleteProjectCompletely(number), messages);
}

void CProjectDataTool::LoadProjectList(ProjectList& list, CategoryFlags& flags, IMessageService& messages)
{
    // The 0/1 is dropped here, so the message box is the only sign of failure; a caller cannot
    // tell an unread table from the return.
    shownOnce(m_records.LoadProjectList(list, flags), messages);
}

bool CProjectDataTool::SaveProjectRecords(int number, double QiWen, double QiShiGaoCheng, double ZhongZhiGaoCheng,
                                          double TouZeE, int YTDengJi, const CategoryFlags& flags)
{
    // Only success or failure survives: the reason inside the Status is lost, so a caller can say
    // that saving failed but not why.
    return m_records.SaveProjectRecords(number, QiWen, QiShiGaoCheng, ZhongZhiGaoCheng, TouZeE, YTDengJi, flags).ok();
}

void CProjectDataTool::GetProjectStandard(int number, CategoryFlags& flags)
{
    // Mend: a project table that could not be read was passed over in silence, so a damaged file
    // read as a project without work categories; flags still stay as they were.
    if (Status read = m_records.ReadProjectStandard(number, flags); !read && m_session.messages)
        m_session.messages->messageBox(read.message(), ProjectCatalogueSql::kAppTitle, IMessageService::Buttons::Ok,
                                       IMessageService::Icon::Warning);
}

// Shows nothing itself and hands the Status back, for callers that must stop or word their own
// message when the table cannot be read. GetProjectStandard makes the same call but reports
// through the session, and stays silent when the session has no message service.
Status CProjectDataTool::ReadProjectStandard(int number, CategoryFlags& flags)
{
    return m_records.ReadProjectStandard(number, flags);
}

std::string CProjectDataTool::ProjectTableReadError(const std::string& lastError)
{
    return ProjectRecords::ProjectTableReadError(lastError);
}

Status CProjectDataTool::InitNewProject(const NewProjectValues& values, const CategoryFlags& flags, IProgress* status)
{
    return m_records.InitNewProject(values, flags, status);
}

Status CProjectDataTool::CreateProject(const NewProjectValues& values, const CategoryFlags& flags, bool reinitialise,
                                       IProgress* status, int& number)
{
    // The new number reaches the caller twice, through number and through the session's projectNo.
    // Because m_nTargetProjectNo refers to the latter, later renumbering and imports on this tool
    // work on the new project.
    return m_records.CreateProject(values, flags, reinitialise, status, number);
}

// ---- Library rows ----

int CProjectDataTool::CopyTemplateRows(const std::string& table, int category, CADORecordset* callerRecordset)
{
    int copied = 0;
    // A copy that succeeds with no rows also gives 0, so the caller cannot tell a category without
    // template rows from a failed write.
    if (!m_library.CopyTemplateRows(table, category, copied) || copied == 0)
        return 0;
    if (callerRecordset) {
        // Stops early at the end of the recordset: with 5 rows copied and 3 rows left before the
        // end, it moves 3 times. The recordset's position does not affect the result, which is 1
        // either way.
        for (int i = 0; i < copied && !callerRecordset->IsEof(); ++i)
            callerRecordset->MoveNext();
    }
    return 1;
}

Status CProjectDataTool::InitProjectLibrary(const CategoryFlags& flags)
{
    return m_library.InitProjectLibrary(flags);
}

Status CProjectDataTool::InitProjectBasePrices(const CategoryFlags& flags)
{
    return m_library.InitProjectBasePrices(flags);
}

// ---- Look-ups and renumbering ----

int CProjectDataTool::FindLabTestItem(const std::string& d1, const std::string& d2, int32_t project, int category)
{
    // The project comes from the argument and not from the session's target, so a caller can
    // search the template rows by passing -1. A result of -1 means something else: no item was
    // found.
    return m_lookups.FindLabTestItem(d1, d2, project, category);
}

int CProjectDataTool::FindInvestigationType(const std::string& d1, const std::string& d2, int32_t project,
                                            int category)
{
    return m_lookups.FindInvestigationType(d1, d2, project, category);
}

bool CProjectDataTool::RenumberColumn(const std::string& table, const std::string& column, const std::string& orderBy)
{
    // A failed write and a target that is no project both end as false; the text that tells them
    // apart stays in the dropped Status.
    return m_lookups.RenumberColumn(table, column, orderBy).ok();
}

bool CProjectDataTool::RenumberColumnByGroup(const std::string& table, const std::string& groupColumn,
                                             const std::string& orderColumn, const std::string& numberColumn)
{
    return m_lookups.RenumberColumnByGroup(table, groupColumn, orderColumn, numberColumn).ok();
}

// ---- The import ----

int CProjectDataTool::FindInStringArray(const std::string& text, const std::vector<std::string>& array, int& index)
{
    // Static, as are RoundTo and NormalizeLayerCode: they use only their arguments, so they can be
    // called without a session or a tool.
    return InvestigationImport::FindInStringArray(text, array, index);
}

double CProjectDataTool::RoundTo(double value, int decimals)
{
    return NumberFormat::RoundDecimal(value, decimals);
}

std::string CProjectDataTool::NormalizeLayerCode(const std::string& code)
{
    return InvestigationImport::NormalizeLayerCode(code);
}

void CProjectDataTool::ImportInvestigationData()
{
    m_import.ImportInvestigationData();
}

void CProjectDataTool::MatchProjectToInvestigation()
{
    m_import.MatchProjectToInvestigation();
}

int CProjectDataTool::RunFullImportSequence(bool withElevations)
{
    // The sequence works on the source and target set beforehand, so m_nSourceProjectIndex,
    // m_nSourceMode and m_nTargetProjectNo must be right before this call.
    return m_import.RunFullImportSequence(withElevations);
}

int CProjectDataTool::RunTableImportSequence(const std::string& title)
{
    return m_import.RunTableImportSequence(title);
}

// This and the other void steps return nothing, so a caller that runs one alone looks in
// m_arrImportFailures and m_arrImportNotes for what went wrong or was left out. Steps called on
// one tool share the layer map and these lists, because all of them live in m_import.
void CProjectDataTool::ImportSoilLayers()
{
    m_import.ImportSoilLayers();
}
void CProjectDataTool::ImportBoreholes()
{
    m_import.ImportBoreholes();
}
void CProjectDataTool::ImportTestPits()
{
    m_import.ImportTestPits();
}
void CProjectDataTool::ImportSamplesV9()
{
    m_import.ImportSamplesV9();
}
void CProjectDataTool::ImportSamples()
{
    m_import.ImportSamples();
}
void CProjectDataTool::ImportSptTests()
{
    m_import.ImportSptTests();
}
void CProjectDataTool::ImportDynamicPenetrationTests()
{
    m_import.ImportDynamicPenetrationTests();
}
void CProjectDataTool::ImportCptTestsMerged()
{
    m_import.ImportCptTestsMerged();
}
void CProjectDataTool::ImportCptTests(const std::string& sourceTable, int kind)
{
    // The source table and the kind are chosen by the caller and passed on unchecked; the other
    // single import steps take no arguments.
    m_import.ImportCptTests(sourceTable, kind);
}
void CProjectDataTool::ImportVaneShearTests()
{
    m_import.ImportVaneShearTests();
}
void CProjectDataTool::ImportLabTestsV9()
{
    m_import.ImportLabTestsV9();
}
void CProjectDataTool::ImportLabTests()
{
    m_import.ImportLabTests();
}
void CProjectDataTool::ImportHighPressureConsolidationTests()
{
    m_import.ImportHighPressureConsolidationTests();
}
void CProjectDataTool::ImportConsolidationTests()
{
    m_import.ImportConsolidationTests();
}
void CProjectDataTool::ImportCollapsibilityTests()
{
    m_import.ImportCollapsibilityTests();
}
void CProjectDataTool::ImportDirectShearTests()
{
    m_import.ImportDirectShearTests();
}
void CProjectDataTool::ImportTriaxialTests()
{
    m_import.ImportTriaxialTests();
}
void CProjectDataTool::ImportExpansiveSoilTests()
{
    m_import.ImportExpansiveSoilTests();
}
void CProjectDataTool::ImportWaterAnalyses()
{
    m_import.ImportWaterAnalyses();
}
void CProjectDataTool::ImportGrainSizeTests()
{
    m_import.ImportGrainSizeTests();
}
void CProjectDataTool::SplitBoreholeSegmentsByProbes()
{
    m_import.SplitBoreholeSegmentsByProbes();
}
void CProjectDataTool::SplitInSituSegmentsByProbes()
{
    m_import.SplitInSituSegmentsByProbes();
}
void CProjectDataTool::TruncateInSituBelowLayers()
{
    m_import.TruncateInSituBelowLayers();
}

bool CProjectDataTool::DeleteMergedCptRows()
{
    // The bool is all that is left of the part's Status, here and in MergeCptSourceRows, so the
    // caller learns that the step failed but not the reason.
    return m_import.DeleteMergedCptRows().ok();
}

bool CProjectDataTool::MergeCptSourceRows()
{
    return m_import.MergeCptSourceRows().ok();
}

double CProjectDataTool::GetTestHoleLayerBottom(int testNumber)
{
    return m_import.GetTestHoleLayerBottom(testNumber);
}

bool CProjectDataTool::BuildLayerDepthMap()
{
    // Already a bool in the part, so no reason is lost here. The map it builds is visible through
    // m_arrLayerDepths and m_mapLayerIndex, with m_bLayerMapBuilt as its flag.
    return m_import.BuildLayerDepthMap();
}

bool CProjectDataTool::UpdateProjectFromInvestigation(const std::string& code, const std::string& name)
{
    return m_import.UpdateProjectFromInvestigation(code, name).ok();
}

int CProjectDataTool::ConfirmMissingItem(const std::string& title, const std::string& item, const std::string& subItem)
{
    return m_import.ConfirmMissingItem(title, item, subItem);
}

void CProjectDataTool::ReportImportFailures()
{
    m_import.ReportImportFailures();
}

// ---- The investigation source ----

Status CProjectDataTool::OpenInvestigationSource(const std::string& file)
{
    return m_source.OpenInvestigationSource(file);
}

void CProjectDataTool::CloseInvestigationSource()
{
    m_source.CloseInvestigationSource();
}

std::string CProjectDataTool::GetSourceEdition()
{
    // Reads the program-wide connection and not the session's source, which is why it can be
    // static. LoadInvestigationProjects does the same, whereas ListInvestigationProjects asks
    // m_source.
    return InvestigationSource::GetSourceEdition(g_Databases[0]);
}

bool CProjectDataTool::IsEdition9(const std::string& edition)
{
    return InvestigationSource::IsEdition9(edition);
}

int CProjectDataTool::ChooseInvestigationSource()
{
    return m_source.ChooseInvestigationSource();
}

int CProjectDataTool::SelectWorkPath()
{
    return m_source.SelectWorkPath();
}

int CProjectDataTool::SelectInvestigationDatabase()
{
    return m_source.SelectInvestigationDatabase();
}

int CProjectDataTool::SelectInvestigationProject()
{
    return m_source.SelectInvestigationProject();
}

bool CProjectDataTool::ListInvestigationProjects(std::vector<std::string>& codes, std::vector<std::string>& names,
                                                 std::vector<int32_t>& indexes, std::vector<int>& flags,
                                                 std::vector<std::string>* refusals, std::string* why)
{
    // The arrays are the caller's own, so listing into them leaves the tool's m_arrSourceCodes and
    // its companions alone unless the caller passes those very members.
    Status listed = m_source.ListInvestigationProjects(codes, names, indexes, flags, refusals);
    // why is written only on failure; after a success it keeps its former text, so the returned
    // bool must be tested first.
    if (!listed && why)
        *why = listed.message();
    return listed.ok();
}

bool CProjectDataTool::LoadInvestigationProjects(std::string& sourceIndex, std::string& standard)
{
    return InvestigationSource::LoadInvestigationProjects(g_Databases[0], sourceIndex, standard);
}

bool CProjectDataTool::ScanWorkPath(const std::string& workPath)
{
    return m_source.ScanWorkPath(workPath);
}

bool CProjectDataTool::CheckProjectFolder(const std::string& folder, WorkPathProject& project, std::string* refused)
{
    // Static, like the three folder readers below: the folder passed in decides the answer, not
    // the work path or project chosen in this tool.
    return InvestigationSource::CheckProjectFolder(folder, project, refused);
}

std::string CProjectDataTool::ReadIniProjectNumber(const std::string& folder)
{
    return InvestigationSource::ReadIniProjectNumber(folder);
}

std::string CProjectDataTool::ReadIniProjectName(const std::string& folder)
{
    return InvestigationSource::ReadIniProjectName(folder);
}

std::string CProjectDataTool::GetProjectDatabasePath(const std::string& folder)
{
    return InvestigationSource::GetProjectDatabasePath(folder);
}

void CProjectDataTool::SortProjectsByTime()
{
    m_source.SortProjectsByTime();
}

void CProjectDataTool::GetCollarElevationRange(double* lowest, double* highest)
{
    // Read into locals first, so a failed read leaves the caller's values untouched. Either
    // pointer may be null when only one end of the range is wanted.
    double low = 0, high = 0;
    if (!ReadCollarElevationRange(low, high))
        return;
    if (lowest)
        *lowest = low;
    if (highest)
        *highest = high;
}

Status CProjectDataTool::ReadCollarElevationRange(double& lowest, double& highest)
{
    // Returns the Status whole, so a caller that needs the reason uses this method and not
    // GetCollarElevationRange, which drops it.
    return m_source.ReadCollarElevationRange(lowest, highest);
}
