/*
 * Turns table names and sort texts into SQL only after checking them. The caller runs
 * IsPlainIdentifier and CheckOrderBy first, then hands the results to RowQuery, which joins both
 * as they are.
 */
#include "db/TableQuery.h"

#include "platform/AsciiText.h"

#include "platform/ListSplitter.h"

#include <algorithm>
#include <cassert>
#include <cctype>

using AsciiText::equalsNoCase;

bool TableQuery::IsPlainIdentifier(const std::string& name)
{
    // The cast matters: bytes above 127 may be negative as char, which isdigit does not accept.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Cuts the text at commas and rebuilds it from the table's own spelling: with columns ZK and b,
// "[zk] desc,B" becomes "ZK DESC, b".
bool TableQuery::CheckOrderBy(const std::string& text, const std::vector<std::string>& columns, std::string& orderBy)
{
    orderBy.clear();
    if (ListSplitter::Trim(text).empty())
        return false;
    std::string result;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type comma = text.find(',', start);
        std::string piece = ListSplitter::Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        std::string direction;
        const std::string::size_type blank = piece.find_last_of(" \t");
        if (blank != std::string::npos) {
            const std::string word = piece.substr(blank + 1);
            // Any other last word stays in the piece, whose blank then fails the identifier test.
            if (equalsNoCase(word, "ASC") || equalsNoCase(word, "DESC")) {
                direction = equalsNoCase(word, "ASC") ? " ASC" : " DESC";
                piece = ListSplitter::Trim(piece.substr(0, blank));
            }
        }
        // The size test keeps a lone quote from counting as both ends of a pair.
        if (piece.size() >= 2 && ((piece.front() == '[' && piece.back() == ']') || (piece.front() == '"' && piece.back() == '"')))
            piece = piece.substr(1, piece.size() - 2);
        auto column = std::find_if(columns.begin(), columns.end(), [&](const std::string& c) { return equalsNoCase(c, piece); });
        if (piece.empty() || !IsPlainIdentifier(piece) || column == columns.end())
            return false;
        if (!result.empty())
            result += ", ";
        result += *column + direction;
        if (comma == std::string::npos)
            break;
        // After a trailing comma start equals the text's length; the empty piece is refused.
        start = comma + 1;
    }
    orderBy = result;
    return true;
}

std::string TableQuery::RowQuery(const std::string& table, const std::string& orderBy)
{
    // Gone in NDEBUG builds, so the caller's check is the one that counts.
    assert(IsPlainIdentifier(table));
    std::string sql = "SELECT * FROM " + table + " WHERE GongChengXuHao = ?";
    if (!orderBy.empty())
        sql += " ORDER BY " + orderBy;
    return sql;
}
