#include "import/ImportProgress.h"

#include "support/RecordingProgress.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// A clock the test moves by hand.
long long g_now = 0;
long long testClock()
{
    return g_now;
}

// The positions the bar was moved to.
std::vector<std::string> moves(const RecordingProgress& progress)
{
    std::vector<std::string> out;
    std::copy_if(progress.calls.begin(), progress.calls.end(), std::back_inserter(out),
                 [](const std::string& call) { return call.rfind("pos ", 0) == 0; });
    return out;
}

TEST(ImportProgress, TheBarMovesAtTheFirstRowAtMostTenTimesASecondAndAtTheLast)
{
    struct Case
    {
        size_t count;
        // Milliseconds that pass per row.
        long long perRow;
        std::vector<std::string> moves;
        const char* range;
    } cases[] = {
        // 30 ms a row: rows 1, 5 (120 ms later), 9, and the last.
        {10, 30, {"pos 1", "pos 5", "pos 9", "pos 10"}, "range 0 10"},
        // Slow rows each move the bar.
        {3, 150, {"pos 1", "pos 2", "pos 3"}, "range 0 3"},
        // 70,000 quick rows on a bar of 70000 / 3 = 23333 (scale 70000 / 32767 + 1 = 3): the
        // first row (at 0) and the last.
        {70000, 0, {"pos 0", "pos 23333"}, "range 0 23333"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        RecordingProgress recorded;
        ImportProgress progress(&recorded, testClock);
        progress.start("正在从工程勘察库中导入钻孔明细数据...", c.count);
        for (size_t row = 1; row <= c.count; ++row) {
            progress.position(row);
            g_now += c.perRow;
        }
        EXPECT_EQ(moves(recorded), c.moves);
        EXPECT_NE(std::find(recorded.calls.begin(), recorded.calls.end(), c.range), recorded.calls.end());
    }
    // Without a display nothing is called.
    ImportProgress none(nullptr, testClock);
    none.start("x", 5);
    none.position(1);
}
} // namespace
