/*
 * Loads three statistics options from one INI section and saves them back under the same keys; a
 * position outside 1 to 3 is passed over in both directions.
 */
#include "stats/StatOptions.h"

#include "platform/IniFile.h"

#include <string>

namespace
{
const char* const kFile = "QUIRN6.INI";
const char* const kSection = "TQ_KC";

bool isPosition(int position)
{
    return position >= 1 && position <= 3;
}
} // namespace

StatOptions StatOptions::ReadFromIni()
{
    StatOptions options;
    options.cutInSituBeyondLayer = IniFile::GetPrivateProfileInt(kSection, "YW_CUT_MORE", 1, kFile);
    options.statSingleHoleFirst = IniFile::GetPrivateProfileInt(kSection, "ALL_TJ_DK", 1, kFile);
    const int position = IniFile::GetPrivateProfileInt(kSection, "BG_POS", 2, kFile);
    // A stored 5 fails this test, so sptLayerPosition keeps the value a fresh StatOptions starts
    // with.
    if (isPosition(position))
        options.sptLayerPosition = position;
    return options;
}

Status StatOptions::WriteToIni() const
{
    Status written = IniFile::WritePrivateProfileString(kSection, "YW_CUT_MORE", std::to_string(cutInSituBeyondLayer), kFile);
    // A failed write skips the later ones, so its message reaches the caller; keys written before
    // it are not undone.
    if (written.ok())
        written = IniFile::WritePrivateProfileString(kSection, "ALL_TJ_DK", std::to_string(statSingleHoleFirst), kFile);
    // An out-of-range position is no error: BG_POS is just not written.
    if (written.ok() && isPosition(sptLayerPosition))
        written = IniFile::WritePrivateProfileString(kSection, "BG_POS", std::to_string(sptLayerPosition), kFile);
    if (!written.ok())
        return Status::Error(std::string("选项无法保存到") + kFile + "，本次运行仍按所选选项进行。\n" + written.message());
    return Status::Ok();
}
