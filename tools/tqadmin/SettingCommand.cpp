#include "tools/tqadmin/SettingCommand.h"

#include "platform/RegistryStore.h"
#include "tools/tqadmin/CommandOptions.h"

const char* SettingCommand::Usage()
{
    return "tqadmin setting [--if-missing] KEY NAME [VALUE]";
}

int SettingCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CommandOptions options;
    std::string why;
    if (!options.Parse(args, {{"--if-missing", CommandOptions::Kind::Switch}}, why)) {
        err << why << "\n用法: " << Usage() << "\n";
        return kUsage;
    }
    const std::vector<std::string>& words = options.Words();
    const bool ifMissing = options.Has("--if-missing");
    if ((words.size() != 2 && words.size() != 3) || (ifMissing && words.size() != 3)) {
        err << "用法: " << Usage() << "\n";
        return kUsage;
    }
    const std::string& key = words[0];
    const std::string& name = words[1];
    RegistryStore store;
    std::string value;
    const bool present = store.QueryValue(key, name, value);
    if (words.size() == 2) {
        // Mend: a value that is not set printed nothing at all; the exit code stays what scripts
        // test for.
        if (!present) {
            err << "没有设置 " << key << " 下的 " << name << "。\n";
            return kMissing;
        }
        out << value << "\n";
        return kDone;
    }
    // Mend: a value given for a setting that had one was dropped, with exit 0 and not a word; it
    // is written, unless --if-missing asks to keep what is there.
    if (present && ifMissing) {
        out << key << " 下的 " << name << " 已设置为 " << value << "，保持不变。\n";
        return kDone;
    }
    if (Status status = store.SetValue(key, name, words[2]); !status) {
        err << status.message() << "\n";
        return kFailed;
    }
    out << "已将 " << key << " 下的 " << name << " 设置为 " << words[2] << "。\n";
    return kDone;
}
