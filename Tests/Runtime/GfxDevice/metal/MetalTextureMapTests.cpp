/*
 * Tests the way from a texture ID to what a shader stage gets bound. Uploads and parameters go in
 * through the device, which keeps an entry per ID in MetalTextureMap; the bindings object looks
 * the ID up, picks a texture and a sampler and stores them per stage and slot. The tests cover bad
 * and unknown IDs, sampler keys and the size check on uploads, reading texels back where contents
 * matter.
 */
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Platform/Metal/MetalStates.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/metal/MetalTextureBindings.h"
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"

#include <algorithm>
#include <vector>

namespace
{
bool Logged(const ConsoleCapture& console, const char* text)
{
    return std::any_of(console.lines.begin(), console.lines.end(),
                       [text](const std::string& line) { return line.find(text) != std::string::npos; });
}

// A repeating pattern that starts at 1 and steps by 7 modulo 256, so a shifted or zeroed copy does
// not match: the bytes run 1, 8, 15, and index 37 wraps to 4.
std::vector<uint8_t> TexelBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(i * 7 + 1);
    return bytes;
}
} // namespace

TEST_F(MetalDeviceTest, OutOfRangeTextureIDIsReportedAndBindsTheDummy)
{
    ConsoleCapture console;
    MetalTextureBindings& bindings = Device().GetTextureBindings();
    // 0x100000 is 1048576, one past the largest ID. The call still returns 1, because the dummy
    // takes the slot.
    EXPECT_EQ(1, bindings.SetTexture(2, 0, 0, -1, 0x100000));
    EXPECT_TRUE(Logged(console, "Resource ID out of range in GetResource: 1048576 (max is 1048575)"));
    EXPECT_EQ(bindings.GetDummyEntry().texture, bindings.GetTexture(2, 0));
}

TEST_F(MetalDeviceTest, TextureWithoutEntryBindsTheZeroTexture)
{
    MetalTextureBindings& bindings = Device().GetTextureBindings();
    // ID 0 without an entry does nothing at all.
    EXPECT_EQ(0, bindings.SetTexture(2, 1, 1, -1, 0));
    EXPECT_EQ(nullptr, bindings.GetTexture(2, 1));

    EXPECT_EQ(1, bindings.SetTexture(2, 1, 1, -1, 4242));
    const std::shared_ptr<MTLTexture>& texture = bindings.GetTexture(2, 1);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(4u, texture->width());
    EXPECT_EQ(4u, texture->height());
    EXPECT_EQ(MTLPixelFormatRGBA8Unorm, texture->pixelFormat());
    // Filled with 0xCC first, so that zeros afterwards can only have come from the texture. 64
    // bytes are 4 rows of 16.
    std::vector<uint8_t> pixels(64, 0xCC);
    MTLRegion region;
    region.size = MTLSize{4, 4, 1};
    texture->getBytes(pixels.data(), 16, region, 0);
    EXPECT_EQ(std::vector<uint8_t>(64, 0), pixels);
    EXPECT_EQ("Sampler_flt0_wrap111", bindings.GetSampler(2, 1)->label());
}

TEST_F(MetalDeviceTest, SamplersAreMadeFromTheTextureParameters)
{
    const std::vector<uint8_t> data = TexelBytes(4 * 4 * 4);
    Device().UploadTexture2D(TextureID(7), 2, data.data(), uint32_t(data.size()), 4, 4, kFormatRGBA8_UNorm, 1, 0);
    GfxSamplerSettings settings;
    settings.filter = 1;
    settings.wrapU = 1;
    settings.wrapV = 0;
    settings.wrapW = 0;
    settings.anisotropy = 0;
    Device().SetTextureParams(TextureID(7), settings);

    const GfxTextureBinding binding = {3, 2, 0, 7};
    // The binding names texture slot 3, sampler slot 2 and texture ID 7; the checks below read
    // those slots back at stage index 2, which is where kShaderFragment lands.
    Device().SetTextures(kShaderFragment, 1, &binding);
    MetalTextureBindings& bindings = Device().GetTextureBindings();
    ASSERT_NE(nullptr, bindings.GetSampler(2, 2));
    EXPECT_EQ("Sampler_flt1_wrap100", bindings.GetSampler(2, 2)->label());
    // Equal keys share one state.
    EXPECT_EQ(bindings.GetSampler(2, 2), bindings.GetSamplerState(MetalTextureBindings::KeyOf(*MetalTextureMap::Lookup(7))));

    // The uploaded bytes are the texture's.
    std::vector<uint8_t> pixels(data.size());
    MTLRegion region;
    region.size = MTLSize{4, 4, 1};
    bindings.GetTexture(2, 3)->getBytes(pixels.data(), 16, region, 0);
    EXPECT_EQ(data, pixels);
}

TEST_F(MetalDeviceTest, UploadShorterThanItsSlicesAndMipsIsRefused)
{
    struct Case
    {
        int32_t dimension, mips;
        uint32_t size;
        bool ok;
    };
    // 8 × 8 RGBA32: level 0 256 bytes, the full chain 340.
    const Case cases[] = {{2, 1, 256, true}, {2, 1, 255, false}, {2, 4, 340, true}, {2, 4, 339, false}};
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        const std::vector<uint8_t> data = TexelBytes(c.size);
        // Clears the entry an earlier case may have left. Without this the refused 255-byte upload
        // would still find the texture of the accepted 256-byte one.
        Device().DeleteTexture(TextureID(9));
        Device().UploadTexture2D(TextureID(9), c.dimension, data.data(), c.size, 8, 8, kFormatRGBA8_UNorm, c.mips, 0);
        EXPECT_EQ(c.ok, MetalTextureMap::Lookup(9) != nullptr) << c.size;
        // The message has to appear exactly when the upload is refused, so an accepted upload must
        // stay silent.
        EXPECT_EQ(!c.ok, Logged(console, "Metal: texture upload data is too small")) << c.size;
    }
    // Six faces of 4 × 4 need six times the face size.
    ConsoleCapture console;
    const std::vector<uint8_t> faces = TexelBytes(64 * 6);
    // The size passed is that of one face, 64 bytes, while the pointer covers all six, 384 bytes.
    Device().UploadTextureCube(TextureID(11), faces.data(), 64, 4, kFormatRGBA8_UNorm, 1, 0);
    ASSERT_NE(nullptr, MetalTextureMap::Lookup(11));
    std::vector<uint8_t> face(64);
    MTLRegion region;
    region.size = MTLSize{4, 4, 1};
    // Slice 5 is the last face. Its data starts at index 320, where the pattern gives 193, whereas
    // face 0 starts with 1, so reading the first face by mistake would fail.
    MetalTextureMap::Lookup(11)->texture->getBytes(face.data(), 16, 64, region, 0, 5);
    EXPECT_TRUE(std::equal(face.begin(), face.end(), faces.begin() + 5 * 64));
}
