#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Graphics/TextureDecompression/TextureDecompression.h"

namespace
{
// Builds a block from bit fields, lowest bit of byte 0 first, as the block layouts number them.
class BlockBits
{
public:
    explicit BlockBits(size_t bytes) : m_Bytes(bytes, 0) {}

    BlockBits& Put(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i, ++m_Position)
            if ((value >> i) & 1)
                m_Bytes[m_Position / 8] |= static_cast<uint8_t>(1 << (m_Position % 8));
        return *this;
    }
    // Bits low..low + count - 1 of value.
    BlockBits& PutBits(uint32_t value, int low, int count) { return Put(value >> low, count); }

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    int Position() const { return m_Position; }

private:
    std::vector<uint8_t> m_Bytes;
    int m_Position = 0;
};

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An 8-byte half of two endpoints and sixteen indices, texel 0 first.
std::vector<uint8_t> EndpointsAndIndices(uint32_t e0, uint32_t e1, int endpointBits, const int (&indices)[16],
                                         int indexBits)
{
    BlockBits bits(8);
    bits.Put(e0, endpointBits).Put(e1, endpointBits);
    for (int index : indices)
        bits.Put(static_cast<uint32_t>(index), indexBits);
    return bits.Bytes();
}

// A BC1 colour half: RGB565 endpoints, 2-bit indices.
std::vector<uint8_t> ColorHalf(uint16_t c0, uint16_t c1, const int (&indices)[16])
{
    return EndpointsAndIndices(c0, c1, 16, indices, 2);
}

// A BC3 alpha, BC4 or BC5 half: 8-bit endpoints, 3-bit indices.
std::vector<uint8_t> ChannelHalf(uint8_t a0, uint8_t a1, const int (&indices)[16])
{
    return EndpointsAndIndices(a0, a1, 8, indices, 3);
}

const int kRowIndices[16] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
const int kEighthIndices[16] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7};
const int kAllIndices[16] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
const int kZeroIndices[16] = {};

// A BC7 mode 6 block: one subset, 7-bit RGBA endpoints with a P-bit each, 4-bit indices i.
std::vector<uint8_t> Bc7Mode6(const uint32_t (&e0)[4], const uint32_t (&e1)[4], uint32_t p0, uint32_t p1)
{
    BlockBits bits(16);
    bits.Put(1u << 6, 7);
    for (int c = 0; c < 4; ++c)
        bits.Put(e0[c], 7).Put(e1[c], 7);
    bits.Put(p0, 1).Put(p1, 1);
    for (int i = 0; i < 16; ++i)
        bits.Put(static_cast<uint32_t>(i), i == 0 ? 3 : 4);
    return bits.Bytes();
}

// A BC6H mode 11 block (code 3): untransformed 10-bit endpoints, 4-bit indices, texel 0's one bit short.
std::vector<uint8_t> Bc6hMode11(const uint32_t (&e0)[3], const uint32_t (&e1)[3], const int (&indices)[16])
{
    BlockBits bits(16);
    bits.Put(3, 5);
    for (uint32_t v : e0)
        bits.Put(v, 10);
    for (uint32_t v : e1)
        bits.Put(v, 10);
    for (int i = 0; i < 16; ++i)
        bits.Put(static_cast<uint32_t>(indices[i]), i == 0 ? 3 : 4);
    return bits.Bytes();
}

struct KnownBlock
{
    const char* name;
    TextureFormat format;
    TextureFormat destination;
    int width, height;
    std::vector<uint8_t> blocks;
    std::vector<uint8_t> expected;
};

std::vector<uint8_t> Decode(TextureFormat format, TextureFormat destination, int width, int height,
                            const std::vector<uint8_t>& blocks, size_t pixelBytes)
{
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * pixelBytes, 0xEE);
    EXPECT_TRUE(DecompressNativeTextureFormat(format, destination, width, height, blocks.data(), width, height, out.data()));
    return out;
}

std::vector<uint8_t> Repeat(const std::vector<uint8_t>& row, int times)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), row.begin(), row.end());
    return out;
}

