/*
 * Reads and edits one value at a time in a settings text file that is loaded afresh on each call,
 * so nothing but the path is kept between calls. The bytes are split into lines that keep their
 * own text and line end, each marked as key, value or other. A lookup walks these lines, with a
 * value belonging to the nearest key line above it. A change touches one line or inserts new ones,
 * then joins them all again and replaces the file, so hand-written comments and spacing survive.
 */
#include "platform/RegistryStore.h"

#include "platform/AsciiText.h"
#include "platform/TextFile.h"
#include "platform/UserFolders.h"

#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

namespace
{

constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view text)
{
    return AsciiText::trim(text, kBlanks);
}

using AsciiText::equalsNoCase;

// One line of the settings file and what it means.
struct RegistryLine
{
    // Other covers blank lines, comments and text of neither form; such lines are carried through
    // a rewrite but never matched.
    enum class Kind { Other, Key, Value };

    // The line without its line end.
    std::string text;
    // "\r\n", "\n", or empty for a last line without a line end.
    std::string eol;
    Kind kind = Kind::Other;
    // Key path or value name, without surrounding blanks.
    std::string name;
    // For a value: everything after the first '=', verbatim.
    std::string value;
};

std::vector<RegistryLine> parseRegistry(const std::string& bytes)
{
    // Joining text and eol of the result in order gives back the input bytes exactly, which
    // SetValue relies on.
    std::vector<RegistryLine> lines;
    std::size_t pos = 0;
    while (pos < bytes.size())
    {
        std::size_t end = bytes.find('\n', pos);
        RegistryLine line;
        if (end == std::string::npos)
            end = bytes.size();
        else
            line.eol = "\n";
        line.text = bytes.substr(pos, end - pos);
        // A '\r' is taken off only in front of a '\n'; one at the very end of the file stays in
        // the text.
        if (!line.eol.empty() && !line.text.empty() && line.text.back() == '\r')
        {
            line.text.pop_back();
            line.eol = "\r\n";
        }
        // A file ending in '\n' stops the loop here, so no empty extra line is added.
        pos = end + 1;

        std::string_view body = trim(line.text);
        bool comment = body.empty() || body.front() == ';' || body.front() == '#';
        std::size_t equals = line.text.find('=');
        // Tested before the '=' form, so "[a=b]" is a key named "a=b" and not a value.
        if (!comment && body.size() >= 2 && body.front() == '[' && body.back() == ']')
        {
            line.kind = RegistryLine::Kind::Key;
            line.name = trim(body.substr(1, body.size() - 2));
        }
        else if (!comment && equals != std::string::npos)
        {
            line.kind = RegistryLine::Kind::Value;
            line.name = trim(std::string_view(line.text).substr(0, equals));
            // The split is at the first '=' and only the name is trimmed: "a = b=c" gives the name
            // "a" and the value " b=c".
            line.value = line.text.substr(equals + 1);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Index of the first line holding valueName in a key named keyPath (keys may repeat when the file
// was edited by hand), or lines.size().
std::size_t findValue(const std::vector<RegistryLine>& lines, std::string_view keyPath, std::string_view valueName)
{
    // Values above the first key line belong to no key and are never found.
    bool inKey = false;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i].kind == RegistryLine::Kind::Key)
            inKey = equalsNoCase(lines[i].name, keyPath);
        else if (inKey && lines[i].kind == RegistryLine::Kind::Value && equalsNoCase(lines[i].name, valueName))
            return i;
    }
    return lines.size();
}

bool hasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

} // namespace

std::filesystem::path RegistryStore::defaultPath()
{
    if (const char* file = UserFolders::environment("TQ_REGISTRY_FILE"))
        return file;
    return UserFolders::configFolder() / "registry.ini";
}

RegistryStore::RegistryStore(std::filesystem::path path) : m_path(std::move(path)) {}

