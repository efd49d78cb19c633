/*
 * Runs a table of small jobs through BoundedChild::Run, each under its own time and memory limits,
 * and compares the outcome and bytes handed back with those expected. The jobs return normally,
 * crash, abort, hang, or exceed the memory budget while working or in their result.
 */
#include "platform/BoundedChild.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Outcome = BoundedChild::Outcome;

// The memory budget is in bytes: 64 << 20 is 64 MiB.
BoundedChild::Limits limits(int milliseconds, std::uint64_t memory)
{
    BoundedChild::Limits l;
    l.time = std::chrono::milliseconds(milliseconds);
    l.memory = memory;
    return l;
}

TEST(BoundedChild, HandsBackWhatTheWorkReturnedOrSaysHowItEnded)
{
    // Made before the child starts, so that the child can hand it back without a copy.
    std::string shared(4 << 20, 'x');
    // The explicit length keeps the zero byte; without it the string would end at "a".
    std::string binary("a\0b\xff", 4);
    const struct Case
    {
        const char* what;
        std::function<std::string()> work;
        BoundedChild::Limits limits;
        Outcome outcome;
        // Empty for every outcome but Done.
        std::string bytes;
    } cases[] = {
        {"bytes of every value", [&] { return binary; }, limits(10000, 64 << 20), Outcome::Done, binary},
        {"nothing", [] { return std::string(); }, limits(10000, 64 << 20), Outcome::Done, ""},
        {"a crash", [] {
             std::raise(SIGSEGV);
             // Would show up in the bytes if the child outlived the signal.
             return std::string("after");
         },
         limits(10000, 64 << 20), Outcome::Failed, ""},
        {"an abort", [] {
             std::abort();
             // Never reached, but it gives the lambda the string return type that work needs.
             return std::string();
         },
         limits(10000, 64 << 20), Outcome::Failed, ""},
        {"an endless loop", [] {
             // Volatile, so the compiler cannot drop the loop; only the 300 ms limit ends it.
             volatile bool forever = true;
             while (forever) {
             }
             return std::string();
         },
         limits(300, 64 << 20), Outcome::TimedOut, ""},
        {"more memory than the budget", [] {
             std::vector<char> grown;
             for (;;) {
                 grown.resize(grown.size() + (16 << 20));
                 // Writing to the pages makes the memory really used, not just reserved.
                 std::memset(grown.data(), 1, grown.size());
             }
             return std::string();
         },
         limits(10000, 64 << 20), Outcome::Failed, ""},
        {"more bytes than the budget", [&] { return std::move(shared); }, limits(10000, 1 << 20), Outcome::TooLarge,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoundedChild::Result result = BoundedChild::Run(c.work, c.limits);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.bytes, c.bytes);
    }
    // The work ran in the child: the caller's string is still whole.
    EXPECT_EQ(shared.size(), size_t(4 << 20));
}
} // namespace
