/*
 * Checks the decisions around software decompression: when it is needed, which format to upload
 * instead, what is printed, and how runs of images are converted between graphics formats. The
 * decision tests replace the device's sampling answer with a query that reads a list each test
 * fills in, and the fixture removes both afterwards. The conversion tests use small byte arrays
 * with known results and one level placed directly before protected memory.
 */
#include <sys/mman.h>
#include <unistd.h>
#include "Runtime/Graphics/TextureDecompression/TextureDecompression.h"
#include "Tests/Runtime/Graphics/Image/ImageTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// The capability record's answer, as tests set it.
std::vector<GraphicsFormat> g_Unsampleable;

// A format is sampleable unless it is listed, so an empty list describes a device that samples
// everything.
bool TestSampleQuery(GraphicsFormat format)
{
    for (GraphicsFormat f : g_Unsampleable)
        if (f == format)
            return false;
    return true;
}

// The query and the list are shared by the whole process. Clearing both after each test keeps one
// test's device from deciding the results of the next.
class DecompressionDecisionTest : public ::testing::Test
{
protected:
    void SetUp() override { SetGraphicsFormatSampleQuery(&TestSampleQuery); }
    void TearDown() override
    {
        SetGraphicsFormatSampleQuery(nullptr);
        g_Unsampleable.clear();
    }
};

// Shows which graphics format each texture format is looked up as, and that the lookup matters
// only for families with a decoder.
TEST_F(DecompressionDecisionTest, DecoderFamiliesTheDeviceCannotSample)
{
    // ETC2 is listed only in its sRGB form, so its two answers must differ. ETC has one entry, and
    // that entry decides both values of the flag. RGBA8 is listed to show that an uncompressed
    // format still answers false.
    g_Unsampleable = {kFormatRGB_ETC_UNorm, kFormatRGB_ETC2_SRGB, kFormatRGBA_ASTC4X4_UNorm, kFormatRGBA_DXT5_UNorm,
                      kFormatRGBA8_UNorm};
    EXPECT_TRUE(NeedsSoftwareDecompression(kTexFormatETC_RGB4, false));
    EXPECT_TRUE(NeedsSoftwareDecompression(kTexFormatETC_RGB4, true));
    EXPECT_FALSE(NeedsSoftwareDecompression(kTexFormatETC2_RGB, false)); // 120 can be sampled
    EXPECT_TRUE(NeedsSoftwareDecompression(kTexFormatETC2_RGB, true));
    EXPECT_TRUE(NeedsSoftwareDecompression(kTexFormatASTC_RGBA_4x4, false));
    // Crunched formats follow the format they unpack to: DXT5 and ETC are both on the list.
    EXPECT_TRUE(NeedsSoftwareDecompression(kTexFormatDXT5Crunched, false));
    EXPECT_TRUE(NeedsSoftwareDecompression(kTexFormatETC_RGB4Crunched, false));
    // Outside the decoder families the answer is false, whatever the device samples.
    EXPECT_FALSE(NeedsSoftwareDecompression(kTexFormatRGBA32, false));
    EXPECT_FALSE(NeedsSoftwareDecompression(kTexFormatETC_RGB4_3DS, false));
    // Without a query the answer falls back to false, even though ETC is still listed as
    // unsampleable.
    SetGraphicsFormatSampleQuery(nullptr);
    EXPECT_FALSE(NeedsSoftwareDecompression(kTexFormatETC_RGB4, false));
}

// BC6H prefers half floats and drops to RGBA32 only when the device cannot sample them. The first
// two checks run with an empty list.
TEST_F(DecompressionDecisionTest, DecompressedUploadFormat)
{
    EXPECT_EQ(GetDecompressedTextureFormat(kTexFormatBC6H), kTexFormatRGBAHalf);
    EXPECT_EQ(GetDecompressedTextureFormat(kTexFormatETC2_RGBA8), kTexFormatRGBA32);
    g_Unsampleable = {kFormatRGBA16_SFloat};
    EXPECT_EQ(GetDecompressedTextureFormat(kTexFormatBC6H), kTexFormatRGBA32);
}