// Expected texels worked out from the block layouts: 565 endpoints widen by repeating their top bits, mixed
// BC1 colours and BC3/BC4 values round to nearest, BC7 mixes as ((64 - w) * e0 + w * e1 + 32) >> 6.
TEST(BCDecompressionTest, KnownBlocksIntoTheirDestinations)
{
    const std::vector<uint8_t> bc4Eight = ChannelHalf(200, 100, kEighthIndices); // a0 > a1: six mixed values
    const std::vector<uint8_t> bc4Six = ChannelHalf(100, 200, kEighthIndices);   // four mixed, then 0 and 255
    const std::vector<uint8_t> bc4EightRow = {200, 100, 186, 171, 157, 143, 129, 114};
    const std::vector<uint8_t> bc4SixRow = {100, 200, 120, 140, 160, 180, 0, 255};
    std::vector<uint8_t> bc5Expected;
    for (int i = 0; i < 16; ++i)
        bc5Expected.insert(bc5Expected.end(), {bc4EightRow[i % 8], bc4SixRow[i % 8], 0, 255});
    std::vector<uint8_t> dxt3Expected, bc4TwoBlocks;
    for (int i = 0; i < 16; ++i)
        dxt3Expected.insert(dxt3Expected.end(), {170, 0, 85, static_cast<uint8_t>(i * 17)});
    // An 8 x 4 level of two BC4 blocks: each row is four texels of the first, then four of the second.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            bc4TwoBlocks.push_back(x < 4 ? bc4EightRow[(y * 4 + x) % 8] : bc4SixRow[(y * 4 + x - 4) % 8]);

    const KnownBlock cases[] = {
        // Red with green 32 of 63 (130), then blue: four colours.
        {"BC1 four colours", kTexFormatDXT1, kTexFormatRGBA32, 4, 4, ColorHalf(0xFC00, 0x001F, kRowIndices),
         Repeat({255, 130, 0, 255, 0, 0, 255, 255, 170, 87, 85, 255, 85, 43, 170, 255}, 4)},
        // The first endpoint not above the second: three colours and transparent black.
        {"BC1 alpha mode", kTexFormatDXT1, kTexFormatRGBA32, 4, 4, ColorHalf(0x001F, 0xF800, kRowIndices),
         Repeat({0, 0, 255, 255, 255, 0, 0, 255, 128, 0, 128, 255, 0, 0, 0, 0}, 4)},
        // 4-bit alpha i for texel i; the colour half takes four colours whatever its endpoints' order.
        {"BC2", kTexFormatDXT3, kTexFormatRGBA32, 4, 4,
         Concat({0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE}, ColorHalf(0x001F, 0xF800, kAllIndices)),
         dxt3Expected},
        {"BC3 eight alphas", kTexFormatDXT5, kTexFormatRGBA32, 4, 4,
         Concat(ChannelHalf(255, 0, kEighthIndices), ColorHalf(0xFFFF, 0xFFFF, kZeroIndices)),
         Repeat({255, 255, 255, 255, 255, 255, 255, 0,   255, 255, 255, 219, 255, 255, 255, 182,
                 255, 255, 255, 146, 255, 255, 255, 109, 255, 255, 255, 73,  255, 255, 255, 36},
                2)},
        {"BC4 both modes", kTexFormatBC4, kTexFormatR8, 8, 4, Concat(bc4Eight, bc4Six), bc4TwoBlocks},
        {"BC4 into RGBA32", kTexFormatBC4, kTexFormatRGBA32, 4, 1, bc4Six,
         {100, 0, 0, 255, 200, 0, 0, 255, 120, 0, 0, 255, 140, 0, 0, 255}},
        {"BC5 into RG16", kTexFormatBC5, kTexFormatRG16, 4, 1, Concat(bc4Eight, bc4Six),
         {200, 100, 100, 200, 186, 120, 171, 140}},
        {"BC5 into RGBA32", kTexFormatBC5, kTexFormatRGBA32, 4, 4, Concat(bc4Eight, bc4Six), bc5Expected},
    };
    for (const KnownBlock& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.format, c.destination, c.width, c.height, c.blocks, GetBytesPerPixel(c.destination)),
                  c.expected);
    }
}

std::vector<uint8_t> Texel(const std::vector<uint8_t>& pixels, int i)
{
    return std::vector<uint8_t>(pixels.begin() + 4 * i, pixels.begin() + 4 * i + 4);
}

TEST(BCDecompressionTest, BC7Mode6)
{
    // 7-bit endpoints with their P-bits: e0 (0, 254, 128, 254), e1 (255, 1, 129, 255); index i for texel i.
    const std::vector<uint8_t> block = Bc7Mode6({0, 127, 64, 127}, {127, 0, 64, 127}, 0, 1);
    const std::vector<uint8_t> out = Decode(kTexFormatBC7, kTexFormatRGBA32, 4, 4, block, 4);
    EXPECT_EQ(Texel(out, 0), (std::vector<uint8_t>{0, 254, 128, 254}));
    EXPECT_EQ(Texel(out, 5), (std::vector<uint8_t>{84, 171, 128, 254})); // weight 21
    EXPECT_EQ(Texel(out, 8), (std::vector<uint8_t>{135, 120, 129, 255})); // weight 34
    EXPECT_EQ(Texel(out, 15), (std::vector<uint8_t>{255, 1, 129, 255}));
}

