/*
 * Checks whole-file reading and atomic writing against real files, each test in a temporary folder
 * of its own. A test prepares the folder, calls WriteAtomic or ReadAll, then compares the result,
 * the bytes and often the folder's list of names. That list is what reveals a temporary file left
 * behind, after a success as well as after a failure.
 */
#include "platform/TextFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace
{

// Lists one level only, files and folders alike. A set is used because directory iteration has no
// fixed order.
std::set<std::string> entries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(TextFileTest, WriteAtomicCreatesFoldersAndReadAllReturnsTheBytes)
{
    TempDir dir;
    const auto path = dir / "a" / "b" / "data.txt";
    // The length is given because the text holds a zero byte: 6 bytes of line and CR LF, 2 high
    // bytes, the zero and "end" make 12. Without it the string would stop after 8.
    const std::string bytes("line\r\n\xD6\xD0\0end", 12);
    ASSERT_TRUE(TextFile::WriteAtomic(path, bytes).ok());

    std::string read;
    ASSERT_TRUE(TextFile::ReadAll(path, read));
    EXPECT_EQ(bytes, read);
    EXPECT_EQ(std::set<std::string>{"data.txt"}, entries(dir / "a" / "b"));
}

TEST(TextFileTest, WriteAtomicReplacesContentAndKeepsTheFileMode)
{
    TempDir dir;
    const auto path = dir / "settings.ini";
    ASSERT_TRUE(TextFile::WriteAtomic(path, "old content that is longer").ok());
    // The mode is set after the first write, so the second write has to carry it over to the new
    // content.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);

    ASSERT_TRUE(TextFile::WriteAtomic(path, "new").ok());

    std::string read;
    ASSERT_TRUE(TextFile::ReadAll(path, read));
    EXPECT_EQ("new", read);
    EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read,
              std::filesystem::status(path).permissions());
}

TEST(TextFileTest, WriteThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    ASSERT_TRUE(TextFile::WriteAtomic(dir / "real" / "registry.ini", "old").ok());
    // Renaming a new file onto the link's own path would replace the link, so the write has to
    // resolve it first and work in the target's folder.
    std::filesystem::create_symlink(dir / "real" / "registry.ini", dir / "registry.ini");

    ASSERT_TRUE(TextFile::WriteAtomic(dir / "registry.ini", "new").ok());

    EXPECT_TRUE(std::filesystem::is_symlink(dir / "registry.ini"));
    std::string read;
    ASSERT_TRUE(TextFile::ReadAll(dir / "real" / "registry.ini", read));
    EXPECT_EQ("new", read);
    EXPECT_EQ(std::set<std::string>{"registry.ini"}, entries(dir / "real"));
}

TEST(TextFileTest, WriteBelowARegularFileFailsNamingThePathAndLeavesNothing)
{
    TempDir dir;
    std::ofstream(dir / "plain.txt") << "x";
    // The parent folders cannot be created because plain.txt is a regular file.
    const auto path = dir / "plain.txt" / "sub" / "out.ini";

    Status status = TextFile::WriteAtomic(path, "data");

    EXPECT_FALSE(status.ok());
    // Searching backwards from position 0 can match only there, so this tests that the message
    // starts with the text.
    EXPECT_EQ(0u, status.message().rfind("无法写入文件 " + path.string() + ": ", 0)) << status.message();
    EXPECT_EQ(std::set<std::string>{"plain.txt"}, entries(dir.path()));
}

TEST(TextFileTest, FailedRenameRemovesTheTemporaryFile)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "target");
    // A file cannot be renamed over a folder, and the entry inside keeps the target from being an
    // empty one.
    std::ofstream(dir / "target" / "inside") << "x";

    Status status = TextFile::WriteAtomic(dir / "target", "data");

    EXPECT_FALSE(status.ok());
    EXPECT_NE(std::string::npos, status.message().find((dir / "target").string())) << status.message();
    EXPECT_EQ(std::set<std::string>{"target"}, entries(dir.path()));
}

TEST(TextFileTest, ReadAllFailsForMissingFileOrFolderAndLeavesOutputAlone)
{
    TempDir dir;
    std::string out = "untouched";
    EXPECT_FALSE(TextFile::ReadAll(dir / "missing.txt", out));
    // On Linux a folder can be opened for reading and fails only when read, so the output must not
    // be touched before the read succeeds.
    EXPECT_FALSE(TextFile::ReadAll(dir.path(), out));
    EXPECT_EQ("untouched", out);
}

// The system's error number goes with a failure, for the file error texts of import and export.
TEST(TextFileTest, FailuresTellTheSystemErrorNumber)
{
    TempDir dir;
    std::ofstream(dir / "plain.txt") << "x";
    std::string out;
    int error = 0;
    EXPECT_FALSE(TextFile::ReadAll(dir / "missing.txt", out, &error));
    EXPECT_EQ(ENOENT, error);
    EXPECT_FALSE(TextFile::ReadAll(dir.path(), out, &error));
    EXPECT_EQ(EISDIR, error);
    EXPECT_FALSE(TextFile::WriteAtomic(dir / "plain.txt" / "out.txt", "data", &error).ok());
    EXPECT_EQ(ENOTDIR, error);
    // Cleared because it still holds ENOTDIR from the failure above; a successful write must leave
    // it at 0.
    error = 0;
    EXPECT_TRUE(TextFile::WriteAtomic(dir / "fine.txt", "data", &error).ok());
    EXPECT_EQ(0, error);
}

} // namespace