// Matches each format to its exact line. Crunched ETC formats report their own family while
// crunched DXT1 reports Crunch, and a format outside the families prints its number.
TEST(DecompressionWarningTest, OneConsoleLinePerFamily)
{
    struct Case
    {
        TextureFormat format;
        const char* text;
    };
    const Case cases[] = {
        {kTexFormatETC_RGB4, "WARNING: ETC texture format is not supported, decompressing texture\n"},
        {kTexFormatETC_RGB4Crunched, "WARNING: ETC texture format is not supported, decompressing texture\n"},
        {kTexFormatDXT3, "WARNING: DXT texture format is not supported, decompressing texture\n"},
        {kTexFormatPVRTC_RGBA2, "WARNING: PVRTC texture format is not supported, decompressing texture\n"},
        {kTexFormatEAC_RG_SIGNED, "WARNING: EAC texture format is not supported, decompressing texture\n"},
        {kTexFormatETC2_RGBA8Crunched, "WARNING: ETC2 texture format is not supported, decompressing texture\n"},
        {kTexFormatASTC_RGBA_12x12, "WARNING: ASTC texture format is not supported, decompressing texture\n"},
        {kTexFormatBC7, "WARNING: BC6H/BC7 texture format is not supported, decompressing texture\n"},
        {kTexFormatBC4, "WARNING: BC4/BC5 texture format is not supported, decompressing texture\n"},
        {kTexFormatDXT1Crunched, "WARNING: Crunch texture format is not supported, decompressing texture\n"},
        {kTexFormatRGBA32, "WARNING: Compressed texture format (4) is not supported, decompressing texture\n"},
    };
    for (const Case& c : cases)
    {
        // A new recorder for each case starts with empty text, which the whole-string comparison
        // needs.
        TestLogRecorder log;
        PrintDecompressionWarning(c.format);
        EXPECT_EQ(log.Text(), c.text) << c.format;
        // The warning goes to the console text only and must not create a log entry.
        EXPECT_TRUE(log.Entries().empty()) << c.format;
    }
    TestLogRecorder console;
    // This variant takes a graphics format and prints its descriptive name instead of a family.
    WarnFormatNotSupportedDecompressing(kFormatRGBA_ASTC6X6_SRGB);
    EXPECT_EQ(console.Text(), "WARNING: RGBA Compressed ASTC6X6 sRGB format is not supported, decompressing texture\n");
}

// Images follow each other without padding, so the second starts at source byte 8. Changing to
// BGRA swaps the first and third byte of each pixel: 1, 2, 3, 4 becomes 3, 2, 1, 4.
TEST(ConvertGraphicsFormatImagesTest, UncompressedImagesOneAfterAnother)
{
    // Two 2 x 1 images of RGBA8 into BGRA8 with the default pitch.
    const std::vector<uint8_t> source = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};
    std::vector<uint8_t> out(16, 0);
    ConvertGraphicsFormatImagesDefaultPitch(kFormatRGBA8_UNorm, source.data(), kFormatB8G8R8A8_UNorm, out.data(), 2, 1, 2);
    EXPECT_EQ(out, (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8, 13, 12, 11, 14, 17, 16, 15, 18}));
    // A wider destination pitch.
    std::vector<uint8_t> wide(2 * 12, 0xEE);
    ConvertGraphicsFormatImages(kFormatRGBA8_UNorm, source.data(), kFormatRGBA8_UNorm, wide.data(), 12, 2, 2, 1);
    // Eight bytes of pixels are followed by four of padding, so the next source bytes begin at 12,
    // and the padding keeps its filler value.
    EXPECT_EQ(wide[12], 11);
    EXPECT_EQ(wide[8], 0xEE);
}

// A 6 x 6 ETC level is measured in whole blocks (32 bytes, not the 18 of its bit rate), so that a level
// placed at the end of readable memory by its measured size decodes without reading past it.
TEST(ConvertGraphicsFormatImagesTest, LevelsAreMeasuredInTheBlocksTheDecoderReads)
{
    // Six texels round up to two blocks each way, and four blocks of 8 bytes make 32.
    const uint32_t bytes = ComputeGraphicsFormatMipSize(6, 6, kFormatRGB_ETC_UNorm);
    EXPECT_EQ(bytes, 32u);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    uint8_t* base = static_cast<uint8_t*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(base, MAP_FAILED);
    // The second page becomes unreadable, so any read past the measured size stops the test.
    mprotect(base + page, page, PROT_NONE);
    // Placing the level by its measured size puts the last block directly against the protected
    // page.
    uint8_t* level = base + page - bytes;
    std::memset(level, 0, bytes);
    std::vector<uint8_t> out(6 * 6 * 4, 0xEE);
    ConvertGraphicsFormatImagesDefaultPitch(kFormatRGB_ETC_UNorm, level, kFormatRGBA8_UNorm, out.data(), 6, 6, 1);
    // This texel comes from the fourth block, so its alpha shows that decoding reached the end of
    // the input.
    EXPECT_EQ(out[6 * 6 * 4 - 1], 255); // the last texel's alpha
    munmap(base, 2 * page);
}

// With multiplier 0 the modifier adds nothing, so the index bits have no effect and the base in
// byte 0 is the result.
TEST(ConvertGraphicsFormatImagesTest, CompressedSourceIsDecoded)
{
    // An EAC R block of base 200, multiplier 0: every texel 200.
    const uint8_t block[8] = {200, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> out(4 * 4, 0);
    ConvertGraphicsFormatImagesDefaultPitch(kFormatR_EAC_UNorm, block, kFormatR8_UNorm, out.data(), 4, 4, 1);
    EXPECT_EQ(out, std::vector<uint8_t>(16, 200));
}
} // namespace
