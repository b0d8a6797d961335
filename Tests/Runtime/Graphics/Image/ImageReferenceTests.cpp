/*
 * Covers image views and owning buffers, resampling between sizes and formats, mip chains,
 * block-compressed copies and the decode constants for textures. Most expectations are exact
 * bytes, offsets or pointers, worked out from pixel and block sizes. Filtered results get a small
 * tolerance instead. Tests depend on nothing from one another; those that expect a warning open a
 * TestLogRecorder before the call.
 */
#include <cmath>
#include "Runtime/Graphics/Format/FloatPixelEncodings.h"
#include "Runtime/Graphics/Image/CompressedImageHelpers.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageMipMaps.h"
#include "Runtime/Graphics/Image/ImageResample.h"
#include "Runtime/Graphics/Image/TextureDecodeValues.h"
#include "Tests/Runtime/Graphics/Image/ImageTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// A view of a block-compressed format is invalid, and a blit with an invalid side does nothing.
// Both directions are tried, so neither the pixel buffer nor the bytes under the invalid view may
// change.
TEST(ImageReferenceTest, BlockFormatsKeepNoPixels)
{
    uint8_t bytes[64] = {};
    ImageReference dxt(4, 4, 8, kTexFormatDXT1, bytes);
    EXPECT_FALSE(dxt.IsValid());
    ImageBuffer rgba(4, 4, kTexFormatRGBA32);
    std::memset(rgba.GetImageData(), 1, 64);
    rgba.BlitImage(dxt);
    dxt.BlitImage(rgba);
    EXPECT_EQ(rgba.GetImageData()[63], 1);
    EXPECT_EQ(bytes[0], 0);
    // A zero width makes a view invalid even with a good format and pointer.
    EXPECT_FALSE(ImageReference(0, 4, 16, kTexFormatRGBA32, bytes).IsValid());
    EXPECT_TRUE(ImageReference(1, 1, 4, kTexFormatABGR32, bytes).IsValid());
}

// Clipping returns a view into the same memory, so nothing is copied and the image must outlive
// the view.
TEST(ImageReferenceTest, ClipImage)
{
    ImageBuffer image(8, 6, kTexFormatRGBA32);
    const ImageReference inside = image.ClipImage(2, 1, 3, 2);
    EXPECT_EQ(inside.GetWidth(), 3);
    EXPECT_EQ(inside.GetHeight(), 2);
    // The row size stays that of the parent, 8 * 4 = 32, not 3 * 4. Code that walks the view must
    // step by GetRowBytes().
    EXPECT_EQ(inside.GetRowBytes(), 32);
    // Two pixels of 4 bytes plus one row of 32 bytes.
    EXPECT_EQ(inside.GetImageData(), image.GetImageData() + 2 * 4 + 32);
    // A negative origin moves to 0 without shortening the rectangle.
    const ImageReference corner = image.ClipImage(-2, -1, 5, 3);
    EXPECT_EQ(corner.GetWidth(), 5);
    EXPECT_EQ(corner.GetHeight(), 3);
    EXPECT_EQ(corner.GetImageData(), image.GetImageData());
    // Only the far side is shortened: 8 - 6 = 2 columns and 6 - 4 = 2 rows remain.
    const ImageReference overhang = image.ClipImage(6, 4, 5, 5);
    EXPECT_EQ(overhang.GetWidth(), 2);
    EXPECT_EQ(overhang.GetHeight(), 2);
    // An origin past the right edge leaves nothing, which gives an invalid view rather than a
    // negative width.
    EXPECT_FALSE(image.ClipImage(9, 0, 3, 3).IsValid());
    const ImageReference empty = ImageReference().ClipImage(0, 0, 2, 2);
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_FALSE(empty.IsValid());
}

