/*
 * Tests reading and writing settings files made of sections and key=value lines. A test puts exact
 * bytes in a file under a temporary directory, which the fixture names in TQ_WINDOWS_DIR, and
 * calls IniFile with the bare file name, which resolves to that directory. Reads are judged by the
 * value returned and writes by the bytes then in the file, so line ends, encoding and untouched
 * lines count. Lines that cannot be decoded are reported through a message service shared by all
 * of IniFile, so a test that installs one must put the old one back.
 */
#include "platform/IniFile.h"

#include "platform/TextFile.h"
#include "support/FileBytes.h"
#include "support/RecordingMessageService.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace
{

// An ASSERT in a helper ends only the helper: if the write fails, the test is marked as failed but
// its next lines still run.
void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    ASSERT_TRUE(TextFile::WriteAtomic(path, bytes).ok());
}

// "某某队" in GBK.
const std::string kCrewGbk = "\xC4\xB3\xC4\xB3\xB6\xD3";

// Sets the service told of unreadable lines for one test.
class ScopedMessageService
{
public:
    // SetMessageService hands back the service it replaces and the destructor restores that one,
    // so nested scopes must end in the reverse order of their start.
    explicit ScopedMessageService(IMessageService* messages) : m_old(IniFile::SetMessageService(messages)) {}
    ~ScopedMessageService() { IniFile::SetMessageService(m_old); }
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;

private:
    IMessageService* m_old;
};

class IniFileTest : public ::testing::Test
{
protected:
    TempDir m_dir;
    // Takes its path from m_dir, so it must stay declared after it.
    ScopedEnv m_windows{"TQ_WINDOWS_DIR", (m_dir / "windows").string()};

    std::filesystem::path windowsFile(const std::string& name) const { return m_dir / "windows" / name; }
};

struct ReadCase
{
    const char* section;
    const char* key;
    const char* defaultValue;
    std::string expected;
};

TEST_F(IniFileTest, ReadsValuesLikeTheWindowsProfileFunctions)
{
    // Lines that must not count as settings stand among those that do: a key above any section, a
    // comment, a line without "=", one without a key and a section line never closed. "[sect" does
    // not end [TQ_KC], so the keys below it still belong there.
    const std::string lines[] = {
        "Orphan=before any section",
        "; YW_CUT_MORE=commented out",
        "[TQ_KC]",
        "garbage",
        "=x",
        "[sect",
        "  YW_CUT_MORE =  0  ",
        "Quoted=\"  spaced  \"",
        "HalfQuoted=\"open",
        "Empty=",
        "Inner = a = b",
        "[ Dremor ]",
        "ShGDB=" + kCrewGbk,
    };
    // The default loses its trailing blanks but keeps the leading ones: "  d " gives "  d". An
    // empty value is still a value and gives "", not the default. A value starts after the first
    // "=", so Inner reads "a = b", and only a complete pair of quotes is removed, which is how
    // Quoted keeps its blanks.
    const ReadCase cases[] = {
        {"TQ_KC", "YW_CUT_MORE", "d", "0"},
        {"tq_kc", "yw_cut_more", "d", "0"},
        {"TQ_KC", "Quoted", "d", "  spaced  "},
        {"TQ_KC", "HalfQuoted", "d", "\"open"},
        {"TQ_KC", "Empty", "d", ""},
        {"TQ_KC", "Inner", "d", "a = b"},
        {"TQ_KC", "garbage", "d", "d"},
        {"TQ_KC", "", "d", "d"},
        {"TQ_KC", "Orphan", "d", "d"},
        {"TQ_KC", "Missing", "dflt  ", "dflt"},
        {"sect", "YW_CUT_MORE", "d", "d"},
        {"Nope", "ShGDB", "  d ", "  d"},
        {"DREMOR", "shgdb", "d", "某某队"},
    };
    for (const char* eol : {"\r\n", "\n"})
    {
        std::string file;
        for (const std::string& line : lines)
            file += line + eol;
        writeBytes(windowsFile("QUIRN6.INI"), file);
        for (const ReadCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.section) + "/" + c.key + (eol[0] == '\r' ? " CRLF" : " LF"));
            EXPECT_EQ(c.expected, IniFile::GetPrivateProfileString(c.section, c.key, c.defaultValue, "QUIRN6.INI"));
        }
    }
}

