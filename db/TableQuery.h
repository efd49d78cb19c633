#pragma once
// The SQL text of a table window's row query. The table name and the sort text come from the
// layout table, which users can edit in the editor itself, so neither is pasted into SQL unchecked:
// the table name must be a plain identifier and the sort text a list of the table's own column
// names, each with an optional ASC or DESC. The project number is always a bound parameter.

#include <string>
#include <vector>

class TableQuery
{
public:
    // True for a name of letters, digits and "_" that does not start with a digit.
    static bool IsPlainIdentifier(const std::string& name);

    // Checks a sort text ("ZuanKongXuHao", "a DESC, [b] asc") against the table's columns (names
    // compare without regard to case; [name] and "name" are accepted). True with the normalised
    // text ("ZuanKongXuHao", "a DESC, b ASC") in orderBy when every piece is such a name; false
    // (orderBy empty) for an empty or any other text.
    static bool CheckOrderBy(const std::string& text, const std::vector<std::string>& columns, std::string& orderBy);

    // "SELECT * FROM <table> WHERE GongChengXuHao = ?" plus " ORDER BY <orderBy>" when orderBy is
    // not empty. table must be a plain identifier (checked by the caller).
    static std::string RowQuery(const std::string& table, const std::string& orderBy);
};
