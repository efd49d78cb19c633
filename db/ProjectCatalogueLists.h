#pragma once
// The four fixed title lists of the table commands (read from TableCatalogue) and the open flags
// of their windows.
//
// Every table the user can open has one command id in one of four ranges; entry k of a range's
// title list and of its open-flag array belongs to the k-th id of the range. The standard library
// titles are the user library titles with the prefix 标准 (each standard id is the user id + 39).
// The titles are the window captions and the keys of the title map; some differ from the menu
// texts (原位测试明细表一/二 against the menu's 1/2).

#include "db/CContentItems.h"

#include <array>
#include <optional>
#include <string>

namespace TableCommand
{
constexpr int DataFirst = 32775;     // 10 project data tables, 32775-32784
constexpr int DataCount = 10;
constexpr int UserFirst = 32795;     // 27 user library tables, 32795-32821
constexpr int UserCount = 27;
constexpr int StatFirst = 32822;     // 10 statistics tables, 32822-32831
constexpr int StatCount = 10;
constexpr int StandardFirst = 32834; // 27 standard library tables, 32834-32860
constexpr int StandardCount = 27;
// The answer of a title look-up that found nothing. It is also the id of the statistics tab's
// "打开(&O)" command, so a caller must never dispatch it as a table command.
constexpr int NotFound = 32861;
} // namespace TableCommand

extern const std::array<CContentItems, TableCommand::DataCount> g_DataTableItems;
extern const std::array<CContentItems, TableCommand::StatCount> g_StatTableItems;
extern const std::array<CContentItems, TableCommand::UserCount> g_UserTableItems;
extern const std::array<CContentItems, TableCommand::StandardCount> g_StandardTableItems;

// 1 while the window of the table is open, 0 otherwise; indexed like the title lists. Set when a
// table window binds its table, cleared when the window is destroyed.
struct TableOpenFlags
{
    std::array<int, TableCommand::DataCount> data{};
    std::array<int, TableCommand::StatCount> stat{};
    std::array<int, TableCommand::UserCount> user{};
    std::array<int, TableCommand::StandardCount> standard{};
};
extern TableOpenFlags g_bTableOpen;

// The open flag of a command id, or null when the id lies in none of the four ranges.
int* TableOpenFlag(int commandId);

namespace TableCommand
{
// The first command id whose title equals title exactly (case counts), searching the data,
// statistics, user and standard ranges in that order, each upwards; NotFound when no title matches.
int FindId(const std::string& title);
// The title of a command id; "" when the id lies in no range.
std::string Title(int commandId);
// The open flag of a command id (1 while its window is open); 1 when the id lies in no range.
int IsOpen(int commandId);

// The four ranges of table commands.
enum class Range
{
    Data,
    Statistics,
    User,
    Standard,
};

// What a table command opens: the command, its range and the title of its window.
struct Entry
{
    int commandId = NotFound;
    Range range = Range::Data;
    std::string title;

    // A standard-library window: it shows the template rows, and an open one is found among the
    // windows whose title holds 标准.
    bool IsStandard() const { return range == Range::Standard; }
};
// The entry of a command id; none when the id lies in no range.
std::optional<Entry> EntryOf(int commandId);
} // namespace TableCommand
