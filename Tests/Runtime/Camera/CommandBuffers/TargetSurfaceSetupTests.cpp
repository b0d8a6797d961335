/*
 * Passes render surfaces to SetTargetsFromSurfaces and checks which load and store actions reach a
 * recording device. Each surface carries its requested actions, which the setup reads, adjusts for
 * memoryless surfaces and hands to the device. Ordinary surfaces have their requests reset
 * afterwards, while memoryless ones keep theirs.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/TargetSurfaceSetup.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Camera/CommandBuffers/CommandBufferTestSupport.h"

namespace
{
// All other fields stay zero, so a test depends on just the four properties given here.
RenderSurfaceBase Surface(bool color, bool memoryless, uint8_t load, uint8_t store)
{
    RenderSurfaceBase surface = {};
    surface.colorSurface = color;
    surface.flags = memoryless ? static_cast<uint32_t>(kSurfaceMemoryless) : 0u;
    surface.loadAction = load;
    surface.storeAction = store;
    return surface;
}
} // namespace

TEST(TargetSurfaceSetup, MemorylessActionsBecomeDontCareAndWarnOnce)
{
    RenderSurfaceBase color = Surface(true, true, 0, 0);
    RenderSurfaceBase depth = Surface(false, true, 1, 0);
    RecordingGfxDevice device;
    CommandBufferLogRecorder log;
    RenderSurfaceBase* colors[] = {&color};
    for (int frame = 0; frame < 3; ++frame)
        SetTargetsFromSurfaces(device, 1, colors, &depth, 0, -1, 0, 0);
    ASSERT_EQ(3u, device.renderTargetSetups.size());
    // The last of three identical setups is examined, to show that the replacement still happens
    // in frames where no warning is logged.
    const RenderTargetsDesc& setup = device.renderTargetSetups.back();
    EXPECT_EQ(2, setup.colorLoadAction[0]);
    EXPECT_EQ(3, setup.colorStoreAction[0]);
    EXPECT_EQ(1, setup.depthLoadAction);  // not 0: left as asked
    EXPECT_EQ(3, setup.depthStoreAction);
    // Memoryless surfaces keep their requests.
    EXPECT_EQ(0, color.loadAction);
    EXPECT_EQ(1, depth.loadAction);
    const std::vector<std::string> expected = {"Ignoring color surface load action as it is memoryless",
                                               "Ignoring color surface store action as it is memoryless",
                                               "Ignoring depth surface store action as it is memoryless"};
    // Three setups give three messages in all, one for each kind of action replaced. The depth
    // load action was left as asked and so has none.
    EXPECT_EQ(expected, log.messages);
}

TEST(TargetSurfaceSetup, PendingActionsOfOrdinarySurfacesAreConsumed)
{
    RenderSurfaceBase color = Surface(true, false, 2, 3);
    RecordingGfxDevice device;
    RenderSurfaceBase* colors[] = {&color};
    SetTargetsFromSurfaces(device, 1, colors, nullptr, 1, 2, 0, 0);
    ASSERT_EQ(1u, device.renderTargetSetups.size());
    EXPECT_EQ(2, device.renderTargetSetups[0].colorLoadAction[0]);
    EXPECT_EQ(3, device.renderTargetSetups[0].colorStoreAction[0]);
    EXPECT_EQ(1, device.renderTargetSetups[0].mipLevel);
    // The request has been handed over and is back to 0, so actions 2 and 3 apply to this one
    // setup and do not leak into the next.
    EXPECT_EQ(0, color.loadAction);
    EXPECT_EQ(0, color.storeAction);
}

TEST(TargetSurfaceSetup, DepthSurfaceInAColourSlotIsRefused)
{
    RenderSurfaceBase depth = Surface(false, false, 0, 0);
    RecordingGfxDevice device;
    CommandBufferLogRecorder log;
    RenderSurfaceBase* colors[] = {&depth};
    SetTargetsFromSurfaces(device, 1, colors, nullptr, 0, -1, 0, 0);
    // The whole setup is dropped, not just the offending slot: the device receives no call.
    EXPECT_TRUE(device.renderTargetSetups.empty());
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ("SetRenderTargets: Cannot set a depth surface as a color render target", log.messages[0]);
}

TEST(TargetSurfaceSetup, EmptySetupPassesThroughUnchanged)
{
    TargetSurfaceSetup setup;
    setup.flags = 5;
    ApplyMemorylessActions(setup);
    EXPECT_EQ(0u, setup.colorCount);
    // With no color surface in the setup, slot 0 keeps its 0 and does not become 2 as it would for
    // a memoryless surface.
    EXPECT_EQ(0, setup.colorLoadAction[0]);
    EXPECT_EQ(5u, setup.flags);
}
