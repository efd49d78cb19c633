// Finding the fee database scripts and reading their manifest.

#include "support/TempDir.h"
#include "schema/SchemaFiles.h"

#include "platform/TextFile.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// Checks ReadManifest for order, optional entries and refusals, and FindSchemaDir for the order in
// which places are tried. Each test builds its folders below a TempDir with writeFile, then
// compares paths, names or part of the error message. The search test also changes TQ_SCHEMA_DIR,
// which ScopedEnv puts back at the end of its scope.
void writeFile(const fs::path& path, const std::string& text)
{
    ASSERT_TRUE(TextFile::WriteAtomic(path, text).ok()) << path;
}

// An optional entry gets a "?" after its name, so one comparison checks names, order and flags.
std::vector<std::string> names(const std::vector<SchemaFile>& files)
{
    std::vector<std::string> out;
    for (const SchemaFile& f : files)
        out.push_back(f.path.filename().string() + (f.optional ? "?" : ""));
    return out;
}

// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        // Copied before setenv, which may invalidate the pointer from getenv. m_had tells a
        // variable set to "" from one that was not set.
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_had)
            ::setenv(m_name, m_old.c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Not a copy: the name must outlive the object, as a string literal does.
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(SchemaFiles, ListsTheScriptsInManifestOrder)
{
    TempDir dir;
    for (const char* name : {"b.sql", "a.sql", "c.sql"})
        writeFile(dir / name, "");
    // The comment, the blank line and the spaces around a.sql must be skipped. later.sql is
    // optional and was not written, so it drops out; c.sql exists and stays.
    writeFile(dir / "manifest.txt", "# scripts\n\nb.sql\n  a.sql  \nlater.sql optional\nc.sql optional\n");
    std::vector<SchemaFile> files;
    ASSERT_TRUE(SchemaFiles::ReadManifest(dir.path(), files).ok());
    EXPECT_EQ(names(files), (std::vector<std::string>{"b.sql", "a.sql", "c.sql?"}));
    EXPECT_EQ(files.front().path, dir / "b.sql");
}

TEST(SchemaFiles, RefusesABrokenManifest)
{
    struct Case
    {
        const char* what;
        const char* manifest; // nullptr: no manifest at all
        const char* expected;
    } cases[] = {
        {"no manifest", nullptr, "无法读取文件清单"},
        {"required script missing", "a.sql\nmissing.sql\n", "缺少数据库脚本文件"},
        {"unknown flag", "a.sql required\n", "第1行格式不正确"},
        {"two names on a line", "a.sql a.sql\n", "格式不正确"},
        {"nothing listed", "# empty\n\n", "没有脚本文件"},
        {"only missing optional scripts", "gone.sql optional\n", "没有脚本文件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Present in every case, so "a.sql required" can fail only for its flag.
        writeFile(dir / "a.sql", "");
        if (c.manifest)
            writeFile(dir / "manifest.txt", c.manifest);
        std::vector<SchemaFile> files;
        Status s = SchemaFiles::ReadManifest(dir.path(), files);
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.message().find(c.expected), std::string::npos) << s.message();
    }
}

TEST(SchemaFiles, LooksBesideTheProgramFirstThenInTheEnvironment)
{
    TempDir dir;
    fs::path programDir = dir / "bin";
    fs::path beside = dir / "share" / "tq" / "schema";
    fs::path fromEnv = dir / "elsewhere";
    fs::create_directories(programDir);
    writeFile(fromEnv / "manifest.txt", "x.sql\n");
    // The second ScopedEnv below is destroyed first and restores this value; this one then
    // restores the state from before the test.
    ScopedEnv env("TQ_SCHEMA_DIR", fromEnv.string());

    EXPECT_EQ(SchemaFiles::FindSchemaDir(programDir), fromEnv);
    writeFile(beside / "manifest.txt", "x.sql\n");
    EXPECT_EQ(SchemaFiles::FindSchemaDir(programDir), beside);

    // Without either, the source tree's folder is the last resort.
    ScopedEnv none("TQ_SCHEMA_DIR", (dir / "nothing here").string());
    EXPECT_EQ(SchemaFiles::FindSchemaDir(dir / "nowhere"), fs::path(TQ_SOURCE_DIR) / "schema");
}
} // namespace
