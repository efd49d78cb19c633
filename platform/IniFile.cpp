#include "platform/IniFile.h"

#include "platform/AsciiText.h"
#include "platform/GbkCodec.h"
#include "platform/TextFile.h"
#include "platform/UserFolders.h"

#include <climits>
#include <cstdlib>
#include <string_view>
#include <system_error>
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

// One line of an INI file: its bytes as on disk and what it means.
struct IniLine
{
    enum class Kind { Other, Section, Key };

    // The GBK bytes of the line without its line end.
    std::string raw;
    // "\r\n", "\n", or empty for a last line without a line end.
    std::string_view eol;
    Kind kind = Kind::Other;
    // Section or key name in UTF-8, without surrounding blanks.
    std::string name;
    // For a key: the UTF-8 text after the first '=', without surrounding blanks (quotes kept).
    std::string value;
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

// Splits bytes into lines. The GBK text is decoded once; a line feed never occurs inside a GBK
// or UTF-8 multi-byte character, so the n-th raw line and the n-th decoded line correspond.
Status parseIni(const std::string& bytes, std::vector<IniLine>& lines)
{
    std::string text;
    if (Status decoded = GbkCodec::toUtf8(bytes, text); !decoded)
        return decoded;

    lines.clear();
    std::size_t rawPos = 0, textPos = 0;
    while (rawPos < bytes.size())
    {
        std::size_t rawEnd = bytes.find('\n', rawPos);
        std::size_t textEnd = text.find('\n', textPos);
        IniLine line;
        if (rawEnd == std::string::npos)
        {
            rawEnd = bytes.size();
            textEnd = text.size();
        }
        else
            line.eol = "\n";
        std::string_view raw(bytes.data() + rawPos, rawEnd - rawPos);
        std::string_view lineText(text.data() + textPos, textEnd - textPos);
        if (!line.eol.empty() && !raw.empty() && raw.back() == '\r')
        {
            raw.remove_suffix(1);
            lineText.remove_suffix(1);
            line.eol = "\r\n";
        }
        line.raw = raw;
        classify(line, lineText);
        lines.push_back(std::move(line));
        rawPos = rawEnd + 1;
        textPos = textEnd + 1;
    }
    return Status::Ok();
}

// The value of key in the first section named section; false when the file, section or key is
// missing or the file cannot be read or decoded. Like Windows, a second section of the same name
// is not searched.
bool findValue(const std::string& section, const std::string& key, const std::string& fileName, std::string& value)
{
    std::string bytes;
    std::vector<IniLine> lines;
    if (!TextFile::ReadAll(IniFile::resolve(fileName), bytes) || !parseIni(bytes, lines).ok())
        return false;

    bool inSection = false;
    for (const IniLine& line : lines)
    {
        if (line.kind == IniLine::Kind::Section)
        {
            if (inSection)
                return false;
            inSection = equalsNoCase(line.name, section);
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

// A key's section, name and value, as UTF-8 text or as the GBK bytes of the file.
struct IniEntry
{
    std::string section, key, value;
};

// Gives the key its value in lines (text to find it, gbk to write it), adding the section or the
// key where missing. False when the key already had that value: nothing to write.
bool setKey(std::vector<IniLine>& lines, const IniEntry& text, const IniEntry& gbk)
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
        if (lines[i].kind == IniLine::Kind::Section && equalsNoCase(lines[i].name, text.section))
        {
            sectionIndex = i;
            break;
        }

    if (sectionIndex == lines.size())
    {
        if (!lines.empty() && lines.back().eol.empty())
            lines.back().eol = eol;
        lines.push_back(newLine("[" + gbk.section + "]"));
        lines.push_back(newLine(gbk.key + "=" + gbk.value));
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
            // The key keeps its spelling and indentation; '=' (0x3D) is never part of a GBK
            // double-byte character, so the first '=' byte is the separator.
            lines[i].raw = lines[i].raw.substr(0, lines[i].raw.find('=') + 1) + gbk.value;
        }
        else
        {
            if (lines[insertAfter].eol.empty())
                lines[insertAfter].eol = eol;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAfter) + 1,
                         newLine(gbk.key + "=" + gbk.value));
        }
    }

    return true;
}
} // namespace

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

    std::string sectionGbk, keyGbk, valueGbk;
    if (Status s = GbkCodec::fromUtf8(section, sectionGbk); !s)
        return failure("节名无法保存为 GBK（" + s.message() + "）");
    if (Status s = GbkCodec::fromUtf8(key, keyGbk); !s)
        return failure("键名无法保存为 GBK（" + s.message() + "）");
    if (Status s = GbkCodec::fromUtf8(value, valueGbk); !s)
        return failure("值无法保存为 GBK（" + s.message() + "）");

    std::string bytes;
    std::vector<IniLine> lines;
    if (TextFile::ReadAll(path, bytes))
    {
        if (Status parsed = parseIni(bytes, lines); !parsed)
            return failure("文件不是有效的 GBK 文本（" + parsed.message() + "），未作修改");
    }
    else
    {
        std::error_code ec;
        if (std::filesystem::exists(path, ec) || ec)
            return failure("无法读取原文件");
    }

    if (!setKey(lines, {section, key, value}, {sectionGbk, keyGbk, valueGbk}))
        return Status::Ok();

    std::string result;
    for (const IniLine& line : lines) {
        result += line.raw;
        result += line.eol;
    }
    return TextFile::WriteAtomic(path, result);
}
