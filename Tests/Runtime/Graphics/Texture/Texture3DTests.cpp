/*
 * Covers volume textures and 2D texture arrays, with cube map arrays joining for the mip test.
 * Sizes are worked out by hand from the layout and compared with what the objects report, and
 * refusals are matched by their logged text. The array limits in the graphics caps must be raised
 * before an array is created, or creation itself is refused. Stored bodies are altered a byte at a
 * time, so that one field disagrees with the data.
 */
#include <gtest/gtest.h>
#include <functional>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"

TEST_F(TextureTest, VolumeAndArrayInitTextureRefusals)
{
    struct Case
    {
        bool volume;
        int32_t width, height, depth, npotSupport;
        TextureFormat format;
        const char* error;
        // Rows that leave this out get 256 slices; only the unsupported-device row sets it.
        int32_t arraySlices = 256;
    };
    // The 100 x 100 x 100 row breaks two rules, size and compression, and expects the size
    // message, which fixes the order of the checks. DXT1 is refused for a volume but accepted for
    // an array, as the last row shows.
    const Case cases[] = {
        {true, 4096, 1, 1, 2, kTexFormatARGB32,
         "Texture3D has out of range width / height / depth (4096x1x1, max allowed 2048)"},
        {true, 100, 100, 100, 0, kTexFormatDXT1, "NPOT Texture3D is not supported (100x100x100)"},
        {true, 4, 4, 4, 2, kTexFormatDXT1, "Texture3D does not support compressed formats (format 10)"},
        {false, 4, 4, 0, 2, kTexFormatRGBA32, "Texture2DArray has out of range depth (got 0 max supported 256)"},
        {false, 4, 4, 2, 2, kTexFormatRGBA32, "Texture2DArray is not supported on this platform/GPU", 1},
        {false, 4, 4, 2, 2, kTexFormatDXT1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.depth);
        GetGraphicsCapsForUpdate().npotSupport = c.npotSupport;
        // Both caps are written for every row, because a value such as the single slice would
        // otherwise carry over to the next one.
        GetGraphicsCapsForUpdate().maxTextureArraySlices = c.arraySlices;
        // The cast gives both branches the common base type. InitTexture is then called through
        // the derived type, so those casts must follow the same flag.
        Texture& texture = c.volume ? static_cast<Texture&>(NewObject<Texture3D>()) : NewObject<Texture2DArray>();
        const size_t logged = m_Log.Entries().size();
        const bool accepted =
            c.volume ? static_cast<Texture3D&>(texture).InitTexture(c.width, c.height, c.depth, c.format, false)
                     : static_cast<Texture2DArray&>(texture).InitTexture(c.width, c.height, c.depth, c.format, false);
        EXPECT_EQ(c.error == nullptr, accepted);
        if (c.error != nullptr)
        {
            ASSERT_EQ(logged + 1, m_Log.Entries().size());
            EXPECT_EQ(c.error, m_Log.Entries().back().message);
            EXPECT_EQ(0, texture.GetDataWidth());
        }
        DeleteObject(&texture);
    }
}

TEST_F(TextureTest, FreshVolumeAndArrayBlocksHoldTheirFillAndSizes)
{
    GetGraphicsCapsForUpdate().maxTextureArraySlices = 16;
    Texture3D& volume = NewObject<Texture3D>();
    ASSERT_TRUE(volume.InitTexture(64, 64, 64, kTexFormatRGBA32, false));
    EXPECT_EQ(1048576u, volume.GetDataSize());
    // The data ends at 64 * 64 * 64 * 4 = 1048576, so this index is the fourth byte past it: the
    // block is larger than GetDataSize reports, and the fill reaches that far.
    EXPECT_EQ(0xCD, volume.GetData()[1048579]);
    ASSERT_TRUE(volume.InitTexture(64, 64, 64, kTexFormatRGBA32, true));
    EXPECT_EQ(7, volume.GetMipmapCount());
    // Halving three sides divides the voxels by 8 at each of the 7 levels, from 64 down to 1; a
    // voxel takes 4 bytes.
    EXPECT_EQ(4u * (262144u + 32768u + 4096u + 512u + 64u + 8u + 1u), volume.GetDataSize());

    Texture2DArray& array = NewObject<Texture2DArray>();
    ASSERT_TRUE(array.InitTexture(4, 4, 3, kTexFormatRGBA32, true));
    // A slice carries its own mip chain: 84 bytes here, 252 for three slices.
    EXPECT_EQ(4u * (16u + 4u + 1u), array.GetSliceSize());
    ASSERT_EQ(3u * array.GetSliceSize(), array.GetDataSize());
    for (uint64_t i = 0; i < array.GetDataSize(); ++i)
        ASSERT_EQ(0xFF, array.GetData()[i]);
}

