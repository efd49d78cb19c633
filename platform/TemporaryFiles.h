#pragma once
// The program's temporary files. Each is hidden, begins with the program's own prefix, has a
// fixed length and names the process that made it: ".tqtemp-<tag>-<pid in 10 digits>-XXXXXX"
// (mkstemp's six characters), in the folder of the file it stands for. While it is in use, the
// process that made it holds an advisory lock on it (an open file description lock of its
// first byte, taken when it is made and held until its descriptor and every duplicate of it are
// closed). A process that is killed cannot remove its temporaries, but its lock goes with it: the
// next run of the same kind removes every one of tag's temporaries whose lock it can take. A
// temporary of a live process is never touched, whatever process id namespace either runs in
// (a container, a folder shared with one), and a user's file, whatever its name, is not taken for
// one of ours.
//
//     std::filesystem::path path;
//     int fd = TemporaryFiles::Create(target, "initdb", path);  // .tqtemp-initdb-0000004711-a8Kd0Q, locked
//     TemporaryLock lock(fd);                                  // the lock, apart from fd
//     ... write it, close fd, rename the file into place (or remove it) ...
//     lock.Release();                                          // the lock goes only now
//     TemporaryFiles::RemoveStale(target.parent_path(), "initdb");  // on a later run

#include <filesystem>
#include <string>

class TemporaryFiles
{
public:
    // The mkstemp pattern of a temporary of base: in base's folder,
    // ".tqtemp-" + tag + "-" + pid (10 digits) + "-XXXXXX".
    static std::string Pattern(const std::filesystem::path& base, const std::string& tag);
    // Creates a new, empty temporary of base (O_EXCL, mode 0600, close-on-exec) and returns its
    // descriptor, holding the temporary's lock, with path set; -1 with errno set when it cannot be
    // made. Close the descriptor (and any duplicate of it) only once the temporary is renamed or
    // removed: until then the lock keeps every clean-up away from it. On a file system without
    // advisory locks the temporary is made without one (and no clean-up removes it).
    static int Create(const std::filesystem::path& base, const std::string& tag, std::filesystem::path& path);
    // Removes from folder (not below it) every temporary of tag whose lock can be taken (no
    // process holds it), with the files made from its name ("-journal" of SQLite, the ".XXXXXX"
    // of libzip's own save), which go once their temporary is gone: only regular files (no link,
    // no folder) of this user. The temporaries named with this process's id are left alone (they
    // are this process's own: testing their lock would open them, and closing a file drops the
    // locks SQLite holds on it in this process). Nothing is said: a leftover that cannot be
    // removed now is tried again the next time.
    static void RemoveStale(const std::filesystem::path& folder, const std::string& tag);
    // The process id that a temporary's file name carries for tag, or 0 when the name is not
    // exactly one of tag's temporaries (or a file made from its name).
    static long OwnerOf(const std::string& fileName, const std::string& tag);
};

// The lock of a temporary (see TemporaryFiles), held apart from the descriptor it was taken on:
// a duplicate of that descriptor, kept open for as long as this object lives or until Release.
// Its maker may close its own descriptor (and see a failed close) before the temporary is
// renamed into place, and still keep the clean-ups away until then.
class TemporaryLock
{
public:
    TemporaryLock() = default;
    // Holds the lock of the temporary open on fd (Create's descriptor); holds nothing for -1.
    explicit TemporaryLock(int fd);
    ~TemporaryLock() { Release(); }
    TemporaryLock(const TemporaryLock&) = delete;
    TemporaryLock& operator=(const TemporaryLock&) = delete;
    TemporaryLock(TemporaryLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    TemporaryLock& operator=(TemporaryLock&& other) noexcept;

    // Lets the lock go (once the temporary is renamed or removed).
    void Release();

private:
    int m_fd = -1;
};
