/*
 * Scans query text character by character, without building a syntax tree. CanAddRowid checks the
 * start of the text and then looks for a "by" with a number; TableAliases walks from one source to
 * the next, with sourceAt cutting out table and alias and telling where to go on. The views in a
 * Source point into the caller's text, so names are copied in lower case before they enter the
 * map.
 */
#include "db/SelectText.h"

#include "platform/AsciiText.h"

#include <array>
#include <cstddef>

namespace
{
// Plain ASCII ranges, independent of the locale: a byte of a Chinese character is no word
// character and so ends a word.
bool isWord(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isWordStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// word (lower-case) stands at at, whatever the letter case of the text.
bool wordAt(std::string_view sql, std::size_t at, std::string_view word)
{
    // The first test keeps the unsigned subtraction in the second from wrapping round.
    if (at > sql.size() || sql.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = sql[at + i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

// A word begins at at: the character before it is no word character.
bool startsWord(std::string_view sql, std::size_t at)
{
    return at == 0 || !isWord(sql[at - 1]);
}

std::size_t skipBlanks(std::string_view sql, std::size_t at)
{
    while (at < sql.size() && isBlank(sql[at]))
        ++at;
    return at;
}

std::size_t wordEnd(std::string_view sql, std::size_t at)
{
    while (at < sql.size() && isWord(sql[at]))
        ++at;
    return at;
}

// One source named at at (just after "from", "join" or a comma): blanks, the table, and the
// word after it when blanks separate them ("as" and blanks before it are passed over). False
// when no table follows.
struct Source
{
    std::string_view table;
    std::string_view alias;
    std::size_t end = 0;
};

bool sourceAt(std::string_view sql, std::size_t at, Source& source)
{
    const std::size_t table = skipBlanks(sql, at);
    // A blank is required before the table, so "from(" names nothing, nor does the comma in "a,b".
    // On false, source is left untouched.
    if (table == at || table >= sql.size() || !isWordStart(sql[table]))
        return false;
    source.end = wordEnd(sql, table);
    source.table = sql.substr(table, source.end - table);
    source.alias = {};
    const std::size_t next = skipBlanks(sql, source.end);
    // No blank after the table, as in "a, b": there is no alias and end stays at the comma, where
    // the caller's scan resumes.
    if (next == source.end || next >= sql.size())
        return true;
    std::size_t alias = next;
    if (wordAt(sql, next, "as")) {
        const std::size_t afterAs = skipBlanks(sql, next + 2);
        // "as" is passed over only when a blank and a word follow. In "from t assets" the first
        // two letters match, but no blank comes after them, so "assets" itself is the alias.
        if (afterAs > next + 2 && afterAs < sql.size() && isWordStart(sql[afterAs]))
            alias = afterAs;
    }
    if (!isWordStart(sql[alias]))
        return true;
    source.end = wordEnd(sql, alias);
    source.alias = sql.substr(alias, source.end - alias);
    return true;
}

bool isKeyword(const std::string& word)
{
    static const std::array<std::string_view, 21> kKeywords = {
        "where", "inner", "left",    "right", "outer", "join", "on",   "order", "group", "having", "union",
        "limit", "cross", "natural", "full",  "as",    "select", "from", "and", "or",    "using"};
    for (std::string_view keyword : kKeywords)
        if (word == keyword)
            return true;
    return false;
}
} // namespace

namespace SelectText
{
bool CanAddRowid(std::string_view sql)
{
    if (!wordAt(sql, 0, "select") || sql.size() < 7 || !isBlank(sql[6]))
        return false;
    const std::size_t first = skipBlanks(sql, 6);
    // The word must end there too: "select allowance" is no "select all".
    for (std::string_view word : {std::string_view("distinct"), std::string_view("all")})
        if (wordAt(sql, first, word) && (first + word.size() == sql.size() || !isWord(sql[first + word.size()])))
            return false;
    for (std::size_t at = 0; at + 1 < sql.size(); ++at) {
        if (!wordAt(sql, at, "by") || !startsWord(sql, at))
            continue;
        const std::size_t number = skipBlanks(sql, at + 2);
        if (number > at + 2 && number < sql.size() && sql[number] >= '0' && sql[number] <= '9')
            return false;
    }
    return true;
}

std::unordered_map<std::string, std::string> TableAliases(std::string_view sql)
{
    std::unordered_map<std::string, std::string> out;
    std::size_t at = 0;
    while (at < sql.size()) {
        // The first place from at on where a source is named.
        Source source;
        while (at < sql.size()) {
            // After a matching keyword sourceAt alone decides, and the comma branch is not tried.
            // The blank it demands also ends the keyword, so "fromage x" names nothing.
            if ((wordAt(sql, at, "from") || wordAt(sql, at, "join")) && startsWord(sql, at)
                    ? sourceAt(sql, at + 4, source)
                    : sql[at] == ',' && sourceAt(sql, at + 1, source))
                break;
            ++at;
        }
        if (at >= sql.size())
            break;
        const std::string table = AsciiText::toLower(source.table);
        // emplace leaves an entry already there as it is, whereas an alias below replaces one.
        out.emplace(table, table);
        if (!source.alias.empty()) {
            std::string alias = AsciiText::toLower(source.alias);
            if (!isKeyword(alias))
                out[alias] = table;
        }
        // Lies beyond the table's name, so each round moves forward and the loop ends.
        at = source.end;
    }
    return out;
}
} // namespace SelectText
