#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Runtime/GfxDevice/metal/MetalBuiltinShaders.h"
#include "Runtime/GfxDevice/metal/MetalFormats.h"
#include "Runtime/GfxDevice/metal/MetalTextureCopyPair.h"
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"

#include <algorithm>
#include <vector>

namespace
{
class MetalTextureCopyTest : public MetalDeviceTest
{
protected:
    // A texture registered under `id`, every level filled with bytes that depend on `seed`.
    std::shared_ptr<MTLTexture> Make(uint32_t id, MTLPixelFormat format, uint32_t width, uint32_t height, uint32_t mips,
                                     uint8_t seed)
    {
        MTLTextureDescriptor desc;
        desc.pixelFormat = format;
        desc.width = width;
        desc.height = height;
        desc.mipmapLevelCount = mips;
        std::shared_ptr<MTLTexture> texture = MetalDevice().newTextureWithDescriptor(desc);
        for (uint32_t level = 0; level < mips; ++level)
        {
            uint8_t* memory = texture->LevelMemory(level, 0);
            for (size_t i = 0; i < texture->LevelBytes(level); ++i)
                memory[i] = uint8_t(seed + i * 13 + level);
        }
        Device().RegisterNativeTexture(TextureID(id), reinterpret_cast<intptr_t>(texture.get()), 2);
        return texture;
    }

    static std::vector<uint8_t> Level(MTLTexture& texture, uint32_t level)
    {
        const uint8_t* memory = texture.LevelMemory(level, 0);
        return std::vector<uint8_t>(memory, memory + texture.LevelBytes(level));
    }

    void Complete()
    {
        Device().SubmitPendingCommands();
        MetalDevice().WaitUntilIdle();
        Device().GetContext().EnsureCommandBuffer();
    }
};

const MTLPixelFormat kETC2 = MTLPixelFormat(180);
const MTLPixelFormat kPVRTC = MTLPixelFormat(166);
} // namespace

TEST_F(MetalTextureCopyTest, ElementCopyFromAMipCopiesThatLevelsSize)
{
    // 100 × 60 has 12 × 7 at mip 3.
    std::shared_ptr<MTLTexture> source = Make(1, kETC2, 100, 60, 7, 5);
    std::shared_ptr<MTLTexture> destination = Make(2, kETC2, 100, 60, 7, 200);
    ASSERT_EQ(12u, source->LevelWidth(3));
    ASSERT_EQ(7u, source->LevelHeight(3));
    const std::vector<uint8_t> untouched = Level(*destination, 2);
    Device().CopyTextureElement(TextureID(1), 0, 3, TextureID(2), 0, 3);
    Complete();
    EXPECT_EQ(Level(*source, 3), Level(*destination, 3));
    EXPECT_EQ(untouched, Level(*destination, 2));
}

TEST_F(MetalTextureCopyTest, PVRTCSubRegionIsRefused)
{
    std::shared_ptr<MTLTexture> small = Make(1, kPVRTC, 64, 64, 1, 1);
    std::shared_ptr<MTLTexture> same = Make(2, kPVRTC, 64, 64, 1, 90);
    std::shared_ptr<MTLTexture> large = Make(3, kPVRTC, 128, 128, 1, 50);
    const std::vector<uint8_t> before = Level(*large, 0);
    {
        ConsoleCapture console;
        Device().CopyTexture(TextureID(1), TextureID(3));
        Complete();
        EXPECT_EQ((std::vector<std::string>{
                      "Metal: CopyTexture cannot be used with a subregion of a texture that has a PVRTC pixel format\n"}),
                  console.lines);
        EXPECT_EQ(before, Level(*large, 0));
    }
    ConsoleCapture console;
    Device().CopyTexture(TextureID(1), TextureID(2));
    Complete();
    EXPECT_TRUE(console.lines.empty());
    EXPECT_EQ(Level(*small, 0), Level(*same, 0));
}

TEST_F(MetalTextureCopyTest, CopyPairsOfDifferentFormats)
{
    Make(1, MTLPixelFormatRGBA8Unorm, 4, 4, 1, 1);
    Make(2, MTLPixelFormatBGRA8Unorm, 4, 4, 1, 2);
    MetalTextureCopyPair pair = GetCopyTexturePair(1, 2, false);
    EXPECT_EQ(IsMetalCopyCompatiblePixelFormat(MTLPixelFormatBGRA8Unorm), !pair.copyable);
    pair = GetCopyTexturePair(1, 2, true);
    EXPECT_TRUE(pair.copyable);
    ASSERT_NE(nullptr, pair.destination);
    EXPECT_EQ(MTLPixelFormatRGBA8Unorm, pair.destination->pixelFormat());
    EXPECT_EQ(0, GetCopyTexturePair(1, 77, false).sliceCount) << "no entry, no pair";
}

TEST_F(MetalTextureCopyTest, CopiesClampTheirMipCount)
{
    // From mip 2 of a 4-level source into a 4-level destination: two levels.
    std::shared_ptr<MTLTexture> source = Make(1, MTLPixelFormatRGBA8Unorm, 8, 8, 4, 3);
    std::shared_ptr<MTLTexture> destination = Make(2, MTLPixelFormatRGBA8Unorm, 8, 8, 4, 100);
    // A destination mip it does not have: nothing.
    Device().CopyTextureElement(TextureID(1), 0, 0, TextureID(2), 0, 4);
    Device().CopyTexture(TextureID(1), TextureID(2));
    Complete();
    for (uint32_t level = 0; level < 4; ++level)
        EXPECT_EQ(Level(*source, level), Level(*destination, level)) << level;
}

