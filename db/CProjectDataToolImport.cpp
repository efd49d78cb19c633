// The import side of CProjectDataTool: bringing an investigation project over from the
// investigation source database. The import is not provided in this build: every method returns
// at once without touching either database, and the choosers report that nothing was chosen.

#include "db/CProjectDataTool.h"

void CProjectDataTool::ImportInvestigationData() {}

int CProjectDataTool::SelectWorkPath()
{
    return 0;
}

int CProjectDataTool::SelectInvestigationDatabase()
{
    return 0;
}

int CProjectDataTool::SelectInvestigationProject()
{
    return 2;
}

void CProjectDataTool::ImportSoilLayers() {}
void CProjectDataTool::ImportBoreholes() {}
void CProjectDataTool::ImportTestPits() {}
void CProjectDataTool::ImportSamplesV9() {}
void CProjectDataTool::ImportSamples() {}
void CProjectDataTool::ImportSptTests() {}
void CProjectDataTool::ImportDynamicPenetrationTests() {}
void CProjectDataTool::ImportCptTestsMerged() {}
void CProjectDataTool::ImportCptTests(const std::string&, int) {}
void CProjectDataTool::ImportVaneShearTests() {}
void CProjectDataTool::ImportLabTestsV9() {}
void CProjectDataTool::ImportLabTests() {}
void CProjectDataTool::ImportHighPressureConsolidationTests() {}
void CProjectDataTool::ImportConsolidationTests() {}
void CProjectDataTool::ImportCollapsibilityTests() {}
void CProjectDataTool::ImportDirectShearTests() {}
void CProjectDataTool::ImportTriaxialTests() {}
void CProjectDataTool::ImportExpansiveSoilTests() {}
void CProjectDataTool::ImportWaterAnalyses() {}
void CProjectDataTool::ImportGrainSizeTests() {}
void CProjectDataTool::SplitBoreholeSegmentsByProbes() {}
void CProjectDataTool::SplitInSituSegmentsByProbes() {}
void CProjectDataTool::TruncateInSituBelowLayers() {}
void CProjectDataTool::UpdateProjectFromInvestigation(const std::string&, const std::string&) {}
