/*
 * Checks the textures that GI output is written to and the updaters that hand their memory to the
 * solver. BuildSystemTexture makes a zeroed atlas, GetGIOutputTexel finds the first texel of one
 * system's rectangle in it, and an updater carries that pointer together with the row pitch of the
 * whole atlas. The solve then writes through the updater, row by row, without knowing about its
 * neighbours. An updater is released by whoever created it, unless CreateVuruzGPUTexture has
 * wrapped it, in which case releasing the wrapper is enough.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/UpdateManager.h"
#include "Runtime/GI/Enlighten/GIKitHooks.h"
#include "Runtime/GI/Enlighten/GISystemTexture.h"
#include "Runtime/GI/Enlighten/VuruzGPUTexture.h"
#include "Runtime/GI/Enlighten/VuruzGPUTextureUpdater.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureData.h"
#include "Tests/Fixtures/Graphics/GraphicsObjectTest.h"

namespace
{
// Calls counted by tag, allocations and releases together. The map outlives a test, so a test that
// reads it clears it first.
std::map<std::string, int> s_Tags;
void* CountedAllocate(size_t size, size_t alignment, const char* tag)
{
    ++s_Tags[tag];
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 20 bytes at alignment 16 become 35 / 16 x 16 = 32.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
void CountedRelease(void* pointer, const char* tag)
{
    ++s_Tags[tag];
    std::free(pointer);
}

class GIOutputTextureTest : public GraphicsObjectTest
{
protected:
    void TearDown() override
    {
        // A test may have put its own allocator hooks into the kit. The usual ones go back before
        // the base class tears down, so later allocations don't reach the counters.
        InstallGIKitHooks();
        GraphicsObjectTest::TearDown();
    }
    // Makes an updater for a 16 x 4 rectangle in rows of 1024 bytes, with the format code that
    // belongs to the output. The data may stay null where a test never touches the pixels. The
    // caller must release the result.
    static VuruzGPUTextureUpdater* Updater(int32_t output, int32_t engineFormat, void* data = nullptr)
    {
        return VuruzGPUTextureUpdater::Create(GetGIOutputFormatCode(output, engineFormat), 1024, 16, 4, data, 1,
                                              output);
    }
};

TEST_F(GIOutputTextureTest, AnUpdaterTakesOnlyTheFormatCodeOfItsOutput)
{
    // Output 0 follows the texture's format, code 11 for shared exponent and 3 for RGBA32. Output
    // 1 has code 3 whichever engine format is given.
    const struct
    {
        int32_t output;
        int32_t engineFormat;
        int32_t code;
    } cases[] = {{0, kTexFormatRGB9e5Float, 11}, {0, kTexFormatRGBA32, 3}, {1, kTexFormatRGBA32, 3},
                 {1, kTexFormatRGB9e5Float, 3}};
    for (const auto& c : cases)
    {
        VuruzGPUTextureUpdater* updater = Updater(c.output, c.engineFormat);
        // The codes that don't match are tried too, so an updater that accepts everything fails.
        for (int32_t code : {0, 3, 5, 6, 11})
            EXPECT_EQ(code == c.code, updater->IsFormat(code)) << c.output << " " << c.engineFormat << " " << code;
        updater->Release();
    }
}

TEST_F(GIOutputTextureTest, TheUpdaterPointsIntoTheWholeAtlasAtItsSystemsPlace)
{
    Texture2D* atlas = BuildSystemTexture(256, 256, kGITextureDirectionality);
    ASSERT_NE(nullptr, atlas);
    uint8_t* pixels = atlas->GetWritableImageData(0);
    const int32_t pitch = GetGIOutputRowPitch(256, kTexFormatRGBA32);
    EXPECT_EQ(1024, pitch);
    uint8_t* first = GetGIOutputTexel(pixels, pitch, 32, 8, kTexFormatRGBA32);
    // Eight rows of 1024 bytes and 32 texels of 4 bytes: 8192 + 128 = 8320.
    EXPECT_EQ(8320, first - pixels);
    VuruzGPUTextureUpdater* updater = Updater(1, kTexFormatRGBA32, first);
    // There is one layer, so the slice index has no influence, not even when it is out of range or
    // negative.
    for (int32_t slice : {0, 1, 5, -1})
        EXPECT_EQ(first, updater->GetTextureData(slice));
    EXPECT_EQ(1024, updater->GetRowPitch());
    EXPECT_EQ(0, updater->GetSlicePitch());
    EXPECT_EQ(1, updater->GetLayerCount());
    updater->Release();
}

TEST_F(GIOutputTextureTest, TheWrapperReleasesItsUpdaterAndBothFreeThroughTheKit)
{
    s_Tags.clear();
    // The counters go in before anything is created, so that both the allocation and the release
    // of each object pass through them.
    Geo::SetAllocatorHooks({&CountedAllocate, &CountedRelease});
    // Without an updater there is no wrapper. Nothing is allocated either, or the counts below
    // would be too high.
    EXPECT_EQ(nullptr, CreateVuruzGPUTexture(nullptr));
    VuruzGPUTextureUpdater* updater = Updater(0, kTexFormatRGBA32);
    VuruzGPUTexture* texture = CreateVuruzGPUTexture(updater);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(updater, texture->GetUpdater());
    texture->Release();
    // Each object accounts for two tags, counted once each. An updater that was not released would
    // lack one, and a second release would raise one to 2.
    const std::map<std::string, int> expected = {{"VuruzGPUTextureUpdater", 1},
                                                 {"VuruzGPUTextureUpdater this", 1},
                                                 {"VuruzGPUTexture", 1},
                                                 {"VuruzGPUTexture this", 1}};
    EXPECT_EQ(expected, s_Tags);
}

TEST_F(GIOutputTextureTest, ASolveWritesOnlyIntoEachSystemsRectangleOfTheSharedAtlas)
{
    Texture2D* atlas = BuildSystemTexture(64, 64, kGITextureDirectionality);
    ASSERT_NE(nullptr, atlas);
    uint8_t* pixels = atlas->GetWritableImageData(0);
    const int32_t pitch = GetGIOutputRowPitch(64, kTexFormatRGBA32);
    // Both updaters get the atlas pitch of 256 bytes and not the width of their own rectangle,
    // since a step to the next row has to cross the whole atlas.
    VuruzGPUTextureUpdater* first = VuruzGPUTextureUpdater::Create(
        3, pitch, 16, 4, GetGIOutputTexel(pixels, pitch, 32, 8, kTexFormatRGBA32), 1, 1);
    VuruzGPUTextureUpdater* second = VuruzGPUTextureUpdater::Create(
        3, pitch, 8, 8, GetGIOutputTexel(pixels, pitch, 0, 40, kTexFormatRGBA32), 1, 1);
    {
        // The kit has a block of its own, so it is gone before the updaters it was given are
        // released.
        Enlighten::UpdateManager kit;
        // With a white environment the solved value is the albedo itself, which makes the expected
        // texel easy to state.
        const float environment[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        kit.SetEnvironment(environment, 1);
        const float albedo[3] = {0.5f, 0.25f, 1.0f};
        kit.AddSystem(1, albedo, first);
        kit.AddSystem(2, albedo, second);
        kit.Solve();
        kit.Flush();
    }
    // RGBM over a range of 5: (0.5, 0.25, 1) is (128, 64, 255) / 255 x 51 / 255 x 5.
    const uint8_t expected[4] = {128, 64, 255, 51};
    int32_t written = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
        {
            // Every texel of the atlas is looked at. Those outside both rectangles must still hold
            // the zeros the texture was built with, so a write that runs over an edge is caught.
            const uint8_t* texel = pixels + y * pitch + x * 4;
            const bool inFirst = x >= 32 && x < 48 && y >= 8 && y < 12;
            const bool inSecond = x < 8 && y >= 40 && y < 48;
            const uint8_t zero[4] = {0, 0, 0, 0};
            ASSERT_EQ(0, std::memcmp(inFirst || inSecond ? expected : zero, texel, 4)) << x << ", " << y;
            written += inFirst || inSecond;
        }
    // The rectangles don't overlap, so 64 + 64 = 128 texels must carry the colour.
    EXPECT_EQ(16 * 4 + 8 * 8, written);
    first->Release();
    second->Release();
}

TEST_F(GIOutputTextureTest, EachKindOfSystemTextureHasItsNameFormatAndSampling)
{
    const struct
    {
        int32_t type;
        const char* name;
        TextureFormat format;
        int32_t usage;
        int32_t colorSpace;
        int32_t filter;
    } cases[] = {
        {kGITextureCharting, "Vuruz GI (8x4) Charting", kTexFormatRGBA32, 0, 1, 0},
        {kGITextureEmissive, "Vuruz GI (8x4) Emissive fp16", kTexFormatRGBAHalf, 0, 0, 0},
        {kGITextureIrradiance, "Vuruz GI (8x4) Irradiance RGB9e5", kTexFormatRGB9e5Float, 0, 0, 1},
        {kGITextureDirectionality, "Vuruz GI (8x4) Realtime Directionality", kTexFormatRGBA32, 0, 0, 1},
        {kGITextureBaked, "Vuruz GI (8x4) Baked", kTexFormatRGBA32, 2, 1, 1},
        {kGITextureBakedAlbedo, "Vuruz GI (8x4) Baked Albedo", kTexFormatARGB32, 0, 1, 0},
        {8, "Vuruz GI (8x4)", kTexFormatRGBA32, 0, 1, 1},
    };
    // The last row is a type without a case of its own. It still yields a usable texture, with a
    // name that ends after the size.
    for (const auto& c : cases)
    {
        Texture2D* texture = BuildSystemTexture(8, 4, c.type);
        ASSERT_NE(nullptr, texture) << c.name;
        EXPECT_STREQ(c.name, texture->GetName());
        EXPECT_EQ(c.format, texture->GetTextureFormat()) << c.name;
        EXPECT_EQ(c.usage, texture->GetUsageMode()) << c.name;
        EXPECT_EQ(c.colorSpace, texture->GetColorSpace()) << c.name;
        EXPECT_EQ(c.filter, texture->GetSettings().m_FilterMode) << c.name;
        EXPECT_EQ(1, texture->GetSettings().m_WrapU) << c.name;
        EXPECT_EQ(61, texture->GetHideFlags()) << c.name;
        const uint8_t* pixels = texture->GetTextureData()->GetData();
        const uint64_t size = texture->GetTextureData()->GetDataSize();
        for (uint64_t i = 0; i < size; ++i)
            ASSERT_EQ(0, pixels[i]) << c.name;
    }
    // Only the last row may log this, so one message is expected from all seven textures.
    EXPECT_EQ(1u, CountLogged("Explicitly handle all the GI texture types in BuildSystemTexture."));
}

TEST_F(GIOutputTextureTest, IrradianceFallsBackToRGBMWithoutSharedExponentSampling)
{
    // With this entry cleared the shared exponent format counts as unsupported. The name, format
    // and usage mode all have to change together, because the usage mode tells how the texels are
    // encoded.
    GetGraphicsCapsForUpdate().formatUsage[73] = 0;
    Texture2D* texture = BuildSystemTexture(16, 16, kGITextureIrradiance);
    ASSERT_NE(nullptr, texture);
    EXPECT_STREQ("Vuruz GI (16x16) Irradiance RGBM", texture->GetName());
    EXPECT_EQ(kTexFormatRGBA32, texture->GetTextureFormat());
    EXPECT_EQ(9, texture->GetUsageMode());
    // A width of 1048576 yields null, so callers must check the result.
    EXPECT_EQ(nullptr, BuildSystemTexture(1 << 20, 4, kGITextureAlbedo));
}
} // namespace
