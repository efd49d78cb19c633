#pragma once
// The one rule by which two project codes name the same project, for the creation of a project,
// the rename to the investigation code and the project list alike: equal once blanks at both ends
// are dropped, ASCII letters compared without regard to case (as the database compares GCBH);
// every other byte, a Chinese character's included, must match exactly. So " p-001" and "P-001"
// are one project.

#include "platform/AsciiText.h"

#include <string_view>

inline bool SameProjectCode(std::string_view a, std::string_view b)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    return AsciiText::equalsNoCase(AsciiText::trim(a, kBlanks), AsciiText::trim(b, kBlanks));
}
