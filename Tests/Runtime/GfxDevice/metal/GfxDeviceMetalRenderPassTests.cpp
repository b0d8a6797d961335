/*
 * Checks how bound targets, clears, resolves, grabs and read-backs turn into Metal passes and
 * texture contents. Surfaces come from the fixture's helpers, which keep them in one list for
 * teardown. SetRenderTargets only notes the targets; EnsureRenderPass or Clear then opens the
 * encoder, and the pass descriptor can be inspected until the pass ends. Tests that look at
 * texture bytes directly first submit the recorded commands and wait for the device to go idle.
 */
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Platform/Metal/MetalEncoders.h"
#include "Runtime/GfxDevice/GfxDeviceRenderPasses.h"
#include "Runtime/GfxDevice/RenderPassLayout.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/metal/MetalFormats.h"
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Math/ColorRGBAf.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
class MetalRenderPassTest : public MetalDeviceTest
{
protected:
    // The surfaces are destroyed through the device, so this runs before the base fixture's
    // teardown.
    void TearDown() override
    {
        for (RenderSurfaceBase* surface : m_Surfaces)
            Device().DestroyRenderSurface(surface);
        MetalDeviceTest::TearDown();
    }

    // Makes a colour surface that the fixture destroys. With more than one sample it also gets a
    // second, single-sample texture for the resolve. Dimension 4 is used for a cube.
    RenderSurfaceBase* Color(int32_t width, int32_t height, int32_t samples = 1, int32_t dimension = 2, uint32_t flags = 0,
                             GraphicsFormat format = kFormatRGBA8_UNorm)
    {
        // The id is 100 plus the number of surfaces made so far: the first gets 100, the next 101.
        // Depth counts on the same list, so ids differ within a test.
        RenderSurfaceBase* surface = Device().CreateRenderColorSurface(TextureID(uint32_t(100 + m_Surfaces.size())), width,
                                                                       height, samples, 1, dimension, format, flags);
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

    // Colours take slots in list order, so the same surface may be listed twice. Fields not set
    // here keep the defaults of RenderTargetsDesc, and callers change them on the returned copy.
    static RenderTargetsDesc Setup(std::initializer_list<RenderSurfaceBase*> colors, RenderSurfaceBase* depth)
    {
        RenderTargetsDesc setup;
        for (RenderSurfaceBase* color : colors)
            setup.color[setup.colorCount++] = color;
        setup.depth = depth;
        return setup;
    }

    // Returns the descriptor of the current pass, so a pass must be open. If there is none, the
    // expectation fails without stopping the test, and a static empty descriptor stands in because
    // a reference has to be returned.
    const MTLRenderPassDescriptor& Pass()
    {
        const MTLRenderPassDescriptor* pass = Device().GetContext().GetRenderPassDescriptor();
        EXPECT_NE(nullptr, pass);
        static MTLRenderPassDescriptor none;
        return pass != nullptr ? *pass : none;
    }

    // Holds what Color and Depth made until TearDown. Its size also yields the next texture id, so
    // taking an entry out during a test would hand out an id twice.
    std::vector<RenderSurfaceBase*> m_Surfaces;
};
} // namespace

TEST_F(MetalRenderPassTest, ClearWithoutAPassBecomesTheLoadActionsAndIsReadBack)
{
    // Emptied first, so that the check for no draw records below speaks for this clear alone: it
    // must become load actions, not a drawn quad.
    MetalDevice().ClearDrawRecords();
    // The value 7 covers colour, depth and stencil together, as the three load actions below show.
    // Other tests pass 1 to clear colour.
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
    // Filled with 7, a value found nowhere in opaque red, so pixels the screenshot failed to write
    // would be noticed.
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 7);
    ASSERT_TRUE(Device().CaptureScreenshot(0, 0, width, height, pixels.data()));
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), std::vector<uint8_t>(pixels.begin() + i, pixels.begin() + i + 4)) << i;
    // Taking the screenshot has to end the open pass, since the pixels exist only once its load
    // actions have run.
    EXPECT_FALSE(Device().GetContext().IsRenderEncoderOpen());
}