TEST(ImageBufferTest, AllocationPadsAndReformatReusesBlocks)
{
    ImageBuffer image(3, 2, kTexFormatRGB24);
    // Rows are tightly packed at 3 * 3 = 9 bytes, with no rounding up to a multiple of 4.
    EXPECT_EQ(image.GetRowBytes(), 9);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetImageData()) % 16, 0u);
    // The pixels end at 2 * 9 = 18; the padding behind them is allocated and zeroed, so reading it
    // is within the block.
    for (int i = 0; i < kImagePaddingBytes; ++i)
        EXPECT_EQ(image.GetImageData()[18 + i], 0);
    ImageBuffer wide(kMemImage);
    // An explicit row size is honoured although two RGBA32 pixels need 8 bytes.
    wide.Allocate(2, 2, 64, kTexFormatRGBA32);
    EXPECT_EQ(wide.GetRowBytes(), 64);

    ImageBuffer big(64, 64, kTexFormatRGBA32);
    uint8_t* block = big.GetImageData();
    big.Reformat(32, 32, kTexFormatRGBA32);
    // A smaller image fits in the existing block, so the address stays while the row size drops to
    // 32 * 4 = 128. Views made before a Reformat would therefore describe the wrong layout.
    EXPECT_EQ(big.GetImageData(), block);
    EXPECT_EQ(big.GetRowBytes(), 128);
    big.Reformat(32, 32, kTexFormatRGBA32, true);
    EXPECT_EQ(big.GetWidth(), 32);
    EXPECT_TRUE(big.IsValid());
    // Changing to a block format leaves the buffer invalid, the same state as constructing it with
    // one.
    big.Reformat(2, 2, kTexFormatDXT5);
    EXPECT_FALSE(big.IsValid());
    ImageBuffer invalid(4, 4, kTexFormatDXT1);
    EXPECT_FALSE(invalid.IsValid());
}

// Runs one buffer through copy, format change and size change, following pixel 3 throughout. Its
// red value of 30 must survive each step, at whichever byte the current format puts red.
TEST(ImageBufferTest, CopyAndReformatWithContents)
{
    ImageBuffer source(2, 2, kTexFormatARGB32);
    for (int i = 0; i < 4; ++i)
    {
        uint8_t* p = source.GetImageData() + 4 * i;
        p[0] = 255;
        p[1] = static_cast<uint8_t>(10 * i);
        p[2] = 0;
        p[3] = 0;
    }
    ImageBuffer copy(kMemImage);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetFormat(), kTexFormatARGB32);
    EXPECT_EQ(copy.GetImageData()[13], 30);
    // Copying onto itself must not release or clear the pixels before they are read.
    copy.CopyFrom(copy);
    EXPECT_EQ(copy.GetImageData()[13], 30);
    copy.ReformatIfNeeded(2, 2, kTexFormatRGBA32, kImageBlitCopy);
    EXPECT_EQ(copy.GetFormat(), kTexFormatRGBA32);
    // Red of pixel 3 moves from byte 13 to byte 12 and alpha from 12 to 15, so the channels were
    // reordered instead of the bytes being kept.
    EXPECT_EQ(copy.GetImageData()[12], 30);
    EXPECT_EQ(copy.GetImageData()[15], 255);
    copy.ReformatIfNeeded(4, 4, kTexFormatRGBA32, kImageBlitNearest);
    EXPECT_EQ(copy.GetWidth(), 4);
    // Pixel (3, 3) of the enlarged image takes the nearest source pixel, (1, 1), which is pixel 3.
    EXPECT_EQ(copy.GetRowPtr(3)[3 * 4], 30);
}

// The first argument is the source format and the second the destination; the result is the format
// in which filtering takes place.
TEST(ImageResampleTest, IntermediateFormats)
{
    EXPECT_EQ(ChooseHighQualityBlitFormat(kTexFormatRGBA32, kTexFormatARGB32), kTexFormatRGBA32);
    // The destination is taken only when no alpha is lost.
    EXPECT_EQ(ChooseHighQualityBlitFormat(kTexFormatARGB4444, kTexFormatRGB24), kTexFormatARGB32);
    EXPECT_EQ(ChooseHighQualityBlitFormat(kTexFormatRGB565, kTexFormatRGBA32), kTexFormatRGBA32);
    // R8 can't be the working format, so the choice falls to one with alpha for RGBA4444 and to
    // RGB24 for RGB565, which has none.
    EXPECT_EQ(ChooseHighQualityBlitFormat(kTexFormatRGBA4444, kTexFormatR8), kTexFormatRGBA32);
    EXPECT_EQ(ChooseHighQualityBlitFormat(kTexFormatRGB565, kTexFormatR8), kTexFormatRGB24);
    // Formats the resampler cannot read still resample, through a format they all convert to.
    EXPECT_EQ(ChooseHighQualityBlitFormat(kTexFormatR8, kTexFormatR8), kTexFormatARGB32);
    // Half formats are filtered as full floats, which keeps values outside 0 to 1.
    EXPECT_EQ(ChooseHighQualityBlitFormat(kTexFormatRGBAHalf, kTexFormatRGHalf), kTexFormatRGBAFloat);
}

