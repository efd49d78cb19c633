#pragma once
// The value passed through the dispatch layer (properties and method results of a component):
// empty, a 16-bit or 32-bit integer, a Boolean, a double or a UTF-8 text. The conversions
// follow automation's rules where the callers rely on them: a number outside the 16-bit range
// does not convert to a 16-bit integer, any nonzero number is true.

#include <cstdint>
#include <string>
#include <variant>

class Variant
{
public:
    enum class Type { Empty, I2, I4, Bool, Double, String };

    Variant() = default;
    static Variant I2(std::int16_t v) { return Variant(Value(std::in_place_index<1>, v)); }
    static Variant I4(std::int32_t v) { return Variant(Value(std::in_place_index<2>, v)); }
    static Variant Bool(bool v) { return Variant(Value(std::in_place_index<3>, v)); }
    static Variant Double(double v) { return Variant(Value(std::in_place_index<4>, v)); }
    static Variant String(std::string v) { return Variant(Value(std::in_place_index<5>, std::move(v))); }

    Type type() const { return Type(m_value.index()); }
    bool isEmpty() const { return type() == Type::Empty; }

    // False (out untouched) when the value is no number or, for the integers, out of range.
    // Doubles round half away from zero; an empty value converts to 0; a text converts when it
    // is a decimal number.
    bool toInt16(std::int16_t& out) const;
    bool toInt32(std::int32_t& out) const;
    bool toDouble(double& out) const;
    // Nonzero numbers are true; a text converts when it is a number or "true"/"false".
    bool toBool(bool& out) const;
    // Numbers as their shortest decimal text, Booleans as "-1"/"0" like automation, empty as "".
    std::string toString() const;

    bool operator==(const Variant& other) const = default;

private:
    using Value = std::variant<std::monostate, std::int16_t, std::int32_t, bool, double, std::string>;
    explicit Variant(Value v) : m_value(std::move(v)) {}
    Value m_value;
};
