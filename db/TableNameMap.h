#pragma once
// The map from each table's Chinese title (menu command, tab entry and window caption) to its
// database table name, filled once at start-up with 77 rows. Titles compare exactly.

#include <string>
#include <unordered_map>

extern std::unordered_map<std::string, std::string> g_TableNameByTitle;
// Database name of the table the shell opened or activated last. Nothing in the program reads it:
// the table windows go by their own request.
extern std::string g_CurrentTableName;
// Names of the configuration, field-caption and coded-value tables, looked up at start-up.
extern std::string g_strConfigTableName;
extern std::string g_strFieldTableName;
extern std::string g_strLookupTableName;

// Adds the 77 rows of TableCatalogue's titles (27 user library titles, the same titles prefixed
// 标准, 20 project and statistics titles, 3 system titles).
void InitTableNameMap();
// The table of a title: true with the name in tableName; false when the title is not in the map.
bool LookupTableName(const std::string& title, std::string& tableName);
