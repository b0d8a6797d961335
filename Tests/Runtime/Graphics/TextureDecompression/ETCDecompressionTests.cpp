/*
 * Checks the ETC, ETC2 and EAC decoders against hand-packed blocks whose results can be worked out
 * on paper. Small helpers pack colours, tables and texel indices into 64-bit words, which go
 * either straight to the block decoders or, as big-endian bytes, through
 * DecompressNativeTextureFormat. The block tests read a fixed 4 x 4 texel array; the level tests
 * also cover cropping, packing into other formats and, through 0xEE filler bytes, writes outside
 * the level. Several tests share the same index patterns, so changing one pattern changes the
 * expected values of each test that uses it.
 */
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/TextureDecompression/ETCDecompression.h"
#include "Runtime/Graphics/TextureDecompression/TextureDecompression.h"
#include "Tests/Runtime/Graphics/Image/ImageTestSupport.h"

namespace
{
// Stores the word most significant byte first, as ETC blocks lie in memory, whatever the byte
// order of the host. The vector is not grown, so the caller must already have eight bytes
// available from at.
void PutBlock(std::vector<uint8_t>& bytes, size_t at, uint64_t word)
{
    for (int i = 0; i < 8; ++i)
        bytes[at + i] = static_cast<uint8_t>(word >> (56 - 8 * i));
}

// The high half carries base colours, table numbers and mode bits, the low half the texel indices.
// The cast has to come before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t Block(uint32_t high, uint32_t low)
{
    return (static_cast<uint64_t>(high) << 32) | low;
}

// Index bits of texel (x, y) for a 2-bit index: lsb at bit x * 4 + y, msb 16 above.
uint32_t Index(int x, int y, int index)
{
    // Texels are counted down the columns: (2, 0) is p = 8, so index 2 there sets bit 24 alone.
    const int p = x * 4 + y;
    return ((index & 1) ? 1u << p : 0u) | ((index & 2) ? 1u << (16 + p) : 0u);
}

// Individual mode: base colours 8 and 2 (136 and 34 in 8 bits), tables 0 and 1, side-by-side sub-blocks.
const uint32_t kIndividualHigh = (8u << 28) | (2u << 24) | (8u << 20) | (2u << 16) | (8u << 12) | (2u << 8) | (1u << 2);
// Row 0 holds indices 0, 2 and row 1 holds 1, 3. On base 136 with table 0 (2 and 8) that is 138,
// 134 and then 144, 128: four different values, so swapped axes or swapped index bits show up.
const uint32_t kIndividualLow = Index(0, 0, 0) | Index(0, 1, 1) | Index(1, 0, 2) | Index(1, 1, 3);

// The channels are int because a uint8_t would be streamed as a character in failure messages.
struct Texel
{
    int r, g, b, a;
};

// Decoded texels are row-major, while the index bits they came from are column-major.
Texel TexelAt(const uint8_t texels[16][4], int x, int y)
{
    const uint8_t* t = texels[y * 4 + x];
    return {t[0], t[1], t[2], t[3]};
}

bool operator==(const Texel& a, const Texel& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Lets googletest print the four channels when a texel comparison fails.
std::ostream& operator<<(std::ostream& os, const Texel& t)
{
    return os << "(" << t.r << ", " << t.g << ", " << t.b << ", " << t.a << ")";
}

// Decodes one block per colour mode and compares row 0, which carries all four indices. T, H and
// planar have no mode bit of their own: they are chosen when a 5-bit base plus its signed 3-bit
// delta leaves 0-31. Here T has red 29 + 3, H has green 31 + 1 and planar has blue 31 + 1, and
// some of the set bits serve only to force that overflow.
TEST(ETCDecompressionTest, ColourModes)
{
    struct Case
    {
        const char* mode;
        uint32_t high, low;
        // When set, bit 1 of the high word means opaque instead of selecting the differential
        // family of modes.
        bool punchThrough;
        Texel expected[4]; // texels (0, 0), (1, 0), (2, 0), (3, 0)
    };
    // Texel (0, 0) keeps index 0 because its bits stay clear, so row 0 reads 0, 1, 2, 3 from left
    // to right.
    const uint32_t rowIndices = Index(1, 0, 1) | Index(2, 0, 2) | Index(3, 0, 3);
    // Differential: 16 and 15 (132 and 123), tables 2 and 0, sub-blocks on top of each other.
    const uint32_t differentialHigh =
        (16u << 27) | (7u << 24) | (16u << 19) | (7u << 16) | (16u << 11) | (7u << 8) | (2u << 5) | (1u << 1) | 1u;
    // T: red overflows; colours (7, 3, 5) and 10, distance index 2 (11).
    const uint32_t tHigh = (7u << 29) | (1u << 27) | (3u << 24) | (3u << 20) | (5u << 16) | (10u << 12) | (10u << 8) |
                           (10u << 4) | (1u << 2) | (1u << 1);
    // H: green overflows; colours (8, 7, 10) and 4, distance index 5 (32).
    const uint32_t hHigh = (8u << 27) | (3u << 24) | (7u << 21) | (1u << 20) | (1u << 19) | (2u << 15) | (4u << 11) |
                           (4u << 7) | (4u << 3) | (1u << 2) | (1u << 1);
    // Planar: blue overflows; origin (32, 64, 26), horizontal (0, 64, 26), vertical (32, 64, 26).
    const uint32_t planarHigh = (32u << 25) | (1u << 24) | (7u << 13) | (3u << 11) | (2u << 7) | (1u << 1);
    // Planar blocks have no indices; the low half holds horizontal green and blue and the whole
    // vertical colour. Red falls from 130 at the origin to 0 four texels to the right, so x = 1
    // gives (4 x 130 - 130 + 2) >> 2 = 98.
    const uint32_t planarLow = (64u << 25) | (26u << 19) | (32u << 13) | (64u << 6) | 26u;
    // Punch-through without the opaque bit: index 0 is the base colour, 2 transparent.
    const uint32_t punchHigh = differentialHigh & ~2u;
    // Indices 0 to 3 add the small modifier, add the large one, subtract the small one and
    // subtract the large one. The individual block uses 136 for two texels and then 34 with table
    // 1 (5 and 17). The differential block is split into top and bottom, so all of row 0 uses 132
    // with table 2 (9 and 29). T gives its first colour, then the second plus 11, unchanged and
    // minus 11; H gives each colour plus and minus 32.
    const Case cases[] = {
        {"individual", kIndividualHigh, rowIndices, false, {{136 + 2, 138, 138, 255}, {144, 144, 144, 255}, {34 - 5, 29, 29, 255}, {34 - 17, 17, 17, 255}}},
        {"differential", differentialHigh, rowIndices, false, {{141, 141, 141, 255}, {161, 161, 161, 255}, {123, 123, 123, 255}, {103, 103, 103, 255}}},
        {"T", tHigh, rowIndices, false, {{119, 51, 85, 255}, {181, 181, 181, 255}, {170, 170, 170, 255}, {159, 159, 159, 255}}},
        {"H", hHigh, rowIndices, false, {{168, 151, 202, 255}, {104, 87, 138, 255}, {100, 100, 100, 255}, {36, 36, 36, 255}}},
        {"planar", planarHigh, planarLow, false, {{130, 129, 105, 255}, {98, 129, 105, 255}, {65, 129, 105, 255}, {33, 129, 105, 255}}},
        {"punch-through", punchHigh, rowIndices, true, {{132, 132, 132, 255}, {161, 161, 161, 255}, {0, 0, 0, 0}, {103, 103, 103, 255}}},
        {"punch-through opaque", differentialHigh, rowIndices, true, {{141, 141, 141, 255}, {161, 161, 161, 255}, {123, 123, 123, 255}, {103, 103, 103, 255}}},
        {"punch-through T", tHigh & ~2u, rowIndices, true, {{119, 51, 85, 255}, {181, 181, 181, 255}, {0, 0, 0, 0}, {159, 159, 159, 255}}},
    };
    for (const Case& c : cases)
    {
        uint8_t texels[16][4];
        DecodeETCColorBlock(Block(c.high, c.low), c.punchThrough, texels);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(TexelAt(texels, x, 0), c.expected[x]) << c.mode << " texel " << x;
    }
}

// A block always decodes to 4 x 4 texels, so a smaller level must be cropped and its rows packed
// without gaps.
TEST(ETCDecompressionTest, TwoByTwoLevelGivesTheTopLeftTexels)
{
    std::vector<uint8_t> block(8);
    PutBlock(block, 0, Block(kIndividualHigh, kIndividualLow));
    // The eight extra bytes must keep their 0xEE, which catches a decoder that stores the whole
    // block.
    std::vector<uint8_t> rgba(2 * 2 * 4 + 8, 0xEE);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC_RGB4, kTexFormatRGBA32, 2, 2, block.data(), 2, 2, rgba.data()));
    const std::vector<uint8_t> expected = {138, 138, 138, 255, 134, 134, 134, 255, 144, 144, 144, 255, 128, 128, 128, 255,
                                           0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(rgba, expected);

    std::vector<uint8_t> packed(2 * 2 * 2, 0);
    // An individual-mode block means the same in ETC and ETC2, so the same bytes serve for both
    // formats.
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC2_RGB, kTexFormatRGB565, 2, 2, block.data(), 2, 2, packed.data()));
    // Channels are truncated, not rounded: 138 >> 3 = 17 for red and blue, 138 >> 2 = 34 for
    // green.
    EXPECT_EQ(LoadWord16(packed.data()), (17 << 11) | (34 << 5) | 17);
}

