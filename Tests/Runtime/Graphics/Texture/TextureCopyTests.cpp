/*
 * Checks whole and partial texture copies and the refusals of the converting copy. A successful
 * copy has to act twice, once as a single call on the recording device and once on the readable
 * pixels in memory, so the tests look at both. Sources and destinations are filled with different
 * byte patterns first, and the recorded calls are cleared just before the copy so that set-up
 * calls are not counted. Refused calls are judged by their return value and the exact message.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/TextureCopy.h"
#include "Tests/Runtime/Graphics/Texture/TextureTestSupport.h"

namespace
{
// Every byte of image i holds seed + i + its offset, so that faces and positions differ.
void FillImages(Texture2D& texture, uint8_t seed)
{
    // Needs a texture that InitTexture has already given its data. The sum wraps at 256: with seed
    // 7, byte 3 of image 2 is 7 + 62 + 3 = 72.
    const TextureData& data = *texture.GetTextureData();
    for (int32_t image = 0; image < data.GetImageCount(); ++image)
    {
        uint8_t* bytes = texture.GetWritableImageData(image);
        for (uint64_t i = 0; i < data.GetImageSize(); ++i)
            bytes[i] = static_cast<uint8_t>(seed + image * 31 + i);
    }
}

// Takes the images as one contiguous run, so a cubemap gives its faces one after another in a
// single vector. It is a copy, and stays as it is when the texture changes later.
std::vector<uint8_t> AllImages(const Texture2D& texture)
{
    const TextureData& data = *texture.GetTextureData();
    return std::vector<uint8_t>(data.GetData(), data.GetData() + data.GetImageSize() * data.GetImageCount());
}
} // namespace

TEST_F(TextureTest, CopyTextureRefusesMismatchingSizes)
{
    Texture2D& src = NewTexture();
    Texture2D& dst = NewTexture();
    ASSERT_TRUE(src.InitTexture(8, 8, kTexFormatRGBA32));
    ASSERT_TRUE(dst.InitTexture(8, 4, kTexFormatRGBA32));
    m_Device.ClearCalls();
    EXPECT_FALSE(CopyTexture(&src, &dst));
    EXPECT_EQ(1u, CountLogged("Graphics.CopyTexture called with mismatching texture sizes (src 8x8x1 dst 8x4x1)"));
    // The sizes are compared before the device is asked for anything, so a refusal leaves no trace
    // there.
    EXPECT_EQ(0u, m_Device.CountCalls("CopyTexture"));
}

TEST_F(TextureTest, RegionCopyChangesOnlyTheRectangleOfTheReadablePixels)
{
    Texture2D& src = NewTexture();
    Texture2D& dst = NewTexture();
    ASSERT_TRUE(src.InitTexture(8, 8, kTexFormatRGBA32));
    ASSERT_TRUE(dst.InitTexture(8, 8, kTexFormatRGBA32));
    FillImages(src, 1);
    FillImages(dst, 100);
    // The snapshot must be taken before the copy, as it is the reference for every pixel outside
    // the rectangle.
    const std::vector<uint8_t> before = AllImages(dst);
    m_Device.ClearCalls();
    // A rectangle 3 wide and 2 high at (2, 3) in the source goes to (4, 1) in the destination.
    ASSERT_TRUE(CopyTextureRegion(&src, 0, 0, 2, 3, 3, 2, &dst, 0, 0, 4, 1));
    EXPECT_EQ(1u, m_Device.CountCalls("CopyTextureRegion"));
    const std::vector<uint8_t> source = AllImages(src);
    const std::vector<uint8_t> after = AllImages(dst);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
        {
            const bool inside = x >= 4 && x < 7 && y >= 1 && y < 3;
            const size_t at = static_cast<size_t>(y * 8 + x) * 4;
            // Undoes the shift between the rectangles: destination pixel (5, 2) comes from source
            // pixel (3, 4), at byte (4 * 8 + 3) * 4 = 140.
            const size_t from = static_cast<size_t>((y - 1 + 3) * 8 + (x - 4 + 2)) * 4;
            ASSERT_EQ(0, std::memcmp(after.data() + at, (inside ? source.data() + from : before.data() + at), 4))
                << x << "," << y;
        }
}

TEST_F(TextureTest, WholeCubemapCopyCopiesAllSixFaces)
{
    Cubemap& src = NewObject<Cubemap>();
    Cubemap& dst = NewObject<Cubemap>();
    ASSERT_TRUE(src.InitTexture(4, 4, kTexFormatRGBA32));
    ASSERT_TRUE(dst.InitTexture(4, 4, kTexFormatRGBA32));
    // At equal offsets the two fills differ by 193 in every byte, so a face that was not copied
    // cannot pass the comparison.
    FillImages(src, 7);
    FillImages(dst, 200);
    m_Device.ClearCalls();
    ASSERT_TRUE(CopyTexture(&src, &dst));
    EXPECT_EQ(1u, m_Device.CountCalls("CopyTexture"));
    EXPECT_EQ(AllImages(src), AllImages(dst));
}

TEST_F(TextureTest, ConvertTextureRefusesWhatItCannotDraw)
{
    Texture2D& plain = NewTexture();
    Texture2D& compressed = NewTexture();
    Texture2D& withoutRenderFormat = NewTexture();
    Cubemap& cube = NewObject<Cubemap>();
    ASSERT_TRUE(plain.InitTexture(4, 4, kTexFormatRGBA32));
    ASSERT_TRUE(compressed.InitTexture(4, 4, kTexFormatDXT1));
    ASSERT_TRUE(withoutRenderFormat.InitTexture(4, 4, kTexFormatRGB24));
    ASSERT_TRUE(cube.InitTexture(4, 4, kTexFormatRGBA32));
    // Every format can be rendered into, so that only the listed destination formats are refused.
    for (uint32_t& usage : GetGraphicsCapsForUpdate().formatUsage)
        usage |= 1u << 3;
    struct Case
    {
        uint32_t copySupport;
        Texture* src;
        Texture* dst;
        const char* error;
    };
    // The message carries the number of the destination format, 10 for DXT1 and 3 for RGB24, or
    // the two texture dimensions, 4 for the cube and 2 for the plain texture. The support value 0
    // fails the first check, while 16 lets the call reach the later ones.
    const Case cases[] = {
        {0, &plain, &cube, "Graphics.ConvertTexture is not supported on the target device."},
        {16, &plain, &compressed,
         "Unsupported destination format in Graphics.ConvertTexture (10). This is likely because the device does not "
         "support this format as a rendertarget format."},
        {16, &plain, &withoutRenderFormat,
         "Unsupported destination format in Graphics.ConvertTexture (3). This is likely because the device does not "
         "support this format as a rendertarget format."},
        {16, &cube, &plain,
         "Graphics.ConvertTexture called with unsupported source and destination texture types (src=4 dst=2)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        GetGraphicsCapsForUpdate().copyTextureSupport = c.copySupport;
        const size_t logged = m_Log.Entries().size();
        EXPECT_FALSE(ConvertTexture(c.src, 0, c.dst, 0));
        // Exactly one message per refusal: a second failing check must not log as well.
        ASSERT_EQ(logged + 1, m_Log.Entries().size());
        EXPECT_EQ(c.error, m_Log.Entries().back().message);
    }
}