TEST_F(IniFileTest, MissingFileGivesTheDefault)
{
    EXPECT_EQ("790", IniFile::GetPrivateProfileString("TQ_CHILDSIZE", "CX", "790", "QUIRN.INI"));
    EXPECT_EQ(689, IniFile::GetPrivateProfileInt("TQ_CHILDSIZE", "CY", 689, "QUIRN.INI"));
    // A name with a folder in it bypasses the settings directory; the default comes back all the
    // same.
    EXPECT_EQ("某某队", IniFile::GetPrivateProfileString("Dremor", "ShGDB", "某某队", (m_dir / "no/such.ini").string()));
}

TEST_F(IniFileTest, TruncatesToBufferSizeCountingCharacters)
{
    writeBytes(windowsFile("QUIRN6.INI"), "[Dremor]\r\nShGDB=" + kCrewGbk + "ABC\r\nLong=" + std::string(300, 'x'));
    // Size 3 leaves two characters, one place being kept for the terminating zero as in a C
    // buffer. Characters count, not bytes: "某某" is four bytes in GBK and six in UTF-8.
    EXPECT_EQ("某某", IniFile::GetPrivateProfileString("Dremor", "ShGDB", "", "QUIRN6.INI", 3));
    EXPECT_EQ("某某队A", IniFile::GetPrivateProfileString("Dremor", "ShGDB", "", "QUIRN6.INI", 5));
    EXPECT_EQ("", IniFile::GetPrivateProfileString("Dremor", "ShGDB", "", "QUIRN6.INI", 1));
    EXPECT_EQ("", IniFile::GetPrivateProfileString("Dremor", "ShGDB", "", "QUIRN6.INI", 0));
    // Without a size the limit is 256, so 255 of the 300 characters come back.
    EXPECT_EQ(std::string(255, 'x'), IniFile::GetPrivateProfileString("Dremor", "Long", "", "QUIRN6.INI"));
    EXPECT_EQ("默认", IniFile::GetPrivateProfileString("Dremor", "Missing", "默认值", "QUIRN6.INI", 3));
}

// C and D differ: text with no leading number gives 0, while an empty value gives the default 2.
// Quotes go before the number is read, so F is 3, and E, too large for an int, stops at INT_MAX.
TEST_F(IniFileTest, ReadsIntegersAsAtoiDoes)
{
    writeBytes(windowsFile("QUIRN6.INI"), "[TQ_KC]\nA=12abc\nB= -7\nC=x\nD=\nE=99999999999\nF=\"3\"\nG=+4\n");
    const std::pair<const char*, int> cases[] = {
        {"A", 12}, {"B", -7}, {"C", 0}, {"D", 2}, {"E", INT_MAX}, {"F", 3}, {"G", 4}, {"Missing", 2},
    };
    for (const auto& [key, expected] : cases)
    {
        SCOPED_TRACE(key);
        EXPECT_EQ(expected, IniFile::GetPrivateProfileInt("TQ_KC", key, 2, "QUIRN6.INI"));
    }
}

