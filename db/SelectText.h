#pragma once
// SelectText: what the recordset needs to know of a query's text before it runs it, found by one
// scan of the text (a recordset opens thousands of queries in a statistics run, and a regular
// expression per open cost a tenth of it). The rules are those of plain patterns, kept exactly:
// words are [A-Za-z0-9_], blanks are space, tab, CR, LF, VT and FF, letter case does not count,
// and quoted text is scanned like the rest.

#include <string>
#include <string_view>
#include <unordered_map>

namespace SelectText
{
// True for a SELECT that may be made updatable by asking for each row's rowid as a hidden first
// column: the text begins with "select" and a blank, is not "select distinct" or "select all"
// (the extra column would change their rows) and has no "by" followed by a number ("ORDER BY 1"
// would move to the extra column).
bool CanAddRowid(std::string_view sql);

// The tables a query names after "from", "join" or a comma, each under its own name and under
// its alias ("from z_y_JingTan j" -> z_y_jingtan and j both give z_y_jingtan), lower-case. A
// word that follows a table is its alias unless it is a keyword of the query ("where", "on",
// "inner" ...); the word is taken either way, so "from a join b" names only a, and a select list
// "a, b from t" names b (with "from" taken as its alias, a keyword) but not t.
std::unordered_map<std::string, std::string> TableAliases(std::string_view sql);
} // namespace SelectText
