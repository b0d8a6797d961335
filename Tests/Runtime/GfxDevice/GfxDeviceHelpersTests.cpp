/*
 * Checks the free helper functions around the graphics device against worked numbers: fitting and
 * flipping rectangles, choosing fallback formats and shader models, skipping mip levels, counting
 * uses. The fixture points the format query of the process-wide capabilities at a stub and resets
 * the capabilities after each test, so a test may lower maxTextureSize without undoing it. Helpers
 * that talk to a device find it through SetGfxDevice, so those tests install a recording device
 * from their own stack frame and must take it out before returning.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHelpers.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// The one format the stub accepts. SetUp puts it back to 0, so no other format is supported until
// a test sets its number.
uint32_t s_SupportedFormat = 0;
// Usage passed in the latest query. It is not reset between tests, so read it only after a call
// that queries.
int32_t s_AskedUsage = 0;

bool SupportsOneFormat(GraphicsFormat format, int32_t usage, bool allowCompatible)
{
    s_AskedUsage = usage;
    // A query that allows compatible formats is refused outright, so a helper gets a match from
    // this stub only by asking for exact support.
    return !allowCompatible && static_cast<uint32_t>(format) == s_SupportedFormat;
}

class GfxDeviceHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_SupportedFormat = 0;
        GetGraphicsCapsForUpdate().isFormatSupported = &SupportsOneFormat;
    }
    void TearDown() override { ResetGraphicsCaps(); }
};

TEST_F(GfxDeviceHelpersTest, FitRectPreservingAspect)
{
    struct Case
    {
        // a x b is the shape to keep, c x d the space to fit it in. For 100x50 in 300x300 the
        // width limits the scale to 3, giving 300x150, and half of the spare 150 rows puts y at
        // 75. For 4x3 in 1920x1080 the height limits it to 360, giving 1440 wide and x at 240.
        int32_t a, b, c, d;
        GfxRectInt expected;
    };
    const Case cases[] = {
        {100, 50, 300, 300, {0, 75, 300, 150}},
        {50, 100, 300, 300, {75, 0, 150, 300}},
        {0, 50, 300, 300, {0, 0, 0, 0}},
        {100, 0, 300, 300, {0, 0, 0, 0}},
        {16, 9, 1920, 1080, {0, 0, 1920, 1080}},
        {4, 3, 1920, 1080, {240, 0, 1440, 1080}},
    };
    for (const Case& c : cases)
    {
        const GfxRectInt r = FitRectPreservingAspect(c.a, c.b, c.c, c.d);
        EXPECT_EQ(c.expected, r) << c.a << "x" << c.b << " in " << c.c << "x" << c.d << ": " << r.x << " " << r.y
                                 << " " << r.width << " " << r.height;
    }
}

TEST_F(GfxDeviceHelpersTest, ShaderModelFromRequirements)
{
    struct Case
    {
        uint32_t requirements;
        int32_t model;
    };
    // A high requirement can decide the model while lower ones are missing: 0x1001 gives 40 just
    // as 0x1EEB does. Bit 14 lifts 0x20001 from 46 to 50 in 0x24001.
    const Case cases[] = {
        {0, 30},         // no bit 0: tier -1, which becomes 2
        {0x1, 20},       {0x21, 25},     {0xE3, 30},      {0xEEB, 35},  {0x1EEB, 40},
        {0x13DEEB, 50},  {0x131EEB, 46}, {0x409, 35},     {0x1001, 40}, {0x100001, 45},
        {0x20001, 46},   {0x24001, 50},  {0x40001, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.model, GetShaderModelFromRequirements(c.requirements)) << std::hex << c.requirements;
}

TEST_F(GfxDeviceHelpersTest, FallbackFormatIsTheFirstSupportedCandidateElseTheLast)
{
    // The stub refuses 94 as well; it comes back only because it is the last candidate.
    EXPECT_EQ(94u, static_cast<uint32_t>(GetSupportedFallbackFormat(1)));
    EXPECT_EQ(GraphicsCaps::kFormatUsageRender, s_AskedUsage);
    s_SupportedFormat = 92;
    EXPECT_EQ(92u, static_cast<uint32_t>(GetSupportedFallbackFormat(1)));
    EXPECT_EQ(92u, static_cast<uint32_t>(GetSupportedFallbackFormat(2)));
    // 90 is a candidate for argument 1 but not for 2, which therefore ends at 94.
    s_SupportedFormat = 90;
    EXPECT_EQ(90u, static_cast<uint32_t>(GetSupportedFallbackFormat(1)));
    EXPECT_EQ(94u, static_cast<uint32_t>(GetSupportedFallbackFormat(2)));
    EXPECT_EQ(0u, static_cast<uint32_t>(GetSupportedFallbackFormat(0)));
}

TEST_F(GfxDeviceHelpersTest, MipsToSkipKeepsLevelsAboveSevenTexelsAndBelowTheLargestSize)
{
    EXPECT_EQ(2, CalculateMipsToSkip(2, 10, 512, 512, false));
    EXPECT_EQ(1, CalculateMipsToSkip(2, 10, 512, 512, true));
    // 32 >> 3 would be 4 texels: one level less.
    EXPECT_EQ(2, CalculateMipsToSkip(3, 6, 32, 32, false));
    // The smaller side decides: 8 >> 1 would leave 4, so nothing is skipped although the other
    // side is 64.
    EXPECT_EQ(0, CalculateMipsToSkip(3, 6, 8, 64, false));
    EXPECT_EQ(0, CalculateMipsToSkip(0, 1, 64, 64, false));

    GetGraphicsCapsForUpdate().maxTextureSize = 256;
    // The size limit forces skipping that was not requested: 1024 >> 2 is the first level to fit
    // in 256.
    EXPECT_EQ(2, CalculateMipsToSkip(0, 11, 1024, 512, false));
    // Never past the last level.
    EXPECT_EQ(1, CalculateMipsToSkip(0, 2, 1024, 1024, false));
}

TEST_F(GfxDeviceHelpersTest, SkippingMipsForUploadAdvancesPastTheSkippedLevels)
{
    const GraphicsFormat format = kFormatRGBA8_UNorm;
    uint64_t offset = 100;
    int32_t width = 64;
    int32_t height = 32;
    int32_t skipped = -1;
    // Width and height go in as level 0 and come out as the first level kept. The offset is added
    // to, not replaced, so the initial 100 is still in the result.
    EXPECT_TRUE(SkipTextureMipsForUpload(7, format, 2, offset, width, height, skipped, false));
    EXPECT_EQ(2, skipped);
    EXPECT_EQ(100u + ComputeGraphicsFormatMipSize(64, 32, format) + ComputeGraphicsFormatMipSize(32, 16, format),
              offset);
    EXPECT_EQ(16, width);
    EXPECT_EQ(8, height);

    GetGraphicsCapsForUpdate().maxTextureSize = 16;
    width = 64;
    height = 64;
    // Two levels allow one skip, which leaves 32, still over the limit of 16. The result is false,
    // yet count and size have been updated.
    EXPECT_FALSE(SkipTextureMipsForUpload(2, format, 0, offset, width, height, skipped, false));
    EXPECT_EQ(1, skipped);
    EXPECT_EQ(32, width);
}

TEST_F(GfxDeviceHelpersTest, MipReductionDropsLevelsOfTextureFormats)
{
    struct Case
    {
        int32_t reduction;
        TextureFormat format;
        int32_t mipCount;
        int32_t width;
        int32_t height;
        int32_t maxTextureSize;
        int32_t dropped;
        uint64_t offset;
        int32_t newWidth;
        int32_t newHeight;
        bool fits;
    };
    // The offset is the byte size of the dropped levels added up. DXT1 takes 8 bytes per 4x4
    // block, so 64x64 is 256 blocks or 2048 bytes and 32x32 is 512. DXT5 takes 16, which makes one
    // byte per texel.
    const Case cases[] = {
        {1, kTexFormatRGBA32, 7, 64, 64, 16384, 1, 64 * 64 * 4, 32, 32, true},
        {0, kTexFormatRGBA32, 7, 64, 64, 16384, 0, 0, 64, 64, true},
        // 32 >> 3 would be 4 texels: two levels only.
        {3, kTexFormatRGBA32, 6, 32, 32, 16384, 2, 32 * 32 * 4 + 16 * 16 * 4, 8, 8, true},
        {2, kTexFormatDXT1, 7, 64, 64, 16384, 2, 2048 + 512, 16, 16, true},
        {1, kTexFormatDXT5, 8, 128, 32, 16384, 1, 128 * 32, 64, 16, true},
        // Above the largest size the last level is reached and still too big.
        {0, kTexFormatRGBA32, 2, 64, 64, 16, 1, 64 * 64 * 4, 32, 32, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reduction);
        GetGraphicsCapsForUpdate().maxTextureSize = c.maxTextureSize;
        uint64_t offset = 0;
        int32_t width = c.width;
        int32_t height = c.height;
        int32_t dropped = -1;
        EXPECT_EQ(c.fits,
                  ComputeMipReduction(c.reduction, c.format, c.mipCount, offset, width, height, dropped, false));
        EXPECT_EQ(c.dropped, dropped);
        EXPECT_EQ(c.offset, offset);
        EXPECT_EQ(c.newWidth, width);
        EXPECT_EQ(c.newHeight, height);
    }
}

TEST_F(GfxDeviceHelpersTest, FlipRectOnlyForBottomUpSurfaces)
{
    RenderSurfaceBase surface = {};
    surface.height = 100;
    GfxRectInt rect{5, 10, 50, 20};
    FlipRectForSurface(nullptr, rect);
    FlipRectForSurface(&surface, rect);
    EXPECT_EQ((GfxRectInt{5, 10, 50, 20}), rect);

    surface.backBuffer = true;
    FlipRectForSurface(&surface, rect);
    // The new y is surface height minus y minus rectangle height: 100 - 10 - 20 = 70.
    EXPECT_EQ((GfxRectInt{5, 70, 50, 20}), rect);

    // A rectangle reaching above the top is clamped at the bottom edge after flipping.
    surface.backBuffer = false;
    surface.flags = 0x8000;
    rect = GfxRectInt{0, 90, 10, 20};
    FlipRectForSurface(&surface, rect);
    // 100 - 90 - 20 gives -10, so y moves to 0 and those ten rows come off the height.
    EXPECT_EQ((GfxRectInt{0, 0, 10, 10}), rect);
}

TEST_F(GfxDeviceHelpersTest, UseCountWaitsForThePendingFenceOnTheMainThread)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    GfxUseCountedResource resource;
    resource.useCount = 3;
    resource.pendingFence = 42;
    // The return value is the count before the increment, hence 3 while the counter already holds
    // 4.
    EXPECT_EQ(3, AtomicIncrementUseCount(resource));
    EXPECT_EQ(4, resource.useCount.load());
    EXPECT_EQ(0u, resource.pendingFence);
    ASSERT_NE(nullptr, device.FindCall("WaitOnCPUFence"));
    EXPECT_EQ("42", device.FindCall("WaitOnCPUFence")->arguments);
    SetGfxDevice(nullptr);
}
} // namespace

TEST_F(GfxDeviceHelpersTest, WorldMatrixAndTypeGoToTheCurrentDeviceWithTheMirroredWinding)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(0, 3) = 7.0f;
    const struct
    {
        uint32_t transformType;
        bool mirrored;
    } cases[] = {{0u, false}, {4u, true}, {1u | 4u, true}, {2u, false}};
    // One device serves the whole loop, so the last case also shows that backface is switched off
    // again after a mirrored one.
    for (const auto& c : cases)
    {
        ApplyWorldMatrixAndType(matrix, c.transformType);
        EXPECT_EQ(7.0f, device.GetWorldMatrix().Get(0, 3));
        EXPECT_EQ(c.mirrored, device.backface) << c.transformType;
    }
    SetGfxDevice(nullptr);
}
