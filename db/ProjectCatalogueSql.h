#pragma once
// Helpers shared by the project data tool's db parts and facade: trimming and comparing texts,
// quoting names for SQL text, the program's caption (their field reads with a fallback are
// RecordsetReads). The application and tqadmin take the caption from here too.

#include "db/SqliteStatement.h"
#include "platform/AsciiText.h"
#include "platform/ProgramTitle.h"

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

// The caption of the program's own message boxes.
inline constexpr const char* kAppTitle = kProgramTitle;
} // namespace ProjectCatalogueSql
