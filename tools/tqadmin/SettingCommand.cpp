#include "tools/tqadmin/SettingCommand.h"

#include "platform/RegistryStore.h"

const char* SettingCommand::Usage()
{
    return "tqadmin setting KEY NAME [VALUE]";
}

int SettingCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 2 && args.size() != 3) {
        err << "用法: " << Usage() << "\n";
        return kUsage;
    }
    RegistryStore store;
    std::string value;
    bool present = store.QueryValue(args[0], args[1], value);
    if (args.size() == 2) {
        // Mend: a value that is not set printed nothing at all; the exit code stays what scripts
        // test for.
        if (!present) {
            err << "没有设置 " << args[0] << " 下的 " << args[1] << "。\n";
            return kMissing;
        }
        out << value << "\n";
        return kDone;
    }
    if (present)
        return kDone;
    Status status = store.SetValue(args[0], args[1], args[2]);
    if (!status) {
        err << status.message() << "\n";
        return kFailed;
    }
    return kDone;
}
