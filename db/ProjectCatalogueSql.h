#pragma once
// Helpers shared by the project data tool's source files: trimming and comparing texts, quoting
// names for SQL text, and field reads with a fallback for null.

#include "db/CADORecordset.h"
#include "db/SqliteStatement.h"
#include "platform/AsciiText.h"
#include "platform/ProgramTitle.h"

#include <cstdint>
#include <string>

namespace ProjectCatalogueSql
{
// text without blanks (space, tab, CR, LF) at either end.
inline std::string TrimBlanks(const std::string& text)
{
    return std::string(AsciiText::trim(text, " \t\r\n"));
}

inline std::string QuoteIdentifier(const std::string& name)
{
    return SqliteStatement::QuoteIdentifier(name);
}

// True when a and b are equal with ASCII letters compared without regard to case; every other
// byte (a Chinese character's included) must match exactly.
inline bool EqualsNoCase(const std::string& a, const std::string& b)
{
    return AsciiText::equalsNoCase(a, b);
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
inline constexpr const char* kAppTitle = kProgramTitle;
} // namespace ProjectCatalogueSql
