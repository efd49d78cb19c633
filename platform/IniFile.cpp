#include "platform/IniFile.h"

#include "platform/AsciiText.h"
#include "platform/GbkCodec.h"
#include "platform/IMessageService.h"
#include "platform/TextFile.h"
#include "platform/UserFolders.h"
#include "platform/Utf8Text.h"

#include <climits>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace
{

constexpr std::string_view kBlanks = " \t\r\f\v";

std::string_view trim(std::string_view text)
{
    return AsciiText::trim(text, kBlanks);
}

std::string_view trimRight(std::string_view text)
{
    std::size_t last = text.find_last_not_of(kBlanks);
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

using AsciiText::equalsNoCase;

// The first maxChars characters of UTF-8 text; never cuts a character in half.
std::string truncateChars(std::string_view text, std::size_t maxChars)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && chars++ == maxChars)
            return std::string(text.substr(0, i));
    }
    return std::string(text);
}

// The encodings an INI file may be in: GBK, as the program has always written them, or UTF-8, as
// every editor of this system saves a file.
enum class Encoding { Gbk, Utf8 };

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One line of an INI file: its bytes as on disk and what it means.
struct IniLine
{
    enum class Kind { Other, Section, Key };

    // The bytes of the line without its line end (and without the file's byte order mark).
    std::string raw;
    // "\r\n", "\n", or empty for a last line without a line end.
    std::string_view eol;
    Kind kind = Kind::Other;
    // Section or key name in UTF-8, without surrounding blanks.
    std::string name;
    // For a key: the UTF-8 text after the first '=', without surrounding blanks (quotes kept).
    std::string value;
    // The line is text in neither encoding. Its bytes stay as they are; a "[" line among them
    // still ends the section above it, as a section no name finds.
    bool unreadable = false;
};

// An INI file as read: the encoding its new lines are written in, whether it began with a byte
// order mark, and its lines.
struct IniText
{
    Encoding encoding = Encoding::Gbk;
    bool byteOrderMark = false;
    std::vector<IniLine> lines;
};

void classify(IniLine& line, std::string_view text)
{
    std::string_view body = trim(text);
    if (body.empty() || body.front() == ';')
        return;
    if (body.front() == '[')
    {
        // An unterminated "[name" is passed over, as is anything after the closing bracket.
        std::size_t close = body.rfind(']');
        if (close == std::string_view::npos)
            return;
        line.kind = IniLine::Kind::Section;
        line.name = trim(body.substr(1, close - 1));
        return;
    }
    std::size_t equals = body.find('=');
    if (equals == std::string_view::npos)
        return;
    std::string_view key = trim(body.substr(0, equals));
    if (key.empty())
        return;
    line.kind = IniLine::Kind::Key;
    line.name = key;
    line.value = trim(body.substr(equals + 1));
}

