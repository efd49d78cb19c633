#pragma once
// FeeSession: what one command works on. The program (CTQ_MainApp) and tqadmin build one per
// command and pass it by reference to the core objects, which keep the reference for their
// lifetime; the core reaches the databases, the project and the user only through it.

#include "db/CategoryFlags.h"
#include "db/StatOptions.h"

class CADODataBase;
class IMessageService;
class IProgress;

struct FeeSession
{
    explicit FeeSession(CADODataBase& feeDatabase) : fee(feeDatabase) {}

    CADODataBase& fee;                   // the fee database (the program: g_Databases[2])
    CADODataBase* source = nullptr;      // the investigation source's private copy, null when none is open
    int projectNo = -2;                  // GongChengXuHao of the current project; -2 none
    CategoryFlags categories{};          // the project's chosen work categories
    StatOptions options;                 // YW_CUT_MORE, ALL_TJ_DK, BG_POS
    IMessageService* messages = nullptr; // null shows nothing and answers No
    IProgress* progress = nullptr;       // null shows no progress
};
