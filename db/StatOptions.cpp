#include "db/StatOptions.h"

#include "platform/AsciiText.h"
#include "platform/IniFile.h"

#include <charconv>
#include <climits>
#include <string>
#include <string_view>

namespace
{
const char* const kFile = "QUIRN6.INI";
const char* const kSection = "TQ_KC";

bool isPosition(int position)
{
    return position >= 1 && position <= 3;
}

// The key's text (default when missing) read as a plain decimal number: leading blanks and a
// sign, then the digits; text that is no number, an empty value included, reads as 0, and a
// number beyond int is clamped. So "12abc" gives 12.
int numberOf(const char* key, const char* defaultText)
{
    // Mend: the keys were read as profile integers, whose empty value gives the default, so
    // "YW_CUT_MORE=" kept the cut on although the value, read as text and converted, is 0.
    const std::string text = IniFile::GetPrivateProfileString(kSection, key, defaultText, kFile, 255);
    std::string_view digits = AsciiText::trim(text);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || negative))
        digits.remove_prefix(1);
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range || value > INT_MAX)
        return negative ? INT_MIN : INT_MAX;
    return negative ? -int(value) : int(value);
}
} // namespace

StatOptions StatOptions::ReadFromIni()
{
    StatOptions options;
    options.cutInSituBeyondLayer = numberOf("YW_CUT_MORE", "1");
    options.statSingleHoleFirst = numberOf("ALL_TJ_DK", "1");
    const int position = numberOf("BG_POS", "2");
    if (isPosition(position))
        options.sptLayerPosition = position;
    return options;
}

Status StatOptions::WriteToIni() const
{
    Status written = IniFile::WritePrivateProfileString(kSection, "YW_CUT_MORE", std::to_string(cutInSituBeyondLayer), kFile);
    if (written.ok())
        written = IniFile::WritePrivateProfileString(kSection, "ALL_TJ_DK", std::to_string(statSingleHoleFirst), kFile);
    if (written.ok() && isPosition(sptLayerPosition))
        written = IniFile::WritePrivateProfileString(kSection, "BG_POS", std::to_string(sptLayerPosition), kFile);
    if (!written.ok())
        return Status::Error(std::string("选项无法保存到") + kFile + "，本次运行仍按所选选项进行。\n" + written.message());
    return Status::Ok();
}
