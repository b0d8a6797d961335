#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Platform/Metal/MetalEncoders.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Math/ColorRGBAf.h"

#include <algorithm>
#include <vector>

namespace
{
class MetalRenderPassTest : public MetalDeviceTest
{
protected:
    void TearDown() override
    {
        for (RenderSurfaceBase* surface : m_Surfaces)
            Device().DestroyRenderSurface(surface);
        MetalDeviceTest::TearDown();
    }

    RenderSurfaceBase* Color(int32_t width, int32_t height, int32_t samples = 1, int32_t dimension = 2, uint32_t flags = 0)
    {
        RenderSurfaceBase* surface = Device().CreateRenderColorSurface(TextureID(uint32_t(100 + m_Surfaces.size())), width,
                                                                       height, samples, 1, dimension, kFormatRGBA8_UNorm, flags);
        m_Surfaces.push_back(surface);
        return surface;
    }

    // Flags kSurfacePlaceholder: a depth surface without textures, for passes of colour alone.
    RenderSurfaceBase* Depth(int32_t width, int32_t height, uint32_t flags = 0)
    {
        RenderSurfaceBase* surface = Device().CreateRenderDepthSurface(TextureID(uint32_t(100 + m_Surfaces.size())), width,
                                                                       height, 1, 2, 2, flags);
        m_Surfaces.push_back(surface);
        return surface;
    }

    static RenderTargetsDesc Setup(std::initializer_list<RenderSurfaceBase*> colors, RenderSurfaceBase* depth)
    {
        RenderTargetsDesc setup;
        for (RenderSurfaceBase* color : colors)
            setup.color[setup.colorCount++] = color;
        setup.depth = depth;
        return setup;
    }

    const MTLRenderPassDescriptor& Pass()
    {
        const MTLRenderPassDescriptor* pass = Device().GetContext().GetRenderPassDescriptor();
        EXPECT_NE(nullptr, pass);
        static MTLRenderPassDescriptor none;
        return pass != nullptr ? *pass : none;
    }

    std::vector<RenderSurfaceBase*> m_Surfaces;
};
} // namespace

TEST_F(MetalRenderPassTest, ClearWithoutAPassBecomesTheLoadActionsAndIsReadBack)
{
    MetalDevice().ClearDrawRecords();
    Device().Clear(7, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
    ASSERT_TRUE(Device().GetContext().IsRenderEncoderOpen());
    const MTLRenderPassDescriptor& pass = Pass();
    EXPECT_EQ(MTLLoadActionClear, pass.colorAttachments[0]->loadAction);
    EXPECT_EQ(1.0, pass.colorAttachments[0]->clearColor.red);
    EXPECT_EQ(0.0, pass.colorAttachments[0]->clearColor.green);
    EXPECT_EQ(MTLLoadActionClear, pass.depthAttachment->loadAction);
    // Reversed depth: a clear to 1 stores 0.
    EXPECT_EQ(0.0, pass.depthAttachment->clearDepth);
    EXPECT_EQ(MTLLoadActionClear, pass.stencilAttachment->loadAction);
    EXPECT_TRUE(MetalDevice().GetDrawRecords().empty());

    const int32_t width = gBackBufferColorSurface.width, height = gBackBufferColorSurface.height;
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 7);
    ASSERT_TRUE(Device().CaptureScreenshot(0, 0, width, height, pixels.data()));
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), std::vector<uint8_t>(pixels.begin() + i, pixels.begin() + i + 4)) << i;
    EXPECT_FALSE(Device().GetContext().IsRenderEncoderOpen());
}

