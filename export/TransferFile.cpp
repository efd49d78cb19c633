#include "export/TransferFile.h"

#include "platform/GbkCodec.h"
#include "platform/NumberFormat.h"
#include "platform/ReportFolders.h"
#include "platform/TextFile.h"

#include <system_error>

std::string TransferFile::Field(const std::string& text)
{
    // Mend: a comma in a name or code used to shift every later field of the line.
    std::string out;
    for (char c : text) {
        if (c == ',')
            out += "，";
        else if (c != '\r' && c != '\n')
            out += c;
    }
    return out;
}

std::string TransferFile::Number(double value, int decimals)
{
    return NumberFormat::Fixed(value, decimals);
}

std::string TransferFile::Group(double quantity, double unitPrice, double coefficient, double amount)
{
    return Number(quantity, 3) + "," + Number(unitPrice, 3) + "," + Number(coefficient, 3) + "," + Number(amount, 3) +
           ",";
}

Status TransferFile::WriteLinesToFile(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    if (lines.empty())
        return Status::Error("没有可写入数据文件的数据");
    std::string text;
    for (const std::string& line : lines)
        for (char c : line) {
            if (c == '\n')
                text += '\r';
            text += c;
        }
    std::string gbk;
    if (!GbkCodec::fromUtf8(text, gbk)) {
        // Mend: name the character instead of dropping it or failing without a word.
        for (std::size_t i = 0; i < text.size();) {
            std::size_t length = 1;
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 0xF0)
                length = 4;
            else if (c >= 0xE0)
                length = 3;
            else if (c >= 0xC0)
                length = 2;
            const std::string character = text.substr(i, length);
            std::string ignored;
            if (!GbkCodec::fromUtf8(character, ignored))
                return Status::Error("字符\"" + character + "\"无法写入数据文件(GBK 编码中没有这个字符), 请修改含有它的名称或说明。");
            i += length;
        }
        return Status::Error("数据文件无法以 GBK 编码写入");
    }
    return TextFile::WriteAtomic(path, gbk);
}

void TransferFile::Remove()
{
    std::error_code ignored;
    std::filesystem::remove(ReportFolders::TransferFile(), ignored);
}