TEST_F(MetalTextureCopyTest, CopiesBetweenIncompatibleFormatsAreDrawn)
{
    MTLTextureDescriptor desc;
    desc.pixelFormat = MTLPixelFormatRGBA16Float;
    desc.width = desc.height = 8;
    desc.usage = MTLTextureUsageShaderRead | MTLTextureUsageRenderTarget;
    std::shared_ptr<MTLTexture> destination = MetalDevice().newTextureWithDescriptor(desc);
    Device().RegisterNativeTexture(TextureID(2), reinterpret_cast<intptr_t>(destination.get()), 2);
    Make(1, MTLPixelFormatRGBA8Unorm, 8, 8, 1, 7);
    ASSERT_FALSE(GetCopyTexturePair(1, 2, false).copyable);
    MetalDevice().ClearDrawRecords();
    Device().CopyTexture(TextureID(1), TextureID(2));
    const std::vector<MTLDrawRecord> draws = MetalDevice().GetDrawRecords();
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(MTLDrawRecord::kDrawIndexed, draws[0].kind);
    EXPECT_EQ(6u, draws[0].indexCount);
    EXPECT_EQ(0u, draws[0].pipelineKey.find("vprog/fshader c0=115 ")) << draws[0].pipelineKey;
    EXPECT_FALSE(Device().GetContext().IsRenderEncoderOpen());
}

TEST_F(MetalTextureCopyTest, BlitOfATextureIDFitsItsAspectAndClearsTheBars)
{
    MTLTextureDescriptor desc;
    desc.pixelFormat = MTLPixelFormatRGBA8Unorm;
    desc.width = desc.height = 1024;
    desc.usage = MTLTextureUsageShaderRead | MTLTextureUsageRenderTarget;
    std::shared_ptr<MTLTexture> destination = MetalDevice().newTextureWithDescriptor(desc);
    MTLTextureDescriptor wideDesc = desc;
    wideDesc.width = 1920;
    wideDesc.height = 1080;
    std::shared_ptr<MTLTexture> wide = MetalDevice().newTextureWithDescriptor(wideDesc);
    Device().RegisterNativeTexture(TextureID(1), reinterpret_cast<intptr_t>(wide.get()), 2);
    MTLTextureDescriptor squareDesc = desc;
    squareDesc.width = squareDesc.height = 512;
    std::shared_ptr<MTLTexture> square = MetalDevice().newTextureWithDescriptor(squareDesc);
    Device().RegisterNativeTexture(TextureID(2), reinterpret_cast<intptr_t>(square.get()), 2);
    MetalBuiltinShaders& shaders = GetBuiltinBlitShaders();
    ASSERT_TRUE(shaders.Create(destination));

    struct Case
    {
        uint32_t id;
        bool fitAspect;
        MTLViewport viewport;
        bool cleared;
    };
    const Case cases[] = {
        {1, true, {0, 224, 1024, 576, 0, 1}, true},
        {1, false, {0, 0, 1024, 1024, 0, 1}, false},
        {2, true, {0, 0, 1024, 1024, 0, 1}, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.id * 10 + test.fitAspect);
        std::fill(destination->LevelMemory(0, 0), destination->LevelMemory(0, 0) + destination->LevelBytes(0), uint8_t(0x55));
        MetalDevice().ClearDrawRecords();
        shaders.BlitTextureID(Device(), test.id, test.fitAspect);
        const std::vector<MTLDrawRecord> draws = MetalDevice().GetDrawRecords();
        ASSERT_EQ(1u, draws.size());
        EXPECT_EQ(test.viewport.originX, draws[0].viewport.originX);
        EXPECT_EQ(test.viewport.originY, draws[0].viewport.originY);
        EXPECT_EQ(test.viewport.width, draws[0].viewport.width);
        EXPECT_EQ(test.viewport.height, draws[0].viewport.height);
        Complete();
        // Draws are only recorded, so the clear of the bars shows everywhere.
        const uint8_t* corner = destination->LevelMemory(0, 0);
        const std::vector<uint8_t> expected = test.cleared ? std::vector<uint8_t>{0, 0, 0, 255} : std::vector<uint8_t>(4, 0x55);
        EXPECT_EQ(expected, std::vector<uint8_t>(corner, corner + 4));
    }

    // Unknown and out-of-range IDs draw nothing; the latter is reported.
    MetalDevice().ClearDrawRecords();
    ConsoleCapture console;
    shaders.BlitTextureID(Device(), 77, true);
    EXPECT_TRUE(console.lines.empty());
    shaders.BlitTextureID(Device(), 0x100000, true);
    ASSERT_EQ(1u, console.lines.size());
    EXPECT_EQ(0u, console.lines[0].find("Resource ID out of range in GetResource: 1048576 (max is 1048575)"));
    EXPECT_TRUE(MetalDevice().GetDrawRecords().empty());
    Device().UnregisterNativeTexture(TextureID(1));
    Device().UnregisterNativeTexture(TextureID(2));
}
