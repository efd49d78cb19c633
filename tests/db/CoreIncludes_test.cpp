// The GUI-free core must stay free of Qt: no file below the core folders includes a Qt header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace
{
TEST(CoreIncludes, NoQtHeaderInTheCore)
{
    const std::regex qtInclude(R"(^\s*#\s*include\s*[<"]Q)");
    for (const char* folder : {"platform", "db", "stats", "export", "import", "ooxml", "reportcomp"}) {
        std::filesystem::path dir = std::filesystem::path(TQ_SOURCE_DIR) / folder;
        if (!std::filesystem::exists(dir))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path());
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                EXPECT_FALSE(std::regex_search(line, qtInclude)) << entry.path() << ":" << number << ": " << line;
            }
        }
    }
}
} // namespace
