/*
 * Exercises reading and writing of single pixels, bilinear samples and rectangles over raw image
 * bytes. Inputs are small hand-made images whose decoded colours can be worked out on paper, or,
 * for ETC, compared with a decode of the whole level. Refused calls are checked through both the
 * returned value and the exact messages a TestLogRecorder collected. The two format messages and
 * SameColor are shared by the tests; PutBlock and MakeETCLevel build the compressed input.
 */
#include <cmath>
#include "Runtime/Graphics/Format/FloatPixelEncodings.h"
#include "Runtime/Graphics/Image/ImagePixelAccess.h"
#include "Runtime/Graphics/TextureDecompression/TextureDecompression.h"
#include "Runtime/Math/HalfConversion.h"
#include "Tests/Runtime/Graphics/Image/ImageTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Expected text for reads. It differs from the write message below, since the two directions
// accept different sets of formats.
const char kReadFormatError[] =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, R8, Alpha8, RGBAFloat, RGBAHalf or one "
    "of supported compressed formats.";
const char kWriteFormatError[] =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, R8, Alpha8 or one of float formats";

// Compares channel by channel with <=, so the default tolerance of 0 demands exact equality. A NaN
// in either colour makes the result false, because comparisons with NaN fail.
bool SameColor(const ColorRGBAf& a, const ColorRGBAf& b, float tolerance = 0.0f)
{
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance &&
           std::fabs(a.a - b.a) <= tolerance;
}

TEST(ImagePixelAccessTest, RectangleChecksLogTheLastFailingBound)
{
    std::vector<uint8_t> pixels(32 * 4 * 4, 0);
    // 64 entries cover the largest area asked for, 40 x 1, even though that rectangle is refused.
    std::vector<ColorRGBAf> out(64);
    struct Case
    {
        int x, y, w, h;
        const char* message;
    };
    // Each rectangle must yield exactly one message even when two bounds fail. For x = -1, w = 40
    // both x < 0 and -1 + 40 = 39 > 32 hold, and only the second is reported; x = -2, w = 4 ends
    // at 2, so just the lower bound is left to report.
    const Case cases[] = {
        {30, 0, 4, 1, "Texture rectangle is out of bounds (30 + 4 > 32)"},
        {-1, 0, 40, 1, "Texture rectangle is out of bounds (-1 + 40 > 32)"}, // the later check overwrites the first
        {-2, 0, 4, 1, "Texture rectangle is out of bounds (-2 < 0)"},
        {0, 2, 4, 3, "Texture rectangle is out of bounds (2 + 3 > 4)"},
        {0, 0, 0, 1, "Width and height must be positive"},
    };
    for (const Case& c : cases)
    {
        TestLogRecorder log;
        EXPECT_FALSE(GetImagePixels(pixels.data(), 32, 4, kTexFormatRGBA32, c.x, c.y, c.w, c.h, out.data())) << c.message;
        // Comparing the whole list also proves that nothing else was logged. This is done before
        // log32 is created, so the two recorders are checked separately.
        EXPECT_EQ(log.Messages(), std::vector<std::string>{c.message});
        // The 32-bit reader must agree with the float reader on every case, message included.
        TestLogRecorder log32;
        std::vector<ColorRGBA32> out32(64);
        EXPECT_FALSE(GetImagePixels32(pixels.data(), 32, 4, kTexFormatRGBA32, c.x, c.y, c.w, c.h, out32.data()));
        EXPECT_EQ(log32.Messages(), std::vector<std::string>{c.message});
    }
}

