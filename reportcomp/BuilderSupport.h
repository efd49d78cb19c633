#pragma once
// Small pieces the workbook builders share: the transfer file's header line, strict numbers
// from fields, page sheets copied from the headed page, values written only when not zero, and
// totals written as values.
//
// Each returns false after running the failure routine with a message that names the place.

#include <string>
#include <vector>

// Takes the five header texts from line 1 when it has more than minFields fields; the project
// code replaces strGCBH. Otherwise the texts of the previous report stay.
void ReadHeaderLine(const std::string& line, int minFields);

// The field as a number ("1.000", "-2.5", "0.0"); lineNumber and field name the place in the
// transfer file when it is not one.
bool FieldNumber(const std::string& field, int lineNumber, int fieldNumber, double& out);

// Rounds to the nearest whole number, halves to even, as the reader's group counts are taken.
int RoundHalfEven(double value);

// Makes `pages` page sheets from sheet 1 (already headed): copies it before itself pages - 1
// times and names sheet i by names[i - 1].
bool MakePages(int pages, const std::vector<std::string>& names);
// "第 i 页  共 n  页".
std::string PageText(int page, int pages);
// "<base>" for a single page, "<base>(i)" for each of several.
std::vector<std::string> PageNames(const std::string& base, int pages);

// Writes the number into the cell when it is not 0; leaves the template's cell otherwise.
bool WriteNonZero(int sheet, const std::string& cell, double value);
bool WriteText(int sheet, const std::string& cell, const std::string& text);

// A sum as it is written in a totals row: rounded to 3 decimals, so that adding binary
// fractions leaves no noise such as 0.30000000000000004.
double TotalValue(double sum);
