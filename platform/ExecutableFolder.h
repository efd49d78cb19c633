#pragma once
// The folder of the running program (from /proc/self/exe): where the program's own components
// lie, and the program folder when the settings name none.

#include <filesystem>

std::filesystem::path ExecutableFolder();