// Six texels need two blocks each way, and the right and bottom blocks contribute only two columns
// or rows.
TEST(ETCDecompressionTest, SixBySixWritesPartialBlocksAtTheEdges)
{
    // Four blocks of one colour each: 17 x (1, 2, 3, 4) plus the table-0 modifier 2.
    std::vector<uint8_t> blocks(4 * 8);
    for (uint32_t i = 0; i < 4; ++i)
    {
        // The same nibble fills both bases of each channel, so the two sub-blocks match. For i =
        // 2, c is 3 and every texel is 17 x 3 + 2 = 53.
        const uint32_t c = i + 1;
        PutBlock(blocks, 8 * i, Block((c << 28) | (c << 24) | (c << 20) | (c << 16) | (c << 12) | (c << 8), 0));
    }
    std::vector<uint8_t> rgba(6 * 6 * 4 + 16, 0xEE);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC_RGB4, kTexFormatRGBA32, 6, 6, blocks.data(), 6, 6, rgba.data()));
    auto red = [&](int x, int y) { return rgba[(y * 6 + x) * 4]; };
    // The four probes fall in blocks 0, 1, 2 and 3, which proves that blocks are stored row by
    // row.
    EXPECT_EQ(red(0, 0), 19);
    EXPECT_EQ(red(5, 0), 36);
    EXPECT_EQ(red(3, 5), 53);
    EXPECT_EQ(red(5, 5), 70);
    for (size_t i = 6 * 6 * 4; i < rgba.size(); ++i)
        EXPECT_EQ(rgba[i], 0xEE) << i;
}