TEST_F(MetalRenderPassTest, SameSurfacesWithAnotherLoadCodeKeepThePass)
{
    RenderSurfaceBase* a = Color(16, 8);
    RenderSurfaceBase* d = Depth(16, 8);
    RenderTargetsDesc setup = Setup({a}, d);
    // Face 3 differs from the usual 0, which lets the end of the test see that it survives the end
    // of the pass.
    setup.cubemapFace = 3;
    Device().SetRenderTargets(setup);
    EXPECT_FALSE(Device().GetContext().IsRenderEncoderOpen()) << "passes begin lazily";
    Device().EnsureRenderPass();
    MTLRenderCommandEncoder* encoder = Device().GetContext().GetRenderEncoder();
    ASSERT_NE(nullptr, encoder);

    // Only the load and store codes change here; the surfaces, level and face stay the same. The
    // open encoder must therefore be kept, while the new codes are still recorded in the active
    // targets.
    setup.colorLoadAction[0] = kSurfaceClear;
    setup.colorStoreAction[0] = kSurfaceStoreDontCare;
    Device().SetRenderTargets(setup);
    EXPECT_EQ(encoder, Device().GetContext().GetRenderEncoder());
    EXPECT_EQ(kSurfaceClear, Device().GetContext().activeTargets.colorLoadAction[0]);

    // Ending the pass puts the back buffer surfaces and level 0 into the active targets. The
    // cubemap face and the colour store code of the last setup are left as they were.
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
    // Level 0 is 2 × 2 and level 1 is 1 × 1, so 1 is the highest level a pass may attach.
    ASSERT_EQ(2u, AsMetal(cube)->texture->mipmapLevelCount());
    struct Case
    {
        int32_t mip, face;
        uint32_t level, slice;
    };
    // Level 3 is cut to 1 and face 9 to 5, the last of six; -1 becomes 0 for both. The third case
    // is in range and must come through unchanged.
    for (const Case& c : {Case{3, 9, 1, 5}, Case{-1, -1, 0, 0}, Case{1, 2, 1, 2}})
    {
        RenderTargetsDesc setup = Setup({cube}, Depth(2, 2, kSurfacePlaceholder));
        setup.mipLevel = c.mip;
        setup.cubemapFace = c.face;
        Device().SetRenderTargets(setup);
        Device().EnsureRenderPass();
        EXPECT_EQ(c.level, Pass().colorAttachments[0]->level) << c.mip;
        EXPECT_EQ(c.slice, Pass().colorAttachments[0]->slice) << c.face;
        // Ended in each round, so that the next case opens a new pass and its level and slice are
        // computed afresh.
        Device().EndCurrentRenderPass(0);
    }
}

TEST_F(MetalRenderPassTest, SubpassOutputsAreCompactedAndFormatSetsAreShared)
{
    RenderSurfaceBase* a = Color(8, 8);
    RenderSurfaceBase* d = Depth(8, 8);
    Device().SetRenderTargets(Setup({a}, d));
    Device().EnsureRenderPass();
    // Read while the pass is open. The index stands for the combination of attachment formats, not
    // for the surfaces themselves.
    const uint16_t first = Device().GetContext().renderTargetFormatSetIndex;
    Device().EndCurrentRenderPass(0);
    // New surfaces with the formats of the first pass: the existing set has to be found again
    // instead of a second one being added.
    Device().SetRenderTargets(Setup({Color(8, 8)}, Depth(8, 8)));
    Device().EnsureRenderPass();
    EXPECT_EQ(first, Device().GetContext().renderTargetFormatSetIndex) << "same formats, same set";
    Device().EndCurrentRenderPass(0);
    // A second colour attachment makes a different combination, so this pass needs a set of its
    // own.
    Device().SetRenderTargets(Setup({a, Color(8, 8)}, d));
    Device().EnsureRenderPass();
    const uint16_t second = Device().GetContext().renderTargetFormatSetIndex;
    EXPECT_NE(first, second);
    const MetalRenderTargetFormatSet& set = *Device().GetRenderTargetFormatSets()[second];
    EXPECT_EQ(2, set.colorCount);
    // One depth surface fills two entries, as depth and stencil have separate pixel formats here.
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
    // With a resolve texture, every code listed still resolves; code 0 also keeps the samples, but
    // only if the memoryless resolve capability is on. Without one, code 2 stores, while 3 and the
    // unknown code 9 both end as DontCare.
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
        // ChooseColorStoreAction depends on this capability, which is shared state and not an
        // argument. It is written before each call and left false after the loop.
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
    // 0x100000 is 1048576, one above the highest id accepted. Only the id changes; the surface
    // keeps its texture.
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
    // The link is cut before TearDown, which destroys the two surfaces one after the other.
    msaa->resolveSurface = nullptr;
}

