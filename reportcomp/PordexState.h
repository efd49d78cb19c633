#pragma once
// The report component's state, one per loaded library (not per object), kept from one call to
// the next: the properties the program puts, the status of the running report, the header texts
// of the last transfer file and the workbook or document being filled.

#include "ooxml/DocxDocument.h"
#include "ooxml/XlsxWorkbook.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct PordexState
{
    // Properties.
    std::string strGCBH;                 // project code; names the output folder
    std::int16_t bWithMoney = 0;         // -1 true, 0 false
    std::int32_t nGongChengXuHao = 0;    // project number (read by nothing)
    std::int16_t nBiaoZhunXuHao = 0;     // work category (read by nothing)
    std::int16_t nZK_TJ_Type = 0;        // 1 boreholes, 2 test pits
    std::int16_t nYuanWeiLX = 0;         // in-situ kind 1 to 4
    std::int32_t ProgressValue = 1;      // always 1
    std::string transferFile;            // the next report's transfer file; "" the shared "1.txt"

    // The running report: 1 until the failure routine sets 0; the first failure's text.
    std::int16_t status = 1;
    std::string lastError;

    // Header texts from line 1 of the transfer file.
    std::string projectName;
    std::string team;
    std::string techLead;
    std::string date;

    // Lines per block and number of blocks of the last per-hole transfer file; a header line
    // without them keeps these.
    int perHoleLines = 0;
    int perHoleBlocks = 0;

    // The template opened in memory and the file it becomes when the report is complete.
    std::unique_ptr<XlsxWorkbook> workbook;
    std::unique_ptr<DocxDocument> document;
    std::filesystem::path resultPath;

    bool withMoney() const { return bWithMoney == -1; }
};

// The one state of this library.
PordexState& State();
