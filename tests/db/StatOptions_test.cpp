// The three options of QUIRN6.INI as start-up, tqadmin and the options dialog read them.

#include "db/StatOptions.h"

#include "platform/TextFile.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

TEST(StatOptions, ReadsEachValueAsTextConvertedToANumber)
{
    TempDir dir;
    ScopedEnv windows("TQ_WINDOWS_DIR", dir.path().string());
    struct Case
    {
        const char* section; // the [TQ_KC] lines; null: no file
        int cut;
        int singleHoleFirst;
        int position;
    };
    const Case cases[] = {
        {nullptr, 1, 1, 2},
        {"YW_CUT_MORE=0\nALL_TJ_DK=0\nBG_POS=3\n", 0, 0, 3},
        // Issue 26: an empty value gave the default, as a profile integer does.
        {"YW_CUT_MORE=\nALL_TJ_DK=\nBG_POS=\n", 0, 0, 2},
        {"YW_CUT_MORE=x\nALL_TJ_DK= 7 \nBG_POS=4\n", 0, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section ? c.section : "no file");
        std::filesystem::remove(dir.path() / "QUIRN6.INI");
        if (c.section) {
            ASSERT_TRUE(TextFile::WriteAtomic(dir.path() / "QUIRN6.INI", std::string("[TQ_KC]\n") + c.section).ok());
        }
        const StatOptions options = StatOptions::ReadFromIni();
        EXPECT_EQ(c.cut, options.cutInSituBeyondLayer);
        EXPECT_EQ(c.singleHoleFirst, options.statSingleHoleFirst);
        EXPECT_EQ(c.position, options.sptLayerPosition);
    }
}
