#pragma once
// Helpers shared by the project data tool's source files: trimming and comparing texts, quoting
// names for SQL text, and field reads with a fallback for null.

#include "db/CADORecordset.h"

#include <cstdint>
#include <string>

namespace ProjectCatalogueSql
{
// text without blanks (space, tab, CR, LF) at either end.
inline std::string TrimBlanks(const std::string& text)
{
    const char* blanks = " \t\r\n";
    size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(blanks);
    return text.substr(begin, end - begin + 1);
}

// A table or column name as an SQL identifier: in double quotes, inner quotes doubled. Names
// cannot be bound as parameters, so every name that reaches SQL text goes through here.
inline std::string QuoteIdentifier(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// True when a and b are equal with ASCII letters compared without regard to case; every other
// byte (a Chinese character's included) must match exactly.
inline bool EqualsNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Field reads of the current row with the value to use when the field is null (or unreadable).
inline std::string TextOr(CADORecordset& rs, const char* field, const std::string& fallback)
{
    if (rs.IsFieldNull(field))
        return fallback;
    std::string value = fallback;
    return rs.GetFieldValue(field, value) ? value : fallback;
}

inline int32_t IntOr(CADORecordset& rs, const char* field, int32_t fallback)
{
    if (rs.IsFieldNull(field))
        return fallback;
    int32_t value = fallback;
    return rs.GetFieldValue(field, value) ? value : fallback;
}

inline double DoubleOr(CADORecordset& rs, const char* field, double fallback)
{
    if (rs.IsFieldNull(field))
        return fallback;
    double value = fallback;
    return rs.GetFieldValue(field, value) ? value : fallback;
}

// The caption of the program's own message boxes.
inline constexpr const char* kAppTitle = "TQ_Main";
} // namespace ProjectCatalogueSql