bool isAscii(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isUtf8(std::string_view bytes)
{
    return Utf8Text::firstInvalid(bytes) == std::string_view::npos;
}

// Mend: every INI file was read as GBK, and one that was not (a UTF-8 comment saved by an editor
// was enough) was read as missing without a word, so every option fell back to its default.
//
// Splits bytes into lines and decodes them. A file that is UTF-8 as a whole (or begins with a
// byte order mark) is UTF-8; any other is GBK, as the program wrote it. A file that is neither as a
// whole is decided line by line: UTF-8 when more of its non-ASCII lines read as UTF-8 than read
// only as GBK, so that one damaged line does not turn a UTF-8 file into GBK mojibake. Each line is
// decoded in the file's encoding, else in the other one (a line added by another editor); a line
// that neither reads is marked unreadable and spoils nothing but itself.
IniText parseIni(std::string_view bytes)
{
    IniText ini;
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    {
        ini.byteOrderMark = true;
        bytes.remove_prefix(kByteOrderMark.size());
    }

    // A line feed never occurs inside a GBK or UTF-8 multi-byte character, so lines split as bytes.
    std::vector<std::string_view> raws;
    for (std::size_t pos = 0; pos < bytes.size();)
    {
        std::size_t end = bytes.find('\n', pos);
        IniLine line;
        if (end == std::string_view::npos)
            end = bytes.size();
        else
            line.eol = "\n";
        std::string_view raw = bytes.substr(pos, end - pos);
        if (!line.eol.empty() && !raw.empty() && raw.back() == '\r')
        {
            raw.remove_suffix(1);
            line.eol = "\r\n";
        }
        line.raw = raw;
        raws.push_back(raw);
        ini.lines.push_back(std::move(line));
        pos = end + 1;
    }

    // The GBK text of each line, decoded at most once: a GBK file in one piece, else line by line.
    std::vector<std::optional<std::string>> gbk(raws.size());
    std::vector<bool> gbkTried(raws.size(), false);
    const bool wholeUtf8 = isUtf8(bytes);
    if (!wholeUtf8)
    {
        std::string text;
        if (GbkCodec::toUtf8(bytes, text).ok())
        {
            std::size_t start = 0;
            for (std::size_t i = 0; i < raws.size(); ++i)
            {
                // Each decoded line is as long as its raw line's text; the line ends decode as themselves.
                std::size_t end = text.find('\n', start);
                if (end == std::string::npos)
                    end = text.size();
                std::string_view piece(text.data() + start, end - start);
                if (!ini.lines[i].eol.empty() && ini.lines[i].eol.size() == 2)
                    piece.remove_suffix(1);
                gbk[i] = std::string(piece);
                gbkTried[i] = true;
                start = end + 1;
            }
        }
    }
    auto gbkText = [&](std::size_t i) -> const std::optional<std::string>& {
        if (!gbkTried[i])
        {
            gbkTried[i] = true;
            std::string text;
            if (GbkCodec::toUtf8(raws[i], text).ok())
                gbk[i] = std::move(text);
        }
        return gbk[i];
    };

    std::size_t utf8Lines = 0, gbkOnlyLines = 0;
    for (std::size_t i = 0; i < raws.size(); ++i)
    {
        if (isAscii(raws[i]))
            continue;
        if (isUtf8(raws[i]))
            ++utf8Lines;
        else if (!wholeUtf8 && gbkText(i))
            ++gbkOnlyLines;
    }
    ini.encoding = ini.byteOrderMark || utf8Lines > gbkOnlyLines ? Encoding::Utf8 : Encoding::Gbk;

    for (std::size_t i = 0; i < raws.size(); ++i)
    {
        IniLine& line = ini.lines[i];
        const bool utf8 = isUtf8(raws[i]);
        if (isAscii(raws[i]) || (utf8 && ini.encoding == Encoding::Utf8))
            classify(line, raws[i]);
        else if (const std::optional<std::string>& text = gbkText(i))
            classify(line, *text);
        else if (utf8)
            classify(line, raws[i]);
        else
        {
            line.unreadable = true;
            if (trim(raws[i]).substr(0, 1) == "[")
                line.kind = IniLine::Kind::Section;
        }
    }
    return ini;
}

// Who is told of unreadable lines, and which lines it has been told of (file, line number and
// bytes, so a line damaged anew is told again).
struct Notices
{
    std::mutex mutex;
    IMessageService* messages = nullptr;
    std::set<std::string> told;
};

Notices& notices()
{
    static Notices instance;
    return instance;
}

// Tells the message service, in one message, the unreadable lines of the file that it has not
// been told of yet.
void tellUnreadableLines(const std::filesystem::path& path, const IniText& ini)
{
    IMessageService* messages = nullptr;
    std::string numbers;
    std::size_t count = 0;
    {
        Notices& n = notices();
        std::lock_guard<std::mutex> lock(n.mutex);
        if (!n.messages)
            return;
        for (std::size_t i = 0; i < ini.lines.size(); ++i)
        {
            if (!ini.lines[i].unreadable)
                continue;
            const std::string number = std::to_string(i + 1);
            if (!n.told.insert(path.string() + '\n' + number + '\n' + ini.lines[i].raw).second)
                continue;
            numbers += (numbers.empty() ? "" : "、") + number;
            ++count;
        }
        messages = n.messages;
    }
    // The box is shown without the lock: its event loop may read another INI file. The path goes
    // on a line of its own, so that a box wraps the long path there and never between "第" and the
    // number.
    if (count > 0)
        messages->messageBox("设置文件的第 " + numbers + " 行无法读取（既不是 UTF-8 也不是 GBK 编码的文字），已略过" +
                                 (count > 1 ? "这些行" : "这一行") + "，其余的设置照常使用。\n文件：" + path.string(),
                             "警告", IMessageService::Buttons::Ok, IMessageService::Icon::Warning);
}

// Reads and decodes the file; false when it is missing or cannot be read.
bool readIni(const std::filesystem::path& path, IniText& ini)
{
    std::string bytes;
    if (!TextFile::ReadAll(path, bytes))
        return false;
    ini = parseIni(bytes);
    tellUnreadableLines(path, ini);
    return true;
}

// The value of key in the first section named section; false when the file, section or key is
// missing or the file cannot be read. Like Windows, a second section of the same name is not
// searched.
bool findValue(const std::string& section, const std::string& key, const std::string& fileName, std::string& value)
{
    IniText ini;
    if (!readIni(IniFile::resolve(fileName), ini))
        return false;

    bool inSection = false;
    for (const IniLine& line : ini.lines)
    {
        if (line.kind == IniLine::Kind::Section)
        {
            if (inSection)
                return false;
            inSection = !line.unreadable && equalsNoCase(line.name, section);
        }
        else if (inSection && line.kind == IniLine::Kind::Key && equalsNoCase(line.name, key))
        {
            value = line.value;
            // One pair of surrounding quotes is dropped, as Windows does.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return true;
        }
    }
    return false;
}

bool hasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// A key's section, name and value, as UTF-8 text or as the bytes of the file's encoding.
struct IniEntry
{
    std::string section, key, value;
};

// Gives the key its value in lines (text to find it, encoded to write it), adding the section or
// the key where missing. False when the key already had that value: nothing to write.
bool setKey(std::vector<IniLine>& lines, const IniEntry& text, const IniEntry& encoded)
{
    // New lines take the file's own line ends; a new file gets the Windows ones its readers expect.
    std::string_view eol = "\r\n";
    if (!lines.empty() && !lines.front().eol.empty())
        eol = lines.front().eol;
    auto newLine = [&](std::string raw) {
        IniLine line;
        line.raw = std::move(raw);
        line.eol = eol;
        return line;
    };

    std::size_t sectionIndex = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == IniLine::Kind::Section && !lines[i].unreadable &&
            equalsNoCase(lines[i].name, text.section))
        {
            sectionIndex = i;
            break;
        }

    if (sectionIndex == lines.size())
    {
        if (!lines.empty() && lines.back().eol.empty())
            lines.back().eol = eol;
        lines.push_back(newLine("[" + encoded.section + "]"));
        lines.push_back(newLine(encoded.key + "=" + encoded.value));
    }
    else
    {
        // A new key goes after the section's last key, before any comment or blank lines that
        // lead into the next section.
        std::size_t insertAfter = sectionIndex;
        std::size_t i = sectionIndex + 1;
        for (; i < lines.size() && lines[i].kind != IniLine::Kind::Section; ++i)
        {
            if (lines[i].kind != IniLine::Kind::Key)
                continue;
            if (equalsNoCase(lines[i].name, text.key))
                break;
            insertAfter = i;
        }
        if (i < lines.size() && lines[i].kind == IniLine::Kind::Key)
        {
            if (lines[i].value == text.value)
                return false;
            // The key keeps its spelling and indentation; '=' (0x3D) is never part of a GBK or
            // UTF-8 multi-byte character, so the first '=' byte is the separator.
            lines[i].raw = lines[i].raw.substr(0, lines[i].raw.find('=') + 1) + encoded.value;
        }
        else
        {
            if (lines[insertAfter].eol.empty())
                lines[insertAfter].eol = eol;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAfter) + 1,
                         newLine(encoded.key + "=" + encoded.value));
        }
    }

    return true;
}
} // namespace

