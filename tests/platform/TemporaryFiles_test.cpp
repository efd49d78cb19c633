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
        {"fee.db.initdb-4711-a8Kd0Q", 4711},
        {"fee.db.initdb-4711-a8Kd0Q-journal", 4711},
        {".ResTQTJ_ZK.xlsx.initdb-12-abcdef.Q9w8E7", 12}, // libzip's save of a temporary
        {"fee.db", 0},
        {"fee.db.initdb-a8Kd0Q", 0},           // without a process id (an older version's)
        {"fee.db.initdb--a8Kd0Q", 0},
        {"fee.db.initdb-4711-a8Kd0", 0},        // five characters
        {"fee.db.initdb-4711-a8Kd0Q.bak", 0},   // anything else after it
        {".initdb-4711-a8Kd0Q", 0},             // no base name
        {"fee.db.tmp-4711-a8Kd0Q", 0},          // another tag
        {"fee.db.initdb-0-a8Kd0Q", 0},
        {"fee.db.initdb-99999999999-a8Kd0Q", 0}, // more digits than a process id has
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
    const std::string dead = std::to_string(child), live = std::to_string(::getpid());

    std::filesystem::path made;
    const int fd = TemporaryFiles::Create(dir / "fee.db", "initdb", made);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(made.parent_path(), dir.path());
    EXPECT_EQ(TemporaryFiles::OwnerOf(made.filename().string(), "initdb"), ::getpid());

    for (const std::string& name : {"fee.db.initdb-" + dead + "-aaaaaa", "fee.db.initdb-" + dead + "-aaaaaa-journal",
                                   "fee.db.tmp-" + dead + "-aaaaaa", "fee.db.initdb-" + live + "-bbbbbb", std::string("fee.db")})
        ASSERT_TRUE(TextFile::WriteAtomic(dir / name, "x").ok());
    std::filesystem::create_directory(dir / ("sub.initdb-" + dead + "-cccccc")); // not a file: kept
    TemporaryFiles::RemoveStale(dir.path(), "initdb");

    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{made.filename().string(), "fee.db.tmp-" + dead + "-aaaaaa",
                                           "fee.db.initdb-" + live + "-bbbbbb", "fee.db",
                                           "sub.initdb-" + dead + "-cccccc"}));
    TemporaryFiles::RemoveStale(dir / "missing", "initdb"); // a missing folder is no error
}
