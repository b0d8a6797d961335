/*
 * Exercises clearing the active target and writing the blit quad against a recording device. A
 * clear whose viewport covers the target goes straight to the device, while a smaller viewport is
 * enforced with a temporary scissor. The quad tests read the raw vertex bytes back from the
 * counting vertex buffer. The last test asks the coverage question on its own, for several mip
 * levels.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Camera/ClearAndBlitQuad.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Camera/CommandBuffers/CommandBufferTestSupport.h"

namespace
{
class ClearAndBlitQuad : public ActiveTargetTest
{
protected:
    // The state-changing calls, without the queries.
    std::vector<std::string> Changes() const
    {
        std::vector<std::string> names;
        // Call order is kept, so a test can compare the whole sequence.
        for (const std::string& name : device.GetCallNames())
            if (name == "Clear" || name == "SetScissorRect" || name == "DisableScissor")
                names.push_back(name);
        return names;
    }
};
} // namespace

TEST_F(ClearAndBlitQuad, CoveringViewportClearsWithoutScissor)
{
    device.viewport = GfxRectInt{0, 0, 256, 256};
    ClearActiveTarget(7, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), 0, context, 1.0f);
    EXPECT_EQ((std::vector<std::string>{"Clear"}), Changes());
}

TEST_F(ClearAndBlitQuad, PartialViewportClearsInsideAScissorAndRestoresIt)
{
    struct Case
    {
        bool scissorWasOn;
    };
    for (const Case c : {Case{false}, Case{true}})
    {
        // Drops the previous case's calls, so the sequence compared below belongs to one clear.
        device.ClearCalls();
        const GfxRectInt previous{3, 4, 5, 6};
        device.scissorRect = previous;
        device.scissorEnabled = c.scissorWasOn;
        device.viewport = GfxRectInt{0, 0, 100, 100};
        ClearActiveTarget(1, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), 0, context, 1.0f);
        // If the scissor was on, undoing it means a second SetScissorRect with the old rectangle
        // {3, 4, 5, 6}; if it was off, it is just disabled.
        const std::vector<std::string> expected = {"SetScissorRect", "Clear",
                                                   c.scissorWasOn ? "SetScissorRect" : "DisableScissor"};
        EXPECT_EQ(expected, Changes());
        EXPECT_EQ(c.scissorWasOn, device.scissorEnabled);
        if (c.scissorWasOn)
        {
            EXPECT_EQ(previous, device.scissorRect);
        }
    }
}

TEST_F(ClearAndBlitQuad, FlippedQuadSwapsOnlyTheVCoordinates)
{
    for (const bool flipped : {false, true})
    {
        CountingDynamicVBO& vbo = static_cast<CountingDynamicVBO&>(*device.GetDynamicVBO());
        vbo.draws.clear();
        ASSERT_TRUE(WriteBlitQuad(device, flipped, 0.25f, 0.5f, 0.5f, 0.25f));
        vbo.DrawChunk(nullptr);
        ASSERT_EQ(1u, vbo.draws.size());
        // Four vertices of five 4-byte floats each: x, y, z, then u and v.
        ASSERT_EQ(80u, vbo.draws[0].vertices.size());
        float v[20];
        std::memcpy(v, vbo.draws[0].vertices.data(), sizeof(v));
        // The arguments are u start, v start, u size and v size: u runs from 0.25 to 0.25 + 0.5 =
        // 0.75, v from 0.5 to 0.5 + 0.25 = 0.75. Flipping exchanges the two v ends and leaves u
        // and the positions alone.
        const float start = flipped ? 0.75f : 0.5f;
        const float end = flipped ? 0.5f : 0.75f;
        const float expected[20] = {0, 0, 0.1f, 0.25f, start, 0, 1, 0.1f, 0.25f, end,
                                    1, 1, 0.1f, 0.75f, end,   1, 0, 0.1f, 0.75f, start};
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(expected[i], v[i]) << flipped << " " << i;
        EXPECT_EQ(kPrimitiveQuads, vbo.draws[0].topology);
    }
}

TEST_F(ClearAndBlitQuad, FullVertexBufferWritesNothing)
{
    CountingDynamicVBO& vbo = static_cast<CountingDynamicVBO&>(*device.GetDynamicVBO());
    vbo.refuseChunks = true;
    EXPECT_FALSE(WriteBlitQuad(device, false, 0.0f, 0.0f, 1.0f, 1.0f));
    // No chunk was handed out, so none may be released.
    EXPECT_EQ(0, vbo.releaseChunkCount);
}

TEST_F(ClearAndBlitQuad, ViewportIsComparedWithTheActiveMipLevel)
{
    // The device holds a pointer to this target, so the new size counts without installing it
    // again.
    target.width = 1024;
    target.height = 512;
    struct Case
    {
        GfxRectInt viewport;
        int32_t mip;
        bool covers;
    };
    // Mip 1 of 1024 x 512 is 512 x 256, and a larger viewport does not count as covering it. At
    // mip 10 the height would shift down to 0, and at mip 12 both sides would, but a side stays at
    // least 1, so a 1 x 1 viewport covers them. The last case has the right size but starts at x =
    // 1.
    const Case cases[] = {{{0, 0, 512, 256}, 1, true},   {{0, 0, 1024, 512}, 1, false}, {{0, 0, 1024, 512}, 0, true},
                          {{0, 0, 1, 1}, 10, true},      {{0, 0, 1, 1}, 12, true},       {{1, 0, 512, 256}, 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mip);
        device.viewport = c.viewport;
        EXPECT_EQ(c.covers, ViewportCoversTarget(device, c.mip));
    }
}
