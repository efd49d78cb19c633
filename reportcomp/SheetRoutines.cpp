#include "reportcomp/SheetRoutines.h"

#include "reportcomp/PordexState.h"
#include "reportcomp/ReportRoutines.h"

#include <array>

namespace
{
struct HeaderLayout
{
    int number;
    // Cells of project name, project number, team, technical lead and date, as written.
    std::array<const char*, 5> cells;
};

constexpr HeaderLayout kLayouts[] = {
    {2, {"a3", "s3", "A4", "E4", "S4"}}, // summary with money
    {3, {"a3", "G3", "A4", "D4", "G4"}}, // summary and in-situ without money
    {4, {"a3", "J3", "A4", "E4", "J4"}}, // per-hole
    {5, {"a3", "E3", "A4", "E4", "I4"}}, // sampling and laboratory with money
    {6, {"a3", "D3", "A4", "D4", "G4"}}, // sampling without money
    {8, {"a3", "E3", "A4", "E4", "H4"}}, // laboratory without money
    {9, {"a3", "T3", "A4", "F4", "T4"}}, // in-situ with money
};

std::string lowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

bool isBlank(const std::string& s)
{
    return s.find_first_not_of(' ') == std::string::npos;
}
}

bool FillSheetHeader(int layout, int sheet)
{
    PordexState& state = State();
    for (const HeaderLayout& l : kLayouts) {
        if (l.number != layout)
            continue;
        if (!state.workbook) {
            AbortAndCleanUp("没有打开的工作簿");
            return false;
        }
        const std::string texts[5] = {"工程名称:" + state.projectName, "工程编号:" + state.strGCBH,
                                      "施工队别:" + state.team, "工程技术负责人:" + state.techLead,
                                      "统计日期:" + state.date};
        for (int i = 0; i < 5; ++i)
            if (Status s = state.workbook->SetText(sheet, l.cells[i], texts[i]); !s) {
                AbortAndCleanUp(s.message());
                return false;
            }
        if (layout == 2)
            if (Status s = state.workbook->SetText(sheet, "Y3", "第 " + std::to_string(sheet) + " 页  共  页"); !s) {
                AbortAndCleanUp(s.message());
                return false;
            }
    }
    return true;
}

bool MergeEqualCells(int sheet, int firstRow, int lastRow, const std::string& column)
{
    PordexState& state = State();
    if (!state.workbook) {
        AbortAndCleanUp("没有打开的工作簿");
        return false;
    }
    const auto text = [&](int row, std::string& out) -> bool {
        if (Status s = state.workbook->GetText(sheet, column + std::to_string(row), out); !s) {
            AbortAndCleanUp(s.message());
            return false;
        }
        return true;
    };
    for (int r = firstRow; r <= lastRow;) {
        std::string first;
        if (!text(r, first))
            return false;
        if (isBlank(first))
            return true;
        // Mend: only the rows right below that hold the same text join the run; equal texts
        // further down used to pull the rows between them in and erase their texts.
        int j = r;
        for (std::string next; j + 1 <= lastRow; ++j) {
            if (!text(j + 1, next))
                return false;
            if (lowerAscii(next) != lowerAscii(first))
                break;
        }
        if (j > r) {
            for (int k = r + 1; k <= j; ++k)
                if (Status s = state.workbook->Clear(sheet, column + std::to_string(k)); !s) {
                    AbortAndCleanUp(s.message());
                    return false;
                }
            if (Status s = state.workbook->Merge(sheet, column + std::to_string(r) + ":" + column + std::to_string(j));
                !s) {
                AbortAndCleanUp(s.message());
                return false;
            }
        }
        r = j + 1;
    }
    return true;
}