TEST(BCDecompressionTest, BC7Mode1Partitioned)
{
    // Partition 17 puts texels 1, 2, 3 and 7 in subset 1, whose anchor is texel 2: texels 0 and 2 store
    // 2-bit indices. Subset 0 runs (2, 2, 2) to white (shared P-bit 1), subset 1 (253, 0, 0) to (0, 0, 253).
    BlockBits bits(16);
    bits.Put(2, 2).Put(17, 6);
    for (uint32_t v : {0u, 63u, 63u, 0u, 0u, 63u, 0u, 0u, 0u, 63u, 0u, 63u})
        bits.Put(v, 6);
    bits.Put(1, 1).Put(0, 1);
    for (int i = 0; i < 16; ++i)
        bits.Put(static_cast<uint32_t>(kEighthIndices[i]), i == 0 || i == 2 ? 2 : 3);
    ASSERT_EQ(bits.Position(), 128);
    const std::vector<uint8_t> out = Decode(kTexFormatBC7, kTexFormatRGBA32, 4, 4, bits.Bytes(), 4);
    const std::vector<uint8_t> grey = {2, 38, 73, 109, 148, 184, 219, 255}; // by 3-bit index
    const std::vector<std::vector<uint8_t>> subset1 = {{253, 0, 0, 255}, {217, 0, 36, 255}, {182, 0, 71, 255},
                                                       {146, 0, 107, 255}, {}, {}, {}, {0, 0, 253, 255}};
    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE(i);
        const int index = kEighthIndices[i];
        if (i == 1 || i == 2 || i == 3 || i == 7)
            EXPECT_EQ(Texel(out, i), subset1[index]);
        else
            EXPECT_EQ(Texel(out, i), (std::vector<uint8_t>{grey[index], grey[index], grey[index], 255}));
    }
}

TEST(BCDecompressionTest, BC7Mode2ThreeSubsets)
{
    // Partition 1 of three: subset 0 is texels 0, 1, 2, 4, 5; subset 1 (anchor 3) is 3, 6, 7, 10, 11, 15;
    // subset 2 (anchor 8) the rest. Each subset runs one channel from 0 to 31 (255); the anchors store the
    // 1-bit index 1 (weight 21: 84), all other texels index 3.
    BlockBits bits(16);
    bits.Put(1u << 2, 3).Put(1, 6);
    for (uint32_t v : {0u, 31u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 31u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 31u})
        bits.Put(v, 5);
    for (int i = 0; i < 16; ++i)
    {
        const bool anchor = i == 0 || i == 3 || i == 8;
        bits.Put(anchor ? 1 : 3, anchor ? 1 : 2);
    }
    ASSERT_EQ(bits.Position(), 128);
    const std::vector<uint8_t> out = Decode(kTexFormatBC7, kTexFormatRGBA32, 4, 4, bits.Bytes(), 4);
    const int subsets[16] = {0, 0, 0, 1, 0, 0, 1, 1, 2, 2, 1, 1, 2, 2, 2, 1};
    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE(i);
        std::vector<uint8_t> expected = {0, 0, 0, 255};
        expected[subsets[i]] = i == 0 || i == 3 || i == 8 ? 84 : 255;
        EXPECT_EQ(Texel(out, i), expected);
    }
}

TEST(BCDecompressionTest, BC7Mode5SeparateAlphaIndicesAndRotation)
{
    // Colour (0, 0, 0) to (255, 129, 0) by 2-bit indices 3 (texel 0: 1, weight 21), alpha 17 to 200 by
    // indices 0; rotation 1 then swaps red and alpha.
    BlockBits bits(16);
    bits.Put(1u << 5, 6).Put(1, 2);
    bits.Put(0, 7).Put(127, 7).Put(0, 7).Put(64, 7).Put(0, 7).Put(0, 7).Put(17, 8).Put(200, 8);
    for (int i = 0; i < 16; ++i)
        bits.Put(i == 0 ? 1 : 3, i == 0 ? 1 : 2);
    bits.Put(0, 31);
    ASSERT_EQ(bits.Position(), 128);
    const std::vector<uint8_t> out = Decode(kTexFormatBC7, kTexFormatRGBA32, 4, 4, bits.Bytes(), 4);
    EXPECT_EQ(Texel(out, 0), (std::vector<uint8_t>{17, 42, 0, 84}));
    EXPECT_EQ(Texel(out, 9), (std::vector<uint8_t>{17, 129, 0, 255}));
}