// A stored array whose image data does not cover its slices is refused; the untouched body loads.
TEST_F(TextureTest, ArrayLoadingRefusesImageDataShorterThanItsSlices)
{
    // Sixteen slices leave room for the patched depth of 4, so the refusal comes from the data and
    // not from the limit.
    GetGraphicsCapsForUpdate().maxTextureArraySlices = 16;
    Texture2DArray& source = NewObject<Texture2DArray>();
    ASSERT_TRUE(source.InitTexture(4, 4, 3, kTexFormatRGBA32, false));
    const std::vector<uint8_t> stored = MakeObjectBody(source).bytes;
    // Name, fallback, downscale, width, height, then depth.
    std::vector<uint8_t> deeper = stored;
    // Changes the low byte of the depth from 3 to 4. Four slices of 4 * 4 * 4 = 64 bytes need 256,
    // and the body still holds 192.
    deeper[20] = 4;
    Texture2DArray& refused = NewObject<Texture2DArray>();
    StoredBytes(deeper).ReadBinary(refused);
    EXPECT_EQ(nullptr, refused.GetData());
    EXPECT_EQ(1u, CountLogged("Texture2DArray image data holds 192 bytes, its layout needs 256"));
    // "m_DataSize" gives the slice size the upload sends: one that names more than the block is refused.
    std::vector<uint8_t> larger = stored;
    // Byte 33 is the second byte of the integer at 32, so setting it to 1 adds 256: 192 becomes
    // 448.
    larger[33] = 1;
    Texture2DArray& oversized = NewObject<Texture2DArray>();
    StoredBytes(larger).ReadBinary(oversized);
    EXPECT_EQ(nullptr, oversized.GetData());
    // The slice size is dropped along with the pixels, so no size is left without a block behind
    // it.
    EXPECT_EQ(0u, oversized.GetSliceSize());
    EXPECT_EQ(1u, CountLogged("Texture2DArray stores a data size of 448 bytes, its layout needs 192"));
    Texture2DArray& loaded = NewObject<Texture2DArray>();
    StoredBytes(stored).ReadBinary(loaded);
    ASSERT_NE(nullptr, loaded.GetData());
    EXPECT_EQ(64u, loaded.GetSliceSize());
}

// Block formats have no CPU mip generator: the arrays say so and leave their pixels as they were.
TEST_F(TextureTest, ArraysOfCompressedFormatsRefuseToRebuildMips)
{
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    caps.maxTextureArraySlices = 16;
    caps.shaderCaps |= kShaderCapsCubeArray;
    Texture2DArray& array = NewObject<Texture2DArray>();
    ASSERT_TRUE(array.InitTexture(8, 8, 2, kTexFormatDXT1, true));
    CubemapArray& cubes = NewObject<CubemapArray>();
    ASSERT_TRUE(cubes.InitTexture(8, 8, 1, kTexFormatDXT1, true));
    struct Case
    {
        uint8_t* data;
        uint64_t size;
        // Lets one loop drive two classes whose rebuild methods have different names. The lambdas
        // hold references, so both arrays must outlive the table.
        std::function<void()> rebuild;
        const char* error;
    };
    const Case cases[] = {
        {array.GetData(), array.GetDataSize(), [&] { array.RebuildMipMap(); },
         "Rebuilding mipmaps of compressed 2DArray textures is not supported"},
        {cubes.GetData(), cubes.GetDataSize(), [&] { cubes.RebuildMipMaps(); },
         "Rebuilding mipmaps of compressed CubemapArray textures is not supported"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        ASSERT_NE(nullptr, c.data);
        // Replaces the fresh contents with a varying pattern, so that a rebuilt level would differ
        // from what the loop after the call expects.
        for (uint64_t i = 0; i < c.size; ++i)
            c.data[i] = static_cast<uint8_t>(i * 3);
        c.rebuild();
        EXPECT_EQ(1u, CountLogged(c.error));
        for (uint64_t i = 0; i < c.size; ++i)
            ASSERT_EQ(static_cast<uint8_t>(i * 3), c.data[i]) << i;
    }
}