// The alpha and EAC rule: base + modifier x multiplier; base 100, multiplier 2, table 0.
uint64_t AlphaBlock(int base, int multiplier, int table, const int (&indices)[16])
{
    // The fields from the top are 8 bits of base, 4 of multiplier and 4 of table, then sixteen
    // 3-bit indices. Each argument must fit its field, since nothing is masked and a larger value
    // would spill into its neighbour.
    uint64_t word = (static_cast<uint64_t>(base) << 56) | (static_cast<uint64_t>(multiplier) << 52) |
                    (static_cast<uint64_t>(table) << 48);
    // The first index sits at bits 45-47 and the last at bits 0-2.
    for (int i = 0; i < 16; ++i)
        word |= static_cast<uint64_t>(indices[i]) << (45 - 3 * i);
    return word;
}

// Indices in column-major texel order: a = (0, 0), b = (0, 1), ..., e = (1, 0).
const int kAlphaIndices[16] = {0, 4, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Covers the block decoder with its channel argument, then the RGBA8 layout that pairs an alpha
// block with a colour block.
TEST(ETCDecompressionTest, AlphaAndEACChannels)
{
    uint8_t texels[16][4] = {};
    // Index 0 in table 0 is -3, giving 100 - 3 x 2 = 94. Index 4 is +2, giving 104, and index 7 is
    // +14, giving 128. Element 4 of the row-major result is texel (0, 1), the second index of the
    // column-major list.
    DecodeEACBlock(AlphaBlock(100, 2, 0, kAlphaIndices), texels, 3);
    EXPECT_EQ(texels[0][3], 94);
    EXPECT_EQ(texels[4][3], 104);
    EXPECT_EQ(texels[1][3], 128);
    // Clamped to 0-255.
    const int top[16] = {7, 3};
    // Index 7 gives 250 + 14 x 15 = 460, cut to 255; index 3 gives 250 - 15 x 15 = 25, still in
    // range.
    DecodeEACBlock(AlphaBlock(250, 15, 0, top), texels, 0);
    EXPECT_EQ(texels[0][0], 255);
    EXPECT_EQ(texels[4][0], 25);
    // With base 5 the same index gives 5 - 225 = -220, which must become 0 instead of wrapping.
    DecodeEACBlock(AlphaBlock(5, 15, 0, top), texels, 0);
    EXPECT_EQ(texels[4][0], 0);

    // ETC2 RGBA8: alpha half first, colour half second.
    std::vector<uint8_t> block(16);
    PutBlock(block, 0, AlphaBlock(100, 2, 0, kAlphaIndices));
    PutBlock(block, 8, Block(kIndividualHigh, kIndividualLow));
    std::vector<uint8_t> rgba(16);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC2_RGBA8, kTexFormatRGBA32, 2, 2, block.data(), 2, 2, rgba.data()));
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 8), (std::vector<uint8_t>{138, 138, 138, 94, 134, 134, 134, 128}));
    std::vector<uint8_t> packed(8);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC2_RGBA8, kTexFormatRGBA4444, 2, 2, block.data(), 2, 2, packed.data()));
    // Four bits per channel, again truncated, with red on top: 138 >> 4 = 8 and 94 >> 4 = 5.
    EXPECT_EQ(LoadWord16(packed.data()), (8 << 12) | (8 << 8) | (8 << 4) | 5);
}

