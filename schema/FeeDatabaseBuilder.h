#pragma once
// Builds a fresh fee database from the schema and seed scripts.
//
// The database is built in a temporary file beside the target and renamed to the target
// only after every script ran with foreign keys on and the foreign-key and integrity checks
// came back clean. A run that fails or is killed never leaves a file under the target's
// name, and an existing file is never replaced.

#include "schema/SchemaFiles.h"

#include <filesystem>
#include <string>
#include <vector>

class FeeDatabaseBuilder
{
public:
    enum class Result
    {
        Created,      // the target now holds the new database
        TargetExists, // a file (or anything else) already stands at the target; untouched
        Failed        // nothing was created; message says why
    };

    explicit FeeDatabaseBuilder(std::vector<SchemaFile> scripts);

    // Creates target from the scripts, creating missing parent folders. On anything but
    // Created, message holds a Chinese text naming the target or the failing script.
    Result Create(const std::filesystem::path& target, std::string& message) const;

private:
    std::vector<SchemaFile> m_scripts;
};
