/*
 * Checks the PVRTC building blocks one at a time: the twiddled block index, the unpacking of a
 * block's two colours and the interpolation between neighbouring blocks. The expected numbers are
 * worked out by hand, so a failure points to one helper rather than to a whole decoded image.
 * Colours stay at five bits per colour channel and four for alpha until interpolation widens them
 * to eight.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Graphics/TextureDecompression/PVRTCBlockHelpers.h"

namespace
{
// The row and column parts occupy separate bits, so OR joins them without carries.
uint32_t Index(uint32_t rows, uint32_t columns, uint32_t row, uint32_t column)
{
    return PVRTCTwiddleY(rows, columns, row) | PVRTCTwiddleX(rows, columns, column);
}

// For 2 rows by 8 columns, (1, 5) puts row bit 1 at bit 0 and the low column bit at bit 1. The
// remaining column bits, binary 10, go above them: 1 + 2 + 8 = 11.
TEST(PVRTCBlockHelpersTest, TwiddledIndicesInterleaveRowsLowAndPutTheLongerSideOnTop)
{
    struct Case
    {
        uint32_t rows, columns, row, column, index;
    } cases[] = {
        {4, 4, 1, 0, 1},  {4, 4, 0, 1, 2},  {4, 4, 3, 3, 15}, {4, 4, 2, 0, 4}, {2, 8, 1, 5, 11}, {2, 8, 0, 7, 14},
        {8, 2, 5, 1, 11}, {8, 2, 7, 0, 13}, {1, 1, 0, 0, 0},  {1, 4, 0, 3, 3}, {4, 1, 3, 0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index, Index(c.rows, c.columns, c.row, c.column))
            << c.rows << "x" << c.columns << " (" << c.row << ", " << c.column << ")";
}

TEST(PVRTCBlockHelpersTest, EveryBlockOfAGridHasItsOwnIndex)
{
    const uint32_t sizes[][2] = {{2, 2}, {2, 16}, {16, 2}, {8, 32}, {64, 64}};
    for (const auto& size : sizes)
    {
        std::vector<int> seen(size[0] * size[1], 0);
        for (uint32_t row = 0; row < size[0]; ++row)
            for (uint32_t column = 0; column < size[1]; ++column)
            {
                const uint32_t index = Index(size[0], size[1], row, column);
                // This must stop the test on failure, because the next statement uses index as a
                // vector position.
                ASSERT_LT(index, seen.size());
                ++seen[index];
            }
        // There are as many indices as blocks and all are in range, so a count of one everywhere
        // means no collision and no gap.
        for (int count : seen)
            EXPECT_EQ(1, count);
    }
}

// Translucent channels have four bits and repeat their top bit below: red 1010 becomes 10101 = 21,
// green 0101 becomes 01010 = 10.
TEST(PVRTCBlockHelpersTest, UnpacksOpaqueAndTranslucentColours)
{
    struct Case
    {
        uint32_t colourWord;
        PVRTCColour low, high;
    } cases[] = {
        // Opaque high 0xFFFF; translucent low with every field bit set.
        {0xFFFF7FFEu, {31, 31, 31, 14}, {31, 31, 31, 15}},
        // The modulation flag (bit 0) is not part of the low colour.
        {0x00008001u, {0, 0, 0, 15}, {0, 0, 0, 0}},
        // Opaque low: red 10-14, green 5-9, blue 1-4 widened; translucent high: alpha 12-14 doubled.
        {(0x5000u | 0x0A50u) << 16 | 0x8000u | 21u << 10 | 9u << 5 | 5u << 1, {21, 9, 10, 15}, {21, 10, 0, 10}},
    };
    for (const Case& c : cases)
    {
        PVRTCColour colours[2];
        // The first word is the modulation data, which no expected colour depends on. Element 0
        // receives the colour from the low half, element 1 the one from the high half.
        PVRTCUnpackBlockColours(PVRTCBlock{0x12345678u, c.colourWord}, colours);
        SCOPED_TRACE(testing::Message() << std::hex << c.colourWord);
        EXPECT_EQ(c.low.r, colours[0].r);
        EXPECT_EQ(c.low.g, colours[0].g);
        EXPECT_EQ(c.low.b, colours[0].b);
        EXPECT_EQ(c.low.a, colours[0].a);
        EXPECT_EQ(c.high.r, colours[1].r);
        EXPECT_EQ(c.high.g, colours[1].g);
        EXPECT_EQ(c.high.b, colours[1].b);
        EXPECT_EQ(c.high.a, colours[1].a);
    }
}

// The second and fourth arguments are differences from the left colour to the right one, not
// colours themselves. Zero therefore means a flat row, and minus P means a right-hand side of
// black.
TEST(PVRTCBlockHelpersTest, InterpolationWidensCornersToEightBitsAndBlendsBetween)
{
    const PVRTCColour p = {31, 0, 16, 15};
    const PVRTCColour zero = {0, 0, 0, 0};
    PVRTCColour8 out;
    // At the corner v = 16 x 31 = 496, and (496 >> 1) + (496 >> 6) = 248 + 7 = 255. Blue has v =
    // 256 and gives 128 + 4 = 132.
    PVRTCInterpolate4bpp(p, zero, p, zero, 0, 0, out);
    EXPECT_EQ(255, out.r);
    EXPECT_EQ(0, out.g);
    EXPECT_EQ(132, out.b);
    EXPECT_EQ(255, out.a);
    PVRTCInterpolate2bpp(p, zero, p, zero, 0, 0, out);
    EXPECT_EQ(255, out.r);
    EXPECT_EQ(132, out.b);
    EXPECT_EQ(255, out.a);

    // Half-way to a black right-hand side: 31 x 2 / 4 of the way, x = 2 of 4.
    const PVRTCColour minusP = {-31, 0, -16, -15};
    // Both rows are equal here, so y = 3 has no influence and x alone sets the result.
    PVRTCInterpolate4bpp(p, minusP, p, minusP, 2, 3, out);
    EXPECT_EQ(127, out.r); // v = 4 x 62 = 248, >> 1 = 124, + 3
    EXPECT_EQ(66, out.b);
    EXPECT_EQ(127, out.a); // v = 120 + 7
    // Moving down towards a black lower row: y = 2 of 4 halves it.
    PVRTCInterpolate2bpp(p, zero, zero, zero, 0, 2, out);
    EXPECT_EQ(127, out.r); // v = 4 x 248 - 2 x 248 = 496, >> 2 = 124, + 3
    EXPECT_EQ(127, out.a);
}
} // namespace
