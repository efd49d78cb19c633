/*
 * Finds the folder of database scripts and turns its manifest into an ordered list of files. A
 * folder counts only if it holds the manifest, and the first match in a fixed search order wins.
 * The manifest is then read line by line, and the first bad line or missing required file ends the
 * reading with an error.
 */
#include "schema/SchemaFiles.h"

#include "platform/AsciiText.h"

#include "platform/TextFile.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <system_error>

namespace
{
const char* const kManifest = "manifest.txt";

bool hasManifest(const std::filesystem::path& dir)
{
    std::error_code ec;
    // Without the empty test, an empty folder would mean a manifest in the current working
    // directory.
    return !dir.empty() && std::filesystem::is_regular_file(dir / kManifest, ec);
}

std::string trim(const std::string& s)
{
    return std::string(AsciiText::trim(s, " \t\r\n"));
}
} // namespace

std::filesystem::path SchemaFiles::ProgramDir()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path();
}

std::filesystem::path SchemaFiles::FindSchemaDir(const std::filesystem::path& programDir)
{
    if (!programDir.empty()) {
        std::filesystem::path beside = programDir / ".." / "share" / "tq" / "schema";
        if (hasManifest(beside))
            return beside.lexically_normal();
    }
    if (const char* env = std::getenv("TQ_SCHEMA_DIR"); env && *env) {
        if (hasManifest(env))
            return std::filesystem::path(env);
    }
#ifdef TQ_SOURCE_SCHEMA_DIR
    if (hasManifest(TQ_SOURCE_SCHEMA_DIR))
        return std::filesystem::path(TQ_SOURCE_SCHEMA_DIR);
#endif
    return {};
}

Status SchemaFiles::ReadManifest(const std::filesystem::path& dir, std::vector<SchemaFile>& files)
{
    files.clear();
    const std::filesystem::path manifest = dir / kManifest;
    std::string text;
    if (!TextFile::ReadAll(manifest, text))
        return Status::Error("无法读取文件清单 " + manifest.string());

    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // Trimming comes before the tests below, so an indented "#" line is still a comment and a
        // Windows line end does not stick to the last word.
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string name, flag, extra;
        // Words split at blanks, so a file name cannot contain one: "a b.sql" fails because
        // "b.sql" is not "optional".
        words >> name >> flag >> extra;
        if (!extra.empty() || (!flag.empty() && flag != "optional"))
            return Status::Error(manifest.string() + " 第" + std::to_string(lineNo) + "行格式不正确: " + line);
        SchemaFile file{dir / name, flag == "optional"};
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file.path, ec)) {
            if (file.optional)
                continue;
            return Status::Error("缺少数据库脚本文件 " + file.path.string());
        }
        files.push_back(std::move(file));
    }
    // Also reached when every listed file is optional and missing.
    if (files.empty())
        return Status::Error("文件清单 " + manifest.string() + " 中没有脚本文件");
    return Status::Ok();
}
