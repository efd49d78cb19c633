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

// The length of the well-formed UTF-8 character that starts at text[pos], or 0 when none starts
// there (a stray continuation byte, an overlong form, a surrogate, a value above U+10FFFF, or a
// character cut short by the end of text).
inline std::size_t sequenceLength(std::string_view text, std::size_t pos)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    if (pos + length > text.size() || byte(pos + 1) < low || byte(pos + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF)
            return 0;
    return length;
}

// The offset of the first byte of text that starts no well-formed character (see sequenceLength),
// or npos when all of text is well-formed UTF-8.
inline std::size_t firstInvalid(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(text, i);
        if (length == 0)
            return i;
        i += length;
    }
    return std::string_view::npos;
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
