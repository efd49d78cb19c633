#include "platform/ShellServices.h"

#include "platform/AsciiText.h"

#include "platform/RegistryStore.h"
#include "platform/Utf8Text.h"

namespace
{
// The old 260-byte buffer, counted in characters.
// Mend: cutting the UTF-8 text at a byte count would shorten a Chinese path to a third of what the
// buffer held and could split its last character.
constexpr std::size_t kMaxPathChars = 259;

std::string leftOfBuffer(const std::string& value)
{
    return std::string(Utf8Text::leftChars(value, kMaxPathChars));
}

std::string trimmed(const std::string& s)
{
    return std::string(AsciiText::trim(s, " \t\r\n"));
}
}

bool ReadProgramPath(std::string& path)
{
    std::string value;
    if (!RegistryStore().QueryValue("Software\\Varnholt\\ZUVEK", "Program Path", value))
        return false;
    path = leftOfBuffer(value);
    return true;
}

bool ReadCadProgramPath(std::string& path)
{
    std::string value;
    if (RegistryStore().QueryValue("Software\\Varnholt\\QUIRN6", "Program Path", value)) {
        path = leftOfBuffer(value);
    } else {
        ReadProgramPath(path);
    }
    return true;
}

std::string GetStandardName(int index)
{
    switch (index) {
    case 0: return "工民建标准";
    case 1: return "铁路标准";
    case 2: return "公路标准";
    case 3: return "水利标准";
    default: return "公用标准";
    }
}

int SplitByComma(const std::string& text, std::vector<std::string>& pieces)
{
    std::string rest = trimmed(text);
    if (rest.empty())
        return -1;
    pieces.assign(1, std::string());
    for (auto comma = rest.find(','); comma != std::string::npos; comma = rest.find(',')) {
        pieces.push_back(rest.substr(0, comma));
        rest = trimmed(rest.substr(comma + 1));
    }
    pieces.push_back(rest);
    return int(pieces.size()) - 1;
}
