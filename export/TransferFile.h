#pragma once
// The transfer file "1.txt" between the report export and the report component: comma-separated
// lines, GBK, CR LF line ends, numbers with "." whatever the locale. Fields are never quoted, so
// a text put in a line must not hold a comma: Field() makes it safe.

#include "platform/Status.h"

#include <filesystem>
#include <string>
#include <vector>

class TransferFile
{
public:
    // A group of a priced block without data.
    static constexpr const char* kEmptyGroup = "0.0,0.0,1.0,0.0,";

    // A user's text as one field: "," becomes the full-width "，", line breaks are dropped.
    static std::string Field(const std::string& text);
    // The number with `decimals` decimals, "." as separator ("%.3lf" without the locale).
    static std::string Number(double value, int decimals);
    // "q,p,c,a," with three decimals each: quantity, unit price, coefficient, amount.
    static std::string Group(double quantity, double unitPrice, double coefficient, double amount);

    // Writes the lines (UTF-8, each ending in "\n") to path as GBK with CR LF line ends,
    // replacing the file at once. An empty array is an error ("nothing to write"), and so is a
    // character that GBK cannot hold: the message names it.
    static Status WriteLinesToFile(const std::filesystem::path& path, const std::vector<std::string>& lines);
    // Removes the transfer file; a missing file is no error.
    static void Remove();
};
