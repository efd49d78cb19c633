#include "platform/ReportFolders.h"

#include "platform/ExecutableFolder.h"
#include "platform/GbkCodec.h"
#include "platform/ShellServices.h"
#include "platform/UserFolders.h"

#include <cstdint>
#include <cstdio>

namespace
{
// value in upper-case hexadecimal, at least digits digits: (0x1F600, 4) -> "1F600".
std::string hexCode(std::uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return text;
}

// The code point of one well-formed UTF-8 character of 2 to 4 bytes; 0 when it is not one
// (an overlong form, a surrogate, a continuation byte missing).
std::uint32_t codePoint(const std::string& character)
{
    const std::size_t length = character.size();
    std::uint32_t value = static_cast<unsigned char>(character[0]) & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(character[i]);
        if ((c & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (c & 0x3F);
    }
    const std::uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return value;
}

bool programPathSetting(std::string& path)
{
    return ReadProgramPath(path) && !path.empty();
}
}

std::filesystem::path ReportFolders::ProgramFolder()
{
    // Mend: the program and the component used to resolve this differently (one fell back to
    // the filesystem root, the other to its own folder and a failure), and the component
    // lower-cased the path; now both share this one rule and keep the case.
    std::string path;
    if (programPathSetting(path))
        return path;
    // Mend: without the setting, results went beside the executable, a folder the user may
    // not be able to write and that a new build replaces; they go below the user's data folder.
    return UserFolders::dataFolder();
}

std::filesystem::path ReportFolders::TemplateFolder()
{
    std::string path;
    if (programPathSetting(path))
        return std::filesystem::path(path) / kTemplateFolderName;
    // Without the setting: the templates installed in the user's data folder, else the ones
    // built beside the program (only read from, never written).
    const std::filesystem::path installed = UserFolders::dataFolder() / kTemplateFolderName;
    std::error_code error;
    if (std::filesystem::is_directory(installed, error))
        return installed;
    return ExecutableFolder() / kTemplateFolderName;
}

std::filesystem::path ReportFolders::TransferFile()
{
    // Mend: "1.txt" used to live in the current folder, which may be "/" or read-only when the
    // program is started from a desktop launcher; the user's data folder is always writable.
    return UserFolders::dataFolder() / kTransferFileName;
}

namespace
{
// Whether the character at the start of text (length bytes of well-formed UTF-8) shows nothing:
// a space of any width (the full-width "　" of Chinese input among them) or a zero-width mark.
bool isBlank(const std::string& character)
{
    if (character == " ")
        return true;
    if (character.size() < 2)
        return false;
    const std::uint32_t point = codePoint(character);
    return point == 0x85 || point == 0xA0 || point == 0x1680 || (point >= 0x2000 && point <= 0x200D) ||
           point == 0x2028 || point == 0x2029 || point == 0x202F || point == 0x205F || point == 0x2060 ||
           point == 0x3000 || point == 0xFEFF;
}

// The bytes of the UTF-8 character that starts with lead; 0 for a byte no character starts with.
std::size_t characterLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
}
} // namespace

std::string ReportFolders::TrimProjectCode(std::string_view projectCode)
{
    // A character at either end that shows nothing goes: a blank, a tab or line end, or a blank
    // of isBlank (the full-width "　" that Chinese input adds among them).
    // Mend: only ASCII blanks were trimmed, so a full-width blank or a zero-width mark at an end
    // made a code that reads as another one but named another project and another folder.
    const auto blankAt = [&](std::size_t at, std::size_t length) {
        const char c = projectCode[at];
        if (length == 1)
            return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
        return isBlank(std::string(projectCode.substr(at, length)));
    };
    std::size_t start = 0, end = projectCode.size();
    while (start < end) {
        const std::size_t length = characterLength(static_cast<unsigned char>(projectCode[start]));
        if (length == 0 || start + length > end || !blankAt(start, length))
            break;
        start += length;
    }
    while (end > start) {
        // The lead byte of the last character: back over at most three continuation bytes.
        std::size_t lead = end - 1;
        while (lead > start && end - lead < 4 && (static_cast<unsigned char>(projectCode[lead]) & 0xC0) == 0x80)
            --lead;
        if (characterLength(static_cast<unsigned char>(projectCode[lead])) != end - lead || !blankAt(lead, end - lead))
            break;
        end = lead;
    }
    return std::string(projectCode.substr(start, end - start));
}

std::string ReportFolders::ProjectCodeFault(const std::string& projectCode)
{
    const auto fault = [&](const std::string& why, bool showCode) {
        return "工程编号" + (showCode ? "\"" + projectCode + "\"" : std::string()) + "不能用作文件夹名：" + why;
    };
    // Mend: a code of blanks only, full-width or other Unicode spaces among them, was taken: it
    // names a folder no one can tell from another and that reads as no code at all.
    bool blank = true;
    for (std::size_t at = 0, length = 0; blank && at < projectCode.size(); at += length) {
        length = characterLength(static_cast<unsigned char>(projectCode[at]));
        blank = length != 0 && at + length <= projectCode.size() && isBlank(projectCode.substr(at, length));
    }
    if (blank)
        return fault("编号为空", false);
    for (std::size_t at = 0; at < projectCode.size();) {
        const unsigned char lead = static_cast<unsigned char>(projectCode[at]);
        const std::size_t length = characterLength(lead);
        if (length == 0 || at + length > projectCode.size())
            return fault("含有无效的字节 " + hexCode(lead, 2), false);
        const std::string character = projectCode.substr(at, length);
        if (lead < 0x20 || lead == 0x7f)
            return fault("含有控制字符 U+" + hexCode(lead, 4), false);
        if (lead == '/' || lead == '\\')
            return fault("含有字符“" + character + "”", true);
        std::string gbk;
        if (length > 1 && !GbkCodec::fromUtf8(character, gbk)) {
            std::string bytes;
            for (char c : character)
                bytes += hexCode(static_cast<unsigned char>(c), 2);
            const std::uint32_t point = codePoint(character);
            return point ? fault("含有字符“" + character + "”（U+" + hexCode(point, 4) + "），GBK 编码中没有这个字符",
                                 true)
                         : fault("含有无效的字节 " + bytes, false);
        }
        at += length;
    }
    if (projectCode == "." || projectCode == "..")
        return fault("编号是 " + projectCode, false);
    // Mend: a code longer than a folder name may be was taken, and every report of the project
    // then failed with "路径或文件名太长".
    if (projectCode.size() > kLongestFolderName)
        return fault("编号太长，有 " + std::to_string(projectCode.size()) + " 字节，文件夹名最多 " +
                         std::to_string(kLongestFolderName) + " 字节（一个汉字占 3 字节）",
                     false);
    return {};
}

Status ReportFolders::CheckProjectCode(const std::string& projectCode)
{
    // Mend: the code becomes a folder name below Output; "..", "/" or an empty code would put
    // results outside the project's folder or into Output itself, and a character GBK cannot
    // hold cannot go into the transfer file. Projects are refused such a code when they are
    // made, and an import's rename to its source's code too, by this same rule, so that no
    // project is given a code that no report will take.
    const std::string fault = ProjectCodeFault(projectCode);
    if (fault.empty())
        return Status::Ok();
    return Status::Error(fault +
                         "。\n工程编号不能为空或只有空格，不能是 . 或 ..，不能超过 " +
                         std::to_string(kLongestFolderName) +
                         " 字节，不能含有 /、\\、控制字符或 GBK 编码中没有的字符。请修改工程编号。");
}
