#pragma once
// CommandOptions: the words and options of one tqadmin command line. An option is "--name value",
// or "--name" alone for a switch; every other argument is a word, kept in order. What a command
// cannot mean is refused with the reason instead of being guessed: an option the command does
// not know, an option without its value, an option given twice (the second value silently won),
// and an empty file or folder name (it was taken as the current folder).
//   {"--out", Path}, {"--money", Text}: "a.db 1 --money 1 --out ''" -> "--out 后的文件夹或文件名不能为空。"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class CommandOptions
{
public:
    enum class Kind
    {
        Switch, // no value
        Text,   // any value, an empty one included
        Path    // a file or folder name: not empty
    };
    struct Option
    {
        const char* name; // with its dashes: "--out"
        Kind kind;
    };

    // Reads args by options; false, with the reason (a Chinese sentence) in why, when they cannot
    // be read as said above. The words and values read so far are then of no use.
    bool Parse(const std::vector<std::string>& args, std::initializer_list<Option> options, std::string& why);

    // The arguments that are no option nor an option's value, in order.
    const std::vector<std::string>& Words() const { return m_words; }
    // Whether the option (or switch) was given.
    bool Has(const std::string& name) const { return m_values.count(name) != 0; }
    // The option's value; fallback when it was not given.
    std::string Value(const std::string& name, const std::string& fallback = {}) const;

private:
    std::vector<std::string> m_words;
    std::map<std::string, std::string> m_values;
};
