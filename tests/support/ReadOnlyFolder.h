#pragma once
// Runs a piece of a test where a folder cannot be written, also when the tests run as root (as CI
// does), where permission bits do not bind.
//
// The piece runs in a child process. There the folder is made read-only by a read-only bind mount
// in a mount namespace of the child's own (with a user namespace of its own when not root), so
// nothing outside the child sees it. Where the machine allows no namespaces, a root child runs the
// piece as the unprivileged user "nobody" instead, the folder then being writable by its owner
// only. Where neither works, nothing runs and the reason is given, for the test to skip with.

#include <filesystem>
#include <functional>
#include <string>

class ReadOnlyFolder
{
public:
    enum class Way
    {
        BindMount,    // the folder was mounted read-only
        Unprivileged, // the piece ran as "nobody"
        Unavailable   // the piece did not run; reason says why
    };

    struct Outcome
    {
        Way way = Way::Unavailable;
        // What the piece returned: empty when all its checks held, else what went wrong.
        std::string failure;
        // Why the piece could not run (Way::Unavailable).
        std::string reason;
    };

    // Runs piece in a child process in which folder cannot be written. piece returns "" when its
    // checks held, else a description of the first that failed; an exception or a crash of the
    // child is a failure too. The folder must exist; it is left as it was.
    static Outcome Run(const std::filesystem::path& folder, const std::function<std::string()>& piece);
};
