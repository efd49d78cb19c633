/*
 * Checks how doubles are rounded, printed and parsed, with tables of inputs and exact expected
 * results instead of tolerances. Rounding goes by the decimal number a reader sees, not by the
 * binary value behind it. One test with generated numbers ties the functions together:
 * RoundDecimal must equal the output of Fixed read back by Parse. The last test changes the locale
 * of the whole process, so it has to put the old one back on each way out.
 */
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace
{

struct RoundCase
{
    double value;
    int decimals;
    double expected;
};

TEST(NumberFormatTest, RoundsTheDecimalAPersonReadsHalfAwayFromZero)
{
    // 2.675 is stored slightly below that decimal, yet it must round up to 2.68. Negative places
    // round left of the point: 1250 at -2 is 12.5 hundreds, so it becomes 1300, while 49 becomes
    // 0. Extreme counts must work too: a million places leaves 1.5 as it is, minus a million gives
    // 0.
    const RoundCase cases[] = {
        {26.25, 1, 26.3},
        {1.0 * 10.5 * 2.5, 1, 26.3},
        {54.9 * 5.5, 1, 302.0}, // the double is 301.94999..., read as 301.95
        {2.675, 2, 2.68},
        {-2.5, 0, -3.0},
        {0.0005, 3, 0.001},
        {1.0005, 3, 1.001},
        {9.995, 2, 10.0},
        {0.95, 1, 1.0},
        {-0.0004, 3, 0.0},
        {0.4, 0, 0.0},
        {1e-300, 2, 0.0},
        {1e20, 1, 1e20},
        {123456789012.345, 2, 123456789012.35},
        {1234.5, -2, 1200.0},
        {1250.0, -2, 1300.0},
        {49.0, -2, 0.0},
        {7.0, 3, 7.0},
        {0.1 + 0.2, 20, 0.1 + 0.2},
        {1.5, 1000000, 1.5},
        {1.5, -1000000, 0.0},
    };
    for (const RoundCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.value) + " to " + std::to_string(c.decimals));
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of a zero result is not checked here;
        // the read-back test compares it with signbit.
        EXPECT_EQ(c.expected, NumberFormat::RoundDecimal(c.value, c.decimals));
    }
}

// RoundDecimal takes a quick way for most numbers; it must give what the text route gives (the
// fixed text, read back) for every number: plain ones, halves, near-halves and products such as
// the statistics form.
TEST(NumberFormatTest, RoundingAgreesWithTheFixedTextReadBack)
{
    // A fixed seed gives one build the same numbers on each run, so a failure can be repeated. The
    // seed must not be zero, because the shifts and XORs below would then yield nothing but zeros.
    std::uint64_t state = 88172645463325252ull;
    auto next = [&]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        const int decimals = static_cast<int>(next() % 5);
        const double scale = std::pow(10.0, decimals);
        // A whole number from -1000000 to 999999, so both signs are tried.
        const double whole = static_cast<double>(next() % 2000000) - 1000000.0;
        double value = 0;
        switch (next() % 4) {
        case 0: // anything
            value = whole / 997.0 + static_cast<double>(next() % 1000) / 1000.0;
            break;
        case 1: // exactly a half at these places, as written
            // With whole 267 and two decimals this is 267.5 / 100 = 2.675, a tie as written
            // although the double may lie on either side of it.
            value = (whole + 0.5) / scale;
            break;
        case 2: // a hair beside a half
            // The remainder is cast to int before 10 is subtracted; in the generator's unsigned
            // type, 0 - 10 would wrap to a huge number. The offset runs from -10 to 10 steps of
            // 1e-12.
            value = (whole + 0.5) / scale + static_cast<double>(static_cast<int>(next() % 21) - 10) * 1e-12;
            break;
        default: // a product of three rounded factors, as an amount is formed
            value = NumberFormat::RoundDecimal(1.0 + static_cast<double>(next() % 3000) / 1000.0, 3) *
                    NumberFormat::RoundDecimal(static_cast<double>(next() % 1000000) / 1000.0, 3) *
                    NumberFormat::RoundDecimal(static_cast<double>(next() % 100000) / 1000.0, 3);
            break;
        }
        double expected = 0;
        ASSERT_TRUE(NumberFormat::Parse(NumberFormat::Fixed(value, decimals), expected));
        const double rounded = NumberFormat::RoundDecimal(value, decimals);
        ASSERT_EQ(rounded, expected) << NumberFormat::Shortest(value) << " to " << decimals;
        // Catches a result of -0.0 where the text route gives 0.0, which the comparison above lets
        // through.
        ASSERT_EQ(std::signbit(rounded), std::signbit(expected)) << NumberFormat::Shortest(value);
        ++checked;
    }
    EXPECT_EQ(checked, 200000);
}

TEST(NumberFormatTest, NonFiniteValuesComeBackUnchanged)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(inf, NumberFormat::RoundDecimal(inf, 2));
    EXPECT_EQ(-inf, NumberFormat::RoundDecimal(-inf, 2));
    // NaN is unequal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(NumberFormat::RoundDecimal(std::nan(""), 2)));
}

struct TextCase
{
    double value;
    // Decimal places for Fixed and significant digits for Gcvt; the Shortest table fills in 0 and
    // does not use it.
    int digits;
    std::string expected;
};