TEST_F(MetalRenderPassTest, SameSurfacesWithAnotherLoadCodeKeepThePass)
{
    RenderSurfaceBase* a = Color(16, 8);
    RenderSurfaceBase* d = Depth(16, 8);
    RenderTargetsDesc setup = Setup({a}, d);
    setup.cubemapFace = 3;
    Device().SetRenderTargets(setup);
    EXPECT_FALSE(Device().GetContext().IsRenderEncoderOpen()) << "passes begin lazily";
    Device().EnsureRenderPass();
    MTLRenderCommandEncoder* encoder = Device().GetContext().GetRenderEncoder();
    ASSERT_NE(nullptr, encoder);

    setup.colorLoadAction[0] = kSurfaceClear;
    setup.colorStoreAction[0] = kSurfaceStoreDontCare;
    Device().SetRenderTargets(setup);
    EXPECT_EQ(encoder, Device().GetContext().GetRenderEncoder());
    EXPECT_EQ(kSurfaceClear, Device().GetContext().activeTargets.colorLoadAction[0]);

    Device().EndCurrentRenderPass(0);
    const RenderTargetsDesc& active = Device().GetContext().activeTargets;
    EXPECT_EQ(1u, active.colorCount);
    EXPECT_EQ(&gBackBufferColorSurface, active.color[0]);
    EXPECT_EQ(&gBackBufferDepthSurface, active.depth);
    EXPECT_EQ(0, active.mipLevel);
    EXPECT_EQ(3, active.cubemapFace);
    EXPECT_EQ(kSurfaceStoreDontCare, active.colorStoreAction[0]);
}

TEST_F(MetalRenderPassTest, AttachmentLevelAndSliceAreClamped)
{
    // A 2 × 2 cube with mip maps has two levels.
    RenderSurfaceBase* cube = Color(2, 2, 1, 4, kSurfaceHasMipMaps);
    ASSERT_EQ(2u, AsMetal(cube)->texture->mipmapLevelCount());
    struct Case
    {
        int32_t mip, face;
        uint32_t level, slice;
    };
    for (const Case& c : {Case{3, 9, 1, 5}, Case{-1, -1, 0, 0}, Case{1, 2, 1, 2}})
    {
        RenderTargetsDesc setup = Setup({cube}, Depth(2, 2, kSurfacePlaceholder));
        setup.mipLevel = c.mip;
        setup.cubemapFace = c.face;
        Device().SetRenderTargets(setup);
        Device().EnsureRenderPass();
        EXPECT_EQ(c.level, Pass().colorAttachments[0]->level) << c.mip;
        EXPECT_EQ(c.slice, Pass().colorAttachments[0]->slice) << c.face;
        Device().EndCurrentRenderPass(0);
    }
}

TEST_F(MetalRenderPassTest, SubpassOutputsAreCompactedAndFormatSetsAreShared)
{
    RenderSurfaceBase* a = Color(8, 8);
    RenderSurfaceBase* d = Depth(8, 8);
    Device().SetRenderTargets(Setup({a}, d));
    Device().EnsureRenderPass();
    const uint16_t first = Device().GetContext().renderTargetFormatSetIndex;
    Device().EndCurrentRenderPass(0);
    Device().SetRenderTargets(Setup({Color(8, 8)}, Depth(8, 8)));
    Device().EnsureRenderPass();
    EXPECT_EQ(first, Device().GetContext().renderTargetFormatSetIndex) << "same formats, same set";
    Device().EndCurrentRenderPass(0);
    Device().SetRenderTargets(Setup({a, Color(8, 8)}, d));
    Device().EnsureRenderPass();
    const uint16_t second = Device().GetContext().renderTargetFormatSetIndex;
    EXPECT_NE(first, second);
    const MetalRenderTargetFormatSet& set = *Device().GetRenderTargetFormatSets()[second];
    EXPECT_EQ(2, set.colorCount);
    EXPECT_EQ(uint16_t(MTLPixelFormatDepth32Float), set.depthFormat);
    EXPECT_EQ(uint16_t(MTLPixelFormatStencil8), set.stencilFormat);
}

TEST_F(MetalRenderPassTest, ColorStoreActions)
{
    struct Case
    {
        uint32_t code;
        bool hasResolve, memorylessResolve;
        MTLStoreAction expected;
    };
    const Case cases[] = {
        {0, true, false, MTLStoreActionMultisampleResolve},
        {0, true, true, MTLStoreActionStoreAndMultisampleResolve},
        {3, true, true, MTLStoreActionMultisampleResolve},
        {1, true, true, MTLStoreActionMultisampleResolve},
        {3, false, false, MTLStoreActionDontCare},
        {2, false, false, MTLStoreActionStore},
        {9, false, false, MTLStoreActionDontCare},
    };
    for (const Case& c : cases)
    {
        GetGraphicsCapsMetalForUpdate().metalMemorylessMSAAResolve = c.memorylessResolve;
        EXPECT_EQ(c.expected, ChooseColorStoreAction(c.code, 0, MTLStorageModePrivate, c.hasResolve, false)) << c.code;
    }
    GetGraphicsCapsMetalForUpdate().metalMemorylessMSAAResolve = false;
    // Memoryless multisampling without memoryless resolves stores whatever was asked.
    EXPECT_EQ(MTLStoreActionStore, ChooseColorStoreAction(3, kMemorylessMSAA, MTLStorageModePrivate, false, false));
}

