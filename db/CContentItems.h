#pragma once
// One entry of a fixed title list of the workspace tabs and table commands: its position in the
// list and the table title shown for it.

#include <string>

struct CContentItems
{
    // Position in its list (0 for the first entry); the table command is the list's first id plus this.
    int id;
    // Chinese table title, as the window caption and the title map know it.
    std::string text;
};
