/*
 * Checks the conversion of pixel rows between texture formats: vector output against scalar
 * output, the split of a row between the two, known pixel values, and the choice of direct or
 * two-step paths. The format pairs come from the converter table itself, expanded into kPairs, and
 * two tests sweep it. The value tests pass raw bytes to ConvertPixels and compare the bytes that
 * come back. The splitter test records into the global g_Split, which must be reset before each
 * case.
 */
#include <cmath>
#include <limits>
#include "Runtime/Graphics/Format/FloatPixelEncodings.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageRowConverters.h"
#include "Runtime/Math/HalfConversion.h"
#include "Tests/Runtime/Graphics/Image/ImageTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// One row of the converter table. A granularity of 0 marks a pair without a vector variant;
// otherwise it is the block size in pixels, while slack counts bytes.
struct Pair
{
    int source;
    int destination;
    int granularity;
    int slack;
};

// IMAGE_CONVERTER turns each table entry into one initializer, so a row added to the table joins
// the sweeps below and changes the counts they pin.
const Pair kPairs[] = {
#define IMAGE_CONVERTER(s, d, granularity, slack) {s, d, granularity, slack},
#include "Runtime/Graphics/Image/ImageConverterTable.inc"
#undef IMAGE_CONVERTER
};

int Bpp(int format)
{
    return GetBytesPerPixel(static_cast<TextureFormat>(format));
}

// Source bytes that reach every branch of the rules: for float sources values below 0, above 1, NaN and in
// between; for halves the same as halves; anything for the integer formats.
std::vector<uint8_t> MakeSourceRow(int format, int pixels, uint32_t seed)
{
    TestRandom random(seed);
    // The 64 extra bytes keep a load that runs a little past the last pixel inside the buffer.
    // They are filled with test data like the rest.
    std::vector<uint8_t> row(static_cast<size_t>(pixels) * Bpp(format) + 64);
    const bool isFloat = format == 6 || format == 18 || format == 19 || format == 20 || format == 23;
    const bool isHalf = format == 15 || format == 16 || format == 17;
    // 0.0019 and 0.002 lie on either side of 0.5/255, so as 8-bit values they round to 0 and 1.
    // 70000 is above the largest finite half, 65504.
    const float specials[] = {-3.0f, 0.0f, 0.0019f, 0.002f, 0.5f, 1.0f, 1.5f, std::numeric_limits<float>::quiet_NaN(),
                              70000.0f, -0.0f};
    if (isFloat || isHalf)
    {
        const int step = isFloat ? 4 : 2;
        for (size_t i = 0; i + step <= row.size(); i += step)
        {
            // The two low bits send about a quarter of the draws to the specials. The others use
            // the top 24 bits as a fraction, stretched to roughly -0.1 to 1.1: r >> 8 of 8388608
            // is 0.5, which gives 0.5 * 1.2 - 0.1 = 0.5.
            const uint32_t r = random.Next();
            float v = (r & 3) == 0 ? specials[(r >> 8) % 10] : static_cast<float>(r >> 8) / 16777216.0f * 1.2f - 0.1f;
            if (isFloat)
                std::memcpy(&row[i], &v, 4);
            else
            {
                const uint16_t h = FloatToHalf(v);
                std::memcpy(&row[i], &h, 2);
            }
        }
    }
    else
        for (uint8_t& b : row)
            b = random.Byte();
    return row;
}