TEST_F(MetalRenderPassTest, ResolveSurfaceIDOutOfRangeIsLogged)
{
    RenderSurfaceBase* msaa = Color(8, 8, 4);
    RenderSurfaceBase* resolved = Color(8, 8);
    resolved->textureID = TextureID(0x100000);
    msaa->resolveSurface = resolved;
    Device().SetRenderTargets(Setup({msaa}, Depth(8, 8, kSurfacePlaceholder)));
    ConsoleCapture console;
    Device().EnsureRenderPass();
    ASSERT_FALSE(console.lines.empty());
    EXPECT_NE(std::string::npos,
              console.lines[0].find("Resource ID out of range in GetResource: 1048576 (max is 1048575)"));
    // The pass proceeds and resolves into the surface's own resolve texture.
    EXPECT_EQ(AsMetal(msaa)->secondTexture, Pass().colorAttachments[0]->resolveTexture);
    msaa->resolveSurface = nullptr;
}

TEST_F(MetalRenderPassTest, ReadbackChecksTheWholeRectangle)
{
    RenderSurfaceBase* a = Color(16, 8);
    Device().SetRenderTargets(Setup({a}, Depth(16, 8)));
    Device().Clear(1, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
    std::vector<uint8_t> pixels(16 * 8 * 4);
    ImageReference image(16, 8, 16 * 4, kTexFormatRGBA32, pixels.data());
    struct Case
    {
        int32_t x, y, width, height, dx, dy;
        bool ok;
    };
    const Case cases[] = {
        {8, 4, 8, 4, 0, 0, true},   // ends at the edge
        {8, 4, 9, 4, 0, 0, false},  // one pixel more
        {-1, 0, 4, 4, 0, 0, false}, // negative origin
        {0, 0, 4, 4, 13, 0, false}, // past the destination image
        {0, 0, 4, 4, 0, -1, false},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        EXPECT_EQ(c.ok, Device().ReadbackImage(image, c.x, c.y, c.width, c.height, c.dx, c.dy)) << c.x << "," << c.width;
        const bool logged = std::any_of(console.lines.begin(), console.lines.end(), [](const std::string& line) {
            return line.find("Reading pixels out of bounds of the current active render texture") != std::string::npos;
        });
        EXPECT_EQ(!c.ok, logged);
    }
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4));
}

TEST_F(MetalRenderPassTest, GrabOfTheSameFormatCopiesRowsFromTheBottom)
{
    // Source: 8 × 4, the top two rows (Metal rows 0 and 1) red, the bottom two green.
    RenderSurfaceBase* source = Color(8, 4);
    Device().SetRenderTargets(Setup({source}, Depth(8, 4, kSurfacePlaceholder)));
    std::vector<uint8_t> texels(8 * 4 * 4);
    for (size_t i = 0; i < texels.size(); i += 4)
    {
        const bool top = i < 8 * 2 * 4;
        texels[i] = top ? 255 : 0;
        texels[i + 1] = top ? 0 : 255;
        texels[i + 3] = 255;
    }
    MTLRegion all;
    all.size = MTLSize{8, 4, 1};
    AsMetal(source)->texture->replaceRegion(all, 0, 0, texels.data(), 32, texels.size());

    // Same format: rows counted from the bottom, so y 0 height 2 is the green half.
    RenderSurfaceBase* same = Color(8, 2);
    Device().GrabIntoRenderTexture(same, nullptr, GfxRectInt{0, 0, 8, 2});
    Device().SubmitPendingCommands();
    MetalDevice().WaitUntilIdle();
    Device().GetContext().EnsureCommandBuffer();
    std::vector<uint8_t> copied(8 * 2 * 4);
    MTLRegion half;
    half.size = MTLSize{8, 2, 1};
    AsMetal(same)->texture->getBytes(copied.data(), 32, half, 0);
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), std::vector<uint8_t>(copied.begin(), copied.begin() + 4));

}
