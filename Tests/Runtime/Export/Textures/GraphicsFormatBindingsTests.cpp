/*
 * Checks the texture format calls of scripts against literal numbers, so a changed table entry
 * shows up as a failure. No fixture is needed, because the calls are made without a device or a
 * scripting runtime.
 */
#include <gtest/gtest.h>
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"

// The format calls scripts reach through GraphicsFormatUtility; pure table look-ups.

namespace
{
struct FormatRow
{
    int32_t textureFormat;
    bool sRGB;
    int32_t graphicsFormat;
};

// Each row gives a texture format, whether sRGB is wanted, and the expected graphics format.
// Format 3 has two answers, 3 and 7, while format 60 gives 118 even when sRGB is asked for, and
// 118 is not an sRGB format. Result 0 means there is no match.
const FormatRow kFormatRows[] = {
    {3, true, 3},    {3, false, 7},   {1, true, 54},   {1, false, 54},  {5, true, 87},
    {34, true, 119}, {34, false, 118}, {60, true, 118}, {63, true, 5},   {65, true, 123},
    {36, true, 0},   {0, true, 0},
};
} // namespace

TEST(GraphicsFormatBindingsTest, TextureFormatsMapToGraphicsFormatsFallingBackToLinear)
{
    for (const FormatRow& row : kFormatRows)
        EXPECT_EQ(row.graphicsFormat,
                  InternalCalls::Experimental_Rendering_GraphicsFormatUtility_GetGraphicsFormat_Native_TextureFormat(
                      row.textureFormat, row.sRGB ? 1 : 0))
            << "texture format " << row.textureFormat << (row.sRGB ? " sRGB" : " linear");
}

TEST(GraphicsFormatBindingsTest, CompressedTextureFormatsAreExactlyTheBlockAndCrunchedOnes)
{
    auto compressed = [](int32_t format) {
        return InternalCalls::Experimental_Rendering_GraphicsFormatUtility_IsCompressedTextureFormat(format) != 0;
    };
    for (int32_t format : {10, 12, 24, 34, 41, 59, 64, 65})
        EXPECT_TRUE(compressed(format)) << format;
    // The three loops cover the gaps between the compressed values listed above: 13 to 23 lies
    // between 12 and 24, 35 to 40 between 34 and 41, and 60 to 63 between 59 and 64.
    for (int32_t format = 13; format <= 23; ++format)
        EXPECT_FALSE(compressed(format)) << format;
    for (int32_t format = 35; format <= 40; ++format)
        EXPECT_FALSE(compressed(format)) << format;
    for (int32_t format = 60; format <= 63; ++format)
        EXPECT_FALSE(compressed(format)) << format;
}

TEST(GraphicsFormatBindingsTest, TheSRGBFlagComesFromTheFormatDescription)
{
    const auto sRGB = [](int32_t format) {
        return InternalCalls::Experimental_Rendering_GraphicsFormatUtility_IsSRGBFormat(format) != 0;
    };
    EXPECT_TRUE(sRGB(3));
    EXPECT_TRUE(sRGB(119));
    EXPECT_FALSE(sRGB(7));
    EXPECT_FALSE(sRGB(118));
    EXPECT_FALSE(sRGB(0));
    // A value far outside the table has to answer false, just as format 0 does.
    EXPECT_FALSE(sRGB(100000));
}