IMessageService* IniFile::SetMessageService(IMessageService* messages)
{
    Notices& n = notices();
    std::lock_guard<std::mutex> lock(n.mutex);
    n.told.clear();
    return std::exchange(n.messages, messages);
}

std::filesystem::path IniFile::windowsDirectory()
{
    if (const char* dir = UserFolders::environment("TQ_WINDOWS_DIR"))
        return dir;
    return UserFolders::configFolder();
}

std::filesystem::path IniFile::resolve(const std::string& fileName)
{
    std::filesystem::path path(fileName);
    return path.has_parent_path() ? path : windowsDirectory() / path;
}

std::string IniFile::GetPrivateProfileString(const std::string& section, const std::string& key,
                                             const std::string& defaultValue, const std::string& fileName,
                                             std::size_t bufferSize)
{
    if (bufferSize == 0)
        return {};
    std::string value;
    if (!findValue(section, key, fileName, value))
        value = trimRight(defaultValue);
    return truncateChars(value, bufferSize - 1);
}

int IniFile::GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                                  const std::string& fileName)
{
    std::string value;
    // An empty value counts as missing, as the Windows function has it.
    if (!findValue(section, key, fileName, value) || value.empty())
        return defaultValue;

    // atoi, but clamped instead of undefined on overflow.
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || (value[i] >= '\t' && value[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    long long number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
    {
        number = number * 10 + (value[i] - '0');
        if (number > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        number = -number;
    if (number > INT_MAX)
        return INT_MAX;
    if (number < INT_MIN)
        return INT_MIN;
    return static_cast<int>(number);
}

Status IniFile::WritePrivateProfileString(const std::string& section, const std::string& key,
                                          const std::string& value, const std::string& fileName)
{
    const std::filesystem::path path = resolve(fileName);
    auto failure = [&](const std::string& reason) {
        return Status::Error("无法写入文件 " + path.string() + ": " + reason);
    };

    // Names and values that would read back as something else are refused rather than written.
    std::string_view trimmedKey = trim(key);
    if (trim(section).empty() || hasLineBreak(section) || section.find(']') != std::string::npos)
        return failure("节名“" + section + "”无效");
    if (trimmedKey.empty() || hasLineBreak(key) || key.find('=') != std::string::npos ||
        trimmedKey.front() == '[' || trimmedKey.front() == ';')
        return failure("键名“" + key + "”无效");
    if (hasLineBreak(value))
        return failure("值不能含有换行");

    IniText ini;
    if (!readIni(path, ini))
    {
        std::error_code ec;
        if (std::filesystem::exists(path, ec) || ec)
            return failure("无法读取原文件");
    }

    // New text takes the file's encoding (GBK for a new file, as the program always wrote).
    IniEntry encoded;
    const std::pair<const std::string*, std::string*> pieces[] = {
        {&section, &encoded.section}, {&key, &encoded.key}, {&value, &encoded.value}};
    const char* const names[] = {"节名", "键名", "值"};
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto [text, bytes] = pieces[i];
        if (ini.encoding == Encoding::Utf8)
        {
            if (!isUtf8(*text))
                return failure(std::string(names[i]) + "不是有效的 UTF-8 文字");
            *bytes = *text;
        }
        else if (Status s = GbkCodec::fromUtf8(*text, *bytes); !s)
            return failure(std::string(names[i]) + "无法保存为 GBK（" + s.message() + "）");
    }

    if (!setKey(ini.lines, {section, key, value}, encoded))
        return Status::Ok();

    std::string result(ini.byteOrderMark ? kByteOrderMark : std::string_view{});
    for (const IniLine& line : ini.lines) {
        result += line.raw;
        result += line.eol;
    }
    return TextFile::WriteAtomic(path, result);
}
