/*
 * Turns the arguments into a target path and a schema folder, reads the scripts that the folder's
 * manifest lists, and hands them to FeeDatabaseBuilder to create the database. Argument faults are
 * settled first, so a bad command line ends before a folder is searched or a script read. The
 * builder's result then decides the exit code.
 */
#include "tools/tqadmin/InitDbCommand.h"

#include "schema/FeeDatabaseBuilder.h"
#include "schema/SchemaFiles.h"
#include "tools/tqadmin/CommandOptions.h"

#include <filesystem>

const char* InitDbCommand::Usage()
{
    return "tqadmin initdb [--schema 目录] 数据库文件";
}

int InitDbCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CommandOptions options;
    std::string why;
    if (!options.Parse(args, {{"--schema", CommandOptions::Kind::Path}}, why)) {
        err << why << "\n用法: " << Usage() << "\n";
        return kUsage;
    }
    // A word with a leading dash would otherwise be taken as the target file. An empty word has no
    // first character to test, so it passes here and is refused below.
    for (const std::string& word : options.Words()) {
        if (!word.empty() && word[0] == '-') {
            err << "未知的选项: " << word << "\n用法: " << Usage() << "\n";
            return kUsage;
        }
    }
    if (options.Words().size() > 1) {
        err << "只能指定一个数据库文件。\n用法: " << Usage() << "\n";
        return kUsage;
    }
    if (options.Words().empty() || options.Words()[0].empty()) {
        err << "没有指定数据库文件。\n用法: " << Usage() << "\n";
        return kUsage;
    }
    const std::filesystem::path target = options.Words()[0];
    std::filesystem::path schemaDir = options.Value("--schema");
    // Only an empty path starts the search from the program's folder. A folder given with --schema
    // goes to ReadManifest as it is, with no fallback if it proves unusable.
    if (schemaDir.empty()) {
        schemaDir = SchemaFiles::FindSchemaDir(SchemaFiles::ProgramDir());
        if (schemaDir.empty()) {
            err << "找不到数据库脚本目录（含 manifest.txt）；请用 --schema 或环境变量 TQ_SCHEMA_DIR 指定。\n";
            return kFailed;
        }
    }
    std::vector<SchemaFile> scripts;
    if (Status s = SchemaFiles::ReadManifest(schemaDir, scripts); !s) {
        err << s.message() << "\n";
        return kFailed;
    }

    std::string message;
    switch (FeeDatabaseBuilder(std::move(scripts)).Create(target, message)) {
    case FeeDatabaseBuilder::Result::Created:
        out << "已创建概算数据库: " << target.string() << "\n";
        return kCreated;
    // An existing target has its own exit code, so a script can tell it from a creation that
    // failed.
    case FeeDatabaseBuilder::Result::TargetExists:
        err << message << "\n";
        return kTargetExists;
    case FeeDatabaseBuilder::Result::Failed:
        break;
    }
    err << message << "\n";
    return kFailed;
}
