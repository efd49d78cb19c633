#pragma once
// FeeSession: the open project as the core sees it. The program (CTQ_MainApp) keeps one for its
// whole run and updates it in one place when a project is opened, created or closed and when the
// options change; its commands pass it on by reference, or a copy that differs in its message or
// progress service or in the categories it reads from the project's records. tqadmin builds one
// per command. The core objects keep the
// reference for their lifetime and reach the databases, the project and the user only through it.

#include "db/CategoryFlags.h"
#include "db/StatOptions.h"

#include <functional>
#include <string>

class CADODataBase;
class IMessageService;
class IProgress;

struct FeeSession
{
    explicit FeeSession(CADODataBase& feeDatabase, CADODataBase* editorDatabase = nullptr)
        : fee(feeDatabase), editor(editorDatabase)
    {
    }

    CADODataBase& fee;                   // the fee database (the program: g_Databases[2])
    CADODataBase* editor = nullptr;      // the table editor's connection to it (the program: g_EditorDatabase); null in tqadmin
    CADODataBase* source = nullptr;      // the investigation source's private copy, null when none is open
    std::string sourceEdition;           // edition text of the source opened last ("" before the first)
    int projectNo = -2;                  // GongChengXuHao of the current project; -2 none
    std::string projectCode;             // its code (GCBH)
    std::string projectName;             // its name (GCMC)
    int grade = 1;                       // 0 甲级, 1 乙级, 2 丙级
    double investment = 0;               // in units of 10,000 yuan
    CategoryFlags categories{};          // the project's chosen work categories; entry 15 the professions flag
    StatOptions options;                 // YW_CUT_MORE, ALL_TJ_DK, BG_POS
    IMessageService* messages = nullptr; // null shows nothing and answers No
    IProgress* progress = nullptr;       // null shows no progress
    // Tests only: called (ProjectRecords::BeforeProjectWrite) by a routine that writes into the
    // project (an import, a statistics run, the rename after an import, a report's reads, a
    // restore of standard rows, a table window's load) just before it begins its transaction, so
    // that a test can delete or replace the project through another connection between the choice
    // of the project and the write. Empty in the program and tqadmin.
    std::function<void()> beforeProjectWrite;
};
