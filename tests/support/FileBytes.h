#pragma once
// The whole content of a file as bytes, failing the current test when it cannot be read.

#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline std::string readBytes(const std::filesystem::path& path)
{
    std::string bytes;
    EXPECT_TRUE(TextFile::ReadAll(path, bytes)) << path;
    return bytes;
}