TEST_F(MetalRenderPassTest, ReadbackChecksTheWholeRectangle)
{
    RenderSurfaceBase* a = Color(16, 8);
    Device().SetRenderTargets(Setup({a}, Depth(16, 8)));
    // Gives the source a known green, while the destination vector starts as zeros; green in the
    // destination therefore proves that a copy happened.
    Device().Clear(1, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
    std::vector<uint8_t> pixels(16 * 8 * 4);
    ImageReference image(16, 8, 16 * 4, kTexFormatRGBA32, pixels.data());
    struct Case
    {
        int32_t x, y, width, height, dx, dy;
        bool ok;
    };
    // The source and the image are both 16 × 8. In the first case 8 + 8 = 16 and 4 + 4 = 8 just
    // fit; a width of 9 reaches 17. In the fourth the source is fine, but 13 + 4 = 17 leaves the
    // image. The last starts at a negative destination row.
    const Case cases[] = {
        {8, 4, 8, 4, 0, 0, true},   // ends at the edge
        {8, 4, 9, 4, 0, 0, false},  // one pixel more
        {-1, 0, 4, 4, 0, 0, false}, // negative origin
        {0, 0, 4, 4, 13, 0, false}, // past the destination image
        {0, 0, 4, 4, 0, -1, false},
    };
    for (const Case& c : cases)
    {
        // Captured anew for each case, so a message from an earlier rejection is not counted
        // again.
        ConsoleCapture console;
        EXPECT_EQ(c.ok, Device().ReadbackImage(image, c.x, c.y, c.width, c.height, c.dx, c.dy)) << c.x << "," << c.width;
        const bool logged = std::any_of(console.lines.begin(), console.lines.end(), [](const std::string& line) {
            return line.find("Reading pixels out of bounds of the current active render texture") != std::string::npos;
        });
        // The message and the result must agree both ways: a refused rectangle is logged, an
        // accepted one is silent.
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
        // Two rows of 8 texels at 4 bytes are 64 bytes, so offsets below 64 belong to Metal rows 0
        // and 1.
        const bool top = i < 8 * 2 * 4;
        texels[i] = top ? 255 : 0;
        texels[i + 1] = top ? 0 : 255;
        texels[i + 3] = 255;
    }
    MTLRegion all;
    all.size = MTLSize{8, 4, 1};
    // Writes level 0 directly, without a pass. A row is 8 × 4 = 32 bytes.
    AsMetal(source)->texture->replaceRegion(all, 0, 0, texels.data(), 32, texels.size());

    // Same format: rows counted from the bottom, so y 0 height 2 is the green half.
    RenderSurfaceBase* same = Color(8, 2);
    // The call names no source surface, so the bound colour target is read. The first Metal row
    // taken is 4 - 0 - 2 = 2, where green begins.
    Device().GrabIntoRenderTexture(same, nullptr, GfxRectInt{0, 0, 8, 2});
    // The grab is only recorded so far. getBytes reads the texture's memory at once, so the
    // commands must be submitted and finished before it is called.
    Device().SubmitPendingCommands();
    MetalDevice().WaitUntilIdle();
    Device().GetContext().EnsureCommandBuffer();
    std::vector<uint8_t> copied(8 * 2 * 4);
    MTLRegion half;
    half.size = MTLSize{8, 2, 1};
    AsMetal(same)->texture->getBytes(copied.data(), 32, half, 0);
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), std::vector<uint8_t>(copied.begin(), copied.begin() + 4));

}

