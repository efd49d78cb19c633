/*
 * Builds the four title lists before main runs and maps a command id to its place in a list or
 * flag array by subtracting the first id of its range. FindId goes the other way, from a title to
 * an id. TableOpenFlag and EntryOf test the same four ranges, so the two must change together.
 * Title and IsOpen rely on them and add an answer for ids outside the ranges.
 */
#include "db/ProjectCatalogueLists.h"

#include "db/TableCatalogue.h"

#include <cassert>

namespace
{
// The titles of a group's tables in command order (the standard titles for the standard library).
template <size_t N>
std::array<CContentItems, N> titleItems(TableGroup group, bool standard)
{
    std::array<CContentItems, N> items;
    const std::vector<const TableInfo*> tables = TableCatalogue::Group(group);
    assert(tables.size() == N);
    // Both bounds matter where assert is compiled out: a shorter group leaves the last items as
    // constructed, a longer one loses its surplus.
    for (size_t k = 0; k < N && k < tables.size(); ++k)
        items[k] = {int(k), standard ? tables[k]->standardTitle : tables[k]->title};
    return items;
}
} // namespace

const std::array<CContentItems, TableCommand::DataCount> g_DataTableItems =
    titleItems<TableCommand::DataCount>(TableGroup::ProjectData, false);
const std::array<CContentItems, TableCommand::StatCount> g_StatTableItems =
    titleItems<TableCommand::StatCount>(TableGroup::Statistics, false);
const std::array<CContentItems, TableCommand::UserCount> g_UserTableItems =
    titleItems<TableCommand::UserCount>(TableGroup::Library, false);
// Reads the same group as the user list, so entry k names the same table in both and the two
// counts must stay equal.
const std::array<CContentItems, TableCommand::StandardCount> g_StandardTableItems =
    titleItems<TableCommand::StandardCount>(TableGroup::Library, true);

TableOpenFlags g_bTableOpen;

int* TableOpenFlag(int commandId)
{
    using namespace TableCommand;
    // The upper bound is exclusive: 32777 gives data[2], while 32785 fails this test.
    if (commandId >= DataFirst && commandId < DataFirst + DataCount)
        return &g_bTableOpen.data[size_t(commandId - DataFirst)];
    if (commandId >= StatFirst && commandId < StatFirst + StatCount)
        return &g_bTableOpen.stat[size_t(commandId - StatFirst)];
    if (commandId >= UserFirst && commandId < UserFirst + UserCount)
        return &g_bTableOpen.user[size_t(commandId - UserFirst)];
    if (commandId >= StandardFirst && commandId < StandardFirst + StandardCount)
        return &g_bTableOpen.standard[size_t(commandId - StandardFirst)];
    // Ids in the gaps between ranges, such as 32785 to 32794 or 32832, end here.
    return nullptr;
}

namespace TableCommand
{
int FindId(const std::string& title)
{
    // item.id is the position in its list, so statistics item 3 becomes 32822 + 3 = 32825.
    for (const CContentItems& item : g_DataTableItems)
        if (item.text == title)
            return DataFirst + item.id;
    for (const CContentItems& item : g_StatTableItems)
        if (item.text == title)
            return StatFirst + item.id;
    for (const CContentItems& item : g_UserTableItems)
        if (item.text == title)
            return UserFirst + item.id;
    for (const CContentItems& item : g_StandardTableItems)
        if (item.text == title)
            return StandardFirst + item.id;
    // This value is one past the last standard id, so EntryOf finds no entry for it.
    return NotFound;
}

std::optional<Entry> EntryOf(int commandId)
{
    if (commandId >= DataFirst && commandId < DataFirst + DataCount)
        return Entry{commandId, Range::Data, g_DataTableItems[size_t(commandId - DataFirst)].text};
    if (commandId >= StatFirst && commandId < StatFirst + StatCount)
        return Entry{commandId, Range::Statistics, g_StatTableItems[size_t(commandId - StatFirst)].text};
    if (commandId >= UserFirst && commandId < UserFirst + UserCount)
        return Entry{commandId, Range::User, g_UserTableItems[size_t(commandId - UserFirst)].text};
    // For 32840 the index is 6, the same as for user id 32801.
    if (commandId >= StandardFirst && commandId < StandardFirst + StandardCount)
        return Entry{commandId, Range::Standard, g_StandardTableItems[size_t(commandId - StandardFirst)].text};
    return std::nullopt;
}

std::string Title(int commandId)
{
    const std::optional<Entry> entry = EntryOf(commandId);
    return entry ? entry->title : std::string();
}

int IsOpen(int commandId)
{
    // An id outside the ranges counts as open, so that no caller opens a window for it.
    const int* flag = TableOpenFlag(commandId);
    return flag ? *flag : 1;
}
} // namespace TableCommand
