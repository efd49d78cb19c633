#include "platform/DelimitedText.h"

#include "platform/DelimitedTextReader.h"
#include "platform/GbkCodec.h"

namespace
{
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

} // namespace

Status DelimitedText::Parse(std::string_view bytes, std::vector<Record>& records)
{
    records.clear();
    DelimitedTextReader reader(bytes);
    std::vector<Record> result;
    Record record;
    DelimitedTextReader::Step step;
    while ((step = reader.Next(record)) == DelimitedTextReader::Step::Record)
        result.push_back(std::move(record));
    if (step == DelimitedTextReader::Step::Failed)
        return Status::Error(reader.Error());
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
        if (fields.size() == 1 && DelimitedText::IsBlank(field)) {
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
