#include <sys/mman.h>
#include <unistd.h>
#include "Runtime/Graphics/Format/FloatPixelEncodings.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageScaleKernels.h"
#include "Tests/Runtime/Graphics/Image/ImageTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// ARGB32 pixels with the given red values, alpha 255, green and blue 0.
void FillRedRow(ImageReference& image, int row, std::initializer_list<int> reds)
{
    uint8_t* p = image.GetRowPtr(row);
    for (int r : reds)
    {
        p[0] = 255;
        p[1] = static_cast<uint8_t>(r);
        p[2] = 0;
        p[3] = 0;
        p += 4;
    }
}

std::vector<int> RedRow(const ImageReference& image, int row)
{
    std::vector<int> reds;
    for (int x = 0; x < image.GetWidth(); ++x)
        reds.push_back(image.GetRowPtr(row)[4 * x + 1]);
    return reds;
}

TEST(ImageBlitterTest, BilinearGrowingPutsTheLastSampleOnTheLastPixel)
{
    const ImageScaleAxis axis = ComputeBilinearScaleAxis(2, 4);
    EXPECT_EQ(axis.start, 0u);
    EXPECT_EQ(axis.step, 21845u);
    // Samples at 0, 21845, 43690 and 65535: the last is not exactly the last source pixel.
    ImageBuffer source(2, 2, kTexFormatARGB32);
    FillRedRow(source, 0, {0, 255});
    FillRedRow(source, 1, {0, 255});
    ImageBuffer destination(4, 2, kTexFormatARGB32);
    BlitImage(source, destination, kImageBlitBilinear);
    EXPECT_EQ(RedRow(destination, 0), (std::vector<int>{0, 84, 169, 254}));
    EXPECT_EQ(RedRow(destination, 1), (std::vector<int>{0, 84, 169, 254}));
}

TEST(ImageBlitterTest, ScalingSamplesByMode)
{
    ImageBuffer source(4, 1, kTexFormatARGB32);
    FillRedRow(source, 0, {10, 21, 30, 41});
    ImageBuffer half(2, 1, kTexFormatARGB32);
    // Bilinear shrinking samples at 0.5 and 2.5: the truncated mean of each pair.
    BlitImage(source, half, kImageBlitBilinear);
    EXPECT_EQ(RedRow(half, 0), (std::vector<int>{15, 35}));
    // Nearest shrinking starts at 1.0 with step 2.0.
    BlitImage(source, half, kImageBlitNearest);
    EXPECT_EQ(RedRow(half, 0), (std::vector<int>{21, 41}));
    // A one-pixel-wide source has step 0: every sample reads column 0.
    ImageBuffer column(1, 2, kTexFormatARGB32);
    FillRedRow(column, 0, {77});
    FillRedRow(column, 1, {77});
    ImageBuffer wide(3, 3, kTexFormatARGB32);
    BlitImage(column, wide, kImageBlitBilinear);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(RedRow(wide, y), (std::vector<int>{77, 77, 77}));
}

TEST(ImageBlitterTest, CopyModeCopiesTheCommonRectangle)
{
    ImageBuffer source(3, 3, kTexFormatARGB32);
    for (int y = 0; y < 3; ++y)
        FillRedRow(source, y, {y * 10 + 1, y * 10 + 2, y * 10 + 3});
    ImageBuffer destination(2, 4, kTexFormatARGB32);
    for (int y = 0; y < 4; ++y)
        FillRedRow(destination, y, {99, 99});
    BlitImage(source, destination, kImageBlitCopy);
    EXPECT_EQ(RedRow(destination, 0), (std::vector<int>{1, 2}));
    EXPECT_EQ(RedRow(destination, 2), (std::vector<int>{21, 22}));
    EXPECT_EQ(RedRow(destination, 3), (std::vector<int>{99, 99}));
    // Modes 1 and 2 with equal sizes convert without sampling.
    ImageBuffer same(3, 3, kTexFormatRGBA32);
    BlitImage(source, same, kImageBlitBilinear);
    EXPECT_EQ(same.GetRowPtr(1)[1 * 4 + 0], 12);
    EXPECT_EQ(same.GetRowPtr(1)[1 * 4 + 3], 255);
}