TEST(ImageResampleTest, HighQualityModeScalesAndConverts)
{
    // Equal sizes: a plain conversion.
    ImageBuffer rgb(2, 2, kTexFormatRGB24);
    std::memset(rgb.GetImageData(), 100, 12);
    ImageBuffer argb(2, 2, kTexFormatARGB32);
    argb.BlitImageAt(0, 0, rgb, false, kImageBlitHighQuality, false);
    // RGB24 has no alpha, so the conversion fills it with 255.
    EXPECT_EQ(argb.GetImageData()[0], 255);
    EXPECT_EQ(argb.GetImageData()[1], 100);

    // A constant image stays constant through both filters, in every route.
    for (TextureFormat format : {kTexFormatRGBA32, kTexFormatR8, kTexFormatRGB565, kTexFormatRGBAFloat})
    {
        ImageBuffer source(8, 8, format);
        source.ClearImage(ColorRGBA32(128, 128, 128, 128));
        // ClearImage refuses float images, so the float source is filled by hand. 0.5 corresponds
        // to 128 after rounding.
        if (format == kTexFormatRGBAFloat)
            for (int i = 0; i < 64 * 4; ++i)
            {
                const float half = 0.5f;
                std::memcpy(source.GetImageData() + 4 * i, &half, 4);
            }
        // 3 shrinks the 8 x 8 source and 13 enlarges it, so both filter directions run for each
        // format.
        for (int size : {3, 13})
        {
            ImageBuffer scaled(size, size, kTexFormatRGBA32);
            scaled.BlitImageAt(0, 0, source, false, kImageBlitHighQuality, false);
            // RGB565 stores 128 as 128 >> 3 = 16, which widens to (16 << 3) | (16 >> 2) = 132.
            const int expected = format == kTexFormatRGB565 ? 132 : 128;
            EXPECT_NEAR(scaled.GetRowPtr(size / 2)[4 * (size / 2)], expected, 1) << format << " " << size;
        }
    }
}

TEST(ImageResampleTest, ShrinkingHDRStaysNonNegative)
{
    // A bright spike on black: Mitchell rings below zero next to it; the HDR kernel keeps every value >= 0.
    ImageBuffer source(16, 1, kTexFormatRGBFloat);
    std::memset(source.GetImageData(), 0, 16 * 12);
    const float spike[3] = {100.0f, 100.0f, 100.0f};
    std::memcpy(source.GetImageData() + 8 * 12, spike, 12);
    ImageBuffer shrunk(5, 1, kTexFormatRGBFloat);
    shrunk.BlitImageAt(0, 0, source, false, kImageBlitHighQuality, false);
    float total = 0.0f;
    for (int x = 0; x < 5 * 3; ++x)
    {
        const float v = LoadFloat32(shrunk.GetImageData() + 4 * x);
        EXPECT_GE(v, 0.0f) << x;
        total += v;
    }
    // Without this an all-black result would pass the checks above.
    EXPECT_GT(total, 0.0f);
    // The weights are positive inside the radius of 2 and zero at it. Sums of non-negative samples
    // with such weights can't fall below zero.
    for (float x : {0.0f, 0.5f, 1.0f, 1.5f, 1.99f})
        EXPECT_GT(EvaluateResampleKernel(6, x), 0.0f) << x;
    EXPECT_EQ(EvaluateResampleKernel(6, 2.0f), 0.0f);
    // The centre weight is 26/27 * 27/35 = 26/35, about 0.743.
    EXPECT_NEAR(EvaluateResampleKernel(6, 0.0f), (16.0f / 18.0f + 2.0f / 27.0f) * 27.0f / 35.0f, 1e-6f);
    EXPECT_NEAR(EvaluateResampleKernel(3, 0.0f), 4.0f / 6.0f, 1e-6f);
}

