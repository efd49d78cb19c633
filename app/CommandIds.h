#pragma once
// The program's command ids. The ids are kept from the old program: the table commands form four
// ranges that the table lookups index, and the others are what the menus, toolbar and tests name.

#include "db/ProjectCatalogueLists.h"

namespace CommandId
{
// File menu
constexpr int NewProject = 48001;      // 新建工程(&N)
constexpr int OpenProject = 48002;     // 打开工程(&O)
constexpr int FileClose = 57602;       // 关闭当前表格(&C)
constexpr int ReimportBremikTable = 32892;
constexpr int ReimportBremikAll = 32893;
constexpr int ReimportSorvigTable = 32896;
constexpr int ReimportSorvigAll = 32897;
constexpr int Options = 32894;         // 选项
constexpr int AppExit = 57665;         // 退出(&X)
// The framework's new, open and print-setup commands: routed, never shown in the menu.
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FilePrintSetup = 57606;

// View menu
constexpr int ViewToolbar = 59392;
constexpr int ViewStatusBar = 59393;
constexpr int ViewWorkspace = 32772;
constexpr int ViewTableInfo = 32773;
constexpr int ViewLookupInfo = 32774;
constexpr int TableInfoToggle = 48007;  // no menu entry
constexpr int LookupInfoToggle = 48008; // no menu entry
constexpr int ChildNoAction = 48006;    // no menu entry, no action

// Table command ranges: those of the title lists, named here as the menus use them.
constexpr int DataFirst = TableCommand::DataFirst, DataLast = DataFirst + TableCommand::DataCount - 1;
constexpr int UserFirst = TableCommand::UserFirst, UserLast = UserFirst + TableCommand::UserCount - 1;
constexpr int StatFirst = TableCommand::StatFirst, StatLast = StatFirst + TableCommand::StatCount - 1;
constexpr int StandardFirst = TableCommand::StandardFirst, StandardLast = StandardFirst + TableCommand::StandardCount - 1;
// A standard command is the user command of the same table plus this.
constexpr int StandardOffset = StandardFirst - UserFirst;

// Statistics menu
constexpr int StatAllTables = 48005;   // 全部数据统计(&A)
constexpr int FeeReport = 32832;       // Olvenar报告(&C)

// Standard library lock
constexpr int AdminUnlock = 32833;     // 标准基价表解密(&A)
constexpr int AdminLock = 32878;       // 标准基价表加密(&D)

// Window menu
constexpr int WindowCascade = 57650;
constexpr int WindowTileHorz = 57651;
constexpr int WindowTileVert = 57652;
constexpr int CloseAllTables = 32879;  // 关闭所有表格(&G)

// Help menu
constexpr int AppAbout = 57664;        // 关于(&A)...

inline bool IsDataCommand(int id) { return id >= DataFirst && id <= DataLast; }
inline bool IsStatCommand(int id) { return id >= StatFirst && id <= StatLast; }
inline bool IsUserCommand(int id) { return id >= UserFirst && id <= UserLast; }
inline bool IsStandardCommand(int id) { return id >= StandardFirst && id <= StandardLast; }
inline bool IsTableCommand(int id)
{
    return IsDataCommand(id) || IsStatCommand(id) || IsUserCommand(id) || IsStandardCommand(id);
}
}