TEST(ImageBlitterTest, OffsetBlitClipsBothRectangles)
{
    ImageBuffer source(10, 1, kTexFormatARGB32);
    FillRedRow(source, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ImageBuffer destination(8, 1, kTexFormatARGB32);
    FillRedRow(destination, 0, {99, 99, 99, 99, 99, 99, 99, 99});
    BlitImageAtOffset(source, destination, -3, 0);
    EXPECT_EQ(RedRow(destination, 0), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 99}));
    // Entirely outside: nothing.
    BlitImageAtOffset(source, destination, 8, 0);
    BlitImageAtOffset(source, destination, -10, 0);
    BlitImageAtOffset(source, destination, 0, 1);
    EXPECT_EQ(RedRow(destination, 0), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 99}));
    // The image view's offset blit ignores the mode.
    destination.BlitImageAt(2, 0, source, false, kImageBlitBilinear, false);
    EXPECT_EQ(RedRow(destination, 0), (std::vector<int>{3, 4, 0, 1, 2, 3, 4, 5}));
}

TEST(ImageBlitterTest, BottomUpSourceMirrorsEveryMode)
{
    ImageBuffer source(2, 3, kTexFormatARGB32);
    FillRedRow(source, 0, {10, 10});
    FillRedRow(source, 1, {20, 20});
    FillRedRow(source, 2, {30, 30});
    for (ImageBlitMode mode : {kImageBlitCopy, kImageBlitNearest, kImageBlitBilinear})
    {
        ImageBuffer destination(2, 3, kTexFormatARGB32);
        BlitImageFlipped(source, destination, mode);
        EXPECT_EQ(RedRow(destination, 0)[0], 30) << mode;
        EXPECT_EQ(RedRow(destination, 2)[0], 10) << mode;
        ImageBuffer converted(2, 3, kTexFormatRGB24);
        BlitImageFlipped(source, converted, mode);
        EXPECT_EQ(converted.GetRowPtr(0)[0], 30) << mode;
    }
    ImageBuffer placed(2, 4, kTexFormatARGB32);
    FillRedRow(placed, 0, {99, 99});
    BlitImageAtOffsetFlipped(source, placed, 0, 1);
    EXPECT_EQ(RedRow(placed, 0)[0], 99);
    EXPECT_EQ(RedRow(placed, 1)[0], 30);
    EXPECT_EQ(RedRow(placed, 3)[0], 10);
}

TEST(ImageBlitterTest, RoutesBetweenFormats)
{
    // Alpha8 to RGB24 goes through ARGB32: black.
    ImageBuffer alpha(2, 1, kTexFormatAlpha8);
    alpha.GetImageData()[0] = 200;
    alpha.GetImageData()[1] = 100;
    ImageBuffer rgb(2, 1, kTexFormatRGB24);
    std::memset(rgb.GetImageData(), 0x77, 6);
    BlitImage(alpha, rgb, kImageBlitCopy);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rgb.GetImageData()[i], 0);

    // Integer scaling with conversion on the source side: 5-6-5 into RGBA32.
    ImageBuffer packed(2, 2, kTexFormatRGB565);
    for (int i = 0; i < 4; ++i)
    {
        const uint16_t white = 0xFFFF;
        std::memcpy(packed.GetImageData() + 2 * i, &white, 2);
    }
    ImageBuffer rgba(4, 4, kTexFormatRGBA32);
    BlitImage(packed, rgba, kImageBlitBilinear);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(LoadWord32(rgba.GetImageData() + 4 * i), 0xFFFFFFFFu) << i;

    // Float scaling across a conversion: RGBAFloat into ARGB32.
    ImageBuffer floats(2, 1, kTexFormatRGBAFloat);
    const float values[8] = {1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(floats.GetImageData(), values, sizeof(values));
    ImageBuffer argb(3, 2, kTexFormatARGB32);
    BlitImage(floats, argb, kImageBlitBilinear);
    EXPECT_EQ(RedRow(argb, 1), (std::vector<int>{255, 255, 255}));

    // Two floating-point formats of different layouts cannot be scaled into each other.
    ImageBuffer red(2, 2, kTexFormatRFloat);
    ImageBuffer rgbaFloat(4, 4, kTexFormatRGBAFloat);
    TestLogRecorder log;
    BlitImage(red, rgbaFloat, kImageBlitBilinear);
    EXPECT_EQ(log.Messages(),
              (std::vector<std::string>{"Bilinear floating-point blitter is not supported for different pixel formats"}));
}

