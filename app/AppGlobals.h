#pragma once
// The program-wide state that the application shell keeps: the current project and the options
// (mirrors of the application's session, written only by CTQ_MainApp::PublishSession), the
// open-table bookkeeping and the administrator lock. The core reads none of these: it works on
// the session.

#include <string>

// --- Start-up and options ---
// Set when start-up found another instance; exit then skips the process guard.
extern int g_bSecondInstance;
// Option YW_CUT_MORE: after an import, cut in-situ segments below the deepest layer of their hole.
extern int g_bCutInSituBeyondLayer;
// Option ALL_TJ_DK: recompute the single-hole table before its summary table.
extern int g_bStatSingleHoleFirst;
// Option BG_POS: depth that places an SPT test in a layer (1 start, 2 middle, 3 end).
extern int g_nSptLayerPosition;

// --- Current project ---
// GongChengXuHao of the open project; -2 none open.
extern int g_nCurProjectNo;
extern std::string g_strCurProjectCode;
extern std::string g_strCurProjectName;
// 1 New, 2 Open; 3 until the first project command.
extern int g_nProjectOpenMode;
// GCSY of the investigation project chosen for import; -1 none.
extern int g_nSourceProjectIndex;
// 0 甲级, 1 乙级, 2 丙级.
extern int g_nProjectGrade;
// Investment in units of 10,000 yuan.
extern double g_dProjectInvestment;
// Entries 0..14: the chosen work categories (BiaoZhunXuHao); entry 15: the professions flag.
extern int g_bStandardSelected[16];
// 1 when the profession categories 7..14 were taken from the project dialog (same as entry 15).
extern int g_bSpecialStandards;

// --- Table windows ---
// 1 while a standard base-price command is handled.
extern int g_bStandardTitles;
// Set when a standard table is bound; the table editor then shows the template rows.
extern int g_bShowTemplateRows;
// Table windows opened and not yet closed.
extern int g_nOpenTableCount;
// 0 while the close-all command closes the windows (their own bookkeeping then leaves the count alone).
extern int g_bCountOpenTables;
// Title of the table being opened or activated.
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
