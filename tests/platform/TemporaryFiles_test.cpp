// Temporaries that name their process: which names are a tag's temporaries, and that only those
// of ended processes are removed.

#include "platform/TemporaryFiles.h"
#include "platform/TextFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/wait.h>
#include <unistd.h>

TEST(TemporaryFiles, TheOwnerIsReadFromATagsNamesOnly)
{
    struct Case
    {
        const char* name;
        long owner;
    } const cases[] = {
        {".tqtemp-initdb-0000004711-a8Kd0Q", 4711},
        {".tqtemp-initdb-0000004711-a8Kd0Q-journal", 4711},
        {".tqtemp-initdb-0000000012-abcdef.Q9w8E7", 12}, // libzip's save of a temporary
        {".tqtemp-initdb-2147483647-abcdef", 2147483647},
        {"fee.db", 0},
        {"fee.db.initdb-4711-a8Kd0Q", 0}, // an older version's name, or a user's
        {"plan.initdb-123456-backup", 0},
        {"tqtemp-initdb-0000004711-a8Kd0Q", 0}, // not hidden
        {".tqtemp-initdb-4711-a8Kd0Q", 0},      // the process id not of 10 digits
        {".tqtemp-initdb-00000004711-a8Kd0Q", 0},
        {".tqtemp-initdb-000000471x-a8Kd0Q", 0},
        {".tqtemp-initdb-0000004711-a8Kd0", 0},      // five characters
        {".tqtemp-initdb-0000004711-a8Kd0Q.bak", 0}, // anything else after it
        {".tqtemp-initdb-0000004711-a8Kd0Q-backup", 0},
        {".tqtemp-initdb-0000004711-a8Kd0Q.Q9w8E", 0},
        {"x.tqtemp-initdb-0000004711-a8Kd0Q", 0}, // anything before it
        {".tqtemp-tmp-0000004711-a8Kd0Q", 0},     // another tag
        {".tqtemp-initdb-0000000000-a8Kd0Q", 0},
        {".tqtemp-initdb-0000004711-合同审查", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemporaryFiles::OwnerOf(c.name, "initdb"), c.owner) << c.name;
}

TEST(TemporaryFiles, OnlyTheTemporariesOfEndedProcessesAreRemoved)
{
    TempDir dir;
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    auto padded = [](long pid) {
        const std::string digits = std::to_string(pid);
        return std::string(10 - digits.size(), '0') + digits;
    };
    const std::string dead = padded(child), live = padded(::getpid());

    std::filesystem::path made;
    const int fd = TemporaryFiles::Create(dir / "fee.db", "initdb", made);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(made.parent_path(), dir.path());
    EXPECT_EQ(made.filename().string().size(), std::string(".tqtemp-initdb-0000004711-a8Kd0Q").size());
    EXPECT_EQ(TemporaryFiles::OwnerOf(made.filename().string(), "initdb"), ::getpid());

    const std::string ended = ".tqtemp-initdb-" + dead + "-aaaaaa";
    // Names a user may give that look like an older version's temporaries, of the dead process.
    const std::string user1 = "fee.db.initdb-" + std::to_string(child) + "-aaaaaa";
    const std::string user2 = "合同.initdb-" + std::to_string(child) + "-review";
    for (const std::string& name : {ended, ended + "-journal", ".tqtemp-tmp-" + dead + "-aaaaaa",
                                    ".tqtemp-initdb-" + live + "-bbbbbb", std::string("fee.db"), user1, user2})
        ASSERT_TRUE(TextFile::WriteAtomic(dir / name, "x").ok());
    std::filesystem::create_directory(dir / (".tqtemp-initdb-" + dead + "-cccccc")); // not a file: kept
    // A link of a temporary's name is not the program's: neither it nor what it names goes.
    std::filesystem::create_symlink("fee.db", dir / (".tqtemp-initdb-" + dead + "-dddddd"));
    // Another user's file is not this program's leftover (only root can give a file away).
    const std::string others = ".tqtemp-initdb-" + dead + "-eeeeee";
    ASSERT_TRUE(TextFile::WriteAtomic(dir / others, "x").ok());
    const bool givenAway = ::chown((dir / others).c_str(), ::geteuid() + 1, ::getegid()) == 0;
    TemporaryFiles::RemoveStale(dir.path(), "initdb");

    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.insert(entry.path().filename().string());
    std::set<std::string> kept = {made.filename().string(),
                                  ".tqtemp-tmp-" + dead + "-aaaaaa",
                                  ".tqtemp-initdb-" + live + "-bbbbbb",
                                  "fee.db",
                                  user1,
                                  user2,
                                  ".tqtemp-initdb-" + dead + "-cccccc",
                                  ".tqtemp-initdb-" + dead + "-dddddd"};
    if (givenAway)
        kept.insert(others);
    EXPECT_EQ(left, kept);
    TemporaryFiles::RemoveStale(dir / "missing", "initdb"); // a missing folder is no error
}