TEST(ImageBlitterTest, HalfAndSharedExponentScaling)
{
    ImageBuffer halves(2, 1, kTexFormatRHalf);
    const uint16_t h[2] = {0x0000, 0x3C00}; // 0 and 1
    std::memcpy(halves.GetImageData(), h, 4);
    ImageBuffer grown(3, 1, kTexFormatRHalf);
    BlitImage(halves, grown, kImageBlitBilinear);
    // The middle sample lies halfway: 0.5 as a half.
    EXPECT_EQ(LoadWord16(grown.GetImageData()), 0x0000);
    EXPECT_EQ(LoadWord16(grown.GetImageData() + 2), 0x3800);
    EXPECT_EQ(LoadWord16(grown.GetImageData() + 4), 0x3C00);
}

// A source row that ends where readable memory ends: growing a row puts the last sample exactly on the last
// pixel, and its right neighbour (weight 0) must not be read.
class GuardedRow
{
public:
    explicit GuardedRow(size_t bytes)
    {
        m_Page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        m_Base = static_cast<uint8_t*>(mmap(nullptr, 2 * m_Page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(m_Base + m_Page, m_Page, PROT_NONE);
        m_Row = m_Base + m_Page - bytes;
    }
    ~GuardedRow() { munmap(m_Base, 2 * m_Page); }
    uint8_t* Row() const { return m_Row; }

private:
    size_t m_Page = 0;
    uint8_t* m_Base = nullptr;
    uint8_t* m_Row = nullptr;
};

TEST(ImageBlitterTest, KernelsNeverReadPastTheRow)
{
    struct Case
    {
        TextureFormat format;
        int bytes;
    };
    const Case cases[] = {{kTexFormatARGB32, 4}, {kTexFormatRGB24, 3}, {kTexFormatAlpha8, 1}, {kTexFormatRGB565, 2},
                          {kTexFormatRG16, 2},   {kTexFormatR16, 2},   {kTexFormatRGBA4444, 2}, {kTexFormatRFloat, 4},
                          {kTexFormatRGBAHalf, 8}, {kTexFormatRGB9e5Float, 4}, {kTexFormatRGBFloat, 12}};
    for (const Case& c : cases)
    {
        const int width = 3;
        GuardedRow guarded(static_cast<size_t>(width) * c.bytes);
        std::memset(guarded.Row(), 0x40, static_cast<size_t>(width) * c.bytes);
        if (c.format == kTexFormatRGB9e5Float)
            for (int x = 0; x < width; ++x)
            {
                // A normalised encoding, which decoding and encoding keep.
                const uint32_t packed = EncodeRGB9E5(3.0f, 2.0f, 1.0f);
                std::memcpy(guarded.Row() + 4 * x, &packed, 4);
            }
        const ImageReference source(width, 1, width * c.bytes, c.format, guarded.Row());
        ImageBuffer destination(5, 3, c.format); // step 0.5: the last sample is exactly pixel 2
        BlitImage(source, destination, kImageBlitBilinear);
        // The last output pixel is the last source pixel.
        EXPECT_EQ(std::memcmp(destination.GetRowPtr(2) + 4 * c.bytes, guarded.Row() + 2 * c.bytes, c.bytes), 0)
            << c.format;
    }
}

TEST(ImageBlitterTest, BilinearKernelsTruncateAndKeepChannels)
{
    // With horizontal fraction 0.5 and 8-bit weights, 0 and 255 give 127.
    const ImageRowConverter kernel = GetBilinearRowKernel(kTexFormatARGB32);
    const uint8_t top[8] = {0, 0, 0, 0, 255, 255, 255, 255};
    uint8_t out[4];
    ImageRowArgs args;
    args.src = top;
    args.src2 = top;
    args.dst = out;
    args.count = 1;
    args.xStart = 32768;
    args.srcWidth = 2;
    kernel(args);
    EXPECT_EQ(out[0], 127);
    EXPECT_EQ(out[3], 127);
    // Both fractions 0: the top-left pixel exactly.
    args.xStart = 0;
    kernel(args);
    EXPECT_EQ(LoadWord32(out), 0u);
    // Two 8-bit channels keep red in byte 0 and green in byte 1.
    const ImageRowConverter rg = GetBilinearRowKernel(kTexFormatRG16);
    const uint8_t pair[4] = {200, 10, 200, 10};
    args.src = pair;
    args.src2 = pair;
    args.xStart = 12345;
    rg(args);
    EXPECT_EQ(out[0], 200);
    EXPECT_EQ(out[1], 10);
    EXPECT_TRUE(GetBilinearRowKernel(kTexFormatARGB1555).IsEmpty());
    EXPECT_TRUE(GetScaleRowKernel(kTexFormatARGB32, kImageBlitCopy).IsEmpty());
    EXPECT_FALSE(GetNearestRowKernel(kTexFormatRGB24).IsEmpty());
}
} // namespace