std::vector<uint16_t> Halves(const std::vector<uint8_t>& bytes, int texel)
{
    std::vector<uint16_t> h(4);
    std::memcpy(h.data(), bytes.data() + 8 * texel, 8);
    return h;
}

// BC6H unsigned: 10-bit endpoints spread as v * 64 + 32 (0 and 1023 to the ends), mixed like BC7, then
// scaled by 31/64 into half-float bits. 495 lands on 1.0 (0x3C00) and 1023 on 65504 (0x7BFF).
TEST(BCDecompressionTest, BC6HMode11)
{
    const int indices[16] = {0, 15, 8};
    const std::vector<uint8_t> block = Bc6hMode11({0, 495, 1023}, {495, 0, 0}, indices);
    const std::vector<uint8_t> half = Decode(kTexFormatBC6H, kTexFormatRGBAHalf, 4, 4, block, 8);
    EXPECT_EQ(Halves(half, 0), (std::vector<uint16_t>{0, 0x3C00, 0x7BFF, 0x3C00}));
    EXPECT_EQ(Halves(half, 1), (std::vector<uint16_t>{0x3C00, 0, 0, 0x3C00}));
    EXPECT_EQ(Halves(half, 2), (std::vector<uint16_t>{0x1FE0, 0x1C20, 0x3A20, 0x3C00})); // weight 34
    EXPECT_EQ(Halves(half, 3), Halves(half, 0));
    // RGBA32 clamps to 0..1 and rounds: 0x1FE0 is 0.00769, 0x1C20 0.00403 and 0x3A20 0.765625.
    const std::vector<uint8_t> bytes = Decode(kTexFormatBC6H, kTexFormatRGBA32, 4, 4, block, 4);
    EXPECT_EQ(Texel(bytes, 0), (std::vector<uint8_t>{0, 255, 255, 255}));
    EXPECT_EQ(Texel(bytes, 2), (std::vector<uint8_t>{2, 1, 195, 255}));
    const std::vector<uint8_t> floats = Decode(kTexFormatBC6H, kTexFormatRGBAFloat, 4, 4, block, 16);
    float texel0[4];
    std::memcpy(texel0, floats.data(), 16);
    EXPECT_EQ(texel0[1], 1.0f);
    EXPECT_EQ(texel0[2], 65504.0f);
    EXPECT_EQ(texel0[3], 1.0f);
}

TEST(BCDecompressionTest, BC6HMode1PartitionedWithDeltas)
{
    // Mode 1 (code 0): endpoint w (100, 200, 300) in 10 bits, x, y and z as 5-bit signed differences from w:
    // x = w + (10, -5, 0) = (110, 195, 300), y = w + (-1, 15, -16) = (99, 215, 284), z = w. Partition 17 puts
    // texels 1, 2, 3 and 7 in subset 1 (y to z), anchored at texel 2.
    const uint32_t gy = 15, by = 16, bz = 0, gz = 0, rx = 10, gx = 27, bx = 0, ry = 31, rz = 0;
    BlockBits bits(16);
    bits.Put(0, 2).PutBits(gy, 4, 1).PutBits(by, 4, 1).PutBits(bz, 4, 1);
    bits.Put(100, 10).Put(200, 10).Put(300, 10);
    bits.Put(rx, 5).PutBits(gz, 4, 1).PutBits(gy, 0, 4).Put(gx, 5).PutBits(bz, 0, 1).PutBits(gz, 0, 4);
    bits.Put(bx, 5).PutBits(bz, 1, 1).PutBits(by, 0, 4).Put(ry, 5).PutBits(bz, 2, 1).Put(rz, 5).PutBits(bz, 3, 1);
    bits.Put(17, 5);
    const int indices[16] = {0, 7, 3, 0, 7};
    for (int i = 0; i < 16; ++i)
        bits.Put(static_cast<uint32_t>(indices[i]), i == 0 || i == 2 ? 2 : 3);
    ASSERT_EQ(bits.Position(), 128);
    const std::vector<uint8_t> half = Decode(kTexFormatBC6H, kTexFormatRGBAHalf, 4, 4, bits.Bytes(), 8);
    const std::vector<uint16_t> w = {0x0C2B, 0x1847, 0x2463, 0x3C00};
    const std::vector<uint16_t> x = {0x0D61, 0x17AC, 0x2463, 0x3C00};
    const std::vector<uint16_t> y = {0x0C0C, 0x1A18, 0x2273, 0x3C00};
    EXPECT_EQ(Halves(half, 0), w);
    EXPECT_EQ(Halves(half, 1), w); // z, which equals w
    EXPECT_EQ(Halves(half, 2), (std::vector<uint16_t>{0x0C19, 0x1954, 0x2344, 0x3C00})); // y to z, weight 27
    EXPECT_EQ(Halves(half, 3), y);
    EXPECT_EQ(Halves(half, 4), x);
    EXPECT_EQ(Halves(half, 7), y);
    EXPECT_EQ(Halves(half, 15), w);
}

