// Builds a report template package from its XML sources at build time.
//
//     templet_pack OUTPUT PART=SOURCE... [--set KEY=VALUE]...
//
// Each PART (its name inside the package, such as "xl/worksheets/sheet1.xml") is read from
// SOURCE; every "@KEY@" in the parts is replaced by VALUE (the workbook's title, say). Parts are
// stored in the order given.

#include "ooxml/ZipPackage.h"
#include "platform/TextFile.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: templet_pack OUTPUT PART=SOURCE... [--set KEY=VALUE]...\n");
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> parts;
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool isValue = arg == "--set";
        const std::string pair = isValue && i + 1 < argc ? argv[++i] : arg;
        const auto equals = pair.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "templet_pack: expected NAME=VALUE, got %s\n", pair.c_str());
            return 2;
        }
        (isValue ? values : parts).emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
    }
    ZipPackage package;
    for (const auto& [name, source] : parts) {
        std::string bytes;
        if (!TextFile::ReadAll(source, bytes)) {
            std::fprintf(stderr, "templet_pack: cannot read %s\n", source.c_str());
            return 1;
        }
        for (const auto& [key, value] : values) {
            const std::string marker = "@" + key + "@";
            for (auto at = bytes.find(marker); at != std::string::npos; at = bytes.find(marker, at + value.size()))
                bytes.replace(at, marker.size(), value);
        }
        package.Put(name, std::move(bytes));
    }
    if (Status s = package.SaveAs(argv[1]); !s) {
        std::fprintf(stderr, "templet_pack: %s\n", s.message().c_str());
        return 1;
    }
    return 0;
}
