#include "platform/HeapSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

// Small blocks freed at the top of the heap stay with the process: the next ones reuse them
// instead of the heap shrinking and growing again (each time paid in fresh pages).
TEST(HeapSettings, FreedSmallBlocksStayWithTheProcess)
{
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
