#pragma once
// The one rule by which two project codes name the same project, for the creation of a project,
// the rename to the investigation code, tqadmin's look-up by code and the project list alike:
// equal once what shows nothing at both ends is dropped (ReportFolders::TrimProjectCode, the trim
// every code gets where it is set), ASCII letters compared without regard to case (as the
// database compares GCBH); every other byte, a Chinese character's included, must match exactly.
// So " p-001" and "P-001　" are one project.

#include "platform/AsciiText.h"
#include "platform/ReportFolders.h"

#include <string_view>

inline bool SameProjectCode(std::string_view a, std::string_view b)
{
    // Mend: only ASCII blanks were dropped here while a code is now kept without any blank at its
    // ends, so a project made as "KC-5" was not found by "KC-5　" (tqadmin's look-up, the check
    // for a code already taken), and a code stored with a full-width blank by an older program
    // let a second "KC-5" be made beside it.
    return AsciiText::equalsNoCase(ReportFolders::TrimProjectCode(a), ReportFolders::TrimProjectCode(b));
}
