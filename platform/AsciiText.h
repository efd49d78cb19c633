#pragma once
// Small text helpers shared by the core: blanks trimmed, ASCII letters compared without regard to
// case (names of tables, fields, sections and keys are ASCII; Chinese bytes compare exactly, as
// the old program's multibyte-aware comparisons did).

#include <cstddef>
#include <string>
#include <string_view>

namespace AsciiText
{
inline constexpr std::string_view kBlanks = " \t\r\n\f\v";

inline char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string toLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = lower(c);
    return out;
}

inline std::string toUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = upper(c);
    return out;
}

inline bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Names are mostly spelt alike: equal bytes are not lowered.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// text without the given blanks at either end.
inline std::string_view trim(std::string_view text, std::string_view blanks = kBlanks)
{
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Hash and equality for unordered containers keyed by names without regard to case; both accept
// string_view, so a look-up allocates nothing.
struct NoCaseHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const
    {
        std::size_t h = 1469598103934665603ull;
        for (char c : s)
            h = (h ^ static_cast<unsigned char>(lower(c))) * 1099511628211ull;
        return h;
    }
};

struct NoCaseEqual
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return equalsNoCase(a, b); }
};

// Order for ordered containers keyed by names without regard to case.
struct NoCaseLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const
    {
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char x = static_cast<unsigned char>(lower(a[i]));
            const unsigned char y = static_cast<unsigned char>(lower(b[i]));
            if (x != y)
                return x < y;
        }
        return a.size() < b.size();
    }
};
} // namespace AsciiText
