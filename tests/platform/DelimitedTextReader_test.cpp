// Reading a delimited text file record by record: the records are those of the whole file however
// its lines fall across the reader's blocks, and a record longer than the limit is refused as soon
// as the limit is passed, with the rest of the file left unread.

#include "platform/DelimitedTextReader.h"

#include "platform/GbkCodec.h"
#include "platform/TextFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <unistd.h>

namespace
{
using Lines = std::vector<std::vector<std::string>>;

// Every record of reader, or the reader's error.
Lines readAll(DelimitedTextReader& reader, std::string& error)
{
    Lines lines;
    DelimitedText::Record record;
    DelimitedTextReader::Step step;
    while ((step = reader.Next(record)) == DelimitedTextReader::Step::Record)
        lines.push_back(record.fields);
    error = step == DelimitedTextReader::Step::Failed ? reader.Error() : std::string();
    return lines;
}

// How far this process has read into the file at path, through the descriptor it holds open on
// it (/proc/self/fdinfo); -1 when none is open.
long long readPosition(const std::filesystem::path& path)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) != path)
            continue;
        std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
        std::string key;
        long long position = -1;
        while (info >> key)
            if (key == "pos:" && info >> position)
                return position;
    }
    return -1;
}
} // namespace

// A file of some hundred kilobytes (several of the reader's blocks): Chinese text (two GBK bytes
// a character, so some fall across a block's end), quoted fields with separators and line breaks,
// blank lines. Read from the file, it gives the records it was written from, on their lines.
TEST(DelimitedTextReader, RecordsAcrossBlocksReadAsWritten)
{
    std::mt19937 random(4711u);
    const std::string pieces[] = {"钻孔", "ZK", "1.5", "深", " ", "a,b", "两行\r\n说明", "\"引号\"", "x;y", "滑坡"};
    Lines written;
    for (int row = 0; row < 12000; ++row) {
        std::vector<std::string> fields;
        for (int f = 0; f < 1 + int(random() % 6); ++f) {
            std::string field;
            for (int p = 0; p < int(random() % 4); ++p)
                field += pieces[random() % std::size(pieces)];
            fields.push_back(field.find_first_not_of(' ') == std::string::npos ? std::string() : field);
        }
        written.push_back(fields);
    }
    std::string bytes;
    ASSERT_TRUE(DelimitedText::Build(written, ",", bytes).ok());
    ASSERT_GT(bytes.size(), 200000u);
    TempDir dir;
    ASSERT_TRUE(TextFile::WriteAtomic(dir / "rows.txt", bytes).ok());

    for (const std::size_t limit : {DelimitedTextReader::kMaxRecordBytes, std::size_t(200)}) {
        SCOPED_TRACE(limit);
        DelimitedTextReader reader(limit);
        int systemError = 0;
        ASSERT_TRUE(reader.OpenFile(dir / "rows.txt", systemError));
        std::string error;
        EXPECT_EQ(readAll(reader, error), written);
        EXPECT_EQ(error, "");
    }
    // The same from memory, each record on its line: one line a record, and one more for each
    // line break inside the fields before it.
    std::vector<DelimitedText::Record> records;
    ASSERT_TRUE(DelimitedText::Parse(bytes, records).ok());
    ASSERT_EQ(records.size(), written.size());
    int line = 1;
    for (std::size_t k = 0; k < written.size(); ++k) {
        ASSERT_EQ(records[k].line, line) << k;
        for (const std::string& field : written[k])
            line += int(std::count(field.begin(), field.end(), '\n'));
        ++line;
    }
}

// Issue 40: a line of 500 MB was read whole before it was refused. A record that passes the limit
// is refused with its line named, and the reader has read no more than a block past the limit:
// of a 16 MB line, at most the first 1 MB and a block; of a field that opens a quote not closed
// within the limit (however many lines follow it), the same. The records before it were read.
TEST(DelimitedTextReader, ALineLongerThanTheLimitIsRefusedWithoutReadingTheRest)
{
    TempDir dir;
    const std::size_t limit = DelimitedTextReader::kMaxRecordBytes;
    struct Case
    {
        const char* name;
        std::string head;
        char filler;
        const char* message;
    };
    const Case cases[] = {
        {"one long line", "h\n1,ZK1\n2,", 'x', "导入文件第3行超过1MB，不是数据表的数据，不能导入。"},
        {"a long line that opens a quote", "h\n1,ZK1\n2,\"", 'y', "导入文件第3行超过1MB，不是数据表的数据，不能导入。"},
        {"many lines in one quoted field", "h\n1,ZK1\n2,\"", '\n',
         "导入文件第3行以引号开始的数据在1MB之内没有结束的引号，不能导入。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir / "long.txt";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.head;
            const std::string chunk(1 << 20, c.filler);
            for (int i = 0; i < 16; ++i)
                out << chunk;
            out << "\n3,ZK3\n";
        }
        DelimitedTextReader reader;
        int systemError = 0;
        ASSERT_TRUE(reader.OpenFile(path, systemError));
        DelimitedText::Record record;
        ASSERT_EQ(reader.Next(record), DelimitedTextReader::Step::Record);
        ASSERT_EQ(reader.Next(record), DelimitedTextReader::Step::Record);
        EXPECT_EQ(record.fields, (std::vector<std::string>{"1", "ZK1"}));
        EXPECT_EQ(reader.Next(record), DelimitedTextReader::Step::Failed);
        EXPECT_EQ(reader.Error(), c.message);
        const long long position = readPosition(path);
        EXPECT_GT(position, 0);
        EXPECT_LE(position, (long long)(limit + 2 * 65536));
        // It stays refused.
        EXPECT_EQ(reader.Next(record), DelimitedTextReader::Step::Failed);
    }
}