TEST_F(IniFileTest, WriteChangesOneLineAndKeepsEveryOtherByte)
{
    const std::string before = "; options of the fee program\r\n"
                               "[TQ_KC]\r\n"
                               "YW_CUT_MORE = 0\r\n"
                               "ALL_TJ_DK=1\r\n"
                               "\r\n"
                               "; crew\r\n"
                               "[Dremor]\r\n"
                               "ShGDB=" + kCrewGbk + "\r\n"
                               "odd line\r\n";
    writeBytes(windowsFile("QUIRN6.INI"), before);

    // Only the text after "=" is replaced: the file's own spelling of the key and the blank before
    // "=" stay, though the call uses lower case.
    ASSERT_TRUE(IniFile::WritePrivateProfileString("tq_kc", "yw_cut_more", "1", "QUIRN6.INI").ok());
    // The new key goes directly below ALL_TJ_DK=1, not below the blank line and the comment that
    // also lie ahead of [Dremor].
    ASSERT_TRUE(IniFile::WritePrivateProfileString("TQ_KC", "BG_POS", "3", "QUIRN6.INI").ok());
    ASSERT_TRUE(IniFile::WritePrivateProfileString("TQ_CHILDSIZE", "CX", "800", "QUIRN6.INI").ok());

    EXPECT_EQ("; options of the fee program\r\n"
              "[TQ_KC]\r\n"
              "YW_CUT_MORE =1\r\n"
              "ALL_TJ_DK=1\r\n"
              "BG_POS=3\r\n"
              "\r\n"
              "; crew\r\n"
              "[Dremor]\r\n"
              "ShGDB=" + kCrewGbk + "\r\n"
              "odd line\r\n"
              "[TQ_CHILDSIZE]\r\n"
              "CX=800\r\n",
              readBytes(windowsFile("QUIRN6.INI")));
}

TEST_F(IniFileTest, WriteKeepsUnixLineEndsAndEndsAnUnterminatedLastLine)
{
    // The last line has no line end. It must get one first, or the new key would run on as
    // BG_POS=2ALL_TJ_DK=0; the one added is "\n", as in the rest of the file.
    writeBytes(windowsFile("QUIRN6.INI"), "[TQ_KC]\nBG_POS=2");
    ASSERT_TRUE(IniFile::WritePrivateProfileString("TQ_KC", "ALL_TJ_DK", "0", "QUIRN6.INI").ok());
    EXPECT_EQ("[TQ_KC]\nBG_POS=2\nALL_TJ_DK=0\n", readBytes(windowsFile("QUIRN6.INI")));

    writeBytes(windowsFile("QUIRN.INI"), "[A]\nX=1");
    ASSERT_TRUE(IniFile::WritePrivateProfileString("B", "Y", "2", "QUIRN.INI").ok());
    EXPECT_EQ("[A]\nX=1\n[B]\nY=2\n", readBytes(windowsFile("QUIRN.INI")));
}

TEST_F(IniFileTest, WriteCreatesTheFolderAndStoresGbk)
{
    ScopedEnv deeper("TQ_WINDOWS_DIR", (m_dir / "not" / "yet" / "there").string());
    ASSERT_TRUE(IniFile::WritePrivateProfileString("Dremor", "ShGDB", "某某队", "QUIRN6.INI").ok());

    // A new file has no line ends to follow and gets "\r\n".
    EXPECT_EQ("[Dremor]\r\nShGDB=" + kCrewGbk + "\r\n", readBytes(m_dir / "not" / "yet" / "there" / "QUIRN6.INI"));
    EXPECT_EQ("某某队", IniFile::GetPrivateProfileString("Dremor", "ShGDB", "", "QUIRN6.INI"));
}

// The same settings as the program writes them (GBK) and as an editor saves them (UTF-8, with or
// without a byte order mark), each with a Chinese comment: all read alike. A UTF-8 file used to be
// read as missing, so every option fell back to its default.
TEST_F(IniFileTest, ReadsGbkAndUtf8FilesAlike)
{
    const std::string utf8 = "; 选项：不截断原位测试\r\n[TQ_KC]\r\nYW_CUT_MORE=0\r\n[Dremor]\r\nShGDB=某某队\r\n";
    // Only the Chinese comment and name tell the encodings apart; the other lines are the same
    // bytes in both.
    const std::string gbk = "; \xD1\xA1\xCF\xEE\xA3\xBA\xB2\xBB\xBD\xD8\xB6\xCF\xD4\xAD\xCE\xBB\xB2\xE2\xCA\xD4\r\n"
                            "[TQ_KC]\r\nYW_CUT_MORE=0\r\n[Dremor]\r\nShGDB=" + kCrewGbk + "\r\n";
    const std::pair<const char*, std::string> files[] = {
        {"GBK", gbk}, {"UTF-8", utf8}, {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + utf8}};
    RecordingMessageService messages;
    // Declared after messages so that it is destroyed first: the old service is back before
    // messages goes.
    ScopedMessageService told(&messages);
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        writeBytes(windowsFile("QUIRN6.INI"), bytes);
        EXPECT_EQ(0, IniFile::GetPrivateProfileInt("TQ_KC", "YW_CUT_MORE", 1, "QUIRN6.INI"));
        EXPECT_EQ("某某队", IniFile::GetPrivateProfileString("Dremor", "ShGDB", "", "QUIRN6.INI"));
    }
    EXPECT_EQ(messages.texts(), std::vector<std::string>{});
}