TEST(ImagePixelAccessTest, UnreadableFormatsGiveWhite)
{
    std::vector<uint8_t> blocks(64, 0x33);
    TestLogRecorder log;
    // A single-pixel read has no failure flag to return: a refused format shows as opaque white
    // plus a log entry. A caller can't tell this from a real white texel by the colour alone.
    EXPECT_TRUE(SameColor(GetImagePixel(blocks.data(), 4, 4, kTexFormatDXT1, true, true, 1, 1), ColorRGBAf(1, 1, 1, 1)));
    EXPECT_TRUE(SameColor(GetImagePixel(blocks.data(), 8, 8, kTexFormatPVRTC_RGB4, true, true, 1, 1), ColorRGBAf(1, 1, 1, 1)));
    EXPECT_TRUE(SameColor(GetImagePixel(blocks.data(), 4, 4, kTexFormatYUY2, true, true, 1, 1), ColorRGBAf(1, 1, 1, 1)));
    EXPECT_TRUE(SameColor(GetImagePixelBilinear(blocks.data(), 4, 4, kTexFormatBC7, true, true, 0.5f, 0.5f), ColorRGBAf(1, 1, 1, 1)));
    // Four calls, four messages: the bilinear read reports a refused format once, not once per
    // sample.
    EXPECT_EQ(log.Messages(), std::vector<std::string>(4, kReadFormatError));
    // Signed EAC belongs to the block-decoded formats but has no decoder: refused, nothing made up.
    TestLogRecorder signedLog;
    EXPECT_TRUE(SameColor(GetImagePixel(blocks.data(), 4, 4, kTexFormatEAC_R_SIGNED, true, true, 1, 1), ColorRGBAf(1, 1, 1, 1)));
    std::vector<ColorRGBAf> out(16);
    // Rectangle reads do have a result flag, so the same refusal appears as false here, with the
    // same message.
    EXPECT_FALSE(GetImagePixels(blocks.data(), 4, 4, kTexFormatETC_RGB4Crunched, 0, 0, 4, 4, out.data()));
    EXPECT_EQ(signedLog.Messages(), std::vector<std::string>(2, kReadFormatError));
}

// PVRTC images can be read as a full rectangle but not in part. The refusal has its own message,
// distinct from the unsupported format one, because the format itself is readable when the
// rectangle covers the image.
TEST(ImagePixelAccessTest, PVRTCOnlyAsAWhole)
{
    // Four uniform 4-bpp blocks of opaque white.
    std::vector<uint8_t> blocks(32);
    for (int i = 0; i < 4; ++i)
    {
        const uint32_t modulation = 0, colours = 0xFFFFFFFE;
        // A block is 8 bytes, with the modulation word first and the colour word after it.
        // Swapping the two copies would give a different block.
        std::memcpy(&blocks[8 * i], &modulation, 4);
        std::memcpy(&blocks[8 * i + 4], &colours, 4);
    }
    std::vector<ColorRGBA32> out(64);
    TestLogRecorder log;
    // 4 x 4 out of 8 x 8 is a part of the image and is refused, even though it is aligned to a
    // block.
    EXPECT_FALSE(GetImagePixels32(blocks.data(), 8, 8, kTexFormatPVRTC_RGB4, 0, 0, 4, 4, out.data()));
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Cannot access pixel data of compressed texture formats which "
                                                        "cannot be partially decompressed (such as Crunch)."}));
    EXPECT_TRUE(GetImagePixels32(blocks.data(), 8, 8, kTexFormatPVRTC_RGB4, 0, 0, 8, 8, out.data()));
    // Index 63 is the last of the 8 x 8 pixels, so the decode reached the end of the rectangle.
    EXPECT_EQ(out[63], ColorRGBA32(255, 255, 255, 255));
    TestLogRecorder dxt;
    // DXT5 is refused even for the full 4 x 4 rectangle, so asking for the whole image doesn't
    // help there.
    EXPECT_FALSE(GetImagePixels32(blocks.data(), 4, 4, kTexFormatDXT5, 0, 0, 4, 4, out.data()));
    EXPECT_EQ(dxt.Messages().size(), 1u);
}

// Stores the word with its most significant byte first, the byte order of ETC blocks; a memcpy on
// a little-endian machine would reverse it. The caller must leave 8 bytes of room from at.
void PutBlock(std::vector<uint8_t>& bytes, size_t at, uint64_t word)
{
    for (int i = 0; i < 8; ++i)
        bytes[at + i] = static_cast<uint8_t>(word >> (56 - 8 * i));
}

