#include "platform/ProgressMeter.h"

#include "support/RecordingProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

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

TEST(ProgressMeter, TheBarMovesAtTheFirstStepAtMostTenTimesASecondAndAtTheLast)
{
    struct Case
    {
        size_t count;
        // Steps reported: 1, 2, ... steps (past the count where a job counts past its range).
        size_t steps;
        // Milliseconds that pass per step.
        long long perStep;
        std::vector<std::string> moves;
        const char* range;
    } cases[] = {
        // 30 ms a step: steps 1, 5 (120 ms later), 9, and the last.
        {10, 10, 30, {"pos 1", "pos 5", "pos 9", "pos 10"}, "range 0 10"},
        // Slow steps each move the bar.
        {3, 3, 150, {"pos 1", "pos 2", "pos 3"}, "range 0 3"},
        // 70,000 quick steps on a bar of 70000 / 3 = 23333 (scale 70000 / 32767 + 1 = 3): the
        // first step (at 0) and the last.
        {70000, 70000, 0, {"pos 0", "pos 23333"}, "range 0 23333"},
        // 204,000 quick steps (all statistics of a large project): two moves, not 204,000.
        {204000, 204000, 0, {"pos 0", "pos 29142"}, "range 0 29142"},
        // Pieces of work counted on a range of 100 items run past it: the end moves the bar once,
        // however slow the steps after it.
        {100, 5000, 150, {}, "range 0 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        RecordingProgress recorded;
        {
            ProgressMeter progress(&recorded, testClock);
            progress.start("正在从工程勘察库中导入钻孔明细数据...", c.count);
            for (size_t step = 1; step <= c.steps; ++step) {
                progress.position(step);
                g_now += c.perStep;
            }
            if (c.steps > c.count) {
                const std::vector<std::string> moved = moves(recorded);
                ASSERT_EQ(moved.size(), c.count);
                EXPECT_EQ(moved.back(), "pos " + std::to_string(c.count));
            } else {
                EXPECT_EQ(moves(recorded), c.moves);
            }
        }
        EXPECT_EQ(recorded.calls[0], "text 正在从工程勘察库中导入钻孔明细数据...");
        EXPECT_EQ(recorded.calls[1], c.range);
        EXPECT_EQ(recorded.calls[2], "layout");
        EXPECT_EQ(recorded.calls[3], "show");
        EXPECT_EQ(recorded.calls.back(), "hide");
    }
}

// The bar is hidden once when the job ends, by its end, an early return or an exception; a meter
// that never showed the bar hides nothing (it may belong to a job that another meter shows).
TEST(ProgressMeter, HidesTheBarItShowedOnEveryWayOut)
{
    RecordingProgress recorded;
    {
        ProgressMeter progress(&recorded, testClock);
        progress.start("a", 2);
        progress.hide();
    }
    EXPECT_EQ(std::count(recorded.calls.begin(), recorded.calls.end(), "hide"), 1);

    recorded.calls.clear();
    try {
        ProgressMeter progress(&recorded, testClock);
        progress.start("b", 2);
        progress.position(1);
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(recorded.calls.back(), "hide");

    recorded.calls.clear();
    {
        ProgressMeter progress(&recorded, testClock);
        progress.text("正在导入一般数据...");
    }
    EXPECT_EQ(recorded.calls, std::vector<std::string>{"text 正在导入一般数据..."});

    // The owner of a job hides the bar that a step's meter left shown, once.
    recorded.calls.clear();
    {
        ProgressMeter job(&recorded, testClock);
        job.hideAtEnd();
        {
            ProgressMeter step(&recorded, testClock);
            step.start("c", 2);
            step.keepShown();
        }
        EXPECT_EQ(std::count(recorded.calls.begin(), recorded.calls.end(), "hide"), 0);
        job.hide();
    }
    EXPECT_EQ(std::count(recorded.calls.begin(), recorded.calls.end(), "hide"), 1);
    {
        ProgressMeter job(&recorded, testClock);
        job.hideAtEnd();
    }
    EXPECT_EQ(std::count(recorded.calls.begin(), recorded.calls.end(), "hide"), 2);

    // Without a display nothing is called.
    ProgressMeter none(nullptr, testClock);
    none.hideAtEnd();
    none.start("x", 5);
    none.position(1);
    none.text("y");
}
} // namespace
