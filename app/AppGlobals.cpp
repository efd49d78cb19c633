#include "app/AppGlobals.h"

#include <algorithm>

int g_bSecondInstance = 0;
int g_bCutInSituBeyondLayer = 1;
int g_bStatSingleHoleFirst = 1;
int g_nSptLayerPosition = 2;

int g_nCurProjectNo = -2;
std::string g_strCurProjectCode;
std::string g_strCurProjectName;
int g_nProjectOpenMode = 3;
int g_nSourceProjectIndex = 0;
int g_nProjectGrade = 1;
double g_dProjectInvestment = 0;
int g_bStandardSelected[16] = {};
int g_bSpecialStandards = 0;

int g_bStandardTitles = 0;
int g_bShowTemplateRows = 0;
int g_nOpenTableCount = 0;
int g_bCountOpenTables = 1;
std::string g_CurrentTableTitle = "土层表";
int g_bWaitBeforeActivate = 0;
int g_nActivateWaitMs = 0;

const char* const g_szDefaultAdminPassword = "k7w2qp";
std::string g_strAdminPassword = g_szDefaultAdminPassword;
int g_bStandardUnlocked = 0;

void ResetAppGlobals()
{
    g_bSecondInstance = 0;
    g_bCutInSituBeyondLayer = 1;
    g_bStatSingleHoleFirst = 1;
    g_nSptLayerPosition = 2;
    g_nCurProjectNo = -2;
    g_strCurProjectCode.clear();
    g_strCurProjectName.clear();
    g_nProjectOpenMode = 3;
    g_nSourceProjectIndex = 0;
    g_nProjectGrade = 1;
    g_dProjectInvestment = 0;
    std::fill(std::begin(g_bStandardSelected), std::end(g_bStandardSelected), 0);
    g_bSpecialStandards = 0;
    g_bStandardTitles = 0;
    g_bShowTemplateRows = 0;
    g_nOpenTableCount = 0;
    g_bCountOpenTables = 1;
    g_CurrentTableTitle = "土层表";
    g_bWaitBeforeActivate = 0;
    g_strAdminPassword = g_szDefaultAdminPassword;
    g_bStandardUnlocked = 0;
}