TEST_F(MetalRenderPassTest, GrabIntoAnotherFormatAtAnOffsetConvertsTheRectangle)
{
    // Source 8 × 4 RGBA8: texel (x, Metal row r) holds red 10·x, green 10·r.
    RenderSurfaceBase* source = Color(8, 4);
    Device().SetRenderTargets(Setup({source}, Depth(8, 4, kSurfacePlaceholder)));
    std::vector<uint8_t> texels(8 * 4 * 4);
    for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t x = 0; x < 8; ++x)
        {
            // Red tells the column and green the row, so a shifted, flipped or transposed
            // rectangle shows in the values. Column 3 of row 2 holds red 30, green 20.
            uint8_t* texel = &texels[(r * 8 + x) * 4];
            texel[0] = uint8_t(10 * x);
            texel[1] = uint8_t(10 * r);
            texel[3] = 255;
        }
    // Written in the source's own texel layout.
    std::vector<uint8_t> native(texels.size());
    ImageReference given(8, 4, 32, kTexFormatRGBA32, texels.data());
    // The texture's pixel format decides the layout, so the test does not depend on the channel
    // order the device chose for the surface.
    ImageReference written(8, 4, 32, GetTextureFormatFromMetalPixelFormat(AsMetal(source)->texture->pixelFormat()),
                           native.data());
    written.BlitImage(given);
    MTLRegion all;
    all.size = MTLSize{8, 4, 1};
    AsMetal(source)->texture->replaceRegion(all, 0, 0, native.data(), 32, native.size());

    // x 2, y 1 (from the bottom), 4 × 2: Metal rows 1 and 2, columns 2 to 5, into a half-float destination.
    RenderSurfaceBase* other = Color(4, 2, 1, 2, 0, kFormatRGBA16_SFloat);
    // The first Metal row is 4 - 1 - 2 = 1. The destination has exactly the size of the rectangle,
    // so the result starts at its texel (0, 0).
    Device().GrabIntoRenderTexture(other, nullptr, GfxRectInt{2, 1, 4, 2});
    Device().SubmitPendingCommands();
    MetalDevice().WaitUntilIdle();
    Device().GetContext().EnsureCommandBuffer();
    // Four half-float channels take 8 bytes a texel, so a row of four is the 32 bytes passed to
    // getBytes.
    std::vector<uint8_t> halves(4 * 2 * 8);
    MTLRegion region;
    region.size = MTLSize{4, 2, 1};
    AsMetal(other)->texture->getBytes(halves.data(), 32, region, 0);
    std::vector<uint8_t> copied(4 * 2 * 4);
    ImageReference read(4, 2, 32, kTexFormatRGBAHalf, halves.data());
    ImageReference back(4, 2, 16, kTexFormatRGBA32, copied.data());
    // Converted back to 8 bits a channel, so the comparison can use the whole numbers that were
    // written.
    back.BlitImage(read);
    for (uint32_t r = 0; r < 2; ++r)
        for (uint32_t x = 0; x < 4; ++x)
        {
            const uint8_t* texel = &copied[(r * 4 + x) * 4];
            // Offsets 2 and 1 lead back to the source: the first texel must be red 20, green 10,
            // the last red 50, green 20. Rows keep their top-down order, so the copy does not flip
            // the image.
            EXPECT_EQ((std::vector<uint8_t>{uint8_t(10 * (x + 2)), uint8_t(10 * (r + 1)), 0, 255}),
                      std::vector<uint8_t>(texel, texel + 4))
                << "row " << r << " column " << x;
        }
}

