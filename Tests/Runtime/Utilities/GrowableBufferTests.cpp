/*
 * Checks how GrowableBuffer picks its new capacity, keeps its bytes while growing and copies
 * itself. Most writes go through Append, which keeps a fixed order: grow if the end does not fit,
 * then set the size, then fetch the data pointer. A pointer fetched before Grow could refer to
 * memory that has been replaced.
 */
#include "Runtime/Utilities/GrowableBuffer.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>

namespace
{
// The command buffer's append: align the offset and the end, grow if needed, then store.
template <typename T>
bool Append(GrowableBuffer& buffer, const T& value, uint64_t alignment)
{
    // Rounds up to a multiple of the alignment, which must not be zero: size 5 with alignment 4
    // gives (5 + 3) / 4 * 4 = 8.
    const uint64_t offset = (buffer.GetSize() + alignment - 1) / alignment * alignment;
    // The value's size is padded as well, so the end stays aligned for the next append.
    const uint64_t end = offset + (sizeof(T) + alignment - 1) / alignment * alignment;
    // When growth is refused the size has not been raised yet, so the buffer still describes only
    // what was written.
    if (end > buffer.GetCapacity() && !buffer.Grow(offset, end))
        return false;
    buffer.SetSize(end);
    std::memcpy(buffer.GetData() + offset, &value, sizeof(T));
    return true;
}

TEST(GrowableBufferTest, GrowthAddsTheStepAndDoublesInMode1)
{
    struct Case
    {
        int32_t mode;
        uint64_t expected;
    };
    // One step gives 256 + 8192 = 8448, and mode 1 doubles that sum to 16896. Mode 2 behaves like
    // mode 0.
    const Case cases[] = {{0, 8448}, {1, 16896}, {2, 8448}};
    for (const Case& c : cases)
    {
        GrowableBuffer buffer(kMemDefault, 256, 8192, c.mode);
        // Marks the whole capacity as used, so the 4-byte append has to grow.
        buffer.SetSize(256);
        ASSERT_TRUE(Append(buffer, uint32_t(0xCAFEF00D), 4));
        EXPECT_EQ(c.expected, buffer.GetCapacity()) << c.mode;
        EXPECT_EQ(260u, buffer.GetSize());
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(buffer.GetData()) % 64);
    }
}

TEST(GrowableBufferTest, ContentsSurviveGrowth)
{
    GrowableBuffer buffer(kMemDefault, 256, 8192, 0);
    // 20000 bytes need three steps: 256, 8448, 16640, 24832.
    for (uint32_t i = 0; i < 5000; ++i)
        ASSERT_TRUE(Append(buffer, i, 4));
    EXPECT_EQ(20000u, buffer.GetSize());
    const uint32_t* words = reinterpret_cast<const uint32_t*>(buffer.GetData());
    for (uint32_t i = 0; i < 5000; ++i)
        ASSERT_EQ(i, words[i]);
}

TEST(GrowableBufferTest, GrowthCoversAWriteEndPastAStepOfPadding)
{
    struct Case
    {
        uint64_t capacity;
        uint64_t step;
        int32_t mode;
        uint64_t offset;
        uint64_t end;
    };
    // In the first case one step reaches only 272, so growth has to go on until it covers 1024. A
    // zero step or a zero capacity must not keep it from getting there.
    const Case cases[] = {
        {256, 16, 0, 512, 1024}, // alignment padding beyond the capacity
        {256, 0, 0, 256, 256},   // nothing to add per round
        {0, 0, 1, 0, 64},        // doubling zero
        {0, 8192, 0, 0, 4},
    };
    for (const Case& c : cases)
    {
        GrowableBuffer buffer(kMemDefault, c.capacity, c.step, c.mode);
        ASSERT_TRUE(buffer.Grow(c.offset, c.end));
        EXPECT_GE(buffer.GetCapacity(), c.end) << c.offset << ".." << c.end;
        // Writes the whole range, so the reported capacity has to be backed by real memory.
        std::memset(buffer.GetData() + c.offset, 0x5A, c.end - c.offset);
    }
}

TEST(GrowableBufferTest, CopyHasTheSameCapacityAndBytes)
{
    GrowableBuffer source(kMemDefault, 256, 8192, 1);
    // Alignment 1 packs the bytes without gaps, and 100 of them fit into 256, so the source never
    // grows.
    for (uint8_t i = 0; i < 100; ++i)
        Append(source, i, 1);
    ASSERT_EQ(100u, source.GetSize());

    const GrowableBuffer copy(source);
    EXPECT_NE(source.GetData(), copy.GetData());
    EXPECT_EQ(source.GetCapacity(), copy.GetCapacity());
    EXPECT_EQ(100u, copy.GetSize());
    EXPECT_EQ(8192u, copy.GetGrowthStep());
    EXPECT_EQ(1, copy.GetGrowthMode());
    EXPECT_EQ(kMemDefault, copy.GetMemoryLabel());
    EXPECT_EQ(0, std::memcmp(source.GetData(), copy.GetData(), 100));
    // A copy allocates its own block, which needs the same 64-byte alignment as a grown one.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(copy.GetData()) % 64);
}
} // namespace
