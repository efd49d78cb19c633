// The shell's services for the report export and the import: the program-path readers, the
// standard names and the comma splitter.

#include "platform/ShellServices.h"
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#include <filesystem>

// The result is the number of pieces, and the array ends up one longer because index 0 holds an
// empty string: "a, b,c" returns 3 and leaves four elements.
TEST(ShellServices, SplitByCommaPiecesStartAtIndexOne)
{
    struct Case
    {
        std::string text;
        int result;
        std::vector<std::string> pieces; // from index 1
    };
    // Spaces before a piece are dropped, while spaces before a comma stay: "a ,b" gives "a " and
    // "b". Spaces at the end of the whole text go too, so "  x ,  y  " gives "x " and "y". A comma
    // at either end makes an empty piece, which is counted.
    const Case cases[] = {
        {"a", 1, {"a"}},
        {"a, b,c", 3, {"a", "b", "c"}},
        {",a", 2, {"", "a"}},
        {"a,", 2, {"a", ""}},
        {"a ,b", 2, {"a ", "b"}},
        {"  x ,  y  ", 2, {"x ", "y"}},
        {"钻孔,  取样", 2, {"钻孔", "取样"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The old element must be gone afterwards: the splitter replaces the array and does not
        // append to it.
        std::vector<std::string> pieces = {"old"};
        EXPECT_EQ(SplitByComma(c.text, pieces), c.result);
        ASSERT_EQ(pieces.size(), c.pieces.size() + 1);
        EXPECT_EQ(pieces[0], "");
        EXPECT_EQ(std::vector<std::string>(pieces.begin() + 1, pieces.end()), c.pieces);
    }
}

TEST(ShellServices, SplitByCommaOfEmptyTextKeepsTheArray)
{
    // A text of spaces alone counts as empty. Both return -1, not 0, and leave the caller's pieces
    // as they were.
    for (const std::string text : {"", "   "}) {
        std::vector<std::string> pieces = {"x", "y"};
        EXPECT_EQ(SplitByComma(text, pieces), -1);
        EXPECT_EQ(pieces, (std::vector<std::string>{"x", "y"}));
    }
}

TEST(ShellServices, StandardNames)
{
    // An index outside 0 to 3 is no error: -1 and 4 both give 公用标准.
    const std::pair<int, const char*> cases[] = {{-1, "公用标准"}, {0, "工民建标准"}, {1, "铁路标准"},
                                                 {2, "公路标准"},  {3, "水利标准"},   {4, "公用标准"}};
    for (const auto& [index, name] : cases)
        EXPECT_EQ(GetStandardName(index), name) << index;
}

TEST(ShellServices, ProgramPathsAndTheirFallback)
{
    // The settings file is shared state, so values left by another test must go before the
    // missing-value case is tried.
    std::filesystem::remove(RegistryStore::defaultPath());
    std::string path = "unchanged";
    EXPECT_FALSE(ReadProgramPath(path));
    EXPECT_EQ(path, "unchanged");
    // With neither value stored this reader still returns true and leaves the path alone, so true
    // does not prove that a path was read.
    EXPECT_TRUE(ReadCadProgramPath(path));
    EXPECT_EQ(path, "unchanged");

    RegistryStore store;
    ASSERT_TRUE(store.SetValue("Software\\Varnholt\\ZUVEK", "Program Path", "/opt/tq").ok());
    EXPECT_TRUE(ReadProgramPath(path));
    EXPECT_EQ(path, "/opt/tq");
    EXPECT_TRUE(ReadCadProgramPath(path));
    EXPECT_EQ(path, "/opt/tq");
    // Once QUIRN6 has a value of its own, it is returned in place of the ZUVEK one.
    ASSERT_TRUE(store.SetValue("Software\\Varnholt\\QUIRN6", "Program Path", "/opt/cad").ok());
    EXPECT_TRUE(ReadCadProgramPath(path));
    EXPECT_EQ(path, "/opt/cad");
    std::filesystem::remove(RegistryStore::defaultPath());
}

// The program path is cut to 259 characters, counted as characters: a Chinese path of 200
// characters (600 bytes) is read whole, and a longer one is cut between characters.
TEST(ShellServices, ProgramPathLimitCountsCharactersNotBytes)
{
    std::string chinese;
    for (int i = 0; i < 200; ++i)
        chinese += "路";
    std::string longer;
    for (int i = 0; i < 300; ++i)
        longer += "径";
    std::string cut;
    for (int i = 0; i < 259; ++i)
        cut += "径";
    // The first value is 201 characters in 601 bytes and comes back whole. The second falls from
    // 300 characters to 259, which is 777 bytes, and the ASCII one from 300 bytes to 259.
    const struct
    {
        std::string value;
        std::string expected;
    } cases[] = {{"/" + chinese, "/" + chinese}, {longer, cut}, {std::string(300, 'a'), std::string(259, 'a')}};
    RegistryStore store;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.size());
        ASSERT_TRUE(store.SetValue("Software\\Varnholt\\ZUVEK", "Program Path", c.value).ok());
        std::string path;
        EXPECT_TRUE(ReadProgramPath(path));
        EXPECT_EQ(path, c.expected);
        ASSERT_TRUE(store.SetValue("Software\\Varnholt\\QUIRN6", "Program Path", c.value).ok());
        EXPECT_TRUE(ReadCadProgramPath(path));
        EXPECT_EQ(path, c.expected);
    }
    std::filesystem::remove(RegistryStore::defaultPath());
}
