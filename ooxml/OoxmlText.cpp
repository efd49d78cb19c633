/*
 * Turns text into the form stored in XML parts and back, both ways resting on one test for a
 * seven-byte escape. Encode escapes just the first underscore of a literal escape: "_x0041_"
 * becomes "_x005F_x0041_", which Decode turns back into "_x0041_".
 */
#include "ooxml/OoxmlText.h"

#include <cstdio>

namespace
{
bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True when text holds "_xHHHH_" at i.
bool escapeAt(const std::string& text, std::size_t i)
{
    if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_')
        return false;
    for (std::size_t k = i + 2; k < i + 6; ++k)
        if (!isHex(text[k]))
            return false;
    return true;
}
}

std::string OoxmlText::Encode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char escape[8];
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || escapeAt(text, i)) {
            // Seven characters and the ending null fill the eight bytes exactly.
            std::snprintf(escape, sizeof escape, "_x%04X_", unsigned(c));
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string OoxmlText::Decode(const std::string& stored)
{
    if (stored.find("_x") == std::string::npos)
        return stored;
    std::string out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (escapeAt(stored, i)) {
            const unsigned code = unsigned(std::stoul(stored.substr(i + 2, 4), nullptr, 16));
            // A larger code would need several UTF-8 bytes, so such an escape stays as written.
            if (code < 0x80) {
                out += char(code);
                // The loop adds one more, so reading goes on after the closing underscore and the
                // result is not decoded again.
                i += 6;
                continue;
            }
        }
        out += stored[i];
    }
    return out;
}

bool OoxmlText::NeedsPreserve(const std::string& stored)
{
    if (stored.empty())
        return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return blank(stored.front()) || blank(stored.back()) || stored.find('\n') != std::string::npos ||
           stored.find("  ") != std::string::npos;
}
