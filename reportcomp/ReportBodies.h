#pragma once
// The body of each report method: it opens the report's template, reads the transfer file,
// fills the workbook or document and saves the result, running the failure routine on any
// failure (the method then returns 0 and the failure's text stays for the program to show).

void DoCreateZK();      // summary workbook of boreholes or test pits
void DoCreateZK_DK();   // per-hole workbook
void DoCreateQY();      // sampling workbook
void DoCreateShNSY();   // laboratory workbook
void DoCreateYuanWei(); // in-situ workbook
void DoCreateReport();  // the fee report document