TEST_F(MetalRenderPassTest, GrabIntoEveryConvertibleFormatWritesThatFormatsTexels)
{
    // Source texels all (200, 100, 50, 255); each destination must hold exactly what the image code
    // writes for that colour in its own layout, whatever the bytes per texel.
    struct Case
    {
        GraphicsFormat destination;
        TextureFormat layout;
    };
    // The destinations run from 1 byte a texel for R8 to 16 for four floats. Each is paired with
    // the image layout that has the same bytes, so the raw memory can be compared.
    const Case cases[] = {
        {kFormatR8_UNorm, kTexFormatR8},       {kFormatRG8_UNorm, kTexFormatRG16},   {kFormatR16_SFloat, kTexFormatRHalf},
        {kFormatRG16_SFloat, kTexFormatRGHalf}, {kFormatR32_SFloat, kTexFormatRFloat}, {kFormatRG32_SFloat, kTexFormatRGFloat},
        {kFormatRGBA32_SFloat, kTexFormatRGBAFloat},
    };
    RenderSurfaceBase* source = Color(8, 4);
    std::vector<uint8_t> texels(8 * 4 * 4);
    for (size_t i = 0; i < texels.size(); i += 4)
        texels[i] = 200, texels[i + 1] = 100, texels[i + 2] = 50, texels[i + 3] = 255;
    std::vector<uint8_t> native(texels.size());
    ImageReference given(8, 4, 32, kTexFormatRGBA32, texels.data());
    ImageReference written(8, 4, 32, GetTextureFormatFromMetalPixelFormat(AsMetal(source)->texture->pixelFormat()),
                           native.data());
    written.BlitImage(given);
    MTLRegion all;
    all.size = MTLSize{8, 4, 1};
    AsMetal(source)->texture->replaceRegion(all, 0, 0, native.data(), 32, native.size());
    for (const Case& test : cases)
    {
        // Bound again in every round, as the grab reads the active targets and ending a pass sets
        // those back to the back buffer.
        Device().SetRenderTargets(Setup({source}, Depth(8, 4, kSurfacePlaceholder)));
        // Larger than the 4 × 2 rectangle, so the grab must also work when it does not fill the
        // destination. Only the 4 × 2 corner at the origin is compared.
        RenderSurfaceBase* other = Color(6, 3, 1, 2, 0, test.destination);
        ASSERT_TRUE(AsMetal(other)->texture) << test.destination;
        Device().GrabIntoRenderTexture(other, nullptr, GfxRectInt{3, 1, 4, 2});
        Device().SubmitPendingCommands();
        MetalDevice().WaitUntilIdle();
        Device().GetContext().EnsureCommandBuffer();

        const int32_t bytes = GetBytesPerPixel(test.layout);
        std::vector<uint8_t> expected(size_t(bytes) * 4 * 2);
        ImageReference want(4, 2, 4 * bytes, test.layout, expected.data());
        // Reads the first four texels of two source rows. The grab takes another part of the
        // source, which makes no difference because every texel has the same colour.
        want.BlitImage(ImageReference(4, 2, 32, kTexFormatRGBA32, texels.data()));
        std::vector<uint8_t> copied(size_t(bytes) * 4 * 2);
        MTLRegion region;
        region.size = MTLSize{4, 2, 1};
        AsMetal(other)->texture->getBytes(copied.data(), size_t(4 * bytes), region, 0);
        EXPECT_EQ(expected, copied) << "destination format " << test.destination;
    }
}

TEST_F(MetalRenderPassTest, SubpassesBecomeRemapValuesOfOneMetalPass)
{
    // Attachments [colour A, depth D, colour B]: depth takes no colour slot, so B is output 1.
    RenderPassLayout layout;
    layout.attachments.resize_initialized(3);
    layout.attachments[0].surface = Color(8, 8);
    layout.attachments[1].surface = Depth(8, 8);
    layout.attachments[2].surface = Color(8, 8);
    // An index into the attachments, not a colour slot. Colour attachments above it move down by
    // one: attachment 2 becomes slot 1.
    layout.depthAttachment = 1;
    layout.subpasses.resize(2);
    layout.subpasses[0].colors = {0, 2};
    layout.subpasses[1].colors = {2};
    // The second subpass reads what the first wrote to A, and the depth, while writing only to B.
    layout.subpasses[1].inputs = {0, 1};
    BeginRenderPass(Device(), layout);
    EXPECT_EQ(2u, Device().GetContext().activeTargets.colorCount);
    // Each hexadecimal digit is one entry, counted from the lowest. The first subpass writes slots
    // 0 and 1 in order, so every entry maps to itself in both halves.
    EXPECT_EQ(0x7654321076543210ull, Device().GetOutputRemap());
    // Reading the depth attachment as an input: entry 7, one less for lying above the depth index.
    NextSubPass(Device());
    // In the upper half entry 0 is now 1: the only output of this subpass goes to B. In the lower
    // half input 0 stays at slot 0 for A, and input 1, the depth, is 7 - 1 = 6.
    EXPECT_EQ(0x7654321176543260ull, Device().GetOutputRemap());
    EndRenderPass(Device());
    // After the pass the map is not the identity: in both halves entry 0 holds 7 and entry 7 holds
    // 0.
    EXPECT_EQ(0x0123456701234567ull, Device().GetOutputRemap());
}