// An 8 x 12 ETC level of six blocks, block b of grey 17 (b + 1) + 2 with texel (x, y) of each block varied
// through its index bits.
std::vector<uint8_t> MakeETCLevel()
{
    std::vector<uint8_t> level(6 * 8);
    for (uint32_t b = 0; b < 6; ++b)
    {
        const uint32_t c = b + 1;
        // Each 4-bit base colour is written twice per channel, once for each half of the block.
        // The low byte stays 0, which selects individual mode and the smallest modifier table.
        // Block 0 has c = 1, which widens to 17.
        const uint32_t high = (c << 28) | (c << 24) | (c << 20) | (c << 16) | (c << 12) | (c << 8);
        // The exclusive or gives each block its own pattern, 0xA5C3 for block 0 and 0xB4D2 for
        // block 1. Together with the differing greys this exposes a read from the wrong block.
        const uint32_t low = 0x0000A5C3u ^ (b * 0x1111u); // lsb bits only: modifiers +2 and +8
        PutBlock(level, 8 * b, (static_cast<uint64_t>(high) << 32) | low);
    }
    return level;
}

// Partial reads of an ETC level must match the same texels of a complete decode. That decode is
// the reference, so the test checks block selection and offsets rather than the decoder's own
// arithmetic.
TEST(ImagePixelAccessTest, CompressedReadsDecodeOnlyTheCoveringBlocks)
{
    const std::vector<uint8_t> level = MakeETCLevel();
    std::vector<uint8_t> whole(8 * 12 * 4);
    // Has to succeed before anything else, since expected() reads from whole.
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC_RGB4, kTexFormatRGBA32, 8, 12, level.data(), 8, 12, whole.data()));
    // Looks up a texel in the reference, 4 bytes each and 8 per row. The captured vector must not
    // be resized while the lambda is in use.
    auto expected = [&](int x, int y) {
        const uint8_t* p = &whole[(y * 8 + x) * 4];
        return ColorRGBAf(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
    };
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_TRUE(SameColor(GetImagePixel(level.data(), 8, 12, kTexFormatETC_RGB4, true, true, x, y), expected(x, y)))
                << x << "," << y;
    // A rectangle across four blocks.
    std::vector<ColorRGBAf> rect(3 * 5);
    // Columns 3 to 5 and rows 2 to 6 cross both the x = 4 and the y = 4 block border. The output
    // is packed, with 3 colours per row whatever the image width.
    ASSERT_TRUE(GetImagePixels(level.data(), 8, 12, kTexFormatETC_RGB4, 3, 2, 3, 5, rect.data()));
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_TRUE(SameColor(rect[row * 3 + col], expected(3 + col, 2 + row))) << col << "," << row;
    std::vector<ColorRGBA32> rect32(2 * 2);
    ASSERT_TRUE(GetImagePixels32(level.data(), 8, 12, kTexFormatETC_RGB4, 6, 10, 2, 2, rect32.data()));
    // Entry 3 of the 2 x 2 result is texel (7, 11), the last one of the level.
    EXPECT_EQ(rect32[3].r, whole[(11 * 8 + 7) * 4]);
    // Bilinear reads inside use one rectangle read; at the edge each sample is read alone.
    const ColorRGBAf inside = GetImagePixelBilinear(level.data(), 8, 12, kTexFormatETC_RGB4, true, true, 3.5f / 8, 4.0f / 12);
    EXPECT_TRUE(SameColor(inside, ColorRGBAf((expected(3, 4).r + expected(4, 4).r) * 0.5f, (expected(3, 4).g + expected(4, 4).g) * 0.5f,
                                             (expected(3, 4).b + expected(4, 4).b) * 0.5f, 1.0f),
                          1e-6f));
    // x = 7.5 needs columns 7 and 8, and with repeat column 8 becomes column 0. These two lie in
    // different blocks and aren't neighbours, so one small rectangle can't hold both.
    const ColorRGBAf edge = GetImagePixelBilinear(level.data(), 8, 12, kTexFormatETC_RGB4, false, true, 7.5f / 8, 0.0f);
    EXPECT_TRUE(SameColor(edge, ColorRGBAf((expected(7, 0).r + expected(0, 0).r) * 0.5f, (expected(7, 0).g + expected(0, 0).g) * 0.5f,
                                           (expected(7, 0).b + expected(0, 0).b) * 0.5f, 1.0f),
                          1e-6f));
}

