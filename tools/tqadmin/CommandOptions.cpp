#include "tools/tqadmin/CommandOptions.h"

#include <algorithm>

bool CommandOptions::Parse(const std::vector<std::string>& args, std::initializer_list<Option> options,
                           std::string& why)
{
    m_words.clear();
    m_values.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            m_words.push_back(arg);
            continue;
        }
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const Option& known) { return arg == known.name; });
        // Mend: a mistyped option ("--mony") was taken for a word or ignored without a word.
        if (option == options.end()) {
            why = "未知的选项: " + arg;
            return false;
        }
        // Mend: an option given twice silently took its last value.
        if (Has(arg)) {
            why = arg + " 只能给出一次。";
            return false;
        }
        if (option->kind == Kind::Switch) {
            m_values[arg];
            continue;
        }
        if (i + 1 == args.size()) {
            why = arg + " 后应有一个值。";
            return false;
        }
        const std::string& value = args[++i];
        // Mend: an empty name ("--out ''") was taken as the current folder.
        if (option->kind == Kind::Path && value.empty()) {
            why = arg + " 后的文件夹或文件名不能为空。";
            return false;
        }
        m_values[arg] = value;
    }
    return true;
}

std::string CommandOptions::Value(const std::string& name, const std::string& fallback) const
{
    const auto found = m_values.find(name);
    return found == m_values.end() ? fallback : found->second;
}