// A byte that neither GBK nor UTF-8 reads spoils its own line only: the other lines read in the
// file's encoding (a UTF-8 file does not turn into GBK for one bad byte), and the message service
// is told once which file and line, however often the file is read.
TEST_F(IniFileTest, ADamagedLineSpoilsOnlyItselfAndIsToldOnce)
{
    const struct
    {
        const char* name;
        std::string bytes;
        const char* lines; // as the message names them
    } cases[] = {
        {"GBK", "[TQ_KC]\r\nBG_POS=\xFF\xFF\r\nYW_CUT_MORE=0\r\n[Dremor]\r\nShGDB=" + kCrewGbk + "\r\n", "2"},
        {"UTF-8", "; 说明\n[TQ_KC]\nYW_CUT_MORE=0\nBG_POS=3\xFF\n[Dremor]\nShGDB=某某队\n", "4"},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF[TQ_KC]\nBG_POS=\xFF\nYW_CUT_MORE=0\n[Dremor]\nShGDB=某某队\n", "2"},
        // A character cut short: the lone lead byte before the line end reads in neither.
        {"two lines", "[TQ_KC]\nA=\xD6\nYW_CUT_MORE=0\nB=\xFE\n[Dremor]\nShGDB=某某队\n", "2、4"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        writeBytes(windowsFile("QUIRN6.INI"), c.bytes);
        RecordingMessageService messages;
        ScopedMessageService told(&messages);
        for (int read = 0; read < 2; ++read)
        {
            EXPECT_EQ(0, IniFile::GetPrivateProfileInt("TQ_KC", "YW_CUT_MORE", 1, "QUIRN6.INI"));
            // The UTF-8 case holds 3 before the bad byte, so a 2 here shows that the line was
            // dropped whole and not read up to that byte.
            EXPECT_EQ(2, IniFile::GetPrivateProfileInt("TQ_KC", "BG_POS", 2, "QUIRN6.INI"));
            EXPECT_EQ("某某队", IniFile::GetPrivateProfileString("Dremor", "ShGDB", "", "QUIRN6.INI"));
        }
        ASSERT_EQ(messages.shown().size(), 1u);
        const bool several = std::string_view(c.lines).find("、") != std::string_view::npos;
        EXPECT_EQ(messages.texts()[0], std::string("设置文件的第 ") + c.lines +
                                           " 行无法读取（既不是 UTF-8 也不是 GBK 编码的文字），已略过" +
                                           (several ? "这些行" : "这一行") + "，其余的设置照常使用。\n文件：" +
                                           windowsFile("QUIRN6.INI").string());
        EXPECT_EQ(messages.shown()[0].caption, "警告");
        EXPECT_EQ(messages.shown()[0].icon, IMessageService::Icon::Warning);
        // Told again only when the line is damaged anew.
        writeBytes(windowsFile("QUIRN6.INI"), c.bytes + "C=\xFF\n");
        EXPECT_EQ(0, IniFile::GetPrivateProfileInt("TQ_KC", "YW_CUT_MORE", 1, "QUIRN6.INI"));
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_NE(messages.texts()[1].find("第 " + std::to_string(std::count(c.bytes.begin(), c.bytes.end(), '\n') + 1) +
                                           " 行无法读取"),
                  std::string::npos)
            << messages.texts()[1];
    }
}

// A damaged "[" line still ends the section above it: its keys are not taken for that section's.
TEST_F(IniFileTest, KeysBelowADamagedSectionLineAreNotFound)
{
    writeBytes(windowsFile("QUIRN6.INI"), "[Dremor]\nShGDB=x\n[TQ_KC\xFF]\nYW_CUT_MORE=0\n[TQ_KC]\nBG_POS=3\n");
    // This read and the next give their default 1 although the file holds 0: the key belongs
    // neither to the section above the damaged line nor to the one whose name it resembles.
    EXPECT_EQ(1, IniFile::GetPrivateProfileInt("Dremor", "YW_CUT_MORE", 1, "QUIRN6.INI"));
    EXPECT_EQ(1, IniFile::GetPrivateProfileInt("TQ_KC", "YW_CUT_MORE", 1, "QUIRN6.INI"));
    EXPECT_EQ(3, IniFile::GetPrivateProfileInt("TQ_KC", "BG_POS", 2, "QUIRN6.INI"));
    // The new key goes under the readable [TQ_KC], and the damaged line keeps its bytes.
    ASSERT_TRUE(IniFile::WritePrivateProfileString("TQ_KC", "ALL_TJ_DK", "0", "QUIRN6.INI").ok());
    EXPECT_EQ("[Dremor]\nShGDB=x\n[TQ_KC\xFF]\nYW_CUT_MORE=0\n[TQ_KC]\nBG_POS=3\nALL_TJ_DK=0\n",
              readBytes(windowsFile("QUIRN6.INI")));
}

// A write keeps the file's encoding, its byte order mark and every line it does not change, a
// damaged one included; a new file is GBK, as the program always wrote.
TEST_F(IniFileTest, WriteKeepsTheFilesEncoding)
{
    // What the file already holds decides the encoding. In the GBK cases the comment's bytes CB B5
    // C3 F7 are not valid UTF-8, as F7 cannot follow C3; behind the byte order mark the text is
    // plain ASCII, so the mark alone decides. A line with \xFF changes neither choice.
    const struct
    {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"GBK", "; \xCB\xB5\xC3\xF7\n[Dremor]\nShGDB=x\n",
         "; \xCB\xB5\xC3\xF7\n[Dremor]\nShGDB=" + kCrewGbk + "\nGCJSMan=\xD5\xC5\xC8\xFD\n"},
        {"UTF-8", "; 说明\n[Dremor]\nShGDB=x\n", "; 说明\n[Dremor]\nShGDB=某某队\nGCJSMan=张三\n"},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF[Dremor]\nShGDB=x\n",
         "\xEF\xBB\xBF[Dremor]\nShGDB=某某队\nGCJSMan=张三\n"},
        {"damaged UTF-8", "; 说明\n; \xFF\n[Dremor]\nShGDB=x\n", "; 说明\n; \xFF\n[Dremor]\nShGDB=某某队\nGCJSMan=张三\n"},
        {"damaged GBK", "; \xCB\xB5\xC3\xF7\n; \xFF\n[Dremor]\nShGDB=x\n",
         "; \xCB\xB5\xC3\xF7\n; \xFF\n[Dremor]\nShGDB=" + kCrewGbk + "\nGCJSMan=\xD5\xC5\xC8\xFD\n"},
        {"new", "", "[Dremor]\r\nShGDB=" + kCrewGbk + "\r\nGCJSMan=\xD5\xC5\xC8\xFD\r\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The "new" case needs the file absent, and each earlier case leaves one behind.
        std::filesystem::remove(windowsFile("QUIRN6.INI"));
        if (!c.before.empty())
            writeBytes(windowsFile("QUIRN6.INI"), c.before);
        ASSERT_TRUE(IniFile::WritePrivateProfileString("Dremor", "ShGDB", "某某队", "QUIRN6.INI").ok());
        ASSERT_TRUE(IniFile::WritePrivateProfileString("Dremor", "GCJSMan", "张三", "QUIRN6.INI").ok());
        EXPECT_EQ(c.after, readBytes(windowsFile("QUIRN6.INI")));
        EXPECT_EQ("张三", IniFile::GetPrivateProfileString("Dremor", "GCJSMan", "", "QUIRN6.INI"));
    }

    // A UTF-8 file holds what GBK lacks; a GBK file refuses it and stays as it was.
    writeBytes(windowsFile("QUIRN6.INI"), "; 说明\n[Dremor]\n");
    ASSERT_TRUE(IniFile::WritePrivateProfileString("Dremor", "ShGDB", "😀队", "QUIRN6.INI").ok());
    EXPECT_EQ("😀队", IniFile::GetPrivateProfileString("Dremor", "ShGDB", "", "QUIRN6.INI"));
    const std::string gbk = "; \xCB\xB5\xC3\xF7\n[Dremor]\n";
    writeBytes(windowsFile("QUIRN6.INI"), gbk);
    EXPECT_FALSE(IniFile::WritePrivateProfileString("Dremor", "ShGDB", "😀队", "QUIRN6.INI").ok());
    EXPECT_EQ(gbk, readBytes(windowsFile("QUIRN6.INI")));
}