// The two flags after the format choose the addressing per axis, x first: true clamps to the edge,
// false repeats.
TEST(ImagePixelAccessTest, CoordinatesClampOrWrap)
{
    // A 4 x 1 RGBA32 row of reds 0, 85, 170, 255.
    std::vector<uint8_t> row = {0, 0, 0, 255, 85, 0, 0, 255, 170, 0, 0, 255, 255, 0, 0, 255};
    EXPECT_EQ(GetImagePixel(row.data(), 4, 1, kTexFormatRGBA32, true, true, -3, 0).r, 0.0f);
    EXPECT_EQ(GetImagePixel(row.data(), 4, 1, kTexFormatRGBA32, true, true, 9, 0).r, 1.0f);
    // -3 wraps to column 1. A plain C++ remainder would give -3 % 4 = -3, so negative coordinates
    // need care.
    EXPECT_EQ(GetImagePixel(row.data(), 4, 1, kTexFormatRGBA32, false, true, -3, 0).r, 85 / 255.0f);
    // x = 6 wraps to 2, while y = 5 clamps to the single row 0, so the axes are treated
    // independently.
    EXPECT_EQ(GetImagePixel(row.data(), 4, 1, kTexFormatRGBA32, false, true, 6, 5).r, 170 / 255.0f);
    // Bilinear at (0, 0) with clamping: texel (0, 0) alone.
    EXPECT_EQ(GetImagePixelBilinear(row.data(), 4, 1, kTexFormatRGBA32, true, true, 0.0f, 0.0f).r, 0.0f);
    // Repeat at u just below 1 blends the last column and the first.
    const float u = 1.0f - 1.0f / 8.0f;
    // u = 0.875 scales to 3.5, halfway between column 3 (1.0) and column 0 (0.0), hence 0.5. The
    // clamped read below blends column 3 with itself and stays at 1.0.
    EXPECT_NEAR(GetImagePixelBilinear(row.data(), 4, 1, kTexFormatRGBA32, false, false, u, 0.0f).r, 0.5f, 1e-6f);
    EXPECT_NEAR(GetImagePixelBilinear(row.data(), 4, 1, kTexFormatRGBA32, true, true, u, 0.0f).r, 1.0f, 1e-6f);
}

