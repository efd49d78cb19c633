#pragma once
// The routines every report of the component shares: opening the report's template, the output
// folder, saving the result, the transfer-file line splitter, zero-clearing, column letters and
// the failure routine. They work on the component state (PordexState).
//
// A result is built in memory from the template and written only when complete, through a
// temporary file renamed over the old result: a failed report leaves the previous result as it
// was and never leaves a half-filled file under the result's name.

#include "platform/ReportFileNames.h"

#include <filesystem>
#include <string>
#include <vector>

// The project's output folder (<program folder>/Output/<strGCBH>), created when missing, or ""
// with the failure routine run when the code is unsafe or the folder cannot be made.
std::filesystem::path GetOutputFolder();

// Opens the template of a workbook report into the state; false (failure routine run) when the
// output folder or the template cannot be had.
bool OpenTemplateCopy(ReportTemplate which);
// The same for the fee report document.
bool OpenReportTemplateCopy(ReportTemplate which);

// Writes the filled workbook or document to its result file and lets it go; false (failure
// routine run) when it cannot be written.
bool SaveResult();

// Splits a transfer-file line into fields 1..n (element 0 stays empty) and returns n. The line
// and every field are trimmed of blanks; an empty field between commas, or before a leading
// comma, becomes one blank; a comma at the end gives an empty last field; an empty line gives 0.
int SplitLine(const std::string& line, std::vector<std::string>& fields);

// Reads the transfer file's lines (GBK, CR LF or LF) as UTF-8 texts; false with the failure
// routine run when it is missing or not GBK.
bool ReadTransferLines(std::vector<std::string>& lines);

// Column letters of a character code: 65 is "A", 90 "Z", 91 "AA", 116 "AZ", 117 "BA".
std::string ColumnLetter(int code);

// Empties the cells of the rectangle on the sheet that hold the number 0 (or a text reading as
// exactly 0); other texts stay. False (failure routine run) on a bad sheet or column.
bool ClearZeroCells(int sheet, const std::string& firstColumn, int firstRow, const std::string& lastColumn,
                    int lastRow);

// The failure routine: status 0, the message kept as the report's error unless an earlier one
// was kept, the workbook or document dropped unsaved.
void AbortAndCleanUp(const std::string& message);

// True while the running report has not failed.
bool ReportRunning();
