#include "tools/tqadmin/InitDbCommand.h"

#include "schema/FeeDatabaseBuilder.h"
#include "schema/SchemaFiles.h"

#include <filesystem>

const char* InitDbCommand::Usage()
{
    return "tqadmin initdb [--schema 目录] 数据库文件";
}

int InitDbCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::filesystem::path schemaDir;
    std::filesystem::path target;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--schema" && i + 1 < args.size()) {
            schemaDir = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-') {
            err << "未知的选项: " << args[i] << "\n用法: " << Usage() << "\n";
            return kUsage;
        } else if (target.empty()) {
            target = args[i];
        } else {
            err << "只能指定一个数据库文件。\n用法: " << Usage() << "\n";
            return kUsage;
        }
    }
    if (target.empty()) {
        err << "没有指定数据库文件。\n用法: " << Usage() << "\n";
        return kUsage;
    }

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
    case FeeDatabaseBuilder::Result::TargetExists:
        err << message << "\n";
        return kTargetExists;
    case FeeDatabaseBuilder::Result::Failed:
        break;
    }
    err << message << "\n";
    return kFailed;
}
