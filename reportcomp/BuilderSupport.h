#pragma once
// Small pieces the workbook builders share: the transfer file's header line, strict numbers
// from fields, page sheets copied from the headed page, values written only when not zero, and
// totals written as values.
//
// Each returns false after running the failure routine with a message that names the place.

#include <string>
#include <vector>

// One priced group of a record line: quantity, unit price, coefficient and amount. The amount
// is held to the cent, as the workbook prints it.
struct TransferGroup
{
    double quantity = 0, unitPrice = 0, coefficient = 1, amount = 0;
};

// One record line of a transfer file: its leading texts and its groups.
struct TransferRecord
{
    std::vector<std::string> texts;
    std::vector<TransferGroup> groups; // maxGroups of them, unused ones empty
};

// Reads a record line: textCount texts, then groups of four numbers from field textCount + 1
// (the amount of each rounded to the cent);
// the line holds round-half-even((fields - countBase) / 4) groups. More than maxGroups, a group
// short of fields or a field that is no number fails, naming the line.
bool ReadRecordLine(const std::string& line, int lineNumber, int textCount, int countBase, int maxGroups,
                    TransferRecord& record);

// Writes a group into four columns from `column` (number): quantity, unit price, coefficient
// (only with an amount) and amount, each only when not 0; without money the quantity only.
bool WriteGroup(int sheet, int row, int column, const TransferGroup& group, bool withMoney);

// Writes in `row` the sums over the records of each grade's quantity (and with money its
// amount): grades Ⅰ to Ⅶ are groups 0 to 6 (every record holds at least these seven), grade g
// from column firstColumn + 4g with money (quantity, price, coefficient, amount) or
// firstColumn + g without.
bool WriteGradeTotals(int sheet, int row, int firstColumn, const std::vector<const TransferRecord*>& records,
                      bool withMoney);

// The transfer file's lines with line 1 taken as the header (more than 4 fields); false with
// the failure routine run when the file cannot be read.
bool ReadTransferWithHeader(std::vector<std::string>& lines);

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
// An amount as the money cells print it: rounded to the cent. Amounts are written and added up
// as these cents, so that every total is the sum of the amounts printed above it.
double Cents(double amount);
