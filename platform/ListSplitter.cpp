/*
 * Cuts delimited text into pieces by consuming a copy from the front; the list form first turns
 * its separators into one, then uses the same loop.
 */
#include "platform/ListSplitter.h"

#include "platform/AsciiText.h"

std::vector<std::string> ListSplitter::Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string rest = text;
    for (;;) {
        const std::string::size_type pos = rest.find(separator);
        // Tested again after each cut, so "a||b" gives "a" and "|b".
        if (pos == std::string::npos || pos == 0) {
            pieces.push_back(rest);
            return pieces;
        }
        pieces.push_back(rest.substr(0, pos));
        rest.erase(0, pos + 1);
    }
}

bool ListSplitter::SplitList(const std::string& text, std::vector<std::string>& pieces)
{
    pieces.clear();
    // Trimming comes before TABs become separators, so "a" followed by a TAB is one piece, while
    // "a," gives "a" and "".
    std::string list = Trim(text);
    if (list.empty())
        return false;
    for (char& c : list) {
        if (c == '\t' || c == ',')
            c = '|';
    }
    pieces = Split(list, '|');
    // Mend: every piece is trimmed, not only the last; a list written "a, b, c" left " b" visible.
    for (std::string& piece : pieces)
        piece = Trim(piece);
    return true;
}

std::string ListSplitter::Trim(const std::string& text)
{
    return std::string(AsciiText::trim(text, " \t\r\n"));
}