// The limit is the record's, not the file's: a record of exactly the limit is read, one byte more
// is not; a field that opens a quote closed after the limit's worth of other lines is not taken
// for a long record when its quote is found within the limit.
TEST(DelimitedTextReader, TheLimitHoldsForEachRecord)
{
    const std::size_t limit = 100;
    const std::string exact = std::string(98, 'a') + "\r\n"; // 100 bytes with its line end
    std::string error;
    const std::string twoExact = exact + exact + "b\n";
    DelimitedTextReader fits(twoExact, limit);
    EXPECT_EQ(readAll(fits, error), (Lines{{std::string(98, 'a')}, {std::string(98, 'a')}, {"b"}}));
    EXPECT_EQ(error, "");

    const std::string over = "b\n" + std::string(99, 'a') + "\r\n";
    DelimitedTextReader tooLong(over, limit);
    EXPECT_EQ(readAll(tooLong, error), (Lines{{"b"}}));
    EXPECT_EQ(error, "导入文件第2行超过100字节，不是数据表的数据，不能导入。");

    // "ab is no quoted field (its first lone quote is followed by text); found within the limit.
    const std::string notQuoted = "\"ab,c\n" + std::string(20, 'x') + "\"z\nd\n";
    DelimitedTextReader quote(notQuoted, limit);
    EXPECT_EQ(readAll(quote, error), (Lines{{"\"ab", "c"}, {std::string(20, 'x') + "\"z"}, {"d"}}));
    EXPECT_EQ(error, "");
}

// Bytes that are not text of the file's encoding far into the file (blocks on) are named by their
// own line, counted over every block before.
TEST(DelimitedTextReader, TextNotOfTheFilesEncodingIsNamedByItsLineFarIntoTheFile)
{
    std::string gbkLine;
    ASSERT_TRUE(GbkCodec::fromUtf8("钻孔,1\n", gbkLine).ok());
    struct Case
    {
        const char* name;
        std::string head;
        std::string line;
        std::string bad;
        const char* message;
    };
    const Case cases[] = {
        {"UTF-8 after its mark", "\xEF\xBB\xBF", "钻孔,1\n", "a,\xB5\xC4\n",
         "导入文件以UTF-8编码标记开头，但第30001行第3个字节（0xB5）不是UTF-8编码的文本。"},
        {"GBK", "", gbkLine, "a,\x81\n", "导入文件第30001行不是GBK编码的文本（"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = c.head;
        for (int i = 0; i < 30000; ++i)
            bytes += c.line;
        bytes += c.bad + c.line;
        ASSERT_GT(bytes.size(), 3u * 65536);
        ASSERT_TRUE(TextFile::WriteAtomic(dir / "encoded.txt", bytes).ok());
        DelimitedTextReader reader;
        int systemError = 0;
        ASSERT_TRUE(reader.OpenFile(dir / "encoded.txt", systemError));
        std::string error;
        const Lines lines = readAll(reader, error);
        EXPECT_GT(lines.size(), 20000u);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

// A folder, a missing file: not opened, with the system's reason.
TEST(DelimitedTextReader, WhatCannotBeOpenedSaysWhy)
{
    TempDir dir;
    DelimitedTextReader reader;
    int systemError = 0;
    EXPECT_FALSE(reader.OpenFile(dir.path(), systemError));
    EXPECT_EQ(systemError, EISDIR);
    EXPECT_FALSE(reader.OpenFile(dir / "missing.txt", systemError));
    EXPECT_EQ(systemError, ENOENT);
    DelimitedText::Record record;
    EXPECT_EQ(reader.Next(record), DelimitedTextReader::Step::End);
}
