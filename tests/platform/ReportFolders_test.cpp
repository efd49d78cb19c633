// Where reports are made: one program folder for both sides, its case kept, the user's data
// folder without the setting; the transfer file in the user's data folder; unsafe project codes
// refused before any file is made.

#include "platform/ExecutableFolder.h"
#include "platform/RegistryStore.h"
#include "platform/ReportFileNames.h"
#include "platform/ReportFolders.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

TEST(ReportFolders, ProgramFolderFromTheSettingsWithItsCaseElseTheUsersDataFolder)
{
    TempDir dir;
    ScopedEnv settings("TQ_REGISTRY_FILE", (dir / "registry.ini").string());
    ScopedEnv data("XDG_DATA_HOME", (dir / "data").string());
    const std::filesystem::path user = dir / "data" / "Varnholt";
    // No setting: results below the user's data folder, never beside the executable; the
    // templates built beside the program until the data folder has its own.
    EXPECT_EQ(ReportFolders::ProgramFolder(), user);
    EXPECT_EQ(ReportFolders::ProjectOutputFolder("GC-01"), user / "Output" / "GC-01");
    EXPECT_EQ(ReportFolders::TemplateFolder(), ExecutableFolder() / "templet");
    std::filesystem::create_directories(user / "templet");
    EXPECT_EQ(ReportFolders::TemplateFolder(), user / "templet");
    ASSERT_TRUE(RegistryStore().SetValue("Software\\Varnholt\\ZUVEK", "Program Path", "/Data/TQ Reports").ok());
    EXPECT_EQ(ReportFolders::TemplateFolder(), "/Data/TQ Reports/templet");
    EXPECT_EQ(ReportFolders::ProjectOutputFolder("GC-01"), "/Data/TQ Reports/Output/GC-01");
    ASSERT_TRUE(RegistryStore().SetValue("Software\\Varnholt\\ZUVEK", "Program Path", "").ok());
    EXPECT_EQ(ReportFolders::ProgramFolder(), user);
}

TEST(ReportFolders, TransferFileIsInTheUsersDataFolder)
{
    ScopedEnv data("XDG_DATA_HOME", "/home/u/.data");
    EXPECT_EQ(ReportFolders::TransferFile(), "/home/u/.data/Varnholt/1.txt");
}

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Blanks of any width, and names longer than a folder name may be (255 bytes of UTF-8), are
// refused as well: a code of full-width blanks or of 90 Chinese characters was taken, and no
// report of the project could be made.
TEST(ReportFolders, UnsafeProjectCodesAreRefused)
{
    for (const std::string& code :
         std::vector<std::string>{"", "   ", ".", "..", "a/b", "../x", "a\\b", "a\nb", "KC/2", "　", " 　 ", "\u00a0",
                                  "\u2003\u3000", "\u200b", "\ufeff", repeated("A", 256), repeated("A", 300),
                                  repeated("勘", 86), repeated("勘", 90)})
        EXPECT_FALSE(ReportFolders::CheckProjectCode(code).ok()) << code;
    for (const std::string& code : std::vector<std::string>{"GC-2024-01", "工程 一", "a.b", "...", " x ", "ＧＣ①號", "C:x",
                                                            "　KC　", repeated("A", 255), repeated("勘", 85)})
        EXPECT_TRUE(ReportFolders::CheckProjectCode(code).ok()) << code;
}

// The refusal names what is wrong: the character at fault (with its code where it cannot be
// shown or GBK has none), or the code as a whole.
TEST(ReportFolders, ARefusedProjectCodeIsToldWithTheCharacterAtFault)
{
    const struct
    {
        std::string code;
        const char* named;
    } cases[] = {
        {"a/b", "工程编号\"a/b\"不能用作文件夹名：含有字符“/”。"},
        {"C:\\x", "含有字符“\\”"},
        {"..", "编号是 .."},
        {"   ", "编号为空"},
        {"　", "编号为空"},
        {"\u2003", "编号为空"}, // not in GBK, but blank is what is wrong with it
        {std::string(300, 'A'), "编号太长，有 300 字节，文件夹名最多 255 字节"},
        {repeated("勘", 90), "编号太长，有 270 字节"},
        {"a\nb", "含有控制字符 U+000A"},
        {"a\x7f", "含有控制字符 U+007F"},
        {"工程😀", "含有字符“😀”（U+1F600），GBK 编码中没有这个字符"},
        {"x\xc3", "含有无效的字节 C3"},
        {"x\xff", "含有无效的字节 FF"},
        {"x\xed\xa0\x80", "含有无效的字节 EDA080"}, // a surrogate
    };
    for (const auto& c : cases) {
        const Status refused = ReportFolders::CheckProjectCode(c.code);
        ASSERT_FALSE(refused.ok()) << c.code;
        EXPECT_NE(refused.message().find(c.named), std::string::npos) << refused.message();
        EXPECT_EQ(refused.message().rfind(ReportFolders::ProjectCodeFault(c.code) + "。\n", 0), 0u) << refused.message();
    }
    EXPECT_EQ(ReportFolders::ProjectCodeFault("GC-01"), "");
}

// One trim wherever a code is set: what shows nothing at either end goes (ASCII blanks, tabs and
// line ends, the full-width and other Unicode blanks, zero-width marks), nothing inside, and
// bytes that are no UTF-8 stay for CheckProjectCode to name.
TEST(ReportFolders, AProjectCodeLosesWhatShowsNothingAtItsEnds)
{
    const std::pair<std::string, std::string> cases[] = {
        {" KC-1 ", "KC-1"},
        {"　KC-1　", "KC-1"},
        {"\t\r\nKC-1\n", "KC-1"},
        {"\u200bKC-1\ufeff", "KC-1"},
        {"\u00a0\u2003勘察\u3000 ", "勘察"},
        {"K C　1", "K C　1"},
        {"　", ""},
        {" \u200b\u3000 ", ""},
        {"", ""},
        {"KC\xe3", "KC\xe3"},
        {"\xe3\x80 KC", "\xe3\x80 KC"},
        {"勘", "勘"},
    };
    for (const auto& [code, kept] : cases)
        EXPECT_EQ(ReportFolders::TrimProjectCode(code), kept) << code;
}

TEST(ReportFileNames, NineteenTemplatesWithDistinctNamesAndResResults)
{
    std::set<std::string> names;
    for (const ReportTemplateInfo& info : AllReportTemplates())
        names.insert(info.fileName);
    EXPECT_EQ(names.size(), 19u);
    EXPECT_EQ(ResultFileName(ReportTemplate::ZK_M), "ResTQTJ_ZK_M.xlsx");
    EXPECT_EQ(ResultFileName(ReportTemplate::Report), "ResTQ_Report.docx");
}
