#pragma once
// Where the SQL files of a fresh fee database are and in which order they run.
//
// The folder holds "manifest.txt": one file name per line, in the order the files run;
// a line "name optional" lets that file be missing; blank lines and lines starting with
// "#" are ignored. The build copies the folder beside the program
// (<program folder>/../share/tq/schema); a run from elsewhere finds it through the
// environment variable TQ_SCHEMA_DIR or, last, in the source tree the program was built from.

#include "platform/Status.h"

#include <filesystem>
#include <vector>

struct SchemaFile
{
    // Full path of the SQL file.
    std::filesystem::path path;
    // True when the manifest lets the file be missing.
    bool optional = false;
};

class SchemaFiles
{
public:
    // The first of these folders that holds a manifest: <programDir>/../share/tq/schema,
    // $TQ_SCHEMA_DIR, the source tree's schema folder. Empty when none does.
    static std::filesystem::path FindSchemaDir(const std::filesystem::path& programDir);

    // The folder of the running program (empty when it cannot be told).
    static std::filesystem::path ProgramDir();

    // Reads the manifest of dir into files, in order. Fails, naming the file, when the
    // manifest cannot be read, lists no file, or names a file (not marked optional) that is
    // missing; a missing optional file is left out of the list.
    static Status ReadManifest(const std::filesystem::path& dir, std::vector<SchemaFile>& files);
};
