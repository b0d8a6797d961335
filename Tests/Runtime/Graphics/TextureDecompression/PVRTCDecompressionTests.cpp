/*
 * Checks whole-level PVRTC decoding through DecompressNativeTextureFormat, along with the block
 * order it depends on. The levels are built from identical blocks, so interpolation between
 * neighbours changes nothing and each pixel must have one known colour, set only by the modulation
 * bits. Other tests cover the smallest block grid, with protected memory behind the input, and a
 * destination format that is refused.
 */
#include <sys/mman.h>
#include <unistd.h>
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/TextureDecompression/PVRTCDecompression.h"
#include "Runtime/Graphics/TextureDecompression/TextureDecompression.h"
#include "Tests/Runtime/Graphics/Image/ImageTestSupport.h"

namespace
{
// Opaque colour A (RGB 5:5:4) and colour B (RGB 5:5:5) in one colour word; bit 0 the modulation mode.
uint32_t OpaqueColours(uint32_t ar, uint32_t ag, uint32_t ab4, uint32_t br, uint32_t bg, uint32_t bb, bool mode)
{
    // The 0x8000 bit marks a colour as opaque. Colour A has only four bits of blue, shifted up by
    // one, which leaves bit 0 free for the mode. Arguments are not masked, so each must fit its
    // field.
    const uint32_t a = 0x8000 | (ar << 10) | (ag << 5) | (ab4 << 1);
    const uint32_t b = 0x8000 | (br << 10) | (bg << 5) | bb;
    return (b << 16) | a | (mode ? 1u : 0u);
}

// Each block is the modulation word followed by the colour word, copied in the byte order of the
// host.
std::vector<uint8_t> UniformBlocks(int count, uint32_t modulation, uint32_t colours)
{
    std::vector<uint8_t> data(static_cast<size_t>(count) * 8);
    for (int i = 0; i < count; ++i)
    {
        std::memcpy(&data[8 * i], &modulation, 4);
        std::memcpy(&data[8 * i + 4], &colours, 4);
    }
    return data;
}

// Arguments are x, y, width and height. In a 4 x 2 grid, (3, 1) takes 1 from y, 2 from the low bit
// of x and 4 from its remaining bit, which makes 7.
TEST(PVRTCDecompressionTest, TwiddleOrderPutsYInTheLowestBit)
{
    EXPECT_EQ(PVRTCTwiddleIndex(0, 1, 4, 4), 1u);
    EXPECT_EQ(PVRTCTwiddleIndex(1, 0, 4, 4), 2u);
    EXPECT_EQ(PVRTCTwiddleIndex(1, 1, 4, 4), 3u);
    EXPECT_EQ(PVRTCTwiddleIndex(2, 0, 4, 4), 8u);
    EXPECT_EQ(PVRTCTwiddleIndex(3, 3, 4, 4), 15u);
    // The longer side's remaining bits sit above the interleaved ones.
    EXPECT_EQ(PVRTCTwiddleIndex(3, 1, 4, 2), 7u);
    EXPECT_EQ(PVRTCTwiddleIndex(1, 3, 2, 4), 7u);
    EXPECT_EQ(PVRTCTwiddleIndex(0, 2, 2, 4), 4u);
}

TEST(PVRTCDecompressionTest, ModulationWeightsPickTheColours)
{
    // Colour A = (16, 8, 8) (4-bit blue 4 widens to 8), colour B = (4, 31, 0).
    const uint32_t colours = OpaqueColours(16, 8, 4, 4, 31, 0, false);
    struct Case
    {
        // The two-bit index is the same for every pixel: 0x55555555 is index 1 throughout and
        // 0xAAAAAAAA index 2.
        uint32_t modulation;
        bool mode;
        uint8_t expected[4];
    };
    // 5-bit 16 is 132, 8 is 66, 4 is 33, 31 is 255; weights 0 and 8 give A and B; 3 and 5 mix.
    const Case cases[] = {
        {0x00000000, false, {132, 66, 66, 255}},
        {0xFFFFFFFF, false, {33, 255, 0, 255}},
        {0x55555555, false, {static_cast<uint8_t>(((33 - 132) * 3 + 132 * 8) >> 3), static_cast<uint8_t>(((255 - 66) * 3 + 66 * 8) >> 3),
                             static_cast<uint8_t>(((0 - 66) * 3 + 66 * 8) >> 3), 255}},
        // Punch-through mode: index 2 is weight 4 with alpha 0.
        {0xAAAAAAAA, true, {static_cast<uint8_t>(((33 - 132) * 4 + 132 * 8) >> 3), static_cast<uint8_t>(((255 - 66) * 4 + 66 * 8) >> 3),
                            static_cast<uint8_t>(((0 - 66) * 4 + 66 * 8) >> 3), 0}},
    };
    // The result is A + (B - A) x weight / 8, rounded down. Index 1 has weight 3, so red is (-99 x
    // 3 + 1056) >> 3 = 94. In punch-through mode only alpha drops to 0; the colour is still the
    // even mix, with red 82.
    for (const Case& c : cases)
    {
        // An 8 x 8 level at four bits per pixel is a 2 x 2 grid of blocks. The colours were built
        // with bit 0 clear, so the mode can simply be added here.
        const std::vector<uint8_t> data = UniformBlocks(4, c.modulation, colours | (c.mode ? 1u : 0u));
        std::vector<uint8_t> rgba(8 * 8 * 4);
        ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB4, kTexFormatRGBA32, 8, 8, data.data(), 8, 8, rgba.data()));
        for (int i = 0; i < 64; ++i)
            for (int ch = 0; ch < 4; ++ch)
                ASSERT_EQ(rgba[4 * i + ch], c.expected[ch]) << std::hex << c.modulation << " pixel " << i << " channel " << ch;
    }
}

