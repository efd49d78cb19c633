// The one rule by which lists kept in a single text column are split.

#include "platform/ListSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Pieces = std::vector<std::string>;

// A bar at the very start of what is left ends the splitting. "a||b" gives "a", and the rest "|b"
// stays whole; "|a|b" is not cut at all. A bar at the end leaves an empty last piece, and empty
// text gives one empty piece.
TEST(ListSplitter, SplitsAtBarsPastTheFirstPosition)
{
    struct Case
    {
        const char* text;
        Pieces pieces;
    } cases[] = {
        {"80|120|", {"80", "120", ""}},
        {"80|120", {"80", "120"}},
        {"", {""}},
        {"|a|b", {"|a|b"}},
        {"a||b", {"a", "|b"}},
        {"一行|二行", {"一行", "二行"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ListSplitter::Split(c.text), c.pieces);
    }
}

TEST(ListSplitter, HiddenListTakesTabsAndCommasAndTrims)
{
    struct Case
    {
        const char* text;
        bool result;
        Pieces pieces;
    } cases[] = {
        {"a, b", true, {"a", "b"}},
        {"a, b, c", true, {"a", "b", "c"}},
        {"a\tb|c", true, {"a", "b", "c"}},
        {"  GongChengXuHao|BiaoZhunXuHao  ", true, {"GongChengXuHao", "BiaoZhunXuHao"}},
        {"   ", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with a stale entry so the check also shows that SplitList replaces old contents,
        // even when it returns false for blank text.
        Pieces pieces{"stale"};
        EXPECT_EQ(ListSplitter::SplitList(c.text, pieces), c.result);
        EXPECT_EQ(pieces, c.pieces);
    }
}
} // namespace