// Sizes are equal, so the only visible effect is the flip asked for by the last argument; it must
// apply to the destination even when no scaling is needed.
TEST(ImageResampleTest, FlipAfterResample)
{
    ImageBuffer source(1, 2, kTexFormatRGBA32);
    std::memset(source.GetRowPtr(0), 0, 4);
    std::memset(source.GetRowPtr(1), 200, 4);
    ImageBuffer destination(1, 2, kTexFormatRGBA32);
    destination.BlitImageAt(0, 0, source, false, kImageBlitHighQuality, true);
    EXPECT_EQ(destination.GetRowPtr(0)[0], 200);
    EXPECT_EQ(destination.GetRowPtr(1)[0], 0);
}

TEST(ImageMipMapTest, SizesOfChains)
{
    EXPECT_EQ(CalculateMipMapCount3D(256, 64, 1), 9);
    // The largest dimension decides, depth included: 17, 8, 4, 2, 1 makes five levels.
    EXPECT_EQ(CalculateMipMapCount3D(4, 4, 17), 5);
    // An empty image has no levels at all, not one.
    EXPECT_EQ(CalculateMipMapCount3D(0, 0, 0), 0);
    EXPECT_EQ(CalculateMipChainSize(4, 4, kTexFormatRGBA32, 3), 64 + 16 + 4);
    EXPECT_EQ(CalculateFullMipChainSize(4, 2, kTexFormatRGBA32), 32 + 8 + 4);
    // Four blocks of 8 bytes for 8 x 8, then one whole block each for 4 x 4, 2 x 2 and 1 x 1.
    EXPECT_EQ(CalculateFullMipChainSize(8, 8, kTexFormatDXT1), 32 + 8 + 8 + 8);
    EXPECT_EQ(CalculateMipChainSize(0, 8, kTexFormatRGBA32, 4), 0);
    // Each side is halved on its own and stops at 1: 64 >> 5 = 2, while 16 reaches 1 a level
    // earlier.
    EXPECT_EQ(CalculateMipLevelSize(64, 16, kTexFormatRGBA32, 5), 2 * 1 * 4);
}

