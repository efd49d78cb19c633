#pragma once
// The one rule by which lists kept in a single text column are split (column widths, info lines,
// hidden fields, batch-edit fields, imported lines): the first separator found at a position
// greater than 0 ends a piece; no separator, or one in the first position, makes the rest of the
// text the last piece. So "80|120|" gives "80", "120", "" and "|a|b" is one piece, "|a|b".

#include <string>
#include <vector>

class ListSplitter
{
public:
    // Splits text at separator by the rule above. Always at least one piece ("" gives {""}).
    static std::vector<std::string> Split(const std::string& text, char separator = '|');

    // The hidden-field list form: trims the text; an empty text gives no list (false, pieces
    // emptied). Otherwise TAB and "," count as "|", the text is split as above and each piece is
    // trimmed; true. "a, b" gives "a", "b".
    static bool SplitList(const std::string& text, std::vector<std::string>& pieces);

    // text without leading and trailing blanks (space, TAB, CR, LF).
    static std::string Trim(const std::string& text);
};