// Blocks are 8 x 4 pixels at this rate, so 16 x 8 again takes four of them.
TEST(PVRTCDecompressionTest, TwoBitsPerPixel)
{
    const uint32_t colours = OpaqueColours(16, 8, 4, 4, 31, 0, false);
    // One bit per pixel: all set is weight 8 (colour B).
    const std::vector<uint8_t> data = UniformBlocks(4, 0xFFFFFFFF, colours);
    std::vector<uint8_t> rgba(16 * 8 * 4);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGBA2, kTexFormatRGBA32, 16, 8, data.data(), 16, 8, rgba.data()));
    // Read as a little-endian word, this is red 0x21 = 33, green 255, blue 0 and alpha 255, which
    // is colour B.
    for (int i = 0; i < 16 * 8; ++i)
        ASSERT_EQ(LoadWord32(&rgba[4 * i]), 0xFF00FF21u) << i;
    // Interpolated mode with every stored value 3: the interpolated ones are 8 as well.
    const std::vector<uint8_t> interpolated = UniformBlocks(4, 0xFFFFFFFE, colours | 1u);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB2, kTexFormatRGBA32, 16, 8, interpolated.data(), 16, 8,
                                              rgba.data()));
    for (int i = 0; i < 16 * 8; ++i)
        ASSERT_EQ(LoadWord32(&rgba[4 * i]), 0xFF00FF21u) << i;
}

// A level smaller than two blocks still decodes a 2 x 2 block grid, reading exactly its four blocks.
TEST(PVRTCDecompressionTest, SmallLevelsUseTheMinimumGrid)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    uint8_t* base = static_cast<uint8_t*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(base, MAP_FAILED);
    // Reading even one byte beyond the blocks now faults at once instead of passing unnoticed.
    mprotect(base + page, page, PROT_NONE);
    const uint32_t colours = OpaqueColours(31, 31, 15, 31, 31, 31, false);
    const std::vector<uint8_t> blocks = UniformBlocks(4, 0, colours);
    // The 32 bytes end exactly at the protected page.
    uint8_t* data = base + page - blocks.size();
    std::memcpy(data, blocks.data(), blocks.size());
    // Size 4 would fill just one block, but its measured size is the same 32 bytes as for size 8.
    for (int size : {4, 8})
    {
        EXPECT_EQ(CalculateImageSize(size, size, kTexFormatPVRTC_RGB4), 32);
        std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4 + 16, 0xEE);
        ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB4, kTexFormatRGBA32, size, size, data, size, size, rgba.data()));
        // Modulation 0 selects colour A, whose full channels widen to 255, so each pixel is opaque
        // white.
        for (int i = 0; i < size * size; ++i)
            ASSERT_EQ(LoadWord32(&rgba[4 * i]), 0xFFFFFFFFu) << size << " " << i;
        for (size_t i = static_cast<size_t>(size) * size * 4; i < rgba.size(); ++i)
            ASSERT_EQ(rgba[i], 0xEE);
    }
    munmap(base, 2 * page);
}

// A refused destination must return false before touching the output, which is sized for two bytes
// per pixel.
TEST(PVRTCDecompressionTest, OnlyRGBA32IsWritten)
{
    const std::vector<uint8_t> data = UniformBlocks(4, 0, OpaqueColours(1, 2, 3, 4, 5, 6, false));
    std::vector<uint8_t> out(8 * 8 * 2, 0xEE);
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB4, kTexFormatRGB565, 8, 8, data.data(), 8, 8, out.data()));
    EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0xEE));
}
} // namespace
