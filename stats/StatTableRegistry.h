#pragma once
// StatTableRegistry: the one list of the statistics tables the engine knows. Each entry names the
// table, its window title and the work category whose rows it holds (both read from the table
// catalogue), the column of its item number (per-item tables), how many passes its routine runs
// and the routine itself. CStatCalculator's
// ComputeTable and IsStatisticsTable, the table editor's statistics checks, the statistics tab and
// "tqadmin stats" all read it, so a new routine is one new entry here.
//
// The order is the order in which the all-statistics command computes the tables: each per-hole
// table before its summary table, which reads it.

#include "platform/Status.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

class CStatCalculator;

struct StatTableInfo
{
    // Name of the statistics table ("g_ZuanKongDKTJ").
    const char* tableName;
    // Title of its window and of its entry in the statistics tab ("钻孔单孔统计表"); the key of
    // the title map.
    const char* title;
    // BiaoZhunXuHao of its rows: 0 field work, 1 laboratory.
    int category;
    // Column of the item number in a per-item table ("ZuanKongXuHao"); null for a summary table.
    const char* itemColumn;
    // 2: the routine runs for pass 1 (all participating holes), then for pass 0 (new holes only);
    // 1: it runs once.
    int passCount;
    // Computes the table for one pass inside the caller's transaction; null while the table is
    // recognised but has no routine yet.
    Status (*compute)(CStatCalculator& calculator, int pass);
};

class StatTableRegistry
{
public:
    // Every statistics table, in computing order.
    static std::span<const StatTableInfo> Tables();
    // The entry of a table name, compared without regard to case; null when it names none.
    static const StatTableInfo* Find(std::string_view tableName);
    // The entry whose title equals title (Chinese titles compare exactly); null when none.
    static const StatTableInfo* FindByTitle(std::string_view title);
    // The entry a user names: by its table name (Find) or its title (FindByTitle); null when none.
    static const StatTableInfo* FindByNameOrTitle(std::string_view nameOrTitle);
    // The tables whose rows a computation of tableName (without regard to case) may change, for
    // whoever shows them: the per-hole table that a summary table computes again first (the entry
    // before it), the table itself and the sums g_TJResult. Empty for a name that is none.
    static std::vector<std::string> TablesWrittenBy(std::string_view tableName);
    // What a message calls a table: the title of a statistics table ("g_BiaoGuanTJ" is
    // "标贯统计表"), any other name as it is.
    static std::string TitleOf(std::string_view tableName);
};
