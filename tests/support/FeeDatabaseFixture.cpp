/*
 * Turns a content level and fixture names into one ordered script list and hands it to
 * FeeDatabaseBuilder, which makes the file. The overload with an error string reports through it;
 * the other wraps it and turns the text into a test failure.
 */
#include "support/FeeDatabaseFixture.h"

#include "support/FixtureDatabase.h"
#include "schema/FeeDatabaseBuilder.h"

#include <gtest/gtest.h>

namespace FeeDatabaseFixture
{
bool Create(const std::filesystem::path& path, Content content, const std::vector<std::string>& fixtures,
            std::string& error)
{
    std::vector<SchemaFile> scripts;
    Status manifest = SchemaFiles::ReadManifest(std::filesystem::path(TQ_SOURCE_DIR) / "schema", scripts);
    if (!manifest.ok()) {
        error = manifest.message();
        return false;
    }
    // Schema keeps fee_schema.sql, Configuration also seed_config.sql, and the kept scripts stay
    // in manifest order.
    if (content != Content::Full) {
        std::erase_if(scripts, [content](const SchemaFile& script) {
            const std::string name = script.path.filename().string();
            return !(name == "fee_schema.sql" || (content == Content::Configuration && name == "seed_config.sql"));
        });
    }
    // Fixtures go last because their rows need the tables.
    for (const std::string& name : fixtures)
        scripts.push_back({FixtureDatabase::fixture(name), false});
    const FeeDatabaseBuilder::Result result = FeeDatabaseBuilder(std::move(scripts)).Create(path, error);
    return result == FeeDatabaseBuilder::Result::Created;
}

bool Create(const std::filesystem::path& path, Content content, const std::vector<std::string>& fixtures)
{
    std::string error;
    if (Create(path, content, fixtures, error))
        return true;
    ADD_FAILURE() << "fee database " << path << ": " << error;
    return false;
}
} // namespace FeeDatabaseFixture
