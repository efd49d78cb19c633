// Linked into every test program and benchmark (tests/support/CMakeLists.txt): before anything
// else of the program runs, before main and before the constructors of static objects, it points
// the user's folders at a fresh folder of the program's own below the system's temporary folder,
// whatever the caller's environment says, and removes that folder when the program ends. So a
// test run by hand, outside ctest, never reads, overwrites or deletes the user's settings
// (registry.ini, QUIRN6.INI), fee database, transfer files or instance lock. Under ctest each test
// is given folders of its own as well (cmake/TqTestEnvironment.cmake); these take their place.
//
// Child processes the tests start (the program, tqadmin) inherit the folders.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
char g_root[PATH_MAX];
pid_t g_owner = 0;

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    ::remove(path);
    return 0;
}

void removeRoot()
{
    // A child made by fork() that leaves through exit() runs this too; the folder is its parent's.
    if (::getpid() == g_owner)
        ::nftw(g_root, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "test folders: %s %s failed; the test does not run with the user's folders.\n", what,
                 g_root);
    std::_Exit(70);
}

// Runs before the constructors of static objects (priority 101, the first an application may use).
[[gnu::constructor(101)]] void useOwnFolders()
{
    const char* temporary = std::getenv("TMPDIR");
    if (!temporary || !*temporary)
        temporary = "/tmp";
    if (std::snprintf(g_root, sizeof g_root, "%s/tq-test-XXXXXX", temporary) >= int(sizeof g_root))
        fail("the name of");
    if (!::mkdtemp(g_root))
        fail("making");
    g_owner = ::getpid();
    std::atexit(removeRoot);

    const struct
    {
        const char* variable;
        const char* name;
    } places[] = {
        {"TQ_REGISTRY_FILE", "registry.ini"}, {"TQ_WINDOWS_DIR", "windows"}, {"XDG_DATA_HOME", "data"},
        {"XDG_CONFIG_HOME", "config"},        {"XDG_RUNTIME_DIR", "runtime"}, {"XDG_CACHE_HOME", "cache"},
    };
    char path[PATH_MAX];
    for (const auto& place : places) {
        if (std::snprintf(path, sizeof path, "%s/%s", g_root, place.name) >= int(sizeof path))
            fail("the name of");
        if (::setenv(place.variable, path, 1) != 0)
            fail("setting the folders below");
    }
    // The runtime folder exists and is private to its owner, as the desktop makes it.
    if (::mkdir(std::getenv("XDG_RUNTIME_DIR"), 0700) != 0)
        fail("making the runtime folder in");
}
} // namespace
