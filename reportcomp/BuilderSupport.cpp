#include "reportcomp/BuilderSupport.h"

#include "platform/NumberFormat.h"
#include "reportcomp/PordexState.h"
#include "reportcomp/ReportRoutines.h"

#include <cmath>

void ReadHeaderLine(const std::string& line, int minFields)
{
    std::vector<std::string> fields;
    if (SplitLine(line, fields) <= minFields)
        return;
    PordexState& state = State();
    state.projectName = fields[1];
    state.strGCBH = fields[2];
    state.team = fields[3];
    state.techLead = fields[4];
    state.date = fields[5];
}

bool FieldNumber(const std::string& field, int lineNumber, int fieldNumber, double& out)
{
    if (NumberFormat::Parse(field, out))
        return true;
    AbortAndCleanUp("数据文件第 " + std::to_string(lineNumber) + " 行第 " + std::to_string(fieldNumber) + " 项\"" +
                    field + "\"不是数值");
    return false;
}

int RoundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

std::string PageText(int page, int pages)
{
    return "第 " + std::to_string(page) + " 页  共 " + std::to_string(pages) + "  页";
}

std::vector<std::string> PageNames(const std::string& base, int pages)
{
    if (pages <= 1)
        return {base};
    std::vector<std::string> names;
    for (int i = 1; i <= pages; ++i)
        names.push_back(base + "(" + std::to_string(i) + ")");
    return names;
}

bool MakePages(int pages, const std::vector<std::string>& names)
{
    XlsxWorkbook& book = *State().workbook;
    for (int i = 1; i < pages; ++i)
        if (Status s = book.CopySheetBefore(1, 1); !s) {
            AbortAndCleanUp(s.message());
            return false;
        }
    for (int i = 1; i <= pages && i <= int(names.size()); ++i)
        if (Status s = book.RenameSheet(i, names[i - 1]); !s) {
            AbortAndCleanUp(s.message());
            return false;
        }
    return true;
}

bool WriteNonZero(int sheet, const std::string& cell, double value)
{
    if (value == 0)
        return true;
    if (Status s = State().workbook->SetNumber(sheet, cell, value); !s) {
        AbortAndCleanUp(s.message());
        return false;
    }
    return true;
}

bool WriteText(int sheet, const std::string& cell, const std::string& text)
{
    if (Status s = State().workbook->SetText(sheet, cell, text); !s) {
        AbortAndCleanUp(s.message());
        return false;
    }
    return true;
}

double TotalValue(double sum)
{
    return NumberFormat::RoundDecimal(sum, 3);
}
