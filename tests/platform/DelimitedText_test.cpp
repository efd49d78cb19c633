// Delimited text files: the reading rules (any of the four separators, quoted fields, line ends,
// blank lines, empty fields) and the writing rules (quoting, separators only between fields).

#include "platform/DelimitedText.h"

#include "platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using Lines = std::vector<std::vector<std::string>>;

std::string gbk(const std::string& utf8)
{
    std::string out;
    EXPECT_TRUE(GbkCodec::fromUtf8(utf8, out).ok());
    return out;
}

Lines fields(const std::vector<DelimitedText::Record>& records)
{
    Lines out;
    for (const DelimitedText::Record& r : records)
        out.push_back(r.fields);
    return out;
}

std::vector<int> lineNumbers(const std::vector<DelimitedText::Record>& records)
{
    std::vector<int> out;
    for (const DelimitedText::Record& r : records)
        out.push_back(r.line);
    return out;
}
} // namespace

TEST(DelimitedText, ReadsLinesByTheReadingRules)
{
    struct Case
    {
        const char* name;
        std::string file;
        Lines expected;
    };
    const Case cases[] = {
        // A semicolon and a bar separate as a comma does.
        {"mixed separators", "ZK1;2.5|滑坡\n", {{"ZK1", "2.5", "滑坡"}}},
        {"tab", "a\tb\n", {{"a", "b"}}},
        // Mend: an empty field is one empty value; the old rule took ",3" as the second value.
        {"empty middle field", "1,,3\n", {{"1", "", "3"}}},
        {"leading empty field", ",2\n", {{"", "2"}}},
        {"trailing separator", "1,2,\n", {{"1", "2", ""}}},
        // The export's " " for an empty cell reads back as empty; other blanks are kept as written.
        {"blank cell", "1, ,  x \n", {{"1", "", "  x "}}},
        {"crlf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"no final line end", "a,b", {{"a", "b"}}},
        {"blank lines skipped", "\na,b\r\n\r\n   \nc\n\n", {{"a", "b"}, {"c"}}},
        {"quoted separators", "\"1,5\",\"a;b|c\td\"\n", {{"1,5", "a;b|c\td"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
        {"line break inside quotes", "\"two\r\nlines\",x\nnext\n", {{"two\r\nlines", "x"}, {"next"}}},
        {"quoted blanks kept", "\"  \",\"\"\n", {{"  ", ""}}},
        // A quote that does not open the field is kept, as files without quoting always were read.
        {"inner quote kept", "5\" pipe,ab\"c\n", {{"5\" pipe", "ab\"c"}}},
        // Issue 26: a field is quoted only when its closing quote ends it; otherwise it stands as
        // it is ("ab"c read as abc, and a quote that never closed refused the whole file).
        {"text after closing quote", "\"ab\"c,d\n", {{"\"ab\"c", "d"}}},
        {"quote never closed", "\"abc,def\nx\n", {{"\"abc", "def"}, {"x"}}},
        {"closing quote before the line end", "a,\"b\"\r\nc\n", {{"a", "b"}, {"c"}}},
        {"closing quote at the end", "\"b,c\"", {{"b,c"}}},
        {"first lone quote decides", "\"a\"b\",c\n", {{"\"a\"b\"", "c"}}},
        {"doubled quotes, then no closing one", "\"a\"\",c\n", {{"\"a\"\"", "c"}}},
        {"Chinese text", "钻孔,深度\n", {{"钻孔", "深度"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DelimitedText::Record> records;
        ASSERT_TRUE(DelimitedText::Parse(gbk(c.file), records).ok());
        EXPECT_EQ(fields(records), c.expected);
    }
}

TEST(DelimitedText, RecordsKnowTheLineTheyStartOn)
{
    std::vector<DelimitedText::Record> records;
    // Line 1 caption, 2 blank, 3-4 one record with a line break inside quotes, 5 a record.
    ASSERT_TRUE(DelimitedText::Parse("h\n\n\"a\nb\",1\nc,2\n", records).ok());
    EXPECT_EQ(lineNumbers(records), (std::vector<int>{1, 3, 5}));
}

TEST(DelimitedText, RefusesFilesItCannotReadAndNamesTheLine)
{
    std::vector<DelimitedText::Record> records;
    // Line 2 holds a lead byte with no trail byte.
    Status status = DelimitedText::Parse("a,b\n\x81\n", records);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("第2行"), std::string::npos) << status.message();
    EXPECT_TRUE(records.empty());

    // Issue 26: after a UTF-8 byte order mark the bytes were stored unchecked. The line and the
    // byte in it (from 1) where the broken character begins are named.
    struct Case
    {
        std::string bytes;
        const char* where;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF" "a,b\nc,\xB5\xC4\n", "第2行第3个字节（0xB5）"},  // GBK bytes
        {"\xEF\xBB\xBF钻孔\xE9\n", "第1行第7个字节（0xE9）"},       // cut short at the line end
        {"\xEF\xBB\xBF\n\n\xC0\x80\n", "第3行第1个字节（0xC0）"},  // overlong
        {"\xEF\xBB\xBFx\xED\xA0\x80", "第1行第2个字节（0xED）"},    // a surrogate
        {"\xEF\xBB\xBF\xF4\x90\x80\x80", "第1行第1个字节（0xF4）"}, // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        status = DelimitedText::Parse(c.bytes, records);
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.message().find(c.where), std::string::npos) << status.message();
        EXPECT_NE(status.message().find("UTF-8"), std::string::npos) << status.message();
        EXPECT_TRUE(records.empty());
    }
}

TEST(DelimitedText, ReadsUtf8WithByteOrderMark)
{
    std::vector<DelimitedText::Record> records;
    ASSERT_TRUE(DelimitedText::Parse("\xEF\xBB\xBF钻孔,1\n", records).ok());
    EXPECT_EQ(fields(records), (Lines{{"钻孔", "1"}}));
}

TEST(DelimitedText, WritesSeparatorsOnlyBetweenFieldsAndQuotesWhatNeedsIt)
{
    const std::vector<std::string> row = {"a", "1,5", "say \"hi\"", "", "  ", "x;y", "p|q", "t\tu", "l\nm", "r\rs"};
    EXPECT_EQ(DelimitedText::JoinLine(row, ","),
              "a,\"1,5\",\"say \"\"hi\"\"\", ,  ,\"x;y\",\"p|q\",\"t\tu\",\"l\nm\",\"r\rs\"");
    // A field of blanks only is written as it stands, whatever the separator.
    for (const char* separator : {",", "\t", "|", ";", ""}) {
        SCOPED_TRACE(separator);
        EXPECT_EQ(DelimitedText::JoinLine({"1", "   ", "2"}, separator), std::string("1") + separator + "   " + separator + "2");
    }
    // No separator at all, and none after the last field whatever the separator.
    EXPECT_EQ(DelimitedText::JoinLine({"a", "b"}, ""), "ab");
    EXPECT_EQ(DelimitedText::JoinLine({"a", "b"}, "\t"), "a\tb");
    EXPECT_EQ(DelimitedText::JoinLine({}, ","), "");
}

TEST(DelimitedText, WrittenFilesReadBackIdentically)
{
    const Lines lines = {{"编号", "深度", "说明"},
                         {"ZK1", "2.5", "含\"引号\"的,说明"},
                         {"ZK2", "", "两行\r\n说明"},
                         {"ZK3", "0.125", " 前后空格 "}};
    for (const char* separator : {",", "\t", "|", ";"}) {
        SCOPED_TRACE(separator);
        std::string bytes;
        ASSERT_TRUE(DelimitedText::Build(lines, separator, bytes).ok());
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        std::vector<DelimitedText::Record> records;
        ASSERT_TRUE(DelimitedText::Parse(bytes, records).ok());
        EXPECT_EQ(fields(records), lines);
    }
}

// A table with one shown column: a row whose cell is empty must come back as a row, not as a
// blank line that the reader skips.
TEST(DelimitedText, ALineOfOneEmptyFieldReadsBackAsARecord)
{
    const Lines lines = {{"编号"}, {"ZK1"}, {""}, {"ZK3"}, {"  "}};
    EXPECT_EQ(DelimitedText::JoinLine({""}, ","), "\"\"");
    EXPECT_EQ(DelimitedText::JoinLine({"  "}, ","), "\"\"");
    std::string bytes;
    ASSERT_TRUE(DelimitedText::Build(lines, ",", bytes).ok());
    std::vector<DelimitedText::Record> records;
    ASSERT_TRUE(DelimitedText::Parse(bytes, records).ok());
    // A blank cell reads back empty, as it does in a line of several fields.
    EXPECT_EQ(fields(records), (Lines{{"编号"}, {"ZK1"}, {""}, {"ZK3"}, {""}}));
}

TEST(DelimitedText, TextGbkCannotHoldIsRefusedWithItsLine)
{
    std::string bytes = "untouched";
    Status status = DelimitedText::Build({{"a"}, {"😀"}}, ",", bytes);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("第2行"), std::string::npos) << status.message();
    EXPECT_EQ(bytes, "untouched");
}

// Random bytes, invalid GBK, lone quotes, separators and very long lines: the reader either
// reads the file or says why, and never fails without a message. Bounded by a count, not time.
TEST(DelimitedText, ArbitraryBytesNeverBreakTheReader)
{
    std::mt19937 random(20240611u);
    const std::string alphabet = std::string("ab,;|\t\"\r\n 1.") + "\x81\x40\xB5\xC4\xFF\x80";
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        const int length = round % 50 == 0 ? 200000 : int(random() % 300);
        for (int i = 0; i < length; ++i) {
            bytes += round % 3 == 0 ? char(random() % 256) : alphabet[random() % alphabet.size()];
        }
        std::vector<DelimitedText::Record> records;
        const Status status = DelimitedText::Parse(bytes, records);
        if (status.ok()) {
            for (const DelimitedText::Record& r : records)
                ASSERT_GE(r.line, 1);
        } else {
            ASSERT_FALSE(status.message().empty());
            ASSERT_TRUE(records.empty());
        }
    }
}
