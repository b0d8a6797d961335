/*
 * Checks that copying a two-pixel RGBA32 webcam image as ARGB32 moves each alpha byte to the
 * front, and that a refused copy returns false and logs one message naming the reason.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Modules/Audio/Public/WebCamTexturePixelCopy.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

TEST(WebCamTexturePixelCopy, ConvertsTheImageOrRefusesAStoppedCameraOrASmallBuffer)
{
    TestLogRecorder log;
    const uint8_t rgba[] = {1, 2, 3, 4, 5, 6, 7, 8};
    WebCamTexturePixels camera{true, 2, 1, kTexFormatRGBA32, rgba};
    std::vector<uint8_t> out(8, 0);
    ASSERT_TRUE(CopyWebCamTexturePixels(camera, kTexFormatARGB32, out.data(), out.size()));
    EXPECT_EQ((std::vector<uint8_t>{4, 1, 2, 3, 8, 5, 6, 7}), out);

    // Two pixels at four bytes each need 8 bytes, so 7 is one short.
    EXPECT_FALSE(CopyWebCamTexturePixels(camera, kTexFormatARGB32, out.data(), 7));
    EXPECT_EQ(1u, log.Count("Buffer is too small to get image data"));
    camera.running = false;
    EXPECT_FALSE(CopyWebCamTexturePixels(camera, kTexFormatARGB32, out.data(), out.size()));
    EXPECT_EQ(1u, log.Count("Cannot get pixels when webcam is not running"));
}
