#pragma once
// One field value as the recordset keeps it: null, a whole number, a double, text (UTF-8) or
// bytes. Binding values to statements with DbValue is how every routine passes user text to SQL
// (never pasted into the statement text).

#include <cassert>
#include <cstdint>
#include <string>
#include <variant>

class DbValue
{
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    DbValue() = default;
    DbValue(std::nullptr_t) {}
    DbValue(int v) : m_v(int64_t(v)) {}
    DbValue(int16_t v) : m_v(int64_t(v)) {}
    DbValue(int64_t v) : m_v(v) {}
    DbValue(double v) : m_v(v) {}
    DbValue(std::string v) : m_v(std::move(v)) {}
    DbValue(const char* v) : m_v(std::string(v)) {}
    static DbValue blob(std::string bytes)
    {
        DbValue b;
        b.m_v = BlobBytes{std::move(bytes)};
        return b;
    }

    Type type() const { return Type(m_v.index()); }
    bool isNull() const { return m_v.index() == 0; }
    int64_t integer() const { return std::get<int64_t>(m_v); }
    double real() const { return std::get<double>(m_v); }
    // The text of a Text value, the bytes of a Blob value.
    const std::string& text() const
    {
        assert(type() == Type::Text || type() == Type::Blob);
        return m_v.index() == 4 ? std::get<BlobBytes>(m_v).bytes : std::get<std::string>(m_v);
    }

    // Numeric view: integers and reals as double, text parsed as a number (0 when it is none), null 0.
    double toDouble() const;
    // Text view: integers in decimal, reals as their shortest text, null as "".
    std::string toText() const;

    bool operator==(const DbValue& other) const = default;

private:
    struct BlobBytes
    {
        std::string bytes;
        bool operator==(const BlobBytes&) const = default;
    };
    std::variant<std::monostate, int64_t, double, std::string, BlobBytes> m_v;
};
