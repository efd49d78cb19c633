/*
 * Keeps the shell's program-wide state in two forms: plain globals that other code may write, and
 * const references bound to one private struct. Publish copies a session into that struct, so
 * readers of the references see the new values at once without calling anything. ResetAppGlobals
 * puts a fresh struct in place and leaves the session alone, so the two can differ until the next
 * Publish.
 */
#include "app/AppGlobals.h"

#include "db/FeeSession.h"

#include <algorithm>

namespace
{
// The storage of the session's mirrors, at their start-up values.
struct Mirrors
{
    int cutInSituBeyondLayer = 1;
    int statSingleHoleFirst = 1;
    int sptLayerPosition = 2;
    int projectNo = -2;
    std::string projectCode;
    std::string projectName;
    int projectGrade = 1;
    double projectInvestment = 0;
    int standardSelected[16] = {};
    int specialStandards = 0;
};
Mirrors s_mirrors;
}

int g_bSecondInstance = 0;
// A reference is bound once for the whole run, so s_mirrors has to be changed in place.
const int& g_bCutInSituBeyondLayer = s_mirrors.cutInSituBeyondLayer;
const int& g_bStatSingleHoleFirst = s_mirrors.statSingleHoleFirst;
const int& g_nSptLayerPosition = s_mirrors.sptLayerPosition;

const int& g_nCurProjectNo = s_mirrors.projectNo;
const std::string& g_strCurProjectCode = s_mirrors.projectCode;
const std::string& g_strCurProjectName = s_mirrors.projectName;
int g_nProjectOpenMode = 3;
int g_nSourceProjectIndex = 0;
const int& g_nProjectGrade = s_mirrors.projectGrade;
const double& g_dProjectInvestment = s_mirrors.projectInvestment;
const int (&g_bStandardSelected)[16] = s_mirrors.standardSelected;
const int& g_bSpecialStandards = s_mirrors.specialStandards;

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
    // Assigning over the same object keeps the references above valid; the member initialisers
    // supply the values, so projectNo goes back to -2.
    s_mirrors = Mirrors();
    g_nProjectOpenMode = 3;
    g_nSourceProjectIndex = 0;
    g_bStandardTitles = 0;
    g_bShowTemplateRows = 0;
    g_nOpenTableCount = 0;
    g_bCountOpenTables = 1;
    g_CurrentTableTitle = "土层表";
    g_bWaitBeforeActivate = 0;
    g_strAdminPassword = g_szDefaultAdminPassword;
    g_bStandardUnlocked = 0;
}

void SessionMirrors::Publish(const FeeSession& session)
{
    s_mirrors.projectNo = session.projectNo;
    s_mirrors.projectCode = session.projectCode;
    s_mirrors.projectName = session.projectName;
    s_mirrors.projectGrade = session.grade;
    s_mirrors.projectInvestment = session.investment;
    // The target has room for 16 entries, so categories must not hold more. Entry 15 lands here
    // and again in specialStandards: a 1 there reads as 1 in both.
    std::copy(session.categories.begin(), session.categories.end(), s_mirrors.standardSelected);
    s_mirrors.specialStandards = session.categories[15];
    s_mirrors.cutInSituBeyondLayer = session.options.cutInSituBeyondLayer;
    s_mirrors.statSingleHoleFirst = session.options.statSingleHoleFirst;
    s_mirrors.sptLayerPosition = session.options.sptLayerPosition;
}
