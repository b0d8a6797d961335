#include "Tests/Platform/Metal/MetalTestFixture.h"

#include <cstring>
#include <vector>

TEST_F(MetalTest, ViewSharesTheTextureMemoryInAnotherFormat)
{
    std::shared_ptr<MTLTexture> texture = NewTexture(MTLPixelFormatRGBA8Unorm, 4, 4);
    std::shared_ptr<MTLTexture> view = texture->newTextureViewWithPixelFormat(MTLPixelFormatBGRA8Unorm);
    ASSERT_TRUE(view != nullptr);
    EXPECT_EQ(texture.get(), view->parentTexture());
    EXPECT_EQ(MTLPixelFormatBGRA8Unorm, view->pixelFormat());

    const std::vector<uint8_t> pixels(64, 0x3C);
    MTLRegion region;
    region.size = {4, 4, 1};
    view->replaceRegion(region, 0, pixels.data(), 16);
    std::vector<uint8_t> read(64);
    texture->getBytes(read.data(), 16, region, 0);
    EXPECT_EQ(pixels, read);
}

TEST_F(MetalTest, ViewOfLevelsAndSlicesStartsAtItsFirstLevel)
{
    std::shared_ptr<MTLTexture> texture = NewTexture(MTLPixelFormatRGBA8Unorm, 8, 8, 3);
    MTLRange levels, slices;
    levels.location = 1;
    levels.length = 2;
    slices.length = 1;
    std::shared_ptr<MTLTexture> view =
        texture->newTextureViewWithPixelFormat(MTLPixelFormatRGBA8Unorm, MTLTextureType2D, levels, slices);
    ASSERT_TRUE(view != nullptr);
    EXPECT_EQ(4u, view->width());
    EXPECT_EQ(2u, view->mipmapLevelCount());
    EXPECT_EQ(texture->LevelMemory(1, 0), view->LevelMemory(0, 0));
    EXPECT_EQ(texture->LevelMemory(2, 0), view->LevelMemory(1, 0));
    EXPECT_EQ(nullptr, view->LevelMemory(2, 0));
}

TEST_F(MetalTest, ViewsThatDoNotFitAreRefused)
{
    std::shared_ptr<MTLTexture> texture = NewTexture(MTLPixelFormatRGBA8Unorm, 4, 4, 2);
    struct Case
    {
        MTLPixelFormat format;
        size_t levelStart, levelCount;
    };
    const Case cases[] = {{MTLPixelFormatR8Unorm, 0, 2}, {MTLPixelFormatRGBA8Unorm, 1, 2}, {MTLPixelFormatRGBA8Unorm, 0, 0}};
    for (const Case& c : cases)
    {
        MTLRange levels, slices;
        levels.location = c.levelStart;
        levels.length = c.levelCount;
        slices.length = 1;
        EXPECT_EQ(nullptr, texture->newTextureViewWithPixelFormat(c.format, MTLTextureType2D, levels, slices));
        EXPECT_EQ(1u, TakeMessages().size());
    }
}
