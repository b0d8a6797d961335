/*
 * Checks that each AllocateChunk call points a scratch buffer at new memory, aligned to 64 bytes,
 * without touching the chunk handed out before. The buffer owns no storage and merely refers to
 * the scratch memory, whose contents may still be in use.
 */
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Runtime/GfxDevice/GfxScratchMemory.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Runtime/GfxDevice/metal/MetalDynamicVBOScratchMemory.h"

#include <cstring>

namespace
{
class MetalDynamicVBOScratchMemoryTest : public MetalDeviceTest
{
};

TEST_F(MetalDynamicVBOScratchMemoryTest, EveryChunkIsFreshAlignedScratchMemory)
{
    GfxScratchMemory* scratch = nullptr;
    GfxBuffer* gfxBuffer = Device().CreateScratchBuffer(&scratch, 4096, 1, false);
    ASSERT_NE(nullptr, gfxBuffer);
    ASSERT_NE(nullptr, scratch);
    BufferMetal& buffer = *static_cast<BufferMetal*>(gfxBuffer);
    // The 4096 passed above is not the buffer's size, which stays 0 until a chunk is allocated.
    EXPECT_EQ(0u, buffer.GetDesc().size);
    EXPECT_EQ(1u, buffer.GetDesc().target);
    EXPECT_FALSE(buffer.ownsStorage);

    scratch->AllocateChunk(gfxBuffer, 100);
    uint8_t* first = buffer.GetData();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(100u, buffer.GetDesc().size);
    EXPECT_EQ(0u, buffer.memory.offset % 64);
    std::memset(first, 0xAB, 100);

    scratch->AllocateChunk(gfxBuffer, 40);
    uint8_t* second = buffer.GetData();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(40u, buffer.GetDesc().size);
    EXPECT_EQ(0u, buffer.memory.offset % 64);
    // The GPU may still read the first chunk: the second lies elsewhere and leaves it whole.
    EXPECT_TRUE(second >= first + 100 || second + 40 <= first);
    // A different pattern is written, so an overlap would show up as 0x11 among the first chunk's
    // 0xAB bytes.
    std::memset(second, 0x11, 40);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(0xAB, first[i]) << i;
    // The size is recorded as requested: 40, not the 64 it would be if rounded up to the
    // alignment.
    EXPECT_EQ(40u, static_cast<MetalDynamicVBOScratchMemory*>(scratch)->GetLastRequestedSize());

    // Both objects are the caller's to release, and the buffer goes before the scratch memory it
    // refers to.
    Device().DeleteBuffer(gfxBuffer);
    VZ_DELETE(scratch, kMemGfxDevice);
}
} // namespace
