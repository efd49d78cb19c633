#pragma once
// Temporary files that carry the id of the process that made them:
// "<base>.<tag>-<pid>-XXXXXX" (mkstemp's six characters). A process that is killed cannot
// remove its temporaries, so the next run of the same kind removes every one whose process has
// ended: a leftover never stays for ever, and a live process's file is never touched.
//
//     std::filesystem::path path;
//     int fd = TemporaryFiles::Create(target, "initdb", path);  // fee.db.initdb-4711-a8Kd0Q
//     ...
//     TemporaryFiles::RemoveStale(target.parent_path(), "initdb");  // on a later run

#include <filesystem>
#include <string>

class TemporaryFiles
{
public:
    // The mkstemp pattern of a temporary of base: base + "." + tag + "-" + pid + "-XXXXXX".
    static std::string Pattern(const std::filesystem::path& base, const std::string& tag);
    // Creates a new, empty temporary of base (O_EXCL, mode 0600, close-on-exec) and returns its
    // descriptor with path set; -1 with errno set when it cannot be made.
    static int Create(const std::filesystem::path& base, const std::string& tag, std::filesystem::path& path);
    // Removes from folder (not below it) every temporary of tag whose process has ended, with the
    // files made from its name ("-journal" of SQLite, the ".XXXXXX" of libzip's own save).
    // Nothing is said: a leftover that cannot be removed now is tried again the next time.
    static void RemoveStale(const std::filesystem::path& folder, const std::string& tag);
    // The process id that a temporary's file name carries for tag, or 0 when the name is not
    // one of tag's temporaries.
    static long OwnerOf(const std::string& fileName, const std::string& tag);
    // True while a process of that id exists (of any user).
    static bool ProcessAlive(long pid);
};