// The vector variant, run through the row splitter, writes exactly the bytes of the scalar converter, and
// nothing past the row.
TEST(ImageRowConverterTest, VectorVariantsWriteTheScalarBytes)
{
    int vectorPairs = 0;
    for (const Pair& pair : kPairs)
    {
        if (pair.granularity == 0)
            continue;
        ++vectorPairs;
        const ImageRowConverter converter = GetImageConverter(static_cast<TextureFormat>(pair.source),
                                                              static_cast<TextureFormat>(pair.destination));
        const ImageRowFunction scalar = GetScalarRowConverter(pair.source, pair.destination);
        ASSERT_FALSE(converter.IsEmpty());
        ASSERT_NE(scalar, nullptr);
        // With blocks of 4, the counts cover a row too short for the vector variant (4), rows of
        // whole blocks (8, 16, 64) and rows with a remainder (9, 10, 17, 33, 67).
        for (int pixels : {9, 10, 33, 4, 8, 16, 17, 64, 67})
        {
            const std::vector<uint8_t> source = MakeSourceRow(pair.source, pixels, pixels * 131 + pair.source);
            const size_t rowBytes = static_cast<size_t>(pixels) * Bpp(pair.destination);
            // Both buffers start out identical, including 32 guard bytes after the row, so
            // comparing them whole also exposes a stray write that only one converter makes.
            std::vector<uint8_t> expected(rowBytes + 32, 0xA5), actual(rowBytes + 32, 0xA5);
            ImageRowArgs args;
            args.src = source.data();
            args.count = static_cast<uint64_t>(pixels);
            args.srcBytesPerPixel = static_cast<uint8_t>(Bpp(pair.source));
            args.dstBytesPerPixel = static_cast<uint8_t>(Bpp(pair.destination));
            args.dst = expected.data();
            scalar(args);
            args.dst = actual.data();
            converter(args);
            EXPECT_EQ(actual, expected) << pair.source << " -> " << pair.destination << ", " << pixels << " pixels";
        }
    }
    // Pins the number of rows that have a vector variant, so the loop can't pass by skipping them.
    // It changes with the table.
    EXPECT_EQ(vectorPairs, 27);
}

struct SplitCounts
{
    uint64_t vectorPixels = 0;
    uint64_t scalarPixels = 0;
    int vectorCalls = 0;
};
// The converters are plain functions with no context argument, so the counts have to go through a
// global.
SplitCounts g_Split;

// Like CountVector, reads nothing but the count, which is why the splitter test can leave src and
// dst unassigned.
void CountScalar(const ImageRowArgs& args)
{
    g_Split.scalarPixels += args.count;
}
void CountVector(const ImageRowArgs& args)
{
    g_Split.vectorPixels += args.count;
    ++g_Split.vectorCalls;
}

// The splitter leaves the slack inside the row and hands the scalar converter the last pixels.
TEST(ImageRowConverterTest, SplitterKeepsTheSlackInsideTheRow)
{
    struct Case
    {
        int granularity, slack, srcBpp, dstBpp;
        uint64_t count, vectorPixels;
    };
    // The expected counts fit this rule: reserve the slack divided by the smaller pixel size,
    // rounded up, then use the vector variant only if two whole blocks remain. For 9 pixels, 4
    // bytes over 3 reserve 2, and the 7 left hold one block, so 0; for 10, the 8 left hold two.
    // Without slack, 7 pixels still give 0.
    const Case cases[] = {
        {4, 4, 3, 4, 9, 0},    // RGB24 to ARGB32: 2 pixels reserved, one block left: all scalar
        {4, 4, 3, 4, 10, 8},   // two blocks: the vector variant takes 8, the scalar converter 2
        {16, 0, 4, 1, 33, 32}, // float R to R8: two blocks of 16 and one scalar pixel
        {4, 0, 4, 4, 8, 8},
        {4, 0, 4, 4, 7, 0},
        {4, 8, 8, 4, 12, 8}, // RG float to ARGB32: slack 8 reserves 2 pixels
    };
    for (const Case& c : cases)
    {
        g_Split = SplitCounts();
        // The entry packs the granularity into the low byte and the slack into the high byte, so 4
        // and 8 become 0x0804.
        const ImageConverterEntry entry{&CountScalar, &CountVector,
                                        static_cast<uint16_t>(c.granularity | (c.slack << 8))};
        ImageRowArgs args;
        args.count = c.count;
        args.srcBytesPerPixel = static_cast<uint8_t>(c.srcBpp);
        args.dstBytesPerPixel = static_cast<uint8_t>(c.dstBpp);
        InvokeSplitRowConverter(args, entry);
        EXPECT_EQ(g_Split.vectorPixels, c.vectorPixels) << c.count;
        EXPECT_EQ(g_Split.scalarPixels, c.count - c.vectorPixels) << c.count;
    }
}

