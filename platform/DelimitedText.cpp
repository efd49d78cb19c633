#include "platform/DelimitedText.h"

#include "platform/GbkCodec.h"
#include "platform/Utf8Text.h"

#include <algorithm>

namespace
{
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool allBlanks(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// Mend: a field that holds a separator, a quote or a line break is quoted; written bare, it split
// into several fields or lines when read back. Every other field (blanks only included) is written
// as it stands, so files without such characters are the plain files they always were.
bool needsQuotes(std::string_view field)
{
    for (char c : field) {
        if (DelimitedText::IsSeparator(c) || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

// Where the quoted field that opens with the quote at text[open] ends: just after its closing quote
// (the first quote that is not one of a doubled pair) when a separator, the line end or the end
// of the text follows that quote; npos when none does, and the field is then no quoted field.
std::size_t quotedFieldEnd(std::string_view text, std::size_t open)
{
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] != '"')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '"') {
            ++i;
            continue;
        }
        const std::size_t after = i + 1;
        const bool endsHere = after >= text.size() || DelimitedText::IsSeparator(text[after]) || text[after] == '\n' ||
                              (text[after] == '\r' && (after + 1 >= text.size() || text[after + 1] == '\n'));
        return endsHere ? after : std::string_view::npos;
    }
    return std::string_view::npos;
}

// Fails on the first byte of text that does not begin a well-formed UTF-8 character (no overlong
// forms, no surrogates, nothing beyond U+10FFFF), naming its line and its place in the line (bytes
// from 1, the byte order mark not counted).
Status checkUtf8(std::string_view text)
{
    int line = 1;
    std::size_t lineStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = Utf8Text::sequenceLength(text, i);
        if (length == 0) {
            static const char* const kHex = "0123456789ABCDEF";
            const unsigned char value = static_cast<unsigned char>(text[i]);
            return Status::Error("导入文件以UTF-8编码标记开头，但第" + std::to_string(line) + "行第" +
                                 std::to_string(i - lineStart + 1) + "个字节（0x" + kHex[value >> 4] +
                                 kHex[value & 15] + "）不是UTF-8编码的文本。");
        }
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
        i += length;
    }
    return Status::Ok();
}

// The line (from 1) of the first line of bytes that GBK cannot decode, with the codec's reason.
Status undecodableLine(std::string_view bytes)
{
    int line = 1;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string ignored;
        // A GBK trail byte is never 0x0A, so a line break always ends a whole character.
        if (Status status = GbkCodec::toUtf8(bytes.substr(start, end - start), ignored); !status)
            return Status::Error("导入文件第" + std::to_string(line) + "行不是GBK编码的文本（" + status.message() +
                                 "）。");
        start = end + 1;
        ++line;
    }
    return Status::Error("导入文件不是GBK编码的文本。");
}
} // namespace

Status DelimitedText::Parse(std::string_view bytes, std::vector<Record>& records)
{
    records.clear();
    std::string text;
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        // Mend: the bytes after the mark were stored unchecked, and text that is no UTF-8 then
        // broke every later export and report of the table.
        if (Status valid = checkUtf8(bytes.substr(kUtf8Bom.size())); !valid)
            return valid;
        text.assign(bytes.substr(kUtf8Bom.size()));
    } else if (Status status = GbkCodec::toUtf8(bytes, text); !status) {
        return undecodableLine(bytes);
    }

    std::vector<Record> result;
    const std::size_t n = text.size();
    std::size_t i = 0;
    int line = 1;
    while (i < n) {
        Record record;
        record.line = line;
        bool onlyBlankField = true;
        for (;;) {
            std::string field;
            // Mend: a field that began with a quote ran to the next lone quote wherever it stood,
            // so "a"b read as ab and an opening quote that never closed refused the whole file.
            // Older files were written without quoting: a field now counts as quoted only when
            // its closing quote ends it, and is otherwise taken exactly as it stands.
            const std::size_t quotedEnd = text[i] == '"' ? quotedFieldEnd(text, i) : std::string::npos;
            const bool quoted = quotedEnd != std::string::npos;
            if (quoted) {
                for (std::size_t k = i + 1; k + 1 < quotedEnd; ++k) {
                    if (text[k] == '"')
                        ++k; // the first of a doubled pair
                    else if (text[k] == '\n')
                        ++line;
                    field += text[k];
                }
                i = quotedEnd;
                // The CR of a CR LF line end after the closing quote.
                if (i < n && text[i] == '\r')
                    ++i;
            } else {
                while (i < n && !IsSeparator(text[i]) && text[i] != '\n')
                    field += text[i++];
            }
            const bool endOfRecord = i >= n || text[i] == '\n';
            // The CR of a CR LF line end.
            if (!quoted && endOfRecord && !field.empty() && field.back() == '\r')
                field.pop_back();
            if (!quoted && allBlanks(field))
                field.clear();
            else
                onlyBlankField = false;
            // Mend: an empty field between two separators is a field of its own; it used to end
            // the splitting, and the rest of the line, separator included, went into one value.
            record.fields.push_back(std::move(field));
            if (endOfRecord)
                break;
            ++i; // the separator
            if (i >= n) {
                // A separator at the very end of the text: one more, empty field.
                record.fields.emplace_back();
                break;
            }
        }
        if (i < n && text[i] == '\n') {
            ++i;
            ++line;
        }
        if (!(onlyBlankField && record.fields.size() == 1))
            result.push_back(std::move(record));
    }
    records = std::move(result);
    return Status::Ok();
}

std::string DelimitedText::JoinLine(const std::vector<std::string>& fields, std::string_view separator)
{
    std::string line;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // Mend: separators stand only between fields; one after the last field (written when the
        // last column was hidden) read back as one value too many, and the file did not import.
        if (k > 0)
            line += separator;
        const std::string& field = fields[k];
        if (fields.size() == 1 && allBlanks(field)) {
            // Mend: a line of one empty (or blank) field is written as a quoted empty field; " "
            // alone would read back as a blank line, which is skipped, and the row would be lost.
            line += "\"\"";
        } else if (field.empty()) {
            line += " ";
        } else if (needsQuotes(field)) {
            line += '"';
            for (char c : field) {
                if (c == '"')
                    line += '"';
                line += c;
            }
            line += '"';
        } else {
            line += field;
        }
    }
    return line;
}

Status DelimitedText::Build(const std::vector<std::vector<std::string>>& lines, std::string_view separator,
                            std::string& bytes)
{
    std::string text;
    for (const std::vector<std::string>& fields : lines) {
        text += JoinLine(fields, separator);
        text += "\r\n";
    }
    std::string encoded;
    if (GbkCodec::fromUtf8(text, encoded)) {
        bytes = std::move(encoded);
        return Status::Ok();
    }
    // Find the line for the message.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string ignored;
        if (Status status = GbkCodec::fromUtf8(JoinLine(lines[k], separator), ignored); !status)
            return Status::Error("第" + std::to_string(k + 1) + "行的数据无法写成GBK编码的文本（" + status.message() +
                                 "）。");
    }
    return Status::Error("数据无法写成GBK编码的文本。");
}
