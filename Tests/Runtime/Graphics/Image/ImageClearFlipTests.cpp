/*
 * Checks ImageBuffer clearing and vertical flipping by comparing raw bytes in memory. The buffers
 * are first filled with a known pattern, so bytes that should have been left alone show up as well
 * as bytes that were written. Each test builds its own images and shares no state with the others.
 */
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageClearFlip.h"
#include "Tests/Runtime/Graphics/Image/ImageTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
TEST(ImageClearTest, ChannelMaskSelectsTheFields)
{
    struct Case
    {
        uint32_t mask;
        // Bytes in memory order, which for ARGB32 is alpha, red, green, blue.
        uint8_t expected[4];
    };
    // Bit 0 of the mask selects the colour fields and bit 1 alpha; mask 1 therefore leaves the 7
    // in byte 0.
    const Case cases[] = {{3, {40, 10, 20, 30}}, {1, {7, 10, 20, 30}}, {2, {40, 7, 7, 7}}, {0, {7, 7, 7, 7}}};
    for (const Case& c : cases)
    {
        ImageBuffer image(3, 2, kTexFormatARGB32);
        std::memset(image.GetImageData(), 7, 24);
        image.ClearImage(ColorRGBA32(10, 20, 30, 40), c.mask);
        for (int i = 0; i < 6; ++i)
            for (int b = 0; b < 4; ++b)
                EXPECT_EQ(image.GetImageData()[4 * i + b], c.expected[b]) << "mask " << c.mask;
    }
}

TEST(ImageClearTest, FieldsReceiveTheTopBits)
{
    ImageBuffer packed(2, 1, kTexFormatRGB565);
    packed.ClearImage(ColorRGBA32(255, 128, 7, 0));
    // 255 gives 31 << 11 = 0xF800, 128 gives 32 << 5 = 0x0400, and 7 >> 3 leaves no blue.
    EXPECT_EQ(LoadWord16(packed.GetImageData()), 0xFC00);
    ImageBuffer wide(2, 1, kTexFormatR16);
    wide.ClearImage(ColorRGBA32(255, 0, 0, 0));
    EXPECT_EQ(LoadWord16(wide.GetImageData() + 2), 0xFF00);
    // 200 >> 3 is 25, while rounding 200 * 31 / 255 would give 24, so this pins truncation.
    EXPECT_EQ(MakeClearPixelValue(kTexFormatRGB565, ColorRGBA32(200, 0, 0, 0)) >> 11, 25u);
    ImageBuffer rgb(2, 2, kTexFormatRGB24);
    rgb.ClearImage(ColorRGBA32(1, 2, 3, 4));
    EXPECT_EQ(rgb.GetRowPtr(1)[3], 1);
    EXPECT_EQ(rgb.GetRowPtr(1)[5], 3);
}

TEST(ImageClearTest, FloatImagesAreRefused)
{
    ImageBuffer image(2, 2, kTexFormatRGBAHalf);
    std::memset(image.GetImageData(), 0x3C, 32);
    TestLogRecorder log;
    image.ClearImage(ColorRGBA32(0, 0, 0, 0));
    // ASSERT stops the test here, because Entries()[0] below needs an entry.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Clearing float images not supported in player");
    EXPECT_EQ(log.Entries()[0].mode, kLogModeError);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(image.GetImageData()[i], 0x3C);
}

TEST(ImageFlipTest, RowsSwapInWholeUnits)
{
    ImageBuffer image(2, 3, kTexFormatRGB24);
    for (int y = 0; y < 3; ++y)
        std::memset(image.GetRowPtr(y), y + 1, 6);
    image.FlipVertically();
    EXPECT_EQ(image.GetRowPtr(0)[0], 3);
    // With three rows the middle one has no partner and must keep its 2s.
    EXPECT_EQ(image.GetRowPtr(1)[5], 2);
    EXPECT_EQ(image.GetRowPtr(2)[5], 1);

    ImageBuffer single(2, 1, kTexFormatRGBA32);
    std::memset(single.GetImageData(), 9, 8);
    single.FlipVertically();
    EXPECT_EQ(single.GetImageData()[7], 9);

    ImageBuffer floats(1, 2, kTexFormatRGBAFloat);
    const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(floats.GetImageData(), values, sizeof(values));
    floats.FlipVertically();
    EXPECT_EQ(LoadFloat32(floats.GetImageData()), 5.0f);
    // Byte 12 is the fourth float of the old row 0, so whole 16-byte pixels moved.
    EXPECT_EQ(LoadFloat32(floats.GetRowPtr(1) + 12), 4.0f);
}
} // namespace
