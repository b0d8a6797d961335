#include "Runtime/Allocator/HugePageAdvice.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
uint8_t PatternAt(size_t i, uint8_t seed)
{
    return static_cast<uint8_t>((i * 131u) ^ seed);
}
} // namespace

// The advice only changes how the pages are backed: a block, and the memory around it, keep every byte
// and stay writable, whatever its size and however it lies against 2 MB boundaries.
TEST(HugePageAdvice, AdvisedBlocksAndTheirNeighboursKeepTheirBytes)
{
    const size_t kMargin = 4096;
    const size_t sizes[] = {
        0, 100, (size_t(4) << 20) - 16, size_t(4) << 20, (size_t(5) << 20) + 24, (size_t(9) << 20) + 4000};
    for (size_t size : sizes)
    {
        SCOPED_TRACE(size);
        const size_t total = size + 2 * kMargin;
        uint8_t* buffer = static_cast<uint8_t*>(std::malloc(total));
        ASSERT_NE(buffer, nullptr);
        for (size_t i = 0; i < total; ++i)
            buffer[i] = PatternAt(i, 7);
        AdviseHugePages(buffer + kMargin, size);
        size_t wrong = 0;
        for (size_t i = 0; i < total; ++i)
            wrong += buffer[i] != PatternAt(i, 7);
        EXPECT_EQ(wrong, 0u);
        for (size_t i = kMargin; i < kMargin + size; ++i)
            buffer[i] = PatternAt(i, 91);
        for (size_t i = 0; i < total; ++i)
            wrong += buffer[i] != (i >= kMargin && i < kMargin + size ? PatternAt(i, 91) : PatternAt(i, 7));
        EXPECT_EQ(wrong, 0u);
        std::free(buffer);
    }
    AdviseHugePages(nullptr, size_t(8) << 20);
}