// A 6 x 5 level is 2 x 2 blocks: as with the ETC decoders, each block writes only its texels inside the
// destination, whose rows are 6 pixels apart; an enlarged 8 x 8 destination takes the whole blocks.
TEST(BCDecompressionTest, EdgeBlocksOfASizeNotAMultipleOfFour)
{
    struct Case
    {
        TextureFormat format;
        size_t blockBytes;
        std::vector<uint8_t> (*solid)(int block); // a block of one colour
        std::vector<uint8_t> (*color)(int block); // its texel in RGBA32
    };
    const Case cases[] = {
        {kTexFormatDXT1, 8,
         [](int b) {
             static const uint16_t endpoints[4] = {0xF800, 0x07E0, 0x001F, 0x0000};
             return ColorHalf(endpoints[b], 0, kZeroIndices);
         },
         [](int b) {
             static const std::vector<uint8_t> colors[4] = {
                 {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 255}};
             return colors[b];
         }},
        {kTexFormatBC7, 16,
         [](int b) {
             const uint32_t v = static_cast<uint32_t>(b) * 40;
             return Bc7Mode6({v, 0, 127 - v, 127}, {v, 0, 127 - v, 127}, 0, 0);
         },
         [](int b) {
             const uint8_t v = static_cast<uint8_t>(b * 80);
             return std::vector<uint8_t>{v, 0, static_cast<uint8_t>(254 - v), 254};
         }},
        {kTexFormatBC6H, 16,
         [](int b) {
             const uint32_t v = b == 0 ? 0u : 1023u;
             return Bc6hMode11({v, 0, 0}, {v, 0, 0}, kZeroIndices);
         },
         [](int b) { return std::vector<uint8_t>{static_cast<uint8_t>(b == 0 ? 0 : 255), 0, 0, 255}; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.format));
        std::vector<uint8_t> blocks;
        for (int b = 0; b < 4; ++b)
            blocks = Concat(blocks, c.solid(b));
        ASSERT_EQ(blocks.size(), 4 * c.blockBytes);
        std::vector<uint8_t> exact(6 * 5 * 4 + 4, 0xEE);
        ASSERT_TRUE(DecompressNativeTextureFormat(c.format, kTexFormatRGBA32, 6, 5, blocks.data(), 6, 5, exact.data()));
        std::vector<uint8_t> enlarged(8 * 8 * 4, 0xEE);
        ASSERT_TRUE(DecompressNativeTextureFormat(c.format, kTexFormatRGBA32, 6, 5, blocks.data(), 8, 8, enlarged.data()));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const std::vector<uint8_t> color = c.color((y / 4) * 2 + x / 4);
                EXPECT_EQ(Texel(enlarged, y * 8 + x), color) << x << "," << y;
                if (x < 6 && y < 5)
                {
                    EXPECT_EQ(Texel(exact, y * 6 + x), color) << x << "," << y;
                }
            }
        EXPECT_EQ(std::vector<uint8_t>(exact.end() - 4, exact.end()), std::vector<uint8_t>(4, 0xEE));
    }
}

// Destinations a decoder does not write, and the crunched formats (decoded by the Crunch loader first), are
// refused with the destination untouched.
TEST(BCDecompressionTest, RefusedDestinationsAndCrunchedFormats)
{
    const std::vector<uint8_t> block(16, 0x5A);
    const struct
    {
        TextureFormat format, destination;
    } cases[] = {{kTexFormatDXT1, kTexFormatRGB565}, {kTexFormatDXT5, kTexFormatRGBA4444},
                 {kTexFormatBC7, kTexFormatRGBAHalf}, {kTexFormatBC4, kTexFormatRG16},
                 {kTexFormatBC6H, kTexFormatR8},   {kTexFormatDXT1Crunched, kTexFormatRGBA32},
                 {kTexFormatDXT5Crunched, kTexFormatRGBA32}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.format));
        std::vector<uint8_t> out(4 * 4 * 16, 0xEE);
        EXPECT_FALSE(DecompressNativeTextureFormat(c.format, c.destination, 4, 4, block.data(), 4, 4, out.data()));
        EXPECT_EQ(out, std::vector<uint8_t>(4 * 4 * 16, 0xEE));
    }
}
} // namespace
