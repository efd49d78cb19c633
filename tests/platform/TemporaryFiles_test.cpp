// Temporaries that name their process and are locked while in use: which names are a tag's
// temporaries, and that only those whose lock nobody holds are removed.

#include "platform/TemporaryFiles.h"
#include "platform/TextFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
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

namespace
{
std::string padded(long pid)
{
    const std::string digits = std::to_string(pid);
    return std::string(10 - digits.size(), '0') + digits;
}

// The id of a process that has ended: as a process of another process id namespace (a container,
// a folder shared with one) looks from here.
pid_t deadProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A process that holds open, and locked as a temporary's maker holds it, the file at path until
// Stop(): another program's live temporary.
class LockingProcess
{
public:
    explicit LockingProcess(const std::filesystem::path& path)
    {
        int ready[2], stop[2];
        if (::pipe(ready) != 0 || ::pipe(stop) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only the parent may write the stop: the child waits for its end of the pipe.
            ::close(stop[1]);
            ::close(ready[0]);
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_len = 1;
            const char taken = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &taken, 1);
            char ignored;
            (void)!::read(stop[0], &ignored, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(stop[0]);
        char taken = 'n';
        m_locked = ::read(ready[0], &taken, 1) == 1 && taken == 'y';
        ::close(ready[0]);
        m_stop = stop[1];
    }
    ~LockingProcess() { Stop(); }
    bool locked() const { return m_locked; }
    void Stop()
    {
        if (m_pid <= 0)
            return;
        ::close(m_stop);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    int m_stop = -1;
    bool m_locked = false;
};

// The entries of a folder by name.
std::set<std::string> entries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// RemoveStale run by another process (as the next run of the program is), so that this test
// process's own temporaries are tested by their lock, not left alone by their id.
void removeStaleFromAnotherProcess(const std::filesystem::path& folder, const std::string& tag)
{
    const pid_t child = ::fork();
    if (child == 0) {
        TemporaryFiles::RemoveStale(folder, tag);
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
}
} // namespace

// Issue 40: a temporary counted as a leftover when no process of its id ran here, so one of a
// live process in another process id namespace was removed under it. A temporary is now a
// leftover when nobody holds its lock: one named with an ended process's id but locked by a live
// process stays (with the file made from its name); without its lock it goes, whatever process
// its name names. The name and owner rules hold as before.
TEST(TemporaryFiles, OnlyTemporariesWhoseLockNobodyHoldsAreRemoved)
{
    TempDir dir;
    const std::string dead = padded(deadProcess()), own = padded(::getpid());

    const std::string locked = ".tqtemp-initdb-" + dead + "-aaaaaa";
    const std::string unlocked = ".tqtemp-initdb-" + dead + "-bbbbbb";
    // A live process of this namespace that holds no lock on it: its name proves nothing.
    const std::string liveButUnlocked = ".tqtemp-initdb-" + padded(::getppid()) + "-cccccc";
    const std::string ownUnlocked = ".tqtemp-initdb-" + own + "-dddddd";
    // Names a user may give that look like an older version's temporaries, of the dead process.
    const std::string user1 = "fee.db.initdb-" + dead.substr(dead.find_first_not_of('0')) + "-aaaaaa";
    const std::string user2 = "合同.initdb-" + dead + "-review";
    for (const std::string& name : {locked, locked + "-journal", unlocked, unlocked + "-journal",
                                    ".tqtemp-initdb-" + dead + "-zzzzzz.Q9w8E7", liveButUnlocked, ownUnlocked,
                                    ".tqtemp-tmp-" + dead + "-aaaaaa", std::string("fee.db"), user1, user2})
        ASSERT_TRUE(TextFile::WriteAtomic(dir / name, "x").ok());
    std::filesystem::create_directory(dir / (".tqtemp-initdb-" + dead + "-eeeeee")); // not a file: kept
    // A link of a temporary's name is not the program's: neither it nor what it names goes.
    std::filesystem::create_symlink("fee.db", dir / (".tqtemp-initdb-" + dead + "-ffffff"));
    // Another user's file is not this program's leftover (only root can give a file away).
    const std::string others = ".tqtemp-initdb-" + dead + "-gggggg";
    ASSERT_TRUE(TextFile::WriteAtomic(dir / others, "x").ok());
    const bool givenAway = ::chown((dir / others).c_str(), ::geteuid() + 1, ::getegid()) == 0;

    LockingProcess holder(dir / locked);
    ASSERT_TRUE(holder.locked());
    TemporaryFiles::RemoveStale(dir.path(), "initdb");
    std::set<std::string> kept = {locked,
                                  locked + "-journal",
                                  ownUnlocked,
                                  ".tqtemp-tmp-" + dead + "-aaaaaa",
                                  "fee.db",
                                  user1,
                                  user2,
                                  ".tqtemp-initdb-" + dead + "-eeeeee",
                                  ".tqtemp-initdb-" + dead + "-ffffff"};
    if (givenAway)
        kept.insert(others);
    EXPECT_EQ(entries(dir.path()), kept);

    // Once its maker has ended, the leftover and its journal go.
    holder.Stop();
    TemporaryFiles::RemoveStale(dir.path(), "initdb");
    kept.erase(locked);
    kept.erase(locked + "-journal");
    EXPECT_EQ(entries(dir.path()), kept);
    TemporaryFiles::RemoveStale(dir / "missing", "initdb"); // a missing folder is no error
}

// A temporary that Create made is locked from the start: another process's clean-up leaves it
// while its maker holds the lock (its descriptor, or the TemporaryLock kept when the descriptor
// is closed early), and removes it once the lock is let go.
TEST(TemporaryFiles, ATemporaryIsLockedFromItsMakingUntilItsLockIsLetGo)
{
    TempDir dir;
    std::filesystem::path made;
    const int fd = TemporaryFiles::Create(dir / "fee.db", "initdb", made);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(made.parent_path(), dir.path());
    EXPECT_EQ(made.filename().string().size(), std::string(".tqtemp-initdb-0000004711-a8Kd0Q").size());
    EXPECT_EQ(TemporaryFiles::OwnerOf(made.filename().string(), "initdb"), ::getpid());

    removeStaleFromAnotherProcess(dir.path(), "initdb");
    EXPECT_TRUE(std::filesystem::exists(made));
    TemporaryLock lock(fd);
    ::close(fd);
    removeStaleFromAnotherProcess(dir.path(), "initdb");
    EXPECT_TRUE(std::filesystem::exists(made));
    // This process's own clean-up leaves its own temporaries alone, locked or not.
    lock.Release();
    TemporaryFiles::RemoveStale(dir.path(), "initdb");
    EXPECT_TRUE(std::filesystem::exists(made));
    removeStaleFromAnotherProcess(dir.path(), "initdb");
    EXPECT_FALSE(std::filesystem::exists(made));
}
