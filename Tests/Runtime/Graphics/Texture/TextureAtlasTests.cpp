/*
 * Checks how several textures are packed into one atlas and how a single mip level is read back as
 * 32-bit pixels. Each test makes its textures through the fixture, gives them a size and format
 * with InitTexture, then compares return values, log entries and output. The atlas tests read the
 * result from two places: the atlas texture for its size and bytes, and the rectangle array, which
 * has one entry per input, in input order, as fractions of the atlas.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Graphics/Texture/Texture2DScripting.h"
#include "Runtime/Graphics/Texture/TextureAtlas.h"
#include "Tests/Runtime/Graphics/Texture/TextureTestSupport.h"

TEST_F(TextureTest, PackTexturesDropsNonReadableInputs)
{
    Texture2D& atlas = NewTexture();
    Texture2D& hidden = NewTexture();
    Texture2D& shown = NewTexture();
    ASSERT_TRUE(hidden.InitTexture(16, 16, kTexFormatRGBA32));
    ASSERT_TRUE(shown.InitTexture(16, 16, kTexFormatRGBA32));
    // Only one input loses the flag, so there is still something to pack and the call returns true
    // with a logged message.
    hidden.SetIsReadable(false);
    Texture2D* inputs[] = {&hidden, &shown, &shown};
    AtlasRect rects[3];
    ASSERT_TRUE(PackTexturesFromScript(atlas, 3, inputs, rects, 0, 2048, false));
    EXPECT_EQ(1u, CountLogged("Texture atlas needs textures to have Readable flag set!"));
    // A dropped input keeps its slot as an all-zero rectangle, so the indices of the other inputs
    // do not shift.
    EXPECT_EQ(0.0f, rects[0].x);
    EXPECT_EQ(0.0f, rects[0].y);
    EXPECT_EQ(0.0f, rects[0].width);
    EXPECT_EQ(0.0f, rects[0].height);
    // The readable one alone fills the atlas, and its duplicate shares its place.
    EXPECT_EQ(16, atlas.GetDataWidth());
    EXPECT_EQ(1.0f, rects[1].width);
    EXPECT_EQ(1.0f, rects[1].height);
    EXPECT_EQ(rects[1].x, rects[2].x);
    EXPECT_EQ(rects[1].width, rects[2].width);
}

TEST_F(TextureTest, FourEqualTexturesPackIntoTheQuartersOfOneAtlas)
{
    Texture2D& atlas = NewTexture();
    Texture2D* inputs[4];
    for (Texture2D*& input : inputs)
    {
        input = &NewTexture();
        ASSERT_TRUE(input->InitTexture(256, 256, kTexFormatRGBA32));
    }
    AtlasRect rects[4];
    ASSERT_TRUE(PackTexturesFromScript(atlas, 4, inputs, rects, 0, 2048, false));
    EXPECT_EQ(512, atlas.GetDataWidth());
    EXPECT_EQ(512, atlas.GetDataHeight());
    int quarters = 0;
    for (const AtlasRect& rect : rects)
    {
        EXPECT_EQ(0.5f, rect.width);
        EXPECT_EQ(0.5f, rect.height);
        // Each corner sets its own bit: x and y are 0 or 0.5, so (0.5, 0) sets bit 1 and (0.5,
        // 0.5) sets bit 3. The sum 15 means that all four quarters are taken and none twice.
        quarters |= 1 << (int(rect.x * 2) + 2 * int(rect.y * 2));
    }
    EXPECT_EQ(15, quarters);
}

TEST_F(TextureTest, GetPixels32RefusesAMipLevelOutsideTheChain)
{
    Texture2D& texture = NewTexture();
    ASSERT_TRUE(texture.InitTexture(8, 8, kTexFormatRGBA32, kTextureCreateMipChain));
    ASSERT_EQ(4, texture.GetMipmapCount());
    dynamic_array<ColorRGBA32> pixels(kMemTempAlloc);
    // The levels are 8, 4, 2 and 1 pixels wide, so index 3 is the last one and 4 is the first
    // outside the chain.
    EXPECT_FALSE(Texture2DScripting::GetPixels32(texture, 4, pixels));
    EXPECT_EQ(1u, CountLogged("GetPixels32 failed: invalid miplevel, must be between 0 and 4"));
    EXPECT_TRUE(pixels.empty());
    ASSERT_TRUE(Texture2DScripting::GetPixels32(texture, 3, pixels));
    EXPECT_EQ(1u, pixels.size());
}

// DXT1 and DXT5 inputs share a DXT5 atlas: DXT5 blocks are copied, DXT1 blocks gain an opaque alpha half.
TEST_F(TextureTest, DXT1AndDXT5TexturesPackIntoADXT5Atlas)
{
    Texture2D& atlas = NewTexture();
    Texture2D& dxt1 = NewTexture();
    Texture2D& dxt5 = NewTexture();
    ASSERT_TRUE(dxt1.InitTexture(8, 8, kTexFormatDXT1));
    ASSERT_TRUE(dxt5.InitTexture(8, 8, kTexFormatDXT5));
    uint8_t* dxt1Blocks = dxt1.GetWritableImageData(0);
    uint8_t* dxt5Blocks = dxt5.GetWritableImageData(0);
    // An 8x8 image is 2x2 blocks, of 8 bytes in DXT1 and 16 in DXT5. The values 1 to 32 and 100 to
    // 163 do not overlap, so a block from the wrong input or position is noticed.
    for (int i = 0; i < 32; ++i)
        dxt1Blocks[i] = static_cast<uint8_t>(i + 1);
    for (int i = 0; i < 64; ++i)
        dxt5Blocks[i] = static_cast<uint8_t>(100 + i);
    Texture2D* inputs[] = {&dxt1, &dxt5};
    AtlasRect rects[2];
    ASSERT_TRUE(PackTexturesFromScript(atlas, 2, inputs, rects, 0, 2048, false));
    ASSERT_EQ(kTexFormatDXT5, atlas.GetTextureFormat());
    ASSERT_EQ(16, atlas.GetDataWidth());
    ASSERT_EQ(8, atlas.GetDataHeight());
    const uint8_t* atlasBlocks = atlas.GetTextureData()->GetData();
    const int32_t blocksPerRow = 4;
    for (int input = 0; input < 2; ++input)
    {
        // From a fraction to a block index: x = 0.5 is pixel 8 of 16, which is block column 2. The
        // packer may place the inputs in either order.
        const int32_t column = static_cast<int32_t>(rects[input].x * 16) / 4;
        const int32_t row = static_cast<int32_t>(rects[input].y * 8) / 4;
        for (int32_t by = 0; by < 2; ++by)
            for (int32_t bx = 0; bx < 2; ++bx)
            {
                SCOPED_TRACE(testing::Message() << "input " << input << " block " << bx << "," << by);
                // With column 2, row 0 and bx = by = 1 this is block (0 + 1) * 4 + 2 + 1 = 7, at
                // byte 112.
                const uint8_t* block = atlasBlocks + ((row + by) * blocksPerRow + column + bx) * 16;
                const int32_t index = by * 2 + bx;
                if (input == 0)
                {
                    // In DXT5 the first 8 bytes hold alpha. With both end points 255 and every
                    // index 7, each pixel decodes to 255; the colour half after it has the layout
                    // of a DXT1 block.
                    for (int i = 0; i < 8; ++i)
                        ASSERT_EQ(0xFF, block[i]);
                    ASSERT_EQ(0, std::memcmp(block + 8, dxt1Blocks + index * 8, 8));
                }
                else
                    ASSERT_EQ(0, std::memcmp(block, dxt5Blocks + index * 16, 16));
            }
    }
}
