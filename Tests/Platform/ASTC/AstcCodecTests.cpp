/*
 * Takes ASTC blocks through the codec's steps: unpack the 16 bytes to a symbolic block, decompress
 * that to texels, and write the texels into an 8-bit RGBA image. It also covers image allocation
 * and the error callback. The decoder tables have to be initialised before a block is decoded.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Platform/ASTC/AstcCodec.h"

namespace
{
// A void-extent block: every texel the same RGBA16 colour.
void ConstantBlock(uint8_t block[16], uint16_t r, uint16_t g, uint16_t b, uint16_t a)
{
    const uint8_t header[8] = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(block, header, 8);
    // Two bytes per channel fill bytes 8 to 15. ASTC stores them low byte first, as a
    // little-endian machine does.
    const uint16_t colour[4] = {r, g, b, a};
    std::memcpy(block + 8, colour, 8);
}

TEST(AstcCodecTest, ImagesOfEightBitsOnly)
{
    // Refused in turn for 16 bits per channel, a non-zero last argument and a width of zero.
    EXPECT_EQ(AllocateAstcImage(16, 4, 4, 1, 0), nullptr);
    EXPECT_EQ(AllocateAstcImage(8, 4, 4, 1, 2), nullptr);
    EXPECT_EQ(AllocateAstcImage(8, 0, 4, 1, 0), nullptr);
    AstcCodecImage* image = AllocateAstcImage(8, 5, 3, 1, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 5);
    // Byte 59, the last of 15 texels with four bytes each: a new image starts out zeroed.
    EXPECT_EQ(image->data[5 * 3 * 4 - 1], 0);
    FreeAstcImage(image);
    FreeAstcImage(nullptr);
}

TEST(AstcCodecTest, BlocksAreWrittenClippedAndSwizzled)
{
    InitAstcDecoderTables();
    uint8_t physical[16];
    ConstantBlock(physical, 0xFFFF, 0, 0x0000, 0xFFFF);
    const AstcBlockSize size{6, 6, 1};
    AstcSymbolicBlock symbolic;
    AstcImageBlock block;
    AstcPhysicalToSymbolic(size, physical, symbolic);
    AstcDecompressSymbolicBlock(kAstcDecodeLDR, size, 0, 0, 0, symbolic, block);
    ASSERT_TRUE(block.valid);
    AstcCodecImage* image = AllocateAstcImage(8, 8, 8, 1, 0);
    // The block at (6, 6) covers two columns and rows of the image.
    AstcWriteImageBlock(*image, block, size, 6, 6, 0, AstcSwizzle{2, 1, 0, 5});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const uint8_t* p = image->data + (y * 8 + x) * 4;
            const bool inside = x >= 6 && y >= 6;
            EXPECT_EQ(p[0], 0) << x << "," << y;
            EXPECT_EQ(p[2], inside ? 255 : 0) << x << "," << y;
            EXPECT_EQ(p[3], inside ? 255 : 0) << x << "," << y;
        }
    FreeAstcImage(image);
}

int g_Reports = 0;
void CountReport(const char*, int)
{
    ++g_Reports;
}

TEST(AstcCodecTest, UnsupportedBlockSizesAreReported)
{
    SetAstcInternalErrorCallback(&CountReport);
    g_Reports = 0;
    uint8_t physical[16] = {};
    AstcSymbolicBlock symbolic;
    AstcImageBlock block;
    // ASTC has no footprint 13 texels wide. The two calls together may report this just once, and
    // the block must end up invalid.
    AstcPhysicalToSymbolic(AstcBlockSize{13, 4, 1}, physical, symbolic);
    AstcDecompressSymbolicBlock(kAstcDecodeLDR, AstcBlockSize{13, 4, 1}, 0, 0, 0, symbolic, block);
    EXPECT_FALSE(block.valid);
    EXPECT_EQ(g_Reports, 1);
    // The callback is global, so it is removed again for the tests that follow.
    SetAstcInternalErrorCallback(nullptr);
}
} // namespace
