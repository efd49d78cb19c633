#include "platform/HeapSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace
{
// AddressSanitizer's allocator serves malloc and free itself and ignores mallopt: in that build
// there is no glibc heap for the settings to act on, and nothing of theirs to test.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif
constexpr const char* kNoGlibcHeap = "AddressSanitizer's allocator ignores mallopt: no glibc heap to test";
} // namespace

// Small blocks freed at the top of the heap stay with the process: the next ones reuse them
// instead of the heap shrinking and growing again (each time paid in fresh pages).
TEST(HeapSettings, FreedSmallBlocksStayWithTheProcess)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << kNoGlibcHeap;
    ASSERT_TRUE(HeapSettings::KeepFreedMemory());
    std::vector<char*> blocks;
    blocks.reserve(8192);
    for (int i = 0; i < 8192; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(1024)));
        ASSERT_NE(blocks.back(), nullptr);
        blocks.back()[0] = static_cast<char>(i);
    }
    const void* grown = sbrk(0);
    // In the order taken, so that the last one freed joins them all to the top of the heap.
    for (char* block : blocks)
        std::free(block);
    EXPECT_EQ(sbrk(0), grown);
}

// A large block (a workbook's compressor state is about 270 KB per file it writes) comes from the
// heap too: freed, it is taken again by the next one instead of a new mapping being made and
// dropped each time.
TEST(HeapSettings, FreedLargeBlocksAreReusedFromTheHeap)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << kNoGlibcHeap;
    // glibc's starting threshold, whatever this process's earlier frees have raised it to.
    ASSERT_EQ(mallopt(M_MMAP_THRESHOLD, 128 * 1024), 1);
    ASSERT_TRUE(HeapSettings::KeepFreedMemory());
    // As at a program's start: no free room at the top of the heap for the block.
    malloc_trim(0);
    constexpr std::size_t kSize = 300 * 1024;
    char* first = static_cast<char*>(std::malloc(kSize));
    ASSERT_NE(first, nullptr);
    first[0] = 1;
    const void* top = sbrk(0);
    EXPECT_LT(static_cast<void*>(first), top); // below the heap's top: not a mapping of its own
    const auto firstAddress = reinterpret_cast<std::uintptr_t>(first);
    std::free(first);
    char* second = static_cast<char*>(std::malloc(kSize));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second), firstAddress);
    std::free(second);
}
