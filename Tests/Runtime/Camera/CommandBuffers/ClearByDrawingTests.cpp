/*
 * Checks when a clear may use the device's own surface clear, and that a blit quad is drawn with
 * the vertices written for it. The fixture keeps the viewport at full target size, so a partial
 * viewport plays no part and the stereo mode and eye decide the route.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Camera/ClearAndBlitQuad.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Camera/CommandBuffers/CommandBufferTestSupport.h"

namespace
{
class ClearRouting : public ActiveTargetTest
{
protected:
    void SetUp() override
    {
        // The base must run first: it installs the device and the 256 x 256 target that this
        // viewport matches exactly.
        ActiveTargetTest::SetUp();
        device.viewport = GfxRectInt{0, 0, 256, 256};
    }
    size_t CallsNamed(const char* name) const
    {
        size_t found = 0;
        for (const std::string& call : device.GetCallNames())
            found += call == name ? 1 : 0;
        return found;
    }
};
} // namespace

TEST_F(ClearRouting, OneStereoEyeAloneIsNeverClearedThroughTheSurfaces)
{
    struct Case
    {
        int32_t stereoMode, eye;
        bool surfaceClear;
    };
    // In mode 0 eye 1 does not matter. In modes 1 and 2 a single eye rules out the surface clear,
    // while 3, the bits of 1 and 2 together, allows it again.
    for (const Case c : {Case{0, 1, true}, Case{1, 1, false}, Case{2, 2, false}, Case{1, 3, true}})
    {
        SCOPED_TRACE(std::to_string(c.stereoMode) + " " + std::to_string(c.eye));
        device.SetSinglePassStereo(c.stereoMode);
        device.SetStereoActiveEye(c.eye);
        device.ClearCalls();
        CommandBufferLogRecorder log;
        ClearActiveTarget(7, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 0, context, 1.0f);
        EXPECT_EQ(c.surfaceClear ? 1u : 0u, CallsNamed("Clear"));
        // Without the built-in clear shader the drawn clear does nothing, silently.
        EXPECT_EQ(0u, CallsNamed("ImmediateEnd"));
        EXPECT_TRUE(log.messages.empty());
    }
    device.SetSinglePassStereo(0);
}

TEST_F(ClearRouting, DrawnBlitQuadIsTheWrittenOne)
{
    ASSERT_TRUE(WriteBlitQuad(device, true, 0.25f, 0.5f, 0.5f, 0.25f));
    DrawBlitQuadChunk(device, 17);
    const auto& draws = static_cast<CountingDynamicVBO*>(device.GetDynamicVBO())->draws;
    ASSERT_EQ(1u, draws.size());
    // The quad is written flipped, so v reads 0.75, 0.5, 0.5, 0.75 over the four vertices.
    const float expected[20] = {0, 0, 0.1f, 0.25f, 0.75f, 0, 1, 0.1f, 0.25f, 0.5f,
                                1, 1, 0.1f, 0.75f, 0.5f, 1, 0, 0.1f, 0.75f, 0.75f};
    ASSERT_EQ(sizeof(expected), draws[0].vertices.size());
    EXPECT_EQ(0, std::memcmp(expected, draws[0].vertices.data(), sizeof(expected)));
    EXPECT_EQ(kPrimitiveQuads, draws[0].topology);
}
