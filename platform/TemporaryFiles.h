#pragma once
// The program's temporary files. Each is hidden, begins with the program's own prefix, has a
// fixed length and names the process that made it: ".tqtemp-<tag>-<pid in 10 digits>-XXXXXX"
// (mkstemp's six characters), in the folder of the file it stands for. A process that is killed
// cannot remove its temporaries, so the next run of the same kind removes every one whose
// process has ended: a leftover never stays for ever, a live process's file is never touched,
// and a user's file, whatever its name, is not taken for one of ours.
//
//     std::filesystem::path path;
//     int fd = TemporaryFiles::Create(target, "initdb", path);  // .tqtemp-initdb-0000004711-a8Kd0Q
//     ...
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
    // descriptor with path set; -1 with errno set when it cannot be made.
    static int Create(const std::filesystem::path& base, const std::string& tag, std::filesystem::path& path);
    // Removes from folder (not below it) every temporary of tag whose process has ended, with the
    // files made from its name ("-journal" of SQLite, the ".XXXXXX" of libzip's own save): only
    // regular files (no link, no folder) of this user. Nothing is said: a leftover that cannot be
    // removed now is tried again the next time.
    static void RemoveStale(const std::filesystem::path& folder, const std::string& tag);
    // The process id that a temporary's file name carries for tag, or 0 when the name is not
    // exactly one of tag's temporaries (or a file made from its name).
    static long OwnerOf(const std::string& fileName, const std::string& tag);
    // True while a process of that id exists (of any user).
    static bool ProcessAlive(long pid);
};