TEST(NumberFormatTest, FixedPrintsExactlyTheRoundedDecimal)
{
    // A value that rounds to zero loses its minus sign: -0.0004 prints as "0.000". Places beyond
    // the digits of the number are filled with zeros, so 0.1 + 0.2 at 20 places does not show its
    // binary expansion.
    const TextCase cases[] = {
        {2.5, 3, "2.500"},
        {-0.0004, 3, "0.000"},
        {-0.0, 2, "0.00"},
        {1e6, 1, "1000000.0"},
        {54.9 * 5.5, 1, "302.0"},
        {26.25, 1, "26.3"},
        {-2.5, 0, "-3"},
        {-0.05, 1, "-0.1"},
        {0.0005, 3, "0.001"},
        {123.456, 0, "123"},
        {1234.5, -2, "1200"},
        {1e20, 0, "100000000000000000000"},
        {0.1 + 0.2, 20, "0.30000000000000004000"},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, NumberFormat::Fixed(c.value, c.digits));
    }
}

TEST(NumberFormatTest, ShortestUsesPlainDigitsForEverydayMagnitudes)
{
    const TextCase cases[] = {
        {0.1, 0, "0.1"},
        {26.25, 0, "26.25"},
        {-1.5, 0, "-1.5"},
        {1e6, 0, "1000000"},
        {1e14, 0, "100000000000000"},
        {1e-6, 0, "0.000001"},
        {0.1 + 0.2, 0, "0.30000000000000004"},
        {0.0, 0, "0"},
        {-0.0, 0, "0"},
        {1e20, 0, "1e+20"},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, NumberFormat::Shortest(c.value));
    }
}

TEST(NumberFormatTest, GcvtGivesSignificantDigitsWithoutTrailingZeros)
{
    // The exponent form starts once the exponent reaches the digit count: 100 has exponent 2, so
    // two digits give "1e+02", while 12 at ten digits stays plain. On the small side 0.0001 is
    // still plain and 0.00001 is not.
    const TextCase cases[] = {
        {12.0, 10, "12"},
        {3.14159, 3, "3.14"},
        {0.5, 15, "0.5"},
        {1234567.0, 3, "1.23e+06"},
        {100.0, 2, "1e+02"},
        {0.0001, 5, "0.0001"},
        {0.00001, 5, "1e-05"},
        {-0.0, 5, "0"},
        {-26.25, 15, "-26.25"},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, NumberFormat::Gcvt(c.value, c.digits));
    }
}

TEST(NumberFormatTest, ParseAcceptsOnlyAWholeDecimalNumber)
{
    const std::pair<const char*, double> good[] = {
        {"1.5", 1.5}, {"  -3e2\t", -300.0}, {"+2", 2.0}, {".5", 0.5}, {"26.25\r\n", 26.25},
    };
    for (const auto& [text, expected] : good)
    {
        SCOPED_TRACE(text);
        double value = 0;
        EXPECT_TRUE(NumberFormat::Parse(text, value));
        EXPECT_EQ(expected, value);
    }
    // strtod would read "nan", "inf" and "0x10", or stop early at "1.5x"; Parse must refuse them
    // all, as well as "1e999", which is too large for a double.
    for (const char* text : {"", "   ", "1,5", "1.5x", "+-1", "++1", "+", "nan", "inf", "1e999", "0x10", "1 2"})
    {
        SCOPED_TRACE(text);
        // A marker value, to show that a refused text leaves the output untouched.
        double value = 42;
        EXPECT_FALSE(NumberFormat::Parse(text, value));
        EXPECT_EQ(42, value);
    }
}

// Qt sets LC_NUMERIC from the user's locale; a German or Russian one must not turn the '.' into a ','.
TEST(NumberFormatTest, CommaDecimalLocaleChangesNothing)
{
    // Copied into a string because later setlocale calls may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    bool commaLocale = false;
    // Locale names differ between systems and setlocale returns null for one that is not
    // installed, so several are tried and the decimal point is checked as well.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8", "ru_RU.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",")
        {
            commaLocale = true;
            break;
        }
    if (!commaLocale)
    {
        // Needed here too: a listed locale may have been set and then turned down for its decimal
        // point.
        std::setlocale(LC_ALL, previous.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }

    double parsed = 0;
    bool parsedOk = NumberFormat::Parse("26.25", parsed);
    const std::string fixed = NumberFormat::Fixed(54.9 * 5.5, 3);
    const std::string shortest = NumberFormat::Shortest(26.25);
    const std::string gcvt = NumberFormat::Gcvt(2.5, 5);
    const double rounded = NumberFormat::RoundDecimal(26.25, 1);
    // The results are gathered first and the old locale is restored before they are checked, so
    // the checks no longer run under the comma locale.
    std::setlocale(LC_ALL, previous.c_str());

    EXPECT_TRUE(parsedOk);
    EXPECT_EQ(26.25, parsed);
    EXPECT_EQ("301.950", fixed);
    EXPECT_EQ("26.25", shortest);
    EXPECT_EQ("2.5", gcvt);
    EXPECT_EQ(26.3, rounded);
}

} // namespace