TEST_F(IniFileTest, WriteRefusesWhatWouldNotReadBack)
{
    const std::string bytes = "[TQ_KC]\r\nBG_POS=1\r\n";
    writeBytes(windowsFile("QUIRN6.INI"), bytes);
    // Written as given, these would read back as something else: the line break would start a
    // section [Other], "A=B" would become key A with the value "B=1", and "]" would close the
    // section name early. 😀 is refused because a plain ASCII file counts as GBK.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"TQ_KC", "BG_POS", "2\r\n[Other]"},
        {"TQ_KC", "BG_POS", "😀"},
        {"TQ_KC", "A=B", "1"},
        {"TQ_KC", "", "1"},
        {"", "BG_POS", "1"},
        {"TQ]KC", "BG_POS", "1"},
    };
    for (const auto& [section, key, value] : cases)
    {
        SCOPED_TRACE(std::string(section) + "/" + key + "=" + value);
        Status status = IniFile::WritePrivateProfileString(section, key, value, "QUIRN6.INI");
        EXPECT_FALSE(status.ok());
        // rfind from position 0 tests the start only: a result of 0 means that the message begins
        // with this text.
        EXPECT_EQ(0u, status.message().rfind("无法写入文件 ", 0)) << status.message();
    }
    EXPECT_EQ(bytes, readBytes(windowsFile("QUIRN6.INI")));
}

