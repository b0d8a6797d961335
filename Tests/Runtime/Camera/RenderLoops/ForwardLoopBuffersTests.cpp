/*
 * Checks that a buffer set handed back through ReturnForwardLoopBuffers comes out of the next take
 * empty but with its capacity, unless one list had grown huge. The sets kept before are drained
 * first and held meanwhile, so the test meets its own set again.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/RenderLoops/ForwardLoopBuffers.h"

namespace
{
// Empties the kept sets (other loops of the process may have left some), so that the next take
// answers with what the test returns.
std::vector<ForwardLoopBuffers*> TakeAllKept()
{
    std::vector<ForwardLoopBuffers*> taken;
    for (int i = 0; i < 16; ++i)
        taken.push_back(TakeForwardLoopBuffers());
    return taken;
}

void ReturnAll(const std::vector<ForwardLoopBuffers*>& taken)
{
    for (ForwardLoopBuffers* buffers : taken)
        ReturnForwardLoopBuffers(buffers);
}
} // namespace

TEST(ForwardLoopBuffersTest, KeptBuffersComeBackEmptyWithTheirMemoryAndOversizedOnesAreFreed)
{
    struct Case
    {
        const char* what;
        size_t sortWords;
        bool kept;
    };
    // The huge row asks for 9 MiB of eight-byte words, 9 * 1,048,576 / 8 = 1,179,648; the other
    // needs 32 KiB.
    const Case cases[] = {
        {"a frame's lists", 4096, true},
        {"a one-off huge list", (9u << 20) / sizeof(uint64_t), false},
    };
    for (const Case& c : cases)
    {
        const std::vector<ForwardLoopBuffers*> others = TakeAllKept();
        ForwardLoopBuffers* buffers = TakeForwardLoopBuffers();
        buffers->entries.resize_initialized(100);
        buffers->lightOffsets.resize_with_value(100, 7u);
        buffers->lightData.resize_with_value(64, 1);
        buffers->items.resize_initialized(200);
        buffers->sortWords.resize_uninitialized(c.sortWords);
        ReturnForwardLoopBuffers(buffers);

        ForwardLoopBuffers* again = TakeForwardLoopBuffers();
        EXPECT_EQ(0u, again->entries.size() + again->lightOffsets.size() + again->lightData.size() +
                          again->items.size() + again->sortWords.size())
            << c.what;
        // A single capacity below its request makes this false, as the huge row expects; the kept
        // row needs all three.
        EXPECT_EQ(c.kept, again->entries.capacity() >= 100 && again->items.capacity() >= 200 &&
                              again->sortWords.capacity() >= c.sortWords)
            << c.what;
        ReturnForwardLoopBuffers(again);
        // Returned last, since the second take could otherwise have answered with one of these.
        ReturnAll(others);
    }
}
