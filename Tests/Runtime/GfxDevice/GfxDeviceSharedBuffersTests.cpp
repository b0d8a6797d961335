/*
 * Checks the vertex and index buffers a device hands out for shared use, and the scratch buffer it
 * makes when there is no scratch memory. The tests run on a RecordingGfxDevice, which logs calls
 * by name and keeps buffer contents as bytes, so sizes, contents and the number of creations and
 * deletions can be compared. The capability flags that choose a path are global: the fixture
 * copies them before a test and writes the copy back afterwards, so a changed flag does not reach
 * later tests.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
class SharedBuffersTest : public ::testing::Test
{
protected:
    void SetUp() override { saved = GetGraphicsCaps(); }
    void TearDown() override { GetGraphicsCapsForUpdate() = saved; }

    static const std::vector<uint8_t>& Bytes(GfxBuffer* buffer)
    {
        // The downcast holds because the buffers passed in come from the recording device.
        return static_cast<RecordingGfxBuffer*>(buffer)->bytes;
    }

    RecordingGfxDevice device;
    GraphicsCaps saved;
};

TEST_F(SharedBuffersTest, DefaultVertexBufferGrowsToPowersOfTwoAndHoldsItsVertex)
{
    GetGraphicsCapsForUpdate().cacheDefaultVertexBuffers = false;
    GfxBuffer* normals = device.GetDefaultVertexBuffer(1, 5);
    ASSERT_NE(nullptr, normals);
    // Five vertices round up to eight, so the buffer takes 8 * 28 = 224 bytes.
    EXPECT_EQ(8u * 28u, normals->GetDesc().size);
    EXPECT_EQ(28u, normals->GetDesc().stride);
    const float expected[7] = {0.0f, 0.0f, -1.0f, 1.0f, 0.0f, 0.0f, -1.0f};
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ(0, std::memcmp(expected, Bytes(normals).data() + v * 28, sizeof(expected))) << "vertex " << v;

    // Seven vertices still fit in the eight, so the same buffer comes back. Nine need sixteen: the
    // old buffer is deleted, and normals must not be used from there on.
    EXPECT_EQ(normals, device.GetDefaultVertexBuffer(1, 7));
    device.ClearCalls();
    GfxBuffer* grown = device.GetDefaultVertexBuffer(1, 9);
    ASSERT_NE(nullptr, grown);
    EXPECT_EQ(16u * 28u, grown->GetDesc().size);
    EXPECT_EQ(1u, device.CountCalls("DeleteBuffer"));

    GfxBuffer* colours = device.GetDefaultVertexBuffer(0, 0);
    ASSERT_NE(nullptr, colours);
    // A request for zero vertices still yields room for one, here 16 bytes.
    EXPECT_EQ(16u, colours->GetDesc().size);
    const std::vector<uint8_t> vertex0 = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF,
                                          0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(vertex0, Bytes(colours));
    EXPECT_EQ(nullptr, device.GetDefaultVertexBuffer(2, 1));
}

TEST_F(SharedBuffersTest, CachedDefaultVertexBuffersAreNeverReplaced)
{
    GetGraphicsCapsForUpdate().cacheDefaultVertexBuffers = true;
    device.CreateDefaultVertexBuffers();
    GfxBuffer* first = device.GetDefaultVertexBuffer(0, 1);
    device.ClearCalls();
    // With caching on, even 1000 vertices get the buffer made up front, so a caller cannot take
    // the size it asked for as given.
    EXPECT_EQ(first, device.GetDefaultVertexBuffer(0, 1000));
    EXPECT_EQ(0u, device.CountCalls("CreateBuffer"));
}

void ExpectQuad(const uint8_t* bytes, uint32_t indexSize, uint32_t quad)
{
    // Quad 2 starts at vertex 8 and expects 8, 9, 10, 8, 10, 11.
    const uint32_t v = quad * 4;
    const uint32_t expected[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
    for (uint32_t i = 0; i < 6; ++i)
    {
        // Zeroed first, because a 2-byte index fills just the low half of the variable on a
        // little-endian machine.
        uint32_t index = 0;
        std::memcpy(&index, bytes + (size_t(quad) * 6 + i) * indexSize, indexSize);
        EXPECT_EQ(expected[i], index) << "quad " << quad << " index " << i;
    }
}

TEST_F(SharedBuffersTest, QuadIndexBuffersFollowTheQuadPattern)
{
    GetGraphicsCapsForUpdate().has32BitIndexBuffer = false;
    GfxBuffer* small = device.GetQuadIndexBuffer(1);
    ASSERT_NE(nullptr, small);
    // 16384 quads use 65536 vertices, so the last index is 65535, the highest 16 bits can hold.
    // One quad more needs the 32-bit buffer.
    EXPECT_EQ(small, device.GetQuadIndexBuffer(16384));
    EXPECT_EQ(16384u * 12u, small->GetDesc().size);
    ExpectQuad(Bytes(small).data(), 2, 0);
    ExpectQuad(Bytes(small).data(), 2, 16383);
    EXPECT_EQ(nullptr, device.GetQuadIndexBuffer(20000));

    GetGraphicsCapsForUpdate().has32BitIndexBuffer = true;
    GfxBuffer* large = device.GetQuadIndexBuffer(20000);
    ASSERT_NE(nullptr, large);
    EXPECT_EQ(20000u * 24u, large->GetDesc().size);
    ExpectQuad(Bytes(large).data(), 4, 19999);
    EXPECT_EQ(large, device.GetQuadIndexBuffer(16385));
    device.ClearCalls();
    // Growing the 32-bit buffer deletes the former one, so large is stale after this call. The
    // 16-bit buffer is untouched.
    GfxBuffer* larger = device.GetQuadIndexBuffer(30000);
    ASSERT_NE(nullptr, larger);
    EXPECT_EQ(30000u, device.GetQuadIndexBuffer32QuadCount());
    EXPECT_EQ(1u, device.CountCalls("DeleteBuffer"));
    EXPECT_EQ(small, device.GetQuadIndexBuffer(2));

    device.ClearCalls();
    device.DeleteSharedBuffers();
    EXPECT_EQ(2u, device.CountCalls("DeleteBuffer"));
    EXPECT_EQ(0u, device.GetQuadIndexBuffer32QuadCount());
}
} // namespace

namespace
{
TEST(ScratchBufferTest, WithoutScratchMemoryTheBufferIsAPlainOneOfTheAskedSize)
{
    RecordingGfxDevice device;
    // A made-up non-null address, so that the null checked below must have been written by the
    // call.
    GfxScratchMemory* scratch = reinterpret_cast<GfxScratchMemory*>(uintptr_t(16));
    GfxBuffer* buffer = device.CreateScratchBuffer(&scratch, 256, 1, false);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(nullptr, scratch);
    EXPECT_EQ(256u, buffer->GetDesc().size);
    EXPECT_EQ(1u, buffer->GetDesc().target);
    device.DeleteBuffer(buffer);
}
} // namespace