// Decodes one pixel per format from literal bytes. Channels a format doesn't store read as 1,
// alpha included; L8 is different in that it copies its value to red, green and blue.
TEST(ImagePixelAccessTest, DecodingByFormat)
{
    struct Case
    {
        TextureFormat format;
        // A vector, since the pixel size varies from 1 to 8 bytes across the table.
        std::vector<uint8_t> bytes;
        ColorRGBAf expected;
    };
    auto halves = [](float r, float g, float b, float a) {
        std::vector<uint8_t> v(8);
        const uint16_t h[4] = {FloatToHalf(r), FloatToHalf(g), FloatToHalf(b), FloatToHalf(a)};
        std::memcpy(v.data(), h, 8);
        return v;
    };
    // Copies the low bytes of w, which relies on a little-endian machine when bytes is 2.
    auto word = [](uint32_t w, int bytes) {
        std::vector<uint8_t> v(bytes);
        std::memcpy(v.data(), &w, bytes);
        return v;
    };
    // Byte values are chosen as multiples of 51, because 51 / 255 = 0.2 and 102 / 255 = 0.4.
    // Packed words set one colour field and alpha at most, so a swapped field order would show:
    // 0xF00F in ARGB4444 is full alpha and full blue.
    const Case cases[] = {
        {kTexFormatAlpha8, {51}, {1, 1, 1, 0.2f}},
        {kTexFormatARGB32, {255, 0, 51, 102}, {0, 0.2f, 0.4f, 1}},
        {kTexFormatBGR24, {0, 51, 102}, {0.4f, 0.2f, 0, 1}},
        {kTexFormatR16, word(65535, 2), {1, 1, 1, 1}},
        {kTexFormatRGB565, word(0xF800, 2), {1, 0, 0, 1}},
        {kTexFormatARGB4444, word(0xF00F, 2), {0, 0, 1, 1}},
        {kTexFormatRGBA4444, word(0x000F, 2), {0, 0, 0, 1}},
        {kTexFormatRGBAHalf, halves(0.5f, 2.0f, -1.0f, 1.0f), {0.5f, 2.0f, -1.0f, 1.0f}},
        {kTexFormatRGB9e5Float, word(EncodeRGB9E5(4.0f, 0.5f, 0.0f), 4), {4.0f, 0.5f, 0.0f, 1.0f}},
        {kTexFormatRG16, {51, 102}, {0.2f, 0.4f, 1, 1}},
        {kTexFormatABGR32, {102, 0, 0, 51}, {0.2f, 0, 0, 0.4f}},
        {kTexFormatL8, {51}, {0.2f, 0.2f, 0.2f, 1}},
        {kTexFormatARGB1555, word(0x801F, 2), {0, 0, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameColor(DecodePixelToColorRGBAf(c.bytes.data(), c.format), c.expected, 1e-6f)) << c.format;
}

TEST(ImagePixelAccessTest, R16ReadsAsHighByteOrAsFraction)
{
    const uint16_t value = 0x8040;
    ColorRGBA32 c32;
    ASSERT_TRUE(GetImagePixels32(reinterpret_cast<const uint8_t*>(&value), 1, 1, kTexFormatR16, 0, 0, 1, 1, &c32));
    // The 8-bit reader keeps the high byte 0x80 and drops 0x40, whereas the float reader below
    // uses all 16 bits, 32832 / 65535.
    EXPECT_EQ(c32, ColorRGBA32(0x80, 255, 255, 255));
    ColorRGBAf cf;
    ASSERT_TRUE(GetImagePixels(reinterpret_cast<const uint8_t*>(&value), 1, 1, kTexFormatR16, 0, 0, 1, 1, &cf));
    EXPECT_TRUE(SameColor(cf, ColorRGBAf(0x8040 / 65535.0f, 1, 1, 1)));
    // 5-6-5 widens by replication; floats convert with rounding.
    const uint16_t packed = (16 << 11) | (32 << 5) | 1;
    ASSERT_TRUE(GetImagePixels32(reinterpret_cast<const uint8_t*>(&packed), 1, 1, kTexFormatRGB565, 0, 0, 1, 1, &c32));
    // Red 16 becomes (16 << 3) | (16 >> 2) = 132, green 32 becomes (32 << 2) | (32 >> 4) = 130,
    // and blue 1 becomes 8.
    EXPECT_EQ(c32, ColorRGBA32(132, 130, 8, 255));
    const float floats[4] = {0.5f, 2.0f, -1.0f, 0.25f};
    ASSERT_TRUE(GetImagePixels32(reinterpret_cast<const uint8_t*>(floats), 1, 1, kTexFormatRGBAFloat, 0, 0, 1, 1, &c32));
    // 0.5 * 255 = 127.5 rounds up to 128 and 0.25 * 255 = 63.75 to 64; values outside 0 to 1 are
    // clamped first.
    EXPECT_EQ(c32, ColorRGBA32(128, 255, 0, 64));
    // RFloat is readable pixel by pixel, not as a rectangle.
    TestLogRecorder log;
    EXPECT_FALSE(GetImagePixels(reinterpret_cast<const uint8_t*>(floats), 1, 1, kTexFormatRFloat, 0, 0, 1, 1, &cf));
    EXPECT_EQ(log.Messages(), std::vector<std::string>{kReadFormatError});
}

// A refused write must log one message and leave the destination as it was.
TEST(ImagePixelAccessTest, SetPixelsChecksInOrderAndWritesNothingOnFailure)
{
    std::vector<uint8_t> pixels(4 * 4 * 4, 0xEE);
    std::vector<ColorRGBAf> colors(16, ColorRGBAf(1, 0, 0, 1));
    struct Case
    {
        TextureFormat format;
        // count is the number of colours the caller claims to pass. The colors vector holds 16 in
        // every case, so a wrong count never leads to a read past its end.
        int x, y, w, h, count;
        const char* message;
    };
    // The first case also has a zero size, yet just the format is reported, which fixes that
    // order. In the third, 4 * 4 = 16 colours are needed and 15 offered. The last two have a valid
    // size, count and rectangle, so the format alone decides.
    const Case cases[] = {
        {kTexFormatETC2_RGBA8, 0, 0, 0, 0, 0, kWriteFormatError}, // the format first
        {kTexFormatRGBA32, 0, 0, 0, 4, 0, "Width and height must be positive"},
        {kTexFormatRGBA32, 0, 0, 4, 4, 15, "Array size must be at least width*height"},
        {kTexFormatRGBA32, 1, 0, 4, 4, 16, "Texture rectangle is out of bounds"},
        {kTexFormatRGBA32, 0, -1, 2, 2, 16, "Texture rectangle is out of bounds"},
        {kTexFormatBGRA32, 0, 0, 2, 2, 16, kWriteFormatError}, // readable, but not writable
        {kTexFormatARGB4444, 0, 0, 2, 2, 16, kWriteFormatError},
    };
    for (const Case& c : cases)
    {
        TestLogRecorder log;
        EXPECT_FALSE(SetImagePixels(pixels.data(), 4, 4, c.format, c.x, c.y, c.w, c.h, c.count, colors.data())) << c.message;
        EXPECT_EQ(log.Messages(), std::vector<std::string>{c.message});
        // The buffer is shared by all cases, so a stray write in one would also fail the later
        // ones.
        EXPECT_EQ(pixels, std::vector<uint8_t>(pixels.size(), 0xEE));
    }
}

// Writes a rectangle, then reads back one pixel inside it and one outside. The read column holds
// what survives the format: missing channels come back as 1.
TEST(ImagePixelAccessTest, SetThenGetRoundTrips)
{
    const ColorRGBAf written(0.2f, 0.4f, 0.6f, 0.8f);
    struct Case
    {
        TextureFormat format;
        ColorRGBAf read;
        // Half a quantisation step for the integer formats, which requires rounding on write. In
        // RGB565, 0.6 * 31 = 18.6 stored as 19 is 0.4 of a step off; cut to 18 it would be 0.6 off
        // and fail.
        float tolerance;
    };
    const Case cases[] = {
        {kTexFormatRGBA32, written, 0.5f / 255},
        {kTexFormatARGB32, written, 0.5f / 255},
        {kTexFormatRGB24, {0.2f, 0.4f, 0.6f, 1}, 0.5f / 255},
        {kTexFormatAlpha8, {1, 1, 1, 0.8f}, 0.5f / 255},
        {kTexFormatR8, {0.2f, 1, 1, 1}, 0.5f / 255},
        {kTexFormatRGB565, {0.2f, 0.4f, 0.6f, 1}, 0.5f / 31},
        {kTexFormatR16, {0.2f, 1, 1, 1}, 0.5f / 65535},
        {kTexFormatRGBAHalf, written, 1e-3f},
        {kTexFormatRGBAFloat, written, 0},
        {kTexFormatRGB9e5Float, {0.2f, 0.4f, 0.6f, 1}, 2e-3f},
    };
    for (const Case& c : cases)
    {
        // 16 bytes per pixel fits the largest format in the table, RGBAFloat.
        std::vector<uint8_t> pixels(3 * 2 * 16, 0);
        std::vector<ColorRGBAf> colors(6, written);
        // Covers pixels (1, 1) and (2, 1) of a 3 x 2 image, so an error in the row or column
        // offset would miss the pixel read next.
        ASSERT_TRUE(SetImagePixels(pixels.data(), 3, 2, c.format, 1, 1, 2, 1, 2, colors.data())) << c.format;
        EXPECT_TRUE(SameColor(GetImagePixel(pixels.data(), 3, 2, c.format, true, true, 2, 1), c.read, c.tolerance)) << c.format;
        // (0, 1) is just left of the rectangle and must still decode from zero bytes.
        EXPECT_FALSE(SameColor(GetImagePixel(pixels.data(), 3, 2, c.format, true, true, 0, 1), c.read, c.tolerance)) << c.format;
    }
}
} // namespace
