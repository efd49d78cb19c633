#pragma once
// The delimited text files a table window exports and imports: GBK bytes, one record per line,
// fields separated by one character, an optional first line of captions.
//
// Reading: any of "," ";" "|" and TAB separates fields (the separator the file was written with
// need not be known). A field is quoted only when it begins with a double quote and its closing
// quote (the first lone quote: "" stands for one quote) is followed by a separator or the end of
// the line; it may then hold separators and line breaks. Any other field is taken exactly as it
// stands up to the next separator, quotes included, so files written without quotes read as they
// always did:
//
//     line    "a,b",c   "a"b,c   "abc,def   5" pipe
//     fields  a,b | c   "a"b | c  "abc | def  5" pipe
//
// Lines may end in LF or CR LF; empty lines (and lines of blanks only) are skipped. A field of
// blanks only is empty (the export writes " " for an empty cell). Fields are not trimmed.
//
// Writing: fields joined by the chosen separator (which may be empty: no separator), only between
// fields; an empty field is written " " (a line of one empty or blank field as "", so that it is
// no blank line); a field that holds any of the four separators, a quote, a CR or an LF is
// written between double quotes with its quotes doubled; any other field, one of blanks only
// included, is written as it stands (and so reads back empty). Every line ends in CR LF, as the
// files made on Windows always did.
//
//     fields  a | 1,5 | "x" | (empty) | (two blanks) | z     separator ","
//     line    a,"1,5","""x""", ,  ,z

#include "platform/Status.h"

#include <string>
#include <string_view>
#include <vector>

class DelimitedText
{
public:
    // One record of a file: its fields (UTF-8) and the line of the file it starts on (from 1).
    struct Record
    {
        // Number of the file line the record begins on, counting every line from 1.
        int line = 0;
        std::vector<std::string> fields;
    };

    // Reads a whole file (GBK bytes; a file that starts with the UTF-8 byte order mark is read
    // as UTF-8) into records. Fails, with a Chinese message that names the line, on bytes that
    // are not GBK, or, after the byte order mark, on bytes that are not UTF-8 (the byte in its
    // line named too), and on a record longer than DelimitedTextReader's limit; records is then
    // empty. (DelimitedTextReader reads a file record by record.)
    static Status Parse(std::string_view bytes, std::vector<Record>& records);

    // One line, without its line end, by the writing rules above.
    static std::string JoinLine(const std::vector<std::string>& fields, std::string_view separator);

    // The bytes of a whole file: each line of fields joined by JoinLine and ended by CR LF, in
    // GBK. Fails (bytes untouched) when a text holds a character that GBK cannot represent; the
    // message names the line (from 1).
    static Status Build(const std::vector<std::vector<std::string>>& lines, std::string_view separator,
                        std::string& bytes);

    // True for the characters that separate fields when a file is read.
    static bool IsSeparator(char c) { return c == ',' || c == ';' || c == '|' || c == '\t'; }
    // True for a field of blanks only (or none), which reads back empty.
    static bool IsBlank(std::string_view field) { return field.find_first_not_of(' ') == std::string_view::npos; }
};
