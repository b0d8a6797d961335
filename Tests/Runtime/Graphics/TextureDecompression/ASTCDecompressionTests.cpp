/*
 * Checks ASTC decoding to RGBA32 mainly by comparing it with the reference library's own decode of
 * blocks which that library made from a generated picture. Both sides decode the same compressed
 * bytes, so compression loss does not matter and the comparison can be exact. Two hand-written
 * blocks have colours known in advance, and the last test calls the codec directly to see where
 * its internal error text ends up.
 */
#include "Platform/ASTC/AstcCodec.h"
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/TextureDecompression/ASTCDecompression.h"
#include "Runtime/Graphics/TextureDecompression/TextureDecompression.h"
#include "Tests/Runtime/Graphics/Image/ImageTestSupport.h"
#include "Tests/Runtime/Graphics/TextureDecompression/AstcTestEncoding.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
TEST(ASTCDecompressionTest, RowsLandDestinationWidthApart)
{
    const int width = 8, height = 8, dstWidth = 12;
    AstcTestBlocks data;
    ASSERT_TRUE(CompressWithAstcLibrary(MakeAstcTestPicture(width, height), width, height, 4, data));
    ASSERT_EQ(static_cast<int>(data.blocks.size()), CalculateImageSize(width, height, kTexFormatASTC_RGBA_4x4));
    // Destination rows are 48 bytes apart and the picture fills the first 32. The 0xEE fill lets
    // the inner loop below notice a write into the other 16.
    std::vector<uint8_t> dst(static_cast<size_t>(dstWidth) * height * 4, 0xEE);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatASTC_RGBA_4x4, kTexFormatRGBA32, width, height, data.blocks.data(),
                                              dstWidth, height, dst.data()));
    for (int y = 0; y < height; ++y)
    {
        EXPECT_EQ(std::memcmp(&dst[static_cast<size_t>(y) * dstWidth * 4], &data.reference[static_cast<size_t>(y) * width * 4],
                              static_cast<size_t>(width) * 4),
                  0)
            << "row " << y;
        for (int x = width * 4; x < dstWidth * 4; ++x)
            EXPECT_EQ(dst[static_cast<size_t>(y) * dstWidth * 4 + x], 0xEE) << "row " << y;
    }
}

TEST(ASTCDecompressionTest, PartialBlocksOfLargerEdges)
{
    for (TextureFormat format : {kTexFormatASTC_RGB_5x5, kTexFormatASTC_RGBA_6x6, kTexFormatASTC_RGB_12x12})
    {
        const int edge = format == kTexFormatASTC_RGB_5x5 ? 5 : (format == kTexFormatASTC_RGBA_6x6 ? 6 : 12);
        // Neither side is a multiple of an edge used here, so blocks stick out on the right and at
        // the bottom. Edges 5 and 6 take 2 x 3 blocks (96 bytes), edge 12 takes 1 x 2 (32 bytes).
        const int width = 7, height = 13;
        AstcTestBlocks data;
        ASSERT_TRUE(CompressWithAstcLibrary(MakeAstcTestPicture(width, height), width, height, edge, data));
        ASSERT_EQ(static_cast<int>(data.blocks.size()), CalculateImageSize(width, height, format));
        std::vector<uint8_t> dst(static_cast<size_t>(width) * height * 4);
        ASSERT_TRUE(DecompressNativeTextureFormat(format, kTexFormatRGBA32, width, height, data.blocks.data(), width, height,
                                                  dst.data()));
        // Alpha is compared for the RGB formats too, so they must give the library's decoded
        // alpha, not a fixed 255.
        EXPECT_EQ(dst, data.reference) << format;
    }
}

TEST(ASTCDecompressionTest, ConstantBlockAndErrorBlock)
{
    // A void-extent block of one RGBA16 colour.
    const uint8_t constant[16] = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF};
    std::vector<uint8_t> dst(4 * 4 * 4);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatASTC_RGB_4x4, kTexFormatRGBA32, 4, 4, constant, 4, 4, dst.data()));
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(dst[4 * i + 0], 255) << i;
        // Green is 0x8000 of 0xFFFF, which is 127.5 in 8 bits, so rounding either way has to pass.
        EXPECT_NEAR(dst[4 * i + 1], 128, 1) << i;
        EXPECT_EQ(dst[4 * i + 2], 0) << i;
        EXPECT_EQ(dst[4 * i + 3], 255) << i;
    }
    // Reserved block modes are error blocks: the codec's magenta.
    const uint8_t reserved[16] = {};
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatASTC_RGB_4x4, kTexFormatRGBA32, 4, 4, reserved, 4, 4, dst.data()));
    EXPECT_EQ(LoadWord32(dst.data()), 0xFFFF00FFu);
}

TEST(ASTCDecompressionTest, InternalErrorsGoToTheConsole)
{
    InitAstcDecoderOnce();
    TestLogRecorder log;
    // A block size the codec does not have is an internal error.
    AstcSymbolicBlock symbolic;
    AstcImageBlock decoded;
    const uint8_t block[16] = {};
    AstcPhysicalToSymbolic(AstcBlockSize{3, 3, 1}, block, symbolic);
    AstcDecompressSymbolicBlock(kAstcDecodeLDR, AstcBlockSize{3, 3, 1}, 0, 0, 0, symbolic, decoded);
    // With start position 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    EXPECT_EQ(log.Text().rfind("ASTCenc: Internal error: File=", 0), 0u) << log.Text();
    EXPECT_NE(log.Text().find(" Line="), std::string::npos);
    // The message must show up in the recorded text without adding a log entry.
    EXPECT_TRUE(log.Entries().empty());
}
} // namespace
