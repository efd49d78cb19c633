/*
 * Turns prepared text lines into the GBK bytes of a transfer file and looks after that file on
 * disk. Write encodes first and only then calls WriteBytes, so lines that cannot be converted
 * leave the object's earlier file in place. WriteBytes discards the earlier file, creates and
 * locks a new one and records its path in m_path, which Discard later uses to remove it.
 */
#include "export/TransferFile.h"

#include "platform/FileErrorText.h"
#include "platform/GbkCodec.h"
#include "platform/NumberFormat.h"
#include "platform/ReportFolders.h"
#include "platform/TemporaryFiles.h"
#include "platform/TextFile.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

std::string TransferFile::Field(const std::string& text)
{
    // Mend: a comma in a name or code used to shift every later field of the line.
    std::string out;
    // Going byte by byte works on UTF-8, because every byte of a multi-byte character is 0x80 or
    // above and cannot equal a comma, CR or LF.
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
    // The closing comma lets the next group be appended directly: 2, 10.5, 1 and 21 give
    // "2.000,10.500,1.000,21.000,".
    return Number(quantity, 3) + "," + Number(unitPrice, 3) + "," + Number(coefficient, 3) + "," + Number(amount, 3) +
           ",";
}

Status TransferFile::Encode(const std::vector<std::string>& lines, std::string& gbk)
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
    if (!GbkCodec::fromUtf8(text, gbk)) {
        // Mend: name the character instead of dropping it or failing without a word.
        for (std::size_t i = 0; i < text.size();) {
            // The lead byte gives the length to test: 0xE5 lies between 0xE0 and 0xF0, so three
            // bytes are tried as one character.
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
    return Status::Ok();
}

Status TransferFile::WriteLinesToFile(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    std::string gbk;
    if (Status s = Encode(lines, gbk); !s)
        return s;
    return TextFile::WriteAtomic(path, gbk);
}

Status TransferFile::Write(const std::vector<std::string>& lines)
{
    std::string gbk;
    if (Status s = Encode(lines, gbk); !s)
        return s;
    return WriteBytes(gbk);
}

Status TransferFile::WriteBytes(const std::string& bytes)
{
    Discard();
    const std::filesystem::path base = ReportFolders::TransferFile();
    std::error_code error;
    std::filesystem::create_directories(base.parent_path(), error);
    std::filesystem::path path;
    const int fd = TemporaryFiles::Create(base, kTemporaryTag, path);
    if (fd < 0)
        return Status::Error("无法创建数据文件 " + base.string() + ": " + SystemErrorText(errno));
    // Recorded before writing, so that Discard can find the file when the write fails.
    m_path = path;
    m_lock = TemporaryLock(fd);
    // Only this export and the component it calls read the file, after it is closed: written
    // in place, no rename needed.
    int failure = TextFile::WriteAll(fd, bytes) ? 0 : errno;
    // A failed close also counts as a failed write, but the errno of an earlier write error is
    // kept.
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        Discard();
        // The local path is used because Discard has already cleared m_path.
        return Status::Error("无法写入数据文件 " + path.string() + ": " + SystemErrorText(failure));
    }
    return Status::Ok();
}

void TransferFile::Discard()
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    // The file goes while its lock is still held, so another process's clean-up does not find it
    // unlocked.
    std::filesystem::remove(m_path, ignored);
    m_path.clear();
    m_lock.Release();
}

void TransferFile::RemoveStale()
{
    TemporaryFiles::RemoveStale(ReportFolders::TransferFile().parent_path(), kTemporaryTag);
}

void TransferFile::Remove()
{
    std::error_code ignored;
    std::filesystem::remove(ReportFolders::TransferFile(), ignored);
}
