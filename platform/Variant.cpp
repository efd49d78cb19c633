/*
 * Converts a stored value to the type a caller asks for. Numeric and Boolean requests pass through
 * one double, which holds every 32-bit integer exactly; integer requests are then rounded and
 * range-checked. Text output reads the stored alternative directly.
 */
#include "platform/Variant.h"

#include "platform/NumberFormat.h"

#include <cmath>
#include <limits>

namespace
{
// A value as a double, the common ground of the numeric conversions.
bool asDouble(const std::variant<std::monostate, std::int16_t, std::int32_t, bool, double, std::string>& value,
              double& out)
{
    // The cases are positions in the variant, which Type follows in the same order, so reordering
    // one means changing all of them.
    switch (value.index()) {
    case 0: out = 0; return true;
    case 1: out = std::get<1>(value); return true;
    case 2: out = std::get<2>(value); return true;
    case 3: out = std::get<3>(value) ? -1 : 0; return true;
    case 4: out = std::get<4>(value); return std::isfinite(out);
    default: return NumberFormat::Parse(std::get<5>(value), out);
    }
}

template <typename Int>
bool toInteger(double d, Int& out)
{
    const double rounded = std::round(d); // half away from zero
    // The range is tested after rounding, since casting an out-of-range double is undefined: for
    // 16 bits 32767.4 gives 32767, while 32767.5 becomes 32768 and fails. The negated form also
    // refuses NaN.
    if (!(rounded >= double(std::numeric_limits<Int>::min()) && rounded <= double(std::numeric_limits<Int>::max())))
        return false;
    out = Int(rounded);
    return true;
}
}

bool Variant::toInt16(std::int16_t& out) const
{
    double d = 0;
    return asDouble(m_value, d) && toInteger(d, out);
}

bool Variant::toInt32(std::int32_t& out) const
{
    double d = 0;
    return asDouble(m_value, d) && toInteger(d, out);
}

bool Variant::toDouble(double& out) const
{
    return asDouble(m_value, out);
}

bool Variant::toBool(bool& out) const
{
    // Only these three spellings of each word match; other text goes on to the number parse.
    if (type() == Type::String) {
        const std::string& text = std::get<5>(m_value);
        if (text == "true" || text == "True" || text == "TRUE") {
            out = true;
            return true;
        }
        if (text == "false" || text == "False" || text == "FALSE") {
            out = false;
            return true;
        }
    }
    double d = 0;
    if (!asDouble(m_value, d))
        return false;
    // No rounding here: 0.4 is true, although toInt16 turns it into 0.
    out = d != 0;
    return true;
}

std::string Variant::toString() const
{
    switch (type()) {
    case Type::Empty: return {};
    case Type::I2: return std::to_string(std::get<1>(m_value));
    case Type::I4: return std::to_string(std::get<2>(m_value));
    case Type::Bool: return std::get<3>(m_value) ? "-1" : "0";
    case Type::Double: return NumberFormat::Shortest(std::get<4>(m_value));
    case Type::String: return std::get<5>(m_value);
    }
    return {};
}
