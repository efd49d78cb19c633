#pragma once
// The program-wide state of the application shell. The current project's values and the three
// options are mirrors of the application's session (CTQ_MainApp::Session()): read-only here,
// written only by CTQ_MainApp::PublishSession (through SessionMirrors) and put back by
// ResetAppGlobals; set the session (CTQ_MainApp::SetCurrentProject, SetOptions), never these.
// The rest is the shell's own: the second-instance flag, the project command's mode and source
// choice, the table windows' bookkeeping (its table-command values mirror the command run last)
// and the administrator lock. The core and the table editor read none of these.

#include <string>

struct FeeSession;

// --- Start-up and options ---
// Set when start-up found another instance; exit then skips the process guard.
extern int g_bSecondInstance;
// Mirrors of the session's options:
// Option YW_CUT_MORE: after an import, cut in-situ segments below the deepest layer of their hole.
extern const int& g_bCutInSituBeyondLayer;
// Option ALL_TJ_DK: recompute the single-hole table before its summary table.
extern const int& g_bStatSingleHoleFirst;
// Option BG_POS: depth that places an SPT test in a layer (1 start, 2 middle, 3 end).
extern const int& g_nSptLayerPosition;

// --- Current project ---
// Mirrors of the session's project:
// GongChengXuHao of the open project; -2 none open.
extern const int& g_nCurProjectNo;
extern const std::string& g_strCurProjectCode;
extern const std::string& g_strCurProjectName;
// 0 甲级, 1 乙级, 2 丙级.
extern const int& g_nProjectGrade;
// Investment in units of 10,000 yuan.
extern const double& g_dProjectInvestment;
// Entries 0..14: the chosen work categories (BiaoZhunXuHao); entry 15: the professions flag.
extern const int (&g_bStandardSelected)[16];
// 1 when the profession categories 7..14 were taken from the project dialog (same as entry 15).
extern const int& g_bSpecialStandards;
// The shell's own, kept by the project commands:
// 1 New, 2 Open; 3 until the first project command.
extern int g_nProjectOpenMode;
// GCSY of the investigation project chosen for import; -1 none.
extern int g_nSourceProjectIndex;

// --- Table windows ---
// Whether the table command run last is a standard base-price one. A mirror of its entry,
// which the windows go by; nothing reads it.
extern int g_bStandardTitles;
// Set while a standard table is bound, cleared once its window is made; nothing reads it: the
// window's request says whether it shows the template rows.
extern int g_bShowTemplateRows;
// Table windows opened and not yet closed.
extern int g_nOpenTableCount;
// 0 while the close-all command closes the windows (their own bookkeeping then leaves the count alone).
extern int g_bCountOpenTables;
// Title of the table opened or activated last; the statistics tab's commands fall back on it
// when no row of the tab is selected.
extern std::string g_CurrentTableTitle;
// Set by re-import and statistics commands; the next activation of a table window waits once.
extern int g_bWaitBeforeActivate;
// How long that wait is, in milliseconds.
// Mend: 0 here: the wait covered the old database engine's delayed writes; SQLite shows a commit at once.
extern int g_nActivateWaitMs;

// --- Administrator lock ---
// The administrator password in force; reloaded from the database by each login dialog.
extern std::string g_strAdminPassword;
// The password used while the database holds none.
extern const char* const g_szDefaultAdminPassword;
// 1 after a successful login; every run starts locked.
extern int g_bStandardUnlocked;

// Puts every value above back to its start-up value (for tests that start the program twice).
void ResetAppGlobals();

// The one writer of the session's mirrors: the application, when its session changes.
class SessionMirrors
{
    friend class CTQ_MainApp;
    static void Publish(const FeeSession& session);
};
