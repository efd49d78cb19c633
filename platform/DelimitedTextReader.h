#pragma once
// Reads a delimited text file (the reading rules are DelimitedText's, see DelimitedText.h) one
// record at a time, holding no more of the file than the record being read and one block: an
// import of a large file keeps one record in memory, not the file and its text.
//
// A record may be at most maxRecordBytes long (its text, the lines of a quoted field that spans
// several included). A longer one is refused as soon as the reader has passed the limit, without
// reading the rest of it; so is a field that opens with a quote whose first lone quote is not
// found within the limit (it cannot be told from a quoted field too long to take).
//
//     DelimitedTextReader reader;
//     if (!reader.OpenFile(path, systemError)) ... the file cannot be opened ...
//     DelimitedText::Record record;
//     while (reader.Next(record) == DelimitedTextReader::Step::Record) ... record.fields ...
//     if (!reader.Error().empty()) ... the file cannot be read: the message names the line ...

#include "platform/DelimitedText.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

class DelimitedTextReader
{
public:
    // The longest record of a file: far beyond any row of the program's tables (a few hundred
    // characters a column), far below what a file that is no table may hold in one line.
    static constexpr std::size_t kMaxRecordBytes = std::size_t(1) << 20;

    enum class Step {
        // record holds the next record.
        Record,
        // The file has no more records.
        End,
        // The file cannot be read further: Error() says why and names the line.
        Failed,
    };

    // A reader of no file (Next gives End) until OpenFile.
    explicit DelimitedTextReader(std::size_t maxRecordBytes = kMaxRecordBytes);
    // A reader of bytes held in memory (the whole file); they must outlive the reader.
    explicit DelimitedTextReader(std::string_view bytes, std::size_t maxRecordBytes = kMaxRecordBytes);
    ~DelimitedTextReader();
    DelimitedTextReader(const DelimitedTextReader&) = delete;
    DelimitedTextReader& operator=(const DelimitedTextReader&) = delete;

    // Opens the file at path for reading (closed with the reader). False, with the system's
    // error number in systemError (EISDIR for a folder), when it cannot be opened as a file.
    bool OpenFile(const std::filesystem::path& path, int& systemError);

    // The next record that is not a blank line (lines of blanks only are skipped). After Failed
    // every later call fails the same way.
    Step Next(DelimitedText::Record& record);
    // Why the last Next failed, in Chinese, naming the line of the file; empty otherwise.
    const std::string& Error() const { return m_error; }

private:
    enum class Loaded { Lines, End, Failed };
    // Reads on until m_text holds at least one more whole line (or the file's last, unended
    // one), decoding the lines read. Fails when the record begun at m_pos would pass the limit;
    // openQuote: the record is waiting for the closing quote of a field (the message says so).
    Loaded LoadLines(bool openQuote);
    // Decodes the whole lines at the front of m_raw (length bytes) onto m_text.
    bool DecodeLines(std::size_t length);
    bool Fail(std::string message);
    // The next block of the file onto m_raw; 0 at its end, -1 (m_error set) when it cannot be read.
    long ReadBlock();

    std::size_t m_limit;
    int m_fd = -1;
    // The bytes not yet read from a reader of bytes.
    std::string_view m_bytes;
    bool m_atEnd = false;
    // Bytes read, not yet decoded: the start of a line whose end is not read yet.
    std::string m_raw;
    // Whether the text is UTF-8 (after a byte order mark) rather than GBK; decided by the first bytes.
    enum class Encoding { Unknown, Gbk, Utf8 } m_encoding = Encoding::Unknown;
    // Decoded whole lines, from the start of the record being read (m_pos) on.
    std::string m_text;
    std::size_t m_pos = 0;
    // The file line at m_pos (from 1), and the number of lines decoded so far.
    int m_line = 1;
    int m_linesDecoded = 0;
    std::string m_error;
};
