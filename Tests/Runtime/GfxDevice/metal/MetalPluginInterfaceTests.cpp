/*
 * Checks the function table offered to native plugins against the live Metal device. Each test
 * fetches the table through the interface registry, brings the device into a known state and
 * compares the table's answers with the device context or the back-buffer surfaces. Those surfaces
 * are globals, so what a test changes in them is what the table's functions then read.
 */
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Platform/Metal/MetalBundle.h"
#include "Platform/Metal/MetalEncoders.h"
#include "Runtime/GfxDevice/PluginInterfaceRegistry.h"
#include "Runtime/GfxDevice/metal/MetalPluginInterface.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"

namespace
{
// Registers before the lookup, so a test needs no set-up of its own. A missing table is recorded
// as a failure and an all-null static is returned, since a gtest ASSERT cannot be used in a
// function that returns a value.
const VuruzInterfaceMetal& Interface(const unsigned long long* guid)
{
    RegisterMetalPluginInterfaces();
    const VuruzInterfaceMetal* table =
        static_cast<const VuruzInterfaceMetal*>(GetPluginInterfaces()->GetInterfaceSplit(guid[0], guid[1]));
    EXPECT_NE(nullptr, table);
    static VuruzInterfaceMetal none = {};
    return table != nullptr ? *table : none;
}
} // namespace

TEST_F(MetalDeviceTest, PluginRenderEncoderIsNilBetweenPasses)
{
    for (const unsigned long long* guid : {kMetalPluginInterfaceGUID, kMetalPluginInterfaceV2GUID})
    {
        const VuruzInterfaceMetal& metal = Interface(guid);
        ASSERT_NE(nullptr, metal.CurrentRenderEncoder);
        // The round for the first GUID ended its encoder, so the second round needs a pass opened
        // again.
        Device().EnsureRenderPass();
        ASSERT_TRUE(Device().GetContext().IsRenderEncoderOpen());
        EXPECT_EQ(Device().GetContext().GetRenderEncoder(), metal.CurrentRenderEncoder().get());
        EXPECT_EQ(Device().GetContext().GetCommandBuffer(), metal.CurrentCommandBuffer());
        EXPECT_EQ(m_MetalDevice, metal.MetalDevice());
        EXPECT_EQ(&MTLBundle::MetalFramework(), metal.MetalBundle());

        // The descriptor is a copy of its own.
        std::shared_ptr<MTLRenderPassDescriptor> copy = metal.CurrentRenderPassDescriptor();
        ASSERT_NE(nullptr, copy);
        EXPECT_NE(copy, metal.CurrentRenderPassDescriptor()) << "every call makes a new copy";
        copy->colorAttachments[0]->loadAction = MTLLoadActionDontCare;
        EXPECT_NE(MTLLoadActionDontCare, Device().GetContext().GetRenderPassDescriptor()->colorAttachments[0]->loadAction);

        metal.EndCurrentRenderEncoder();
        EXPECT_EQ(nullptr, metal.CurrentRenderEncoder());
        EXPECT_EQ(nullptr, metal.CurrentRenderPassDescriptor());
        // Ending the encoder closes the pass but leaves the chosen targets active.
        EXPECT_EQ(&gBackBufferColorSurface, Device().GetContext().activeTargets.color[0]);
    }
}

TEST_F(MetalDeviceTest, PluginSurfaceTexturesByKind)
{
    const VuruzInterfaceMetal& metal = Interface(kMetalPluginInterfaceGUID);
    Device();
    EXPECT_EQ(gBackBufferColorSurface.texture, metal.SurfaceTexture(&gBackBufferColorSurface));
    EXPECT_EQ(nullptr, metal.SurfaceStencilTexture(&gBackBufferColorSurface));
    EXPECT_EQ(nullptr, metal.SurfaceResolvedTexture(&gBackBufferDepthSurface));
    EXPECT_EQ(gBackBufferDepthSurface.secondTexture, metal.SurfaceStencilTexture(&gBackBufferDepthSurface));
    ASSERT_NE(nullptr, gBackBufferDepthSurface.secondTexture);

    // A pending display gives its drawable once; the second ask returns the same texture.
    std::shared_ptr<MTLTexture> before = gBackBufferColorSurface.texture;
    // Without a texture but with a display pending, the surface has to fetch its drawable on the
    // first ask, which also clears pendingDisplay.
    gBackBufferColorSurface.texture.reset();
    gBackBufferColorSurface.pendingDisplay = &Shell();
    std::shared_ptr<MTLTexture> first = metal.SurfaceTexture(&gBackBufferColorSurface);
    EXPECT_EQ(nullptr, gBackBufferColorSurface.pendingDisplay);
    EXPECT_EQ(first, metal.SurfaceTexture(&gBackBufferColorSurface));
    EXPECT_EQ(before, first) << "the shell's drawable of this frame";
}
