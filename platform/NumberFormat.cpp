#include "platform/NumberFormat.h"

#include "platform/AsciiText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

namespace
{

// Rounding or printing beyond these places changes nothing a double can hold (the smallest
// subnormal has 324 zeros after the point) and keeps the digit strings bounded.
constexpr int kMaxPlaces = 400;

// A finite double as a decimal: (negative ? -1 : 1) * digits * 10^exponent, digits without
// leading zeros ("0" for zero).
struct Decimal
{
    bool negative = false;
    std::string digits = "0";
    int exponent = 0;
};

std::string toCharsText(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The shortest decimal that reads back as value, as std::to_chars finds it. Zero of either sign
// gives a positive zero.
Decimal shortestDecimal(double value)
{
    Decimal decimal;
    if (value == 0)
        return decimal;
    // Scientific form always, so the digits and the exponent are read the same way:
    // "-3.0195e+02" is digits 30195, exponent 2 - 4.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    if (text.front() == '-')
    {
        decimal.negative = true;
        text.remove_prefix(1);
    }
    std::size_t e = text.find('e');
    decimal.digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.')
            decimal.digits += c;
    std::string_view exponentText = text.substr(e + 1);
    bool negativeExponent = exponentText.front() == '-';
    exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    decimal.exponent = (negativeExponent ? -exponent : exponent) - static_cast<int>(decimal.digits.size() - 1);
    return decimal;
}

// Rounds to places decimal places, half away from zero, on the digits alone. Afterwards
// exponent >= -places. Example: 301.95 (30195e-2) to 1 place drops "5", rounds 3019 up to 3020,
// giving 3020e-1.
void roundDecimal(Decimal& decimal, int places)
{
    if (decimal.exponent >= -places)
        return;
    const std::size_t drop = static_cast<std::size_t>(-places - decimal.exponent);
    std::string kept;
    bool roundUp = false;
    if (drop <= decimal.digits.size())
    {
        kept = decimal.digits.substr(0, decimal.digits.size() - drop);
        roundUp = decimal.digits[decimal.digits.size() - drop] >= '5';
    }
    if (roundUp)
    {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    decimal.exponent = -places;
    if (kept.empty())
    {
        decimal.digits.assign(1, '0');
        decimal.negative = false;
    }
    else
        decimal.digits = kept;
}

double toDouble(const Decimal& decimal)
{
    if (decimal.digits == "0")
        return 0.0;
    std::string text = (decimal.negative ? "-" : "") + decimal.digits + "e" + std::to_string(decimal.exponent);
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return decimal.negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return value;
}

// Plain decimal text with exactly places digits after the point. Needs exponent >= -places.
// Example: 3020e-1 with 1 place is "302.0"; 1e-3 with 3 places is "0.001"; 1e6 with 1 place
// is "1000000.0".
std::string plainText(const Decimal& decimal, int places)
{
    std::string scaled = decimal.digits + std::string(static_cast<std::size_t>(decimal.exponent + places), '0');
    std::size_t firstNonZero = scaled.find_first_not_of('0');
    bool zero = firstNonZero == std::string::npos;
    scaled.erase(0, zero ? scaled.size() - 1 : firstNonZero);
    const std::size_t fraction = static_cast<std::size_t>(places);
    if (scaled.size() <= fraction)
        scaled.insert(0, fraction + 1 - scaled.size(), '0');
    if (fraction > 0)
        scaled.insert(scaled.size() - fraction, 1, '.');
    return (decimal.negative && !zero ? "-" : "") + scaled;
}

// The quick way to RoundDecimal for the everyday case: value scaled by 10^decimals stays below
// 1e9 and lies clearly away from a half. The shortest decimal of value and value itself differ by
// at most half a unit in the last place, and the scaling adds as much again: together less than
// 3e-7 below 1e9. Away from a half by more than that, both round to the same whole number k, and
// k / 10^decimals (an exact division of two exact numbers, rounded once) is the double the
// decimal text k e-decimals reads as. Anything else takes the text route.
bool roundQuickly(double value, int decimals, double& rounded)
{
    static constexpr double scales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (decimals < 0 || decimals > 8)
        return false;
    const double scaled = value * scales[decimals];
    if (!(std::fabs(scaled) < 1e9))
        return false;
    const double whole = std::trunc(scaled);
    const double fraction = std::fabs(scaled - whole);
    if (std::fabs(fraction - 0.5) < 1e-6)
        return false;
    const double k = fraction > 0.5 ? whole + (scaled < 0 ? -1.0 : 1.0) : whole;
    // A result of zero is a positive zero, as the text route gives.
    rounded = k == 0 ? 0.0 : k / scales[decimals];
    return true;
}

} // namespace

double NumberFormat::RoundDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // The statistics round every quantity, price, coefficient and amount: most take the quick way.
    if (double rounded = 0; roundQuickly(value, decimals, rounded))
        return rounded;
    Decimal decimal = shortestDecimal(value);
    roundDecimal(decimal, std::clamp(decimals, -kMaxPlaces, kMaxPlaces));
    return toDouble(decimal);
}

std::string NumberFormat::Fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return toCharsText(value);
    decimals = std::clamp(decimals, -kMaxPlaces, kMaxPlaces);
    // The text is built from the rounded digits, not from the rounded double, so no binary
    // error can creep back in when many places are asked for.
    Decimal decimal = shortestDecimal(value);
    roundDecimal(decimal, decimals);
    return plainText(decimal, std::max(decimals, 0));
}

std::string NumberFormat::Shortest(double value)
{
    if (!std::isfinite(value))
        return toCharsText(value);
    if (value == 0)
        return "0";
    double magnitude = std::fabs(value);
    if (magnitude < 1e-6 || magnitude >= 1e15)
        return toCharsText(value);
    Decimal decimal = shortestDecimal(value);
    return plainText(decimal, std::max(-decimal.exponent, 0));
}

std::string NumberFormat::Gcvt(double value, int significantDigits)
{
    if (!std::isfinite(value))
        return toCharsText(value);
    if (value == 0)
        return "0";
    char buffer[160];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                std::clamp(significantDigits, 1, 99));
    return std::string(buffer, result.ptr);
}

bool NumberFormat::Parse(const std::string& text, double& out)
{
    std::string_view body = AsciiText::trim(text);
    if (body.empty())
        return false;
    if (body.front() == '+')
    {
        body.remove_prefix(1);
        if (body.empty() || body.front() == '+' || body.front() == '-')
            return false;
    }
    double value = 0;
    auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    if (result.ec != std::errc() || result.ptr != body.data() + body.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}
