#pragma once
// BoundedChild: runs a piece of work in a child process of its own, bounded in time and memory,
// and hands back the bytes the work produced. For reading files through a library that a damaged
// file can make crash, loop or grow without end: whatever happens in the child, the caller learns
// how it ended within the time limit, and the caller's own memory is never touched.
//
// The child is a fork of the caller: the work sees the caller's memory as it was, runs with its
// standard output and error sent to /dev/null, with an address-space limit (what the caller uses
// now plus the memory budget), a CPU-time limit and no core file, and dies with the caller. The
// caller waits at most the time limit (wall clock), then kills it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class BoundedChild
{
public:
    struct Limits
    {
        std::chrono::milliseconds time{10000};
        // Bytes the child may take beyond what the caller uses now; also the most the child may
        // hand back.
        std::uint64_t memory = std::uint64_t(1) << 30;
    };

    enum class Outcome {
        Done,      // the work ran to its end; bytes holds what it returned
        TimedOut,  // the time limit passed; the child was killed
        Failed,    // the child ended otherwise (a crash, the memory limit, an abort)
        TooLarge,  // the work returned more than the memory budget
        NotStarted // no child process could be made
    };

    struct Result
    {
        Outcome outcome = Outcome::NotStarted;
        std::string bytes;
    };

    // Runs work in a child process. The work must not return to the caller's own loops: it runs,
    // returns its bytes, and the child ends without running the caller's exit handlers.
    static Result Run(const std::function<std::string()>& work, const Limits& limits);
};
