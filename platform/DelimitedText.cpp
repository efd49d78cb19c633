#include "platform/DelimitedText.h"

#include "platform/GbkCodec.h"

#include <algorithm>

namespace
{
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool allBlanks(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

bool needsQuotes(std::string_view field)
{
    for (char c : field) {
        if (DelimitedText::IsSeparator(c) || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return allBlanks(field);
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
            const bool quoted = text[i] == '"';
            if (quoted) {
                const int quoteLine = line;
                ++i;
                for (;;) {
                    if (i >= n) {
                        return Status::Error("导入文件第" + std::to_string(quoteLine) +
                                             "行的引号没有结束：以引号开始的数据必须以引号结束。");
                    }
                    if (text[i] == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == '\n')
                        ++line;
                    field += text[i++];
                }
            }
            // The unquoted field, or what follows a closing quote, up to the field's end.
            while (i < n && !IsSeparator(text[i]) && text[i] != '\n')
                field += text[i++];
            const bool endOfRecord = i >= n || text[i] == '\n';
            // The CR of a CR LF line end (never one inside quotes: those were taken above).
            if (endOfRecord && !field.empty() && field.back() == '\r' && text[i - 1] == '\r')
                field.pop_back();
            if (!quoted && allBlanks(field))
                field.clear();
            else
                onlyBlankField = false;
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
        if (k > 0)
            line += separator;
        const std::string& field = fields[k];
        if (field.empty()) {
            // Mend: a line of one empty field is written as a quoted empty field; " " alone would
            // read back as a blank line, which is skipped, and the row would be lost.
            line += fields.size() == 1 ? "\"\"" : " ";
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