TEST_F(MetalRenderPassTest, NamesLabelTexturesWithTheirSamplesAndResolves)
{
    // Two samples give the surface both a multisampled texture and a resolve texture, and one name
    // has to label the two differently.
    RenderSurfaceBase* msaa = Color(8, 8, 2);
    Device().SetRenderSurfaceName(msaa, "Scene");
    EXPECT_EQ("Scene MSAA", AsMetal(msaa)->texture->label());
    ASSERT_TRUE(AsMetal(msaa)->secondTexture);
    EXPECT_EQ("Scene MSAA resolved", AsMetal(msaa)->secondTexture->label());
    RenderSurfaceBase* plain = Color(8, 8);
    // Here the surface is reached by its texture id instead of its pointer. With one sample the
    // label has no suffix.
    Device().SetTextureName(plain->textureID, "Plain");
    EXPECT_EQ("Plain", AsMetal(plain)->texture->label());

    ConsoleCapture console;
    // One above the highest id: the call must log a single line and return.
    Device().SetTextureName(TextureID(0x100000), "Far");
    ASSERT_EQ(1u, console.lines.size());
    EXPECT_EQ(0u, console.lines[0].find("Resource ID out of range in GetResource: 1048576 (max is 1048575)"));
}

TEST_F(MetalRenderPassTest, ScalingASurfaceRebuildsItsTexturesOnlyForANewSize)
{
    RenderSurfaceBase* surface = Color(100, 60, 2, 2, kSurfaceDynamicallyScalable);
    // The width becomes 100 × 0.5 = 50. The height is 60 × 0.334 = 20.04, which rounding to the
    // nearest would make 20, so 21 shows that it is rounded up.
    Device().ScaleRenderSurface(surface, 0.5f, 0.334f);
    // Holding a shared pointer keeps this texture alive, so a rebuilt one could not reuse its
    // address and pass for the same.
    const std::shared_ptr<MTLTexture> scaled = AsMetal(surface)->texture;
    ASSERT_TRUE(scaled);
    EXPECT_EQ(50u, scaled->width());
    EXPECT_EQ(21u, scaled->height()) << "rounded up";
    ASSERT_TRUE(AsMetal(surface)->secondTexture);
    EXPECT_EQ(50u, AsMetal(surface)->secondTexture->width());
    // The map from ids to native textures must follow the rebuild, or lookups by id would still
    // find the texture of the old size.
    EXPECT_EQ(scaled, MetalTextureMap::GetNativeTexture(surface->textureID.m_ID));
    Device().ScaleRenderSurface(surface, 0.5f, 0.334f);
    EXPECT_EQ(scaled, AsMetal(surface)->texture) << "same size, same textures";
    // A scale no texture can have is ignored.
    Device().ScaleRenderSurface(surface, 0.0f, 1.0f);
    EXPECT_EQ(scaled, AsMetal(surface)->texture);
}

