#pragma once
// Numbers as people read them, independent of the process locale (Qt sets LC_NUMERIC; a German or
// Russian locale would otherwise turn "%.3lf" into a decimal comma in files and SQL).
//
// Rounding "by printing and reading back": take the shortest decimal text that reads back as the
// same double (what std::to_chars gives), then round that decimal half away from zero, as money is
// rounded by hand. So RoundDecimal(26.25, 1) == 26.3, and 54.9 * 5.5 (the double 301.94999...,
// whose shortest text is "301.95") gives RoundDecimal(.., 1) == 302.0, not 301.9.

#include <string>

class NumberFormat
{
public:
    // value rounded to decimals places as described above. Non-finite values come back unchanged.
    static double RoundDecimal(double value, int decimals);

    // Fixed notation with exactly decimals places after rounding with RoundDecimal, with a '.' as
    // the decimal separator whatever the locale: Fixed(2.5, 3) == "2.500", Fixed(-0.0004, 3) == "0.000".
    static std::string Fixed(double value, int decimals);

    // The shortest text that reads back as the same double ("0.1", "26.25", "1e+20" style avoided:
    // plain decimal digits for magnitudes below 1e15).
    static std::string Shortest(double value);

    // Like the C runtime's _gcvt: at most significantDigits significant digits, trailing zeros
    // dropped, exponent form for very large or small magnitudes. Locale-independent.
    static std::string Gcvt(double value, int significantDigits);

    // Parses a decimal number written with '.' whatever the locale; leading and trailing blanks
    // are allowed. False (out untouched) for anything else.
    static bool Parse(const std::string& text, double& out);
};
