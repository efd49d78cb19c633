#include "platform/ShellServices.h"

#include "platform/AsciiText.h"

#include "platform/RegistryStore.h"

namespace
{
constexpr std::size_t kMaxPathBytes = 260;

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
    if (value.size() >= kMaxPathBytes)
        value.resize(kMaxPathBytes - 1);
    path = value;
    return true;
}

bool ReadCadProgramPath(std::string& path)
{
    std::string value;
    if (RegistryStore().QueryValue("Software\\Varnholt\\QUIRN6", "Program Path", value)) {
        if (value.size() >= kMaxPathBytes)
            value.resize(kMaxPathBytes - 1);
        path = value;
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
