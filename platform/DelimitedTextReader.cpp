#include "platform/DelimitedTextReader.h"

#include "platform/FileErrorText.h"
#include "platform/GbkCodec.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// What one read of the file takes.
constexpr std::size_t kBlockBytes = 65536;
// quotedFieldEnd: the text read so far does not tell yet.
constexpr std::size_t kNeedMore = std::string::npos - 1;

// Where the quoted field that opens with the quote at text[open] ends: just after its closing quote
// (the first quote that is not one of a doubled pair) when a separator, the line end or the end
// of the text follows that quote; npos when none does, and the field is then no quoted field.
// The search goes on from `from` (text before it holds no lone quote after the opening one).
// text is whole lines; unless it is the whole rest of the file (wholeFile), kNeedMore when it
// holds no lone quote after the opening one.
std::size_t quotedFieldEnd(std::string_view text, std::size_t from, bool wholeFile)
{
    for (std::size_t i = from; i < text.size(); ++i) {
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
    // Whole lines end in a line break: a quote pair cannot be cut where the text ends.
    return wholeFile ? std::string_view::npos : kNeedMore;
}

// Fails on the first byte of text (whole lines, the first of them line firstLine) that does not
// begin a well-formed UTF-8 character (Utf8Text::firstInvalid), naming its line and its place in
// the line (bytes from 1, the byte order mark not counted).
Status checkUtf8(std::string_view text, int firstLine)
{
    const std::size_t bad = Utf8Text::firstInvalid(text);
    if (bad == std::string_view::npos)
        return Status::Ok();
    const std::string_view before = text.substr(0, bad);
    const int line = firstLine + int(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    static const char* const kHex = "0123456789ABCDEF";
    const unsigned char value = static_cast<unsigned char>(text[bad]);
    return Status::Error("导入文件以UTF-8编码标记开头，但第" + std::to_string(line) + "行第" +
                         std::to_string(bad - lineStart + 1) + "个字节（0x" + kHex[value >> 4] + kHex[value & 15] +
                         "）不是UTF-8编码的文本。");
}

// The first line of bytes (whole lines, the first of them line firstLine) that GBK cannot decode,
// with the codec's reason.
Status undecodableLine(std::string_view bytes, int firstLine)
{
    int line = firstLine;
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

// "1MB", "64KB" or "100字节".
std::string sizeText(std::size_t bytes)
{
    if (bytes % (std::size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + "MB";
    if (bytes % 1024 == 0)
        return std::to_string(bytes >> 10) + "KB";
    return std::to_string(bytes) + "字节";
}
} // namespace

DelimitedTextReader::DelimitedTextReader(std::size_t maxRecordBytes) : m_limit(maxRecordBytes), m_atEnd(true) {}

DelimitedTextReader::DelimitedTextReader(std::string_view bytes, std::size_t maxRecordBytes)
    : m_limit(maxRecordBytes), m_bytes(bytes)
{
}

DelimitedTextReader::~DelimitedTextReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool DelimitedTextReader::OpenFile(const std::filesystem::path& path, int& systemError)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        systemError = errno;
        return false;
    }
    struct stat st {};
    const int statError = ::fstat(fd, &st) != 0 ? errno : 0;
    if (statError != 0 || !S_ISREG(st.st_mode)) {
        systemError = statError != 0 ? statError : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return false;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    m_bytes = {};
    m_atEnd = false;
    return true;
}

bool DelimitedTextReader::Fail(std::string message)
{
    m_error = std::move(message);
    return false;
}

long DelimitedTextReader::ReadBlock()
{
    if (m_fd < 0) {
        const std::size_t n = std::min(kBlockBytes, m_bytes.size());
        m_raw.append(m_bytes.substr(0, n));
        m_bytes.remove_prefix(n);
        return long(n);
    }
    const std::size_t kept = m_raw.size();
    m_raw.resize(kept + kBlockBytes);
    for (;;) {
        const ssize_t n = ::read(m_fd, m_raw.data() + kept, kBlockBytes);
        if (n < 0 && errno == EINTR)
            continue;
        m_raw.resize(kept + std::size_t(std::max<ssize_t>(n, 0)));
        if (n < 0) {
            Fail("读取导入文件时出错：" + SystemErrorText(errno) + "。");
            return -1;
        }
        return long(n);
    }
}

bool DelimitedTextReader::DecodeLines(std::size_t length)
{
    const std::string_view lines(m_raw.data(), length);
    if (m_encoding == Encoding::Utf8) {
        // Mend: the bytes after the mark were stored unchecked, and text that is no UTF-8 then
        // broke every later export and report of the table.
        if (Status valid = checkUtf8(lines, m_linesDecoded + 1); !valid)
            return Fail(valid.message());
        m_text.append(lines);
    } else {
        std::string decoded;
        if (Status status = GbkCodec::toUtf8(lines, decoded); !status)
            return Fail(undecodableLine(lines, m_linesDecoded + 1).message());
        m_text += decoded;
    }
    m_linesDecoded += int(std::count(lines.begin(), lines.end(), '\n'));
    m_raw.erase(0, length);
    return true;
}

DelimitedTextReader::Loaded DelimitedTextReader::LoadLines(bool openQuote)
{
    // Mend: a line was read whole, however long; a file of one line of 500 MB took gigabytes
    // before it was refused. A record is refused once what is read of it passes the limit.
    const auto tooLong = [&](std::size_t unended) {
        if (m_text.size() - m_pos + unended <= m_limit)
            return false;
        Fail("导入文件第" + std::to_string(m_line) +
             (openQuote ? "行以引号开始的数据在" + sizeText(m_limit) + "之内没有结束的引号，不能导入。"
                        : "行超过" + sizeText(m_limit) + "，不是数据表的数据，不能导入。"));
        return true;
    };
    if (tooLong(0))
        return Loaded::Failed;
    for (;;) {
        if (m_encoding == Encoding::Unknown && (m_raw.size() >= kUtf8Bom.size() || m_atEnd)) {
            m_encoding = std::string_view(m_raw).substr(0, kUtf8Bom.size()) == kUtf8Bom ? Encoding::Utf8 : Encoding::Gbk;
            if (m_encoding == Encoding::Utf8)
                m_raw.erase(0, kUtf8Bom.size());
        }
        if (m_encoding != Encoding::Unknown) {
            // Every whole line read so far, at once (one conversion per block, not per line).
            const std::size_t lastBreak = m_raw.rfind('\n');
            if (lastBreak != std::string::npos)
                return DecodeLines(lastBreak + 1) ? Loaded::Lines : Loaded::Failed;
            if (m_atEnd) {
                if (m_raw.empty())
                    return Loaded::End;
                return DecodeLines(m_raw.size()) ? Loaded::Lines : Loaded::Failed;
            }
            // The record so far and the line it ends in, not yet ended.
            if (tooLong(m_raw.size()))
                return Loaded::Failed;
        }
        const long n = ReadBlock();
        if (n < 0)
            return Loaded::Failed;
        if (n == 0)
            m_atEnd = true;
    }
}

DelimitedTextReader::Step DelimitedTextReader::Next(DelimitedText::Record& record)
{
    if (!m_error.empty())
        return Step::Failed;
    for (;;) {
        // What the records before took is let go (at most half the text is ever behind).
        if (m_pos > 0 && m_pos * 2 >= m_text.size()) {
            m_text.erase(0, m_pos);
            m_pos = 0;
        }
        if (m_pos >= m_text.size()) {
            const Loaded loaded = LoadLines(false);
            if (loaded != Loaded::Lines)
                return loaded == Loaded::End ? Step::End : Step::Failed;
        }
        record.line = m_line;
        record.fields.clear();
        std::size_t i = m_pos;
        int line = m_line;
        bool onlyBlankField = true;
        for (;;) {
            std::string field;
            // Mend: a field that began with a quote ran to the next lone quote wherever it stood,
            // so "a"b read as ab and an opening quote that never closed refused the whole file.
            // Older files were written without quoting: a field now counts as quoted only when
            // its closing quote ends it, and is otherwise taken exactly as it stands.
            std::size_t quotedEnd = std::string::npos;
            if (m_text[i] == '"') {
                for (std::size_t from = i + 1;;) {
                    quotedEnd = quotedFieldEnd(m_text, from, m_atEnd && m_raw.empty());
                    if (quotedEnd != kNeedMore)
                        break;
                    from = m_text.size();
                    if (LoadLines(true) == Loaded::Failed)
                        return Step::Failed;
                }
            }
            const std::string_view text = m_text;
            const std::size_t n = text.size();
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
                const std::size_t end = std::min(text.find_first_of(",;|\t\n", i), n);
                field.assign(text.substr(i, end - i));
                i = end;
            }
            const bool endOfRecord = i >= n || text[i] == '\n';
            // The CR of a CR LF line end.
            if (!quoted && endOfRecord && !field.empty() && field.back() == '\r')
                field.pop_back();
            if (!quoted && DelimitedText::IsBlank(field))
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
                // A separator at the very end of the file: one more, empty field.
                record.fields.emplace_back();
                break;
            }
        }
        if (i < m_text.size() && m_text[i] == '\n') {
            ++i;
            ++line;
        }
        if (i - m_pos > m_limit) {
            Fail("导入文件第" + std::to_string(m_line) + "行超过" + sizeText(m_limit) + "，不是数据表的数据，不能导入。");
            return Step::Failed;
        }
        m_pos = i;
        m_line = line;
        if (!(onlyBlankField && record.fields.size() == 1))
            return Step::Record;
    }
}
