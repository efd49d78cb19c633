#pragma once
// Lengths of UTF-8 text counted in characters. The limits the settings and paths keep (259
// characters of a registry value, 260 of a folder) count characters; counting bytes would refuse a
// Chinese path at a third of its allowed length, and cutting at a byte could split a character.

#include <cstddef>
#include <string_view>

namespace Utf8Text
{
// The number of characters of text: every byte that does not continue a multi-byte sequence
// starts one. Invalid sequences count byte by byte, never less than their lead bytes.
inline std::size_t countChars(std::string_view text)
{
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// The first at most maxChars characters of text, never ending inside a character.
inline std::string_view leftChars(std::string_view text, std::size_t maxChars)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == maxChars)
                return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}
} // namespace Utf8Text
