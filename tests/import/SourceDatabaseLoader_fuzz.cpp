// libFuzzer target over the investigation-source loader: whatever the bytes of a database file,
// Load either gives a copy that passes SQLite's integrity check or fails with a message that names
// the file, and never crashes or hangs its caller (libmdb reads an Access file in a bounded child
// process, so a crash or loop of libmdb's own is a refused file here, not a finding). Built only by
// a compiler that offers libFuzzer (see CMakeLists.txt); the seeded bit-flip sweep in
// SourceDatabaseLoader_test.cpp covers the same ground everywhere else.

#include "import/SourceDatabaseLoader.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{
std::filesystem::path g_folder;

void removeFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tq-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_folder = pattern;
    std::atexit(removeFolder);
    // A file that libmdb reads for ever costs a second, not ten.
    BoundedChild::Limits limits = SourceDatabaseLoader::AccessLimits();
    limits.time = std::chrono::milliseconds(1000);
    SourceDatabaseLoader::SetAccessLimits(limits);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = g_folder / "source.mdb";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out)
            std::abort();
    }
    SqliteHandle copy;
    const Status status = SourceDatabaseLoader::Load(file, copy);
    if (status.ok()) {
        if (!copy)
            std::abort();
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(copy.get(), "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK ||
            sqlite3_step(check) != SQLITE_ROW ||
            std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") != 0)
            std::abort();
        sqlite3_finalize(check);
    } else if (copy || status.message().find(file.string()) == std::string::npos) {
        std::abort();
    }
    return 0;
}