TEST(ImageMipMapTest, MipOffsetsAreTheBytesOfTheLevelsBefore)
{
    struct Case
    {
        int width;
        int height;
        TextureFormat format;
        int level;
        int offset;
    };
    // The level asked for isn't counted in its own offset, so level 0 starts at 0. For 16 x 4
    // RGBA32, level 3 follows 16 x 4, 8 x 2 and 4 x 1, which is 256 + 64 + 16 = 336. A zero width
    // gives 0.
    const Case cases[] = {
        {16, 16, kTexFormatRGBA32, 0, 0},
        {16, 16, kTexFormatRGBA32, 2, 1024 + 256},
        {16, 4, kTexFormatRGBA32, 3, 256 + 64 + 16},
        {16, 8, kTexFormatDXT1, 1, 64},
        // Levels below a block still take a whole block.
        {8, 8, kTexFormatDXT1, 3, 32 + 8 + 8},
        {0, 16, kTexFormatRGBA32, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.offset, CalculateMipOffset(c.width, c.height, c.format, c.level))
            << c.width << "x" << c.height << " level " << c.level;
}

TEST(ImageMipMapTest, VolumeLevelsAverageSlicePairs)
{
    // 4 x 4 x 3 RGBA32: level 1 (2 x 2 x 1) from slices 0 and 1 only; level 2 is 1 x 1 x 1.
    const int level0 = 4 * 4 * 4 * 3;
    // The size is exact, 192 + 16 + 4 bytes, and the 0xEE fill reveals any level byte that was not
    // written.
    std::vector<uint8_t> chain(level0 + 2 * 2 * 4 + 4, 0xEE);
    for (int slice = 0; slice < 3; ++slice)
        std::memset(chain.data() + slice * 64, slice == 0 ? 10 : (slice == 1 ? 31 : 250), 64);
    GenerateMipMaps(chain.data(), 4, 4, 3, kTexFormatRGBA32);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(chain[level0 + i], (10 + 31) >> 1) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(chain[level0 + 16 + i], 20) << i;
}

TEST(ImageMipMapTest, TwoDimensionalChainAndBadSize)
{
    std::vector<uint8_t> chain(16 + 4 + 1, 0);
    for (int i = 0; i < 16; ++i)
        chain[i] = static_cast<uint8_t>(i * 16);
    GenerateMipMaps(chain.data(), 4, 4, 1, kTexFormatAlpha8);
    // The quad is texels 0, 1, 4 and 5, with values 0, 16, 64 and 80, so the mean is 160 / 4 = 40.
    EXPECT_EQ(chain[16], (0 + 16 + 64 + 80) / 4 - 0); // the bilinear reduction of the top-left quad
    std::vector<uint8_t> untouched(64, 3);
    TestLogRecorder log;
    GenerateMipMaps(untouched.data(), 0, 4, 1, kTexFormatRGBA32);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Invalid width (0) or height (4) used for creating mipmaps.");
    // A bad size is only a warning and the data stays as it was; the caller gets no return value
    // to test.
    EXPECT_EQ(log.Entries()[0].mode, kLogModeScriptingWarning);
    EXPECT_EQ(untouched, std::vector<uint8_t>(64, 3));
}

TEST(ImageMipMapTest, HalfAndSharedExponentVolumesAverageValues)
{
    // 1 x 1 x 2 half RGBA: the level is the mean of the two slices.
    uint16_t halves[12] = {0x3C00, 0x3C00, 0x3C00, 0x3C00, 0x0000, 0x4000, 0x3800, 0x3C00};
    GenerateMipMaps(reinterpret_cast<uint8_t*>(halves), 1, 1, 2, kTexFormatRGBAHalf);
    // Only this value tells real averaging from averaging the bit patterns: (0x3C00 + 0x0000) / 2
    // would be 0x1E00. The two below come out the same either way.
    EXPECT_EQ(halves[8], 0x3800);  // (1 + 0) / 2
    EXPECT_EQ(halves[9], 0x3E00);  // (1 + 2) / 2
    EXPECT_EQ(halves[10], 0x3A00); // (1 + 0.5) / 2
    // The three channels of a word share one exponent, so the words must be decoded before
    // averaging. The third word is room for the result.
    uint32_t shared[3] = {EncodeRGB9E5(1.0f, 0.0f, 4.0f), EncodeRGB9E5(3.0f, 2.0f, 0.0f), 0};
    GenerateMipMaps(reinterpret_cast<uint8_t*>(shared), 1, 1, 2, kTexFormatRGB9e5Float);
    float r, g, b;
    DecodeRGB9E5(shared[2], r, g, b);
    EXPECT_EQ(r, 2.0f);
    EXPECT_EQ(g, 1.0f);
    EXPECT_EQ(b, 2.0f);
}

TEST(CompressedImageHelpersTest, PaddedCopyAndDXT5)
{
    // 8 x 4 DXT1 (two blocks) into a 16 x 8 layout (four blocks per row, two rows).
    std::vector<uint8_t> source(16);
    for (int i = 0; i < 16; ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> padded(64, 0xCC);
    CopyCompressedImagePadded(kTexFormatDXT1, source.data(), 8, 4, padded.data(), 16, 8, true);
    // Only the first block row holds source data: its two blocks fill bytes 0 to 15, and the last
    // argument decides whether the remaining 48 bytes are zeroed or kept.
    EXPECT_EQ(std::vector<uint8_t>(padded.begin(), padded.begin() + 16), source);
    EXPECT_EQ(std::vector<uint8_t>(padded.begin() + 16, padded.end()), std::vector<uint8_t>(48, 0));
    std::vector<uint8_t> kept(64, 0xCC);
    CopyCompressedImagePadded(kTexFormatDXT1, source.data(), 8, 4, kept.data(), 16, 8, false);
    EXPECT_EQ(kept[16], 0xCC);
    EXPECT_EQ(GetCompressedBlockEdge(kTexFormatASTC_RGBA_10x10), 10);
    EXPECT_EQ(GetCompressedBlockBytes(kTexFormatETC2_RGBA1), 8);
    EXPECT_EQ(GetCompressedBlockBytes(kTexFormatEAC_RG), 16);

    // The destination is 12 texels wide, three blocks of 16 bytes, while the source fills two.
    std::vector<uint8_t> dxt5(3 * 16, 0);
    ConvertDXT1BlocksToDXT5(source.data(), 8, 4, dxt5.data(), 12);
    // The alpha half of each DXT5 block comes first and is all ones here; the DXT1 colour half
    // follows unchanged.
    EXPECT_EQ(std::vector<uint8_t>(dxt5.begin(), dxt5.begin() + 8), std::vector<uint8_t>(8, 0xFF));
    EXPECT_EQ(std::vector<uint8_t>(dxt5.begin() + 8, dxt5.begin() + 16),
              std::vector<uint8_t>(source.begin(), source.begin() + 8));
    // Block 1 starts at 16 and its colour half at 24, which takes source byte 8, value 9. Block 2
    // at 32 has no source and isn't touched.
    EXPECT_EQ(dxt5[24], 9);
    EXPECT_EQ(dxt5[32], 0);
}

TEST(CompressedImageHelpersTest, ExtendImageEdges)
{
    ImageBuffer image(4, 3, kTexFormatAlpha8);
    std::memset(image.GetImageData(), 0, 12);
    image.GetRowPtr(0)[0] = 1;
    image.GetRowPtr(0)[1] = 2;
    image.GetRowPtr(1)[0] = 3;
    image.GetRowPtr(1)[1] = 4;
    ExtendImageEdges(image, 2, 2);
    // The filled area is the top-left 2 x 2. Its last column is repeated to the right and its last
    // row downwards, and the corner takes texel (1, 1), value 4.
    const uint8_t expected[3][4] = {{1, 2, 2, 2}, {3, 4, 4, 4}, {3, 4, 4, 4}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.GetRowPtr(y)[x], expected[y][x]) << x << "," << y;
}

TEST(TextureDecodeValuesTest, RowsByUsageMode)
{
    // Exact comparison is intended, as these rows are fixed constants.
    auto same = [](const Vector4f& v, float x, float y, float z, float w) {
        return v.x == x && v.y == y && v.z == z && v.w == w;
    };
    EXPECT_TRUE(same(GetTextureDecodeValues(2, false), 5, 1, 0, 1));
    // With the second argument true, the multiplier is 5 raised to 2.2, about 34.49; mode 2 above
    // with false keeps the plain 5.
    EXPECT_TRUE(same(GetTextureDecodeValues(9, true), 34.493244f, 2.2f, 0, 1));
    EXPECT_TRUE(same(GetTextureDecodeValues(7, true), 4.5947938f, 1, 0, 0));
    EXPECT_TRUE(same(GetTextureDecodeValues(4, true), 2, 1, -1, 0));
    EXPECT_TRUE(same(GetTextureDecodeValues(12, false), 1, 1, 0, 0));
    EXPECT_TRUE(same(GetTextureDecodeValuesWithIntensity(0, false, false, 0.5f), 0.5f, 1, 0, 0));
    // 0.2140 is the sRGB curve at 0.5; a plain power of 2.2 would give about 0.2176 and fail.
    EXPECT_NEAR(GetTextureDecodeValuesWithIntensity(0, true, true, 0.5f).x, 0.21404114f, 1e-6f);
    EXPECT_NEAR(GetTextureDecodeValuesWithIntensity(1, true, false, 1.0f).x, std::pow(2.0f, 2.2f), 1e-4f);
    // The intensity scales only x: 5 * 2 = 10, while the other three stay the same.
    EXPECT_TRUE(same(GetTextureDecodeValuesWithIntensity(5, false, false, 2.0f), 10, 1, 0, 1));
    EXPECT_NEAR(GetTextureDecodeValuesWithIntensity(2, true, false, 1.0f).x, 34.493244f, 1e-5f);
}
} // namespace