// A 3 x 2 level uses an odd row length, so a decoder that steps by four texels per row would
// misplace 104, the first texel of row 1. The single-channel source expands to RGBA with green and
// blue 0 and alpha 255.
TEST(ETCDecompressionTest, EACRWritesExactlyTheLevel)
{
    std::vector<uint8_t> block(8);
    PutBlock(block, 0, AlphaBlock(100, 2, 0, kAlphaIndices));
    std::vector<uint8_t> r8(3 * 2 + 8, 0xEE);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatEAC_R, kTexFormatR8, 3, 2, block.data(), 3, 2, r8.data()));
    EXPECT_EQ(r8, (std::vector<uint8_t>{94, 128, 94, 104, 94, 94, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
    std::vector<uint8_t> rgba(3 * 2 * 4);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatEAC_R, kTexFormatRGBA32, 3, 2, block.data(), 3, 2, rgba.data()));
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 8), (std::vector<uint8_t>{94, 0, 0, 255, 128, 0, 0, 255}));

    std::vector<uint8_t> rgBlock(16);
    PutBlock(rgBlock, 0, AlphaBlock(100, 2, 0, kAlphaIndices));
    // The second block feeds green: 50 - 3 = 47 and 50 + 14 = 64, against 94 and 128 in red.
    PutBlock(rgBlock, 8, AlphaBlock(50, 1, 0, kAlphaIndices));
    std::vector<uint8_t> rg(2 * 1 * 2);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatEAC_RG, kTexFormatRG16, 2, 1, rgBlock.data(), 2, 1, rg.data()));
    EXPECT_EQ(rg, (std::vector<uint8_t>{94, 47, 128, 64}));
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatEAC_RG, kTexFormatRGBA32, 2, 1, rgBlock.data(), 2, 1, rgba.data()));
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{94, 47, 0, 255}));
}

// An ETC or ETC2 source with a destination its decoder does not write reports failure and writes nothing.
TEST(ETCDecompressionTest, UnwrittenDestinationFormatsReturnFalse)
{
    // Sixteen bytes cover a 4 x 4 level of the largest source formats here, which use two blocks'
    // worth of data.
    std::vector<uint8_t> block(16, 0x5A);
    const TextureFormat sources[] = {kTexFormatETC_RGB4, kTexFormatETC2_RGB, kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8,
                                     kTexFormatEAC_R, kTexFormatEAC_RG};
    for (TextureFormat source : sources)
    {
        for (TextureFormat destination : {kTexFormatARGB32, kTexFormatRGB24, kTexFormatRGBAFloat})
        {
            // Sized for sixteen bytes per texel, enough for the float destination, so a stray
            // write lands in the buffer and is seen.
            std::vector<uint8_t> out(4 * 4 * 16, 0xEE);
            EXPECT_FALSE(DecompressNativeTextureFormat(source, destination, 4, 4, block.data(), 4, 4, out.data()))
                << source << " -> " << destination;
            EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0xEE));
        }
    }
    // Formats without a decoder.
    std::vector<uint8_t> out(64, 0xEE);
    for (TextureFormat source : {kTexFormatEAC_R_SIGNED, kTexFormatEAC_RG_SIGNED, kTexFormatDXT1Crunched, kTexFormatRGBA32})
        EXPECT_FALSE(DecompressNativeTextureFormat(source, kTexFormatRGBA32, 4, 4, block.data(), 4, 4, out.data())) << source;
    EXPECT_EQ(out, std::vector<uint8_t>(64, 0xEE));
}
} // namespace