TEST(IniFileLocationTest, WindowsDirectoryFollowsTheEnvironment)
{
    ScopedEnv home("HOME", std::string("/home/someone"));
    {
        ScopedEnv windows("TQ_WINDOWS_DIR", std::string("/tmp/win"));
        ScopedEnv config("XDG_CONFIG_HOME", std::string("/tmp/config"));
        EXPECT_EQ(std::filesystem::path("/tmp/win"), IniFile::windowsDirectory());
    }
    {
        // Without TQ_WINDOWS_DIR the configuration directory comes next, with a subfolder added to
        // it.
        ScopedEnv windows("TQ_WINDOWS_DIR", std::nullopt);
        ScopedEnv config("XDG_CONFIG_HOME", std::string("/tmp/config"));
        EXPECT_EQ(std::filesystem::path("/tmp/config/Varnholt"), IniFile::windowsDirectory());
    }
    {
        // An empty TQ_WINDOWS_DIR counts as not set; with XDG_CONFIG_HOME missing too, the path is
        // built from HOME and .config.
        ScopedEnv windows("TQ_WINDOWS_DIR", std::string(""));
        ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_EQ(std::filesystem::path("/home/someone/.config/Varnholt"), IniFile::windowsDirectory());
    }
}

TEST(IniFileLocationTest, BareNamesLiveInTheWindowsDirectoryAndPathsStayAsGiven)
{
    ScopedEnv windows("TQ_WINDOWS_DIR", std::string("/tmp/win"));
    EXPECT_EQ(std::filesystem::path("/tmp/win/QUIRN6.INI"), IniFile::resolve("QUIRN6.INI"));
    EXPECT_EQ(std::filesystem::path("/opt/kc/yxq.ini"), IniFile::resolve("/opt/kc/yxq.ini"));
    // A relative path with a folder in it is not a bare name, so it comes back unchanged and not
    // under the settings directory.
    EXPECT_EQ(std::filesystem::path("kc/yxq.ini"), IniFile::resolve("kc/yxq.ini"));
}

} // namespace
