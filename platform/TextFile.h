#pragma once
// Whole-file reads and atomic whole-file writes, shared by the INI and settings stores and
// every file the program produces: a write goes to a temporary file beside the target and is
// renamed into place, so a failure or a kill midway never leaves a half-written file.

#include "platform/Status.h"

#include <filesystem>
#include <string>

class TextFile
{
public:
    // The tag of WriteAtomic's temporaries (".tqtemp-tmp-<pid>-XXXXXX" beside the target, see
    // TemporaryFiles).
    static constexpr const char* kTemporaryTag = "tmp";

    // Reads the whole file as bytes. False (out untouched) when it does not exist or cannot be read;
    // systemError (when given) then receives the system's error number (EISDIR for a folder).
    static bool ReadAll(const std::filesystem::path& path, std::string& out, int* systemError = nullptr);

    // Writes all bytes to the open descriptor (a short write is continued). False with errno set.
    static bool WriteAll(int fd, const std::string& bytes);

    // Writes bytes to path atomically, creating missing parent folders. An error names the path;
    // systemError (when given) then receives the system's error number.
    static Status WriteAtomic(const std::filesystem::path& path, const std::string& bytes,
                              int* systemError = nullptr);
};
