#pragma once
// An OOXML package (a zip file) held in memory: its parts by name, in their stored order. Saved
// whole into a temporary file beside the target, which is then renamed over it, so a failure
// never leaves a half-written result and never touches an earlier one.

#include "platform/Status.h"

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

class ZipPackage
{
public:
    // Reads every part. An error names the file (missing, not a zip, unreadable part).
    Status Open(const std::filesystem::path& path);

    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    // The part's bytes, or null.
    const std::string* Find(const std::string& name) const;
    // Replaces the part, or appends it when new.
    void Put(const std::string& name, std::string bytes);
    void Remove(const std::string& name);
    std::vector<std::string> Names() const;

    // Writes all parts, "[Content_Types].xml" first, deflated, then renames the file into place.
    Status SaveAs(const std::filesystem::path& path) const;

private:
    struct Part
    {
        std::string name;
        std::string bytes;
    };
    std::vector<Part> m_parts;
    // Position of each part in m_parts, so that a workbook of many sheets finds its parts at once.
    std::unordered_map<std::string, std::size_t> m_index;
};