std::vector<uint8_t> ConvertPixels(int source, int destination, const std::vector<uint8_t>& pixels)
{
    const ImageRowConverter converter =
        GetImageConverter(static_cast<TextureFormat>(source), static_cast<TextureFormat>(destination));
    // EXPECT is used because ASSERT can't appear in a function that returns a value. The check
    // before the call below then stops an empty converter from being run, and the caller gets
    // zeros.
    EXPECT_FALSE(converter.IsEmpty()) << source << " -> " << destination;
    const uint64_t count = pixels.size() / Bpp(source);
    std::vector<uint8_t> out(count * Bpp(destination));
    ImageRowArgs args;
    args.src = pixels.data();
    args.dst = out.data();
    args.count = count;
    args.srcBytesPerPixel = static_cast<uint8_t>(Bpp(source));
    args.dstBytesPerPixel = static_cast<uint8_t>(Bpp(destination));
    if (!converter.IsEmpty())
        converter(args);
    return out;
}

std::vector<uint8_t> FloatBytes(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    size_t i = 0;
    for (float v : values)
        std::memcpy(&bytes[4 * i++], &v, 4);
    return bytes;
}

// Low byte first: 0xF810 becomes 0x10, 0xF8.
std::vector<uint8_t> WordBytes(uint16_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

using Bytes = std::vector<uint8_t>;

TEST(ImageRowConverterTest, ChannelRules)
{
    struct Case
    {
        const char* what;
        int source, destination;
        Bytes in, out;
    };
    // Bytes are in memory order, so ARGB32 starts with alpha. In the first case red 255 >> 3 is 31
    // and blue 128 >> 3 is 16, which pack to 0xF810; going back, 16 becomes (16 << 3) | (16 >> 2)
    // = 132 and the lost alpha returns as 255. Rounding depends on the target: 0.5 to 8 bits is
    // 127.5 and gives 128, but 0.5 to R16 is 32767.5 and gives 32767.
    const Case cases[] = {
        {"ARGB32 to 5-6-5 keeps the top bits", 5, 7, {255, 255, 0, 128}, WordBytes(0xF810)},
        {"5-6-5 to ARGB32 replicates them", 7, 5, WordBytes(0xF810), {255, 255, 0, 132}},
        {"white to luminance truncates each term", 3, 1001, {255, 255, 255}, {254}},
        {"grey to luminance", 3, 1001, {128, 128, 128}, {127}},
        {"luminance to 4-4-4-4", 1001, 2, {200}, WordBytes(0xFCCC)},
        {"Alpha8 to ARGB32 is black", 1, 5, {77}, {77, 0, 0, 0}},
        {"R8 to ARGB32 fills missing channels", 63, 5, {77}, {255, 77, 255, 255}},
        {"1-5-5-5 alpha clear", 1002, 5, WordBytes(0x7FFF), {0, 255, 255, 255}},
        {"1-5-5-5 alpha set", 1002, 5, WordBytes(0x8000), {255, 0, 0, 0}},
        {"RGBA32 alpha 127 clears the bit", 4, 1002, {0, 0, 0, 127}, WordBytes(0x0000)},
        {"RGBA32 alpha 128 sets it", 4, 1002, {0, 0, 0, 128}, WordBytes(0x8000)},
        {"ARGB32 to R16 widens by 257", 5, 9, {0, 0x12, 0, 0}, WordBytes(0x1212)},
        {"R16 to ARGB32 keeps the high byte", 9, 5, WordBytes(0xABCD), {255, 0xAB, 255, 255}},
        {"float R to ARGB32", 18, 5, FloatBytes({0.5f}), {255, 128, 255, 255}},
        {"negative float is 0", 18, 63, FloatBytes({-3.0f}), {0}},
        {"NaN is 0", 18, 63, FloatBytes({std::numeric_limits<float>::quiet_NaN()}), {0}},
        {"above 1 counts as 1", 18, 63, FloatBytes({1.5f}), {255}},
        {"0.002 rounds up to 1", 18, 63, FloatBytes({0.002f}), {1}},
        {"0.0019 rounds to 0", 18, 63, FloatBytes({0.0019f}), {0}},
        {"half one to ARGB32", 15, 5, WordBytes(0x3C00), {255, 255, 255, 255}},
        {"float 70000 to half is infinity", 18, 15, FloatBytes({70000.0f}), WordBytes(0x7C00)},
        {"R16 65535 to float ARGB fills all four", 9, 6, WordBytes(0xFFFF), FloatBytes({1.0f, 1.0f, 1.0f, 1.0f})},
        {"float ARGB alpha 0.5 to R16", 6, 9, FloatBytes({0.5f, 0.0f, 0.0f, 0.0f}), WordBytes(32767)},
        {"R8 to float R", 63, 18, {255}, FloatBytes({1.0f})},
        {"float R to RGBAFloat fills with 1", 18, 20, FloatBytes({0.25f}), FloatBytes({0.25f, 1.0f, 1.0f, 1.0f})},
        {"ARGB32 to BGRA32", 5, 14, {1, 2, 3, 4}, {4, 3, 2, 1}},
        {"ARGB32 to RGBA32", 5, 4, {1, 2, 3, 4}, {2, 3, 4, 1}},
        {"BGRA32 to 1000", 14, 1000, {1, 2, 3, 4}, {4, 1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertPixels(c.source, c.destination, c.in), c.out) << c.what;
    // 1/255 in single precision has the bit pattern 0x3B808081.
    const Bytes one = ConvertPixels(5, 20, {0, 1, 0, 0});
    // Comparing the bits of the red channel catches even an error in the last place.
    EXPECT_EQ(LoadWord32(one.data()), 0x3B808081u);
}

// White in each of the 24 formats: every channel at its maximum.
std::vector<uint8_t> WhitePixel(int format)
{
    const float one = 1.0f;
    // All bits set is already white for the integer formats, so they fall through to the default
    // case.
    std::vector<uint8_t> pixel(static_cast<size_t>(Bpp(format)), 0xFF);
    switch (format)
    {
    case 18:
    case 19:
    case 23:
    case 20:
    case 6:
        for (size_t i = 0; i < pixel.size(); i += 4)
            std::memcpy(&pixel[i], &one, 4);
        break;
    case 15:
    case 16:
    case 17:
        for (size_t i = 0; i < pixel.size(); i += 2)
        {
            pixel[i] = 0x00;
            pixel[i + 1] = 0x3C;
        }
        break;
    // The three colours share one exponent, so all bits set would not mean 1.0 and the pixel has
    // to be encoded.
    case 22:
    {
        const uint32_t packed = EncodeRGB9E5(1.0f, 1.0f, 1.0f);
        std::memcpy(pixel.data(), &packed, 4);
        break;
    }
    default:
        break;
    }
    return pixel;
}

// Over the 129 pairs: white stays white, except the two rules that say otherwise (the truncating luminance
// terms give 254; Alpha8 to ARGB32 keeps colour 0).
TEST(ImageRowConverterTest, EveryPairKeepsWhite)
{
    int pairs = 0;
    for (const Pair& pair : kPairs)
    {
        ++pairs;
        std::vector<uint8_t> expected = WhitePixel(pair.destination);
        if (pair.destination == 1001)
            expected = {254};
        if (pair.source == 1 && pair.destination == 5)
            expected = {255, 0, 0, 0};
        EXPECT_EQ(ConvertPixels(pair.source, pair.destination, WhitePixel(pair.source)), expected)
            << pair.source << " -> " << pair.destination;
    }
    // Pins the table size; adding or removing a row means changing this number.
    EXPECT_EQ(pairs, 129);
}

// Beyond the range, float ARGB to R16 saturates: a plain cast kept the low 16 bits (1.5 gave 32766).
TEST(ImageRowConverterTest, FloatToR16Saturates)
{
    // The first float of the pixel is alpha, and it is the channel that R16 receives. In range the
    // result truncates: 0.25 * 65535 = 16383.75 gives 16383.
    const struct
    {
        float alpha;
        uint16_t expected;
    } cases[] = {{1.5f, 65535}, {1.0f, 65535}, {70000.0f, 65535}, {-0.5f, 0}, {std::nanf(""), 0}, {0.25f, 16383}};
    for (const auto& c : cases)
        EXPECT_EQ(ConvertPixels(6, 9, FloatBytes({c.alpha, 0.0f, 0.0f, 0.0f})), WordBytes(c.expected)) << c.alpha;
}

TEST(ImageRowConverterTest, SharedExponentRoundTrip)
{
    // Powers of two this close together fit the 9-bit mantissas exactly (256, 128 and 64 steps of
    // 1/256), so the checks can demand equality. The alpha of 0 is not stored and comes back as 1.
    const Bytes packed = ConvertPixels(20, 22, FloatBytes({1.0f, 0.5f, 0.25f, 0.0f}));
    float r, g, b;
    DecodeRGB9E5(LoadWord32(packed.data()), r, g, b);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(g, 0.5f);
    EXPECT_EQ(b, 0.25f);
    EXPECT_EQ(ConvertPixels(22, 20, packed), FloatBytes({1.0f, 0.5f, 0.25f, 1.0f}));
    // 8-bit sources are divided by 255 before the encoding.
    const Bytes fromBytes = ConvertPixels(5, 22, {0, 255, 0, 51});
    DecodeRGB9E5(LoadWord32(fromBytes.data()), r, g, b);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(g, 0.0f);
    // 51/255 is 0.2, which is not exact here: next to a red of 1.0 the step is 1/256, so the
    // tolerance is half a step.
    EXPECT_NEAR(b, 0.2f, 1.0f / 512.0f);
    // Large values clamp to 65408.
    DecodeRGB9E5(EncodeRGB9E5(1e9f, 0.0f, 0.0f), r, g, b);
    // The largest mantissa at the largest exponent: 511 * 128 = 65408.
    EXPECT_EQ(r, 65408.0f);
}

TEST(ImageRowConverterTest, PathsThroughAnIntermediateFormat)
{
    const ImageConversionPath direct = FindImageConversionPath(kTexFormatRGB24, kTexFormatARGB32);
    EXPECT_FALSE(direct.m_TwoStep);
    const ImageConversionPath viaFloat = FindImageConversionPath(kTexFormatRGB9e5Float, kTexFormatRFloat);
    EXPECT_TRUE(viaFloat.m_TwoStep);
    EXPECT_TRUE(viaFloat.IsUsable());
    // 16 bytes is the size of a pixel of four floats; the half to R8 path below goes through a
    // 4-byte pixel instead.
    EXPECT_EQ(viaFloat.m_IntermediateBytesPerPixel, 16);
    const ImageConversionPath viaBytes = FindImageConversionPath(kTexFormatRHalf, kTexFormatR8);
    EXPECT_TRUE(viaBytes.m_TwoStep);
    EXPECT_EQ(viaBytes.m_IntermediateBytesPerPixel, 4);
    // Every pair of the 24 formats has a path; formats outside them have none.
    const int formats[] = {5, 1001, 1, 7, 3, 1002, 2, 8, 1000, 13, 14, 4, 63, 62, 9, 18, 19, 23, 20, 6, 15, 16, 17, 22};
    // That makes 24 * 23 = 552 ordered pairs, far more than the 129 table rows, so the rest depend
    // on an intermediate format.
    for (int a : formats)
    {
        for (int b : formats)
        {
            if (a != b)
            {
                EXPECT_TRUE(FindImageConversionPath(static_cast<TextureFormat>(a), static_cast<TextureFormat>(b)).IsUsable())
                    << a << " -> " << b;
            }
        }
    }
    EXPECT_FALSE(FindImageConversionPath(kTexFormatYUY2, kTexFormatRGBA32).IsUsable());
    EXPECT_EQ(GetImageFormatIndex(kTexFormatARGB32), 0);
    EXPECT_EQ(GetImageFormatIndex(kTexFormatRGB9e5Float), 23);
    EXPECT_EQ(GetImageFormatIndex(kTexFormatDXT1), -1);
    EXPECT_EQ(GetImageFormatIndex(static_cast<TextureFormat>(5000)), -1);
}

TEST(ImageRowConverterTest, UnconvertibleFormatIsRefusedWithoutWriting)
{
    ImageBuffer yuv(4, 2, kTexFormatYUY2);
    ImageBuffer rgba(4, 2, kTexFormatRGBA32);
    // 16 and 32 bytes cover the 4 by 2 images at 2 and 4 bytes per pixel. The 0x5A fill lets the
    // loop at the end detect a changed byte.
    std::memset(yuv.GetImageData(), 0x11, 16);
    std::memset(rgba.GetImageData(), 0x5A, 32);
    TestLogRecorder log;
    BlitImage(yuv, rgba, kImageBlitCopy);
    // Has to be an ASSERT, since the next lines read entry 0.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Remapping between formats 21 -> 4 is not supported");
    EXPECT_EQ(log.Entries()[0].mode, kLogModeError);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(rgba.GetImageData()[i], 0x5A);
}
} // namespace