TEST_F(MetalRenderPassTest, ResolveFlagsAndTexturesFollowTheAttachmentsOfASurface)
{
    RenderSurfaceBase* msaa = Color(8, 8, 4);
    RenderSurfaceBase* other = Color(8, 8, 4);
    // One surface bound twice: both of its attachments answer for it.
    Device().SetRenderTargets(Setup({msaa, other, msaa}, Depth(8, 8, kSurfacePlaceholder)));
    MetalContext& context = Device().GetContext();
    EXPECT_EQ(nullptr, context.GetResolveTextureForSurface(msaa)); // no pass yet
    context.SetResolveForSurface(msaa, true);
    EXPECT_TRUE(context.GetAttachmentResolve(0));
    EXPECT_FALSE(context.GetAttachmentResolve(1));
    EXPECT_TRUE(context.GetAttachmentResolve(2));
    // A null surface matches no attachment, so the flags set above must stay.
    context.SetResolveForSurface(nullptr, false);
    EXPECT_TRUE(context.GetAttachmentResolve(0));
    context.SetResolveForSurface(msaa, false);
    EXPECT_FALSE(context.GetAttachmentResolve(0));
    EXPECT_FALSE(context.GetAttachmentResolve(2));

    Device().EnsureRenderPass();
    ASSERT_NE(nullptr, AsMetal(msaa)->secondTexture);
    // The resolve flag of this surface was cleared above, yet its texture is reported: the lookup
    // goes by the open pass, not by the flag.
    EXPECT_EQ(AsMetal(msaa)->secondTexture, context.GetResolveTextureForSurface(msaa));
    ASSERT_NE(nullptr, AsMetal(other)->secondTexture);
    EXPECT_EQ(AsMetal(other)->secondTexture, context.GetResolveTextureForSurface(other));
    // This surface is not attached to the pass, so there is nothing to return.
    EXPECT_EQ(nullptr, context.GetResolveTextureForSurface(Color(8, 8)));
    Device().EndCurrentRenderPass(1);
    EXPECT_EQ(nullptr, context.GetResolveTextureForSurface(msaa));
}

TEST_F(MetalRenderPassTest, PassesCutBySubmitsAndWaitsEndAsEveryPassEnds)
{
    // A submit, and a read of a compute buffer that the command buffer being recorded writes, cut
    // the open pass: it still ends as every pass does, so a target that regenerates mips gets them.
    GfxBufferDesc desc;
    desc.size = 16;
    desc.target = 0x10;
    const uint8_t bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    GfxBuffer* source = Device().CreateBuffer(desc);
    Device().InitBuffer(source, bytes);
    GfxBuffer* destination = Device().CreateBuffer(desc);
    // No data is given, so the bytes expected from this buffer later can only come from
    // CopyBuffer.
    Device().InitBuffer(destination, nullptr);

    struct Case
    {
        const char* name;
        bool readBuffer;
    };
    const Case cases[] = {{"submit", false}, {"compute buffer read", true}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // A new target for each case, so mips made in the first round cannot satisfy the second.
        RenderSurfaceBase* target = Color(4, 4, 1, 2, kSurfaceHasMipMaps | kSurfaceRegenerateMips);
        // Recorded before the pass opens, so the pending command buffer writes the buffer that is
        // read below. That is what forces the read to cut the pass.
        if (test.readBuffer)
            Device().CopyBuffer(source, destination);
        Device().SetRenderTargets(Setup({target}, Depth(4, 4, kSurfacePlaceholder)));
        Device().Clear(1, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
        ASSERT_TRUE(Device().GetContext().IsRenderEncoderOpen());
        if (test.readBuffer)
        {
            uint8_t read[16] = {};
            // Must return the copied bytes, which requires the copy to have been submitted and
            // completed before the read.
            Device().GetComputeBufferData(destination, 16, 0, read);
            EXPECT_EQ(0, std::memcmp(bytes, read, 16));
        }
        else
            Device().SubmitPendingCommands();
        EXPECT_FALSE(Device().GetContext().IsRenderEncoderOpen());
        // Submitting does not wait, so the level is read only once the device is idle.
        MetalDevice().WaitUntilIdle();

        // Level 1 of a 4 × 4 target is 2 × 2. The clear reaches only level 0 and this array starts
        // as zeros, so green here proves that the mips were generated when the pass ended.
        uint8_t level1[2 * 2 * 4] = {};
        AsMetal(target)->texture->getBytes(level1, 2 * 4, MTLRegion{{0, 0, 0}, {2, 2, 1}}, 1);
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(0, level1[i * 4 + 0]);
            EXPECT_EQ(255, level1[i * 4 + 1]);
            EXPECT_EQ(0, level1[i * 4 + 2]);
            EXPECT_EQ(255, level1[i * 4 + 3]);
        }
    }
    // Buffers are not in the fixture's surface list, so the test deletes them itself.
    Device().DeleteBuffer(source);
    Device().DeleteBuffer(destination);
}
