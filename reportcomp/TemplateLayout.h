#pragma once
// Where things are on the page sheet "备用" of each workbook template: the header layout, the
// data rows, the total rows and the value columns. The builders fill by it and the template
// check holds each template to it.

#include "platform/ReportFileNames.h"

struct TemplateLayout
{
    ReportTemplate id;
    int headerLayout;           // layout of FillSheetHeader
    int firstDataRow;           // rows of one page's data lines
    int lastDataRow;
    int pageTotalRow;           // this page's totals
    int grandTotalRow;          // totals of all pages (last page)
    const char* firstValueColumn; // numbers from here ...
    const char* lastValueColumn;  // ... to here, in data and total rows
    const char* lastColumn;       // right edge of the printed page
    const char* pageTextCell;     // "第 i 页  共 n  页", or "" when the page has none

    int dataRowsPerPage() const { return lastDataRow - firstDataRow + 1; }
};

// The layout of a workbook template; null for the fee report document.
const TemplateLayout* TemplateLayoutOf(ReportTemplate id);
