#pragma once
// The work categories chosen for a project, as the project records, the import, the statistics
// and the reports pass them around.

#include <array>
#include <cstddef>

// Entries 0 to 14 are 1 for each chosen category (BiaoZhunXuHao), entry 15 is 1 when the
// profession categories 7 to 14 were taken from the project dialog.
using CategoryFlags = std::array<int, 16>;

// True when at least one work category (entries 0 to 14) is chosen. A project always has one; none
// means the owner never gave the project's categories.
inline bool AnyCategoryChosen(const CategoryFlags& flags)
{
    for (std::size_t i = 0; i < 15; ++i)
        if (flags[i] != 0)
            return true;
    return false;
}
