#pragma once
// The two sheet routines the workbook builders share: the project header in the title rows and
// the merging of runs of equal texts in one column. Both work on the workbook of the running
// report and take sheets by position; on a failure they run the failure routine and give false.

#include <string>

// Writes "工程名称:", "工程编号:", "施工队别:", "工程技术负责人:" and "统计日期:", each followed by its
// header text, into the cells of the layout (2, 3, 4, 5, 6, 8 or 9); layout 2 also writes the
// page text "第 <sheet> 页  共  页" into Y3. Any other layout writes nothing.
bool FillSheetHeader(int layout, int sheet);

// Merges each run of consecutive rows of the column (letters) whose texts are equal, letter
// case ignored, between firstRow and lastRow; the merged cell keeps the run's first text. A
// blank cell where a run would start ends the merging of the column.
bool MergeEqualCells(int sheet, int firstRow, int lastRow, const std::string& column);
