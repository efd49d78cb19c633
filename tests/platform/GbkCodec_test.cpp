/*
 * Checks the conversion between UTF-8 and GBK bytes in both directions, on good, empty and broken
 * input. Each call returns a Status and puts its text in an output argument, which is replaced on
 * success and left alone on failure. Errors name the offending byte of the input, counted from 1.
 */
#include "platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct RoundTripCase
{
    std::string utf8;
    std::string gbk;
};

TEST(GbkCodecTest, ChineseTextRoundTripsThroughGbkBytes)
{
    // "€" is the single byte 0x80, not a pair. The string with a zero byte needs its length, 3, or
    // it would end after "a".
    const RoundTripCase cases[] = {
        {"某某队", "\xC4\xB3\xC4\xB3\xB6\xD3"},
        {"中文 ABC=1;", "\xD6\xD0\xCE\xC4 ABC=1;"},
        {"€", "\x80"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const RoundTripCase& c : cases)
    {
        SCOPED_TRACE(c.utf8);
        std::string gbk;
        ASSERT_TRUE(GbkCodec::fromUtf8(c.utf8, gbk).ok());
        EXPECT_EQ(c.gbk, gbk);
        std::string utf8;
        ASSERT_TRUE(GbkCodec::toUtf8(gbk, utf8).ok());
        EXPECT_EQ(c.utf8, utf8);
    }
}

TEST(GbkCodecTest, EmptyInputGivesEmptyOutput)
{
    std::string out = "old";
    EXPECT_TRUE(GbkCodec::toUtf8("", out).ok());
    EXPECT_EQ("", out);
    out = "old";
    EXPECT_TRUE(GbkCodec::fromUtf8("", out).ok());
    EXPECT_EQ("", out);
}

struct BadInputCase
{
    const char* what;
    std::string input;
    std::string message;
};

TEST(GbkCodecTest, InvalidGbkNamesTheByteAndLeavesOutputAlone)
{
    // A bad pair is named by its lead byte: D6 D0 fills bytes 1 and 2, so 81 is byte 3.
    const BadInputCase cases[] = {
        {"byte that starts nothing", "AB\xFF", "GBK 编码错误: 第 3 字节无效"},
        {"lead byte with a control trail", "\xD6\xD0\x81\x20xyz", "GBK 编码错误: 第 3 字节无效"},
        {"lead byte cut off at the end", "\xD6\xD0\xD6", "GBK 编码错误: 第 3 字节无效"},
        {"first byte", "\xFF", "GBK 编码错误: 第 1 字节无效"},
    };
    for (const BadInputCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string out = "untouched";
        Status status = GbkCodec::toUtf8(c.input, out);
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(c.message, status.message());
        EXPECT_EQ("untouched", out);
    }
}

TEST(GbkCodecTest, TextGbkCannotHoldFailsWithItsOffset)
{
    // "中" takes three bytes in UTF-8, so 😀 starts at byte 4. A broken sequence is named by its
    // first byte.
    const BadInputCase cases[] = {
        {"character outside GBK", "中😀", "GBK 编码错误: 第 4 字节的字符“😀”无法用 GBK 表示"},
        {"broken UTF-8", "ab\xC3\x28", "UTF-8 编码错误: 第 3 字节无效"},
        {"UTF-8 cut off at the end", "A\xE4\xB8", "UTF-8 编码错误: 第 2 字节无效"},
    };
    for (const BadInputCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string out = "untouched";
        Status status = GbkCodec::fromUtf8(c.input, out);
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(c.message, status.message());
        EXPECT_EQ("untouched", out);
    }
}

} // namespace
