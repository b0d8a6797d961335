/*
 * Pins the format tables: byte sizes of one image level, the format predicates, and the packed
 * records that say where each channel sits in a pixel. Many formats are given as bare numbers cast
 * to the enum, which lets the tests reach values that the predicates reject. The last test ties
 * the two sources of pixel size together, so a change to a format's size has to reach both.
 */
#include <gtest/gtest.h>
#include "Runtime/Graphics/Format/ImagePixelFormatDesc.h"
#include "Runtime/Graphics/Format/TextureFormat.h"

namespace
{
TEST(TextureFormatTest, ImageSizesOfOneLevel)
{
    struct Case
    {
        int width, height;
        TextureFormat format;
        int bytes;
    };
    // Block formats round each side up to whole blocks: 6x6 in ETC_RGB4 is 2 x 2 blocks of 8
    // bytes, 32. PVRTC also needs at least two blocks a side, so 4x4 in RGBA4 takes 32 bytes
    // rather than 8. Uncompressed formats multiply out, as 3 * 2 * 16 = 96 for RGBAFloat.
    const Case cases[] = {
        {1, 1, kTexFormatDXT1, 8},
        {5, 5, kTexFormatASTC_RGB_5x5, 16},
        {17, 9, kTexFormatPVRTC_RGB2, 72}, // ceil(9/4) = 3 rows of 24 bytes
        {4, 4, kTexFormatPVRTC_RGBA4, 32},
        {6, 6, kTexFormatETC_RGB4, 32},
        {6, 6, kTexFormatETC2_RGBA8, 64},
        {13, 13, kTexFormatASTC_RGBA_12x12, 64},
        {11, 10, kTexFormatASTC_RGB_10x10, 32},
        {9, 9, kTexFormatASTC_RGBA_8x8, 64},
        {3, 2, kTexFormatYUY2, 12},
        {3, 2, kTexFormatRGBAFloat, 96},
        {3, 2, kTexFormatARGB1555, 12},
        {0, 5, kTexFormatRGBA32, 0},
        {64, 64, kTexFormatDXT1Crunched, 0}, // measured by its decoded format
        {64, 64, kTexFormatETC2_RGBA8Crunched, 0},
        {8, 8, kTexFormatETC_RGB4_3DS, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.bytes)
            << c.width << "x" << c.height << " format " << c.format;
}

TEST(TextureFormatTest, FormatClasses)
{
    // 34 and 35, 40 and 41, 59 to 62, and 65 and 66 straddle the edges between accepted and
    // rejected values, so a range check that is off by one fails here.
    for (int f : {35, 40, 60, 61, 66, 0, 1000, 1001, 1002})
        EXPECT_FALSE(IsValidTextureFormat(static_cast<TextureFormat>(f))) << f;
    for (int f : {34, 41, 59, 62, 65, 1})
        EXPECT_TRUE(IsValidTextureFormat(static_cast<TextureFormat>(f))) << f;

    // Minimum mip size is separate from alignment: PVRTC reports 8 pixels at 4 bits and 16 at 2
    // bits a pixel, two blocks wide in both cases, yet its alignment is 1.
    EXPECT_EQ(GetTextureFormatBlockAlignment(kTexFormatPVRTC_RGB4), 1);
    EXPECT_EQ(GetTextureFormatMinimumMipSize(kTexFormatPVRTC_RGB4), 8);
    EXPECT_EQ(GetTextureFormatBlockAlignment(kTexFormatASTC_RGB_4x4), 1);
    EXPECT_EQ(GetTextureFormatMinimumMipSize(kTexFormatASTC_RGB_4x4), 1);
    EXPECT_EQ(GetTextureFormatBlockAlignment(kTexFormatETC2_RGBA8Crunched), 4);
    EXPECT_EQ(GetTextureFormatMinimumMipSize(kTexFormatPVRTC_RGBA2), 16);

    EXPECT_TRUE(IsReadPixelsCompatibleFormat(kTexFormatRGB565, 11));
    EXPECT_FALSE(IsReadPixelsCompatibleFormat(kTexFormatRGB565, 17));
    EXPECT_FALSE(IsReadPixelsCompatibleFormat(kTexFormatBGRA32, 8));
    EXPECT_TRUE(IsReadPixelsCompatibleFormat(kTexFormatRG16, 0));

    // A format that is not crunched maps to itself, so callers need not test for crunching first.
    EXPECT_EQ(GetCrunchBaseFormat(kTexFormatETC2_RGBA8), kTexFormatETC2_RGBA8);
    EXPECT_EQ(GetCrunchBaseFormat(kTexFormatETC2_RGBA8Crunched), kTexFormatETC2_RGBA8);
    EXPECT_EQ(GetCrunchBaseFormat(kTexFormatDXT1Crunched), kTexFormatDXT1);

    // Each listed format is tested, and the total over the enum range must equal the list's
    // length. Together these catch a format that gains alpha as well as one that loses it, so a
    // new alpha format must be added here.
    const int alphaFormats[] = {1, 2, 4, 5, 6, 11, 12, 13, 14, 17, 20, 25, 29, 31, 33, 46, 47, 54, 55, 56, 57, 58, 59, 65};
    int alphaCount = 0;
    for (int f = 0; f < kTexFormatTotalCount; ++f)
        alphaCount += HasAlphaTextureFormat(static_cast<TextureFormat>(f)) ? 1 : 0;
    for (int f : alphaFormats)
        EXPECT_TRUE(HasAlphaTextureFormat(static_cast<TextureFormat>(f))) << f;
    EXPECT_EQ(alphaCount, static_cast<int>(sizeof(alphaFormats) / sizeof(alphaFormats[0])));

    for (int f : {6, 15, 16, 17, 18, 19, 20, 22, 23, 24})
        EXPECT_TRUE(IsHDRTextureFormat(static_cast<TextureFormat>(f))) << f;
    EXPECT_FALSE(IsHDRTextureFormat(kTexFormatRGBA32));
    EXPECT_TRUE(IsValidImageFormat(1, 1, kTexFormatABGR32));
    EXPECT_TRUE(IsValidImageFormat(1, 1, kTexFormatARGB1555));
    EXPECT_FALSE(IsValidImageFormat(1, 1, kTexFormatL8)); // the luminance layout is for conversion only
    EXPECT_FALSE(IsValidImageFormat(1, 1, kTexFormatDXT1));
    EXPECT_FALSE(IsValidImageFormat(0, 1, kTexFormatRGBA32));
    EXPECT_EQ(GetTextureDataPadding(kTexFormatDXT5), 0);
    EXPECT_EQ(GetTextureDataPadding(kTexFormatRGBAHalf), 8);
    EXPECT_EQ(GetBytesPerPixel(kTexFormatL8), 1);
    EXPECT_EQ(GetBytesPerPixel(static_cast<TextureFormat>(99)), 0);

    EXPECT_TRUE(IsDepthRenderTextureFormat(kRTFormatShadowmap));
    EXPECT_FALSE(IsDepthRenderTextureFormat(kRTFormatARGB32));
    EXPECT_TRUE(IsFloatRenderTextureFormat(kRTFormatRGB111110Float));
    EXPECT_FALSE(IsFloatRenderTextureFormat(kRTFormatARGB64));
}

TEST(ImagePixelFormatDescTest, RecordsPackTheirLayout)
{
    // Alpha8, every format without its own record, and block formats share the one-byte alpha record.
    for (int f : {1, 10, 1001, 47, 500})
    {
        const ImagePixelFormatDesc& d = GetImagePixelFormatDesc(static_cast<TextureFormat>(f));
        EXPECT_EQ(d.GetBytesPerPixel(), 1) << f;
        EXPECT_EQ(d.GetMask(ImagePixelFormatDesc::kChannelA), 0xFFu) << f;
        EXPECT_EQ(d.GetMask(ImagePixelFormatDesc::kChannelR), 0u) << f;
    }
    const ImagePixelFormatDesc& argb1555 = GetImagePixelFormatDesc(kTexFormatARGB1555);
    // word0 holds the 2 bytes per pixel from bit 3 and the alpha, red and green widths 1, 5 and 5
    // from bits 13, 18 and 23. word1 holds the blue width in its low bits, then the shifts 15, 10
    // and 5 from bits 10, 15 and 20; blue's shift of 0 adds nothing.
    EXPECT_EQ(argb1555.word0, 1u | (2u << 3) | (1u << 13) | (5u << 18) | (5u << 23));
    EXPECT_EQ(argb1555.word1, 5u | (15u << 10) | (10u << 15) | (5u << 20));
    EXPECT_EQ(argb1555.GetMask(ImagePixelFormatDesc::kChannelR), 0x7C00u);

    const ImagePixelFormatDesc& argb = GetImagePixelFormatDesc(kTexFormatARGB32);
    EXPECT_EQ(argb.GetType(), ImagePixelFormatDesc::kTypeInteger);
    // Bytes lie in memory as A, R, G, B, so in a little-endian word blue, the last byte, starts at
    // bit 24.
    EXPECT_EQ(argb.GetShift(ImagePixelFormatDesc::kChannelB), 24);
    EXPECT_EQ(argb.GetMask(ImagePixelFormatDesc::kChannelG), 0xFF0000u);

    const ImagePixelFormatDesc& half = GetImagePixelFormatDesc(kTexFormatRGBAHalf);
    EXPECT_EQ(half.GetType(), ImagePixelFormatDesc::kTypeHalf);
    EXPECT_EQ(half.GetBytesPerPixel(), 8);
    // For half floats the shift is a channel index, not a bit position: alpha is the fourth
    // channel, index 3.
    EXPECT_EQ(half.GetShift(ImagePixelFormatDesc::kChannelA), 3);

    const ImagePixelFormatDesc& r16 = GetImagePixelFormatDesc(kTexFormatR16);
    EXPECT_EQ(r16.GetBitCount(ImagePixelFormatDesc::kChannelR), 16);
    EXPECT_EQ(GetImagePixelFormatDesc(kTexFormatYUY2).GetType(), ImagePixelFormatDesc::kTypeNone);
    EXPECT_EQ(GetImagePixelFormatDesc(kTexFormatYUY2).GetBytesPerPixel(), 2);
    EXPECT_EQ(GetImagePixelFormatDesc(kTexFormatRGBFloat).GetBytesPerPixel(), 12);
}

// The descriptor and the bytes-per-pixel table agree on every format the image code handles.
TEST(ImagePixelFormatDescTest, BytesAgreeWithTheFormatTable)
{
    for (int f : {2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 62, 63, 1000, 1002})
        EXPECT_EQ(GetImagePixelFormatDesc(static_cast<TextureFormat>(f)).GetBytesPerPixel(),
                  GetBytesPerPixel(static_cast<TextureFormat>(f)))
            << f;
}
} // namespace
