#include "db/TableNameMap.h"

#include "db/TableCatalogue.h"

std::unordered_map<std::string, std::string> g_TableNameByTitle;
std::string g_CurrentTableName = "g_TuCeng";
std::string g_strConfigTableName;
std::string g_strFieldTableName;
std::string g_strLookupTableName;

void InitTableNameMap()
{
    // The order of adding: the library titles, the same titles for the standard library (标准...,
    // the same tables: whether a window shows the user's or the template rows is its caller's
    // choice), then the project, statistics and system titles.
    const auto tables = TableCatalogue::Tables();
    for (const TableInfo& table : tables)
        if (table.group == TableGroup::Library)
            g_TableNameByTitle[table.title] = table.name;
    for (const TableInfo& table : tables)
        if (table.group == TableGroup::Library)
            g_TableNameByTitle[table.standardTitle] = table.name;
    for (const TableInfo& table : tables)
        if (table.group != TableGroup::Library && table.title)
            g_TableNameByTitle[table.title] = table.name;
}

bool LookupTableName(const std::string& title, std::string& tableName)
{
    auto it = g_TableNameByTitle.find(title);
    if (it == g_TableNameByTitle.end())
        return false;
    tableName = it->second;
    return true;
}