bool RegistryStore::QueryValue(const std::string& keyPath, const std::string& valueName, std::string& out) const
{
    std::string bytes;
    if (!TextFile::ReadAll(m_path, bytes))
        return false;
    std::vector<RegistryLine> lines = parseRegistry(bytes);
    std::size_t index = findValue(lines, trim(keyPath), trim(valueName));
    if (index == lines.size())
        return false;
    out = lines[index].value;
    return true;
}

Status RegistryStore::SetValue(const std::string& keyPath, const std::string& valueName, const std::string& value)
{
    auto failure = [&](const std::string& reason) {
        return Status::Error("无法写入文件 " + m_path.string() + ": " + reason);
    };
    // Anything that would read back as another key or value is refused rather than written.
    if (trim(keyPath).empty() || hasLineBreak(keyPath))
        return failure("注册表项“" + keyPath + "”无效");
    if (hasLineBreak(valueName) || valueName.find('=') != std::string::npos)
        return failure("值名称“" + valueName + "”无效");
    if (hasLineBreak(value))
        return failure("值不能含有换行");

    std::string bytes;
    if (!TextFile::ReadAll(m_path, bytes))
    {
        std::error_code ec;
        // A missing file counts as empty and is created below. One that exists but can't be read,
        // or whose existence can't be determined, stops the call, since writing would replace all
        // its settings with this single one.
        if (std::filesystem::exists(m_path, ec) || ec)
            return failure("无法读取原文件");
    }
    std::vector<RegistryLine> lines = parseRegistry(bytes);

    // Added lines take the line end of the file's first line, so a "\r\n" file stays uniform.
    std::string eol = "\n";
    if (!lines.empty() && !lines.front().eol.empty())
        eol = lines.front().eol;
    auto newLine = [&](std::string text) {
        RegistryLine line;
        line.text = std::move(text);
        line.eol = eol;
        return line;
    };
    const std::string entry = std::string(trim(valueName)) + "=" + value;

    std::size_t index = findValue(lines, trim(keyPath), trim(valueName));
    if (index < lines.size())
    {
        // An unchanged value leaves the file unwritten.
        if (lines[index].value == value)
            return Status::Ok();
        // Everything up to the '=' stays as it was, with its letter case and blanks: "Name =old"
        // set to "new" becomes "Name =new".
        lines[index].text = lines[index].text.substr(0, lines[index].text.find('=') + 1) + value;
    }
    else
    {
        std::size_t keyIndex = 0;
        while (keyIndex < lines.size() &&
               !(lines[keyIndex].kind == RegistryLine::Kind::Key && equalsNoCase(lines[keyIndex].name, trim(keyPath))))
            ++keyIndex;
        // Without this, a line appended after an unfinished last line would run into it: "a=1" and
        // "b=2" would become "a=1b=2".
        if (!lines.empty() && lines.back().eol.empty())
            lines.back().eol = eol;
        if (keyIndex == lines.size())
        {
            // One blank line sets the new key apart, unless the file is empty or already ends in a
            // blank line.
            if (!lines.empty() && !trim(lines.back().text).empty())
                lines.push_back(newLine(""));
            lines.push_back(newLine("[" + std::string(trim(keyPath)) + "]"));
            lines.push_back(newLine(entry));
        }
        else
        {
            // After the key's last value, so comments and blank lines before the next key stay there.
            std::size_t insertAfter = keyIndex;
            // Starting from the key line itself puts the first value of an empty key right below
            // it. With the key at index 3, values at 4 and 6 and a blank line at 7, the entry goes
            // in at index 7, before the blank line.
            for (std::size_t i = keyIndex + 1; i < lines.size() && lines[i].kind != RegistryLine::Kind::Key; ++i)
                if (lines[i].kind == RegistryLine::Kind::Value)
                    insertAfter = i;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAfter) + 1, newLine(entry));
        }
    }

    std::string result;
    for (const RegistryLine& line : lines)
        result += line.text + line.eol;
    return TextFile::WriteAtomic(m_path, result);
}
