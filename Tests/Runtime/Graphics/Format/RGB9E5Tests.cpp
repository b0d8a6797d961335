/*
 * Pins how a colour packs into a 32-bit word of three 9-bit mantissas and one shared 5-bit
 * exponent, and how it unpacks. The first test compares raw fields, the second decodes known
 * words, and the last decodes and re-encodes a grid of words. A mantissa m with exponent E stands
 * for m * 2^(E - 24), which the expected numbers below follow.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Runtime/Graphics/Format/RGB9E5.h"

namespace
{
struct Fields
{
    uint32_t red, green, blue, exponent;
};

Fields Split(uint32_t word)
{
    return {word & 0x1FF, (word >> 9) & 0x1FF, (word >> 18) & 0x1FF, word >> 27};
}

uint32_t Encode(float r, float g, float b)
{
    // The junk start value and the alpha of 7 must leave no trace: the word is wholly overwritten,
    // and alpha has no field.
    uint32_t word = 0xDEADBEEF;
    EncodeRGB9E5(ColorRGBAf(r, g, b, 7.0f), word);
    return word;
}

TEST(RGB9E5Test, EncodesTheFieldsOfKnownColours)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float r, g, b;
        Fields expected;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, {0, 0, 0, 0}},
        {-1.0f, nan, 0.0f, {0, 0, 0, 0}},
        {65408.0f, 0.0f, 0.0f, {511, 0, 0, 31}},
        {inf, 0.0f, 0.0f, {511, 0, 0, 31}},
        {1e9f, 0.0f, 0.0f, {511, 0, 0, 31}},
        // Rounds to 512 at E = 16, so it moves up one exponent.
        {1.999f, 0.0f, 0.0f, {256, 0, 0, 17}},
        {1.0f, 0.5f, 0.25f, {256, 128, 64, 16}},
        // Below the smallest exponent: the mantissa carries what it can.
        {1e-9f, 0.0f, 0.0f, {0, 0, 0, 0}},
        {3.0f * std::ldexp(1.0f, -24), 0.0f, 0.0f, {3, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const Fields f = Split(Encode(c.r, c.g, c.b));
        SCOPED_TRACE(testing::Message() << c.r << ", " << c.g << ", " << c.b);
        EXPECT_EQ(c.expected.red, f.red);
        EXPECT_EQ(c.expected.green, f.green);
        EXPECT_EQ(c.expected.blue, f.blue);
        EXPECT_EQ(c.expected.exponent, f.exponent);
    }
    EXPECT_EQ(0u, Encode(0.0f, 0.0f, 0.0f));
}

TEST(RGB9E5Test, DecodesToMantissaTimesScaleWithAlphaOne)
{
    // Nines in all four channels show that decoding overwrites each one, alpha included.
    ColorRGBAf colour(9.0f, 9.0f, 9.0f, 9.0f);
    DecodeRGB9E5(0u, colour);
    EXPECT_EQ(0.0f, colour.r);
    EXPECT_EQ(0.0f, colour.g);
    EXPECT_EQ(0.0f, colour.b);
    EXPECT_EQ(1.0f, colour.a);

    // 1.999 is stored as 256 at exponent 17, which reads back as 256 / 128 = 2.
    DecodeRGB9E5(Encode(1.999f, 0.0f, 0.0f), colour);
    EXPECT_EQ(2.0f, colour.r);
    DecodeRGB9E5(Encode(65408.0f, 0.0f, 0.0f), colour);
    EXPECT_EQ(65408.0f, colour.r);
    DecodeRGB9E5(Encode(1.0f, 0.5f, 0.25f), colour);
    EXPECT_EQ(1.0f, colour.r);
    EXPECT_EQ(0.5f, colour.g);
    EXPECT_EQ(0.25f, colour.b);
    // The smallest and largest exponents.
    DecodeRGB9E5(1u, colour);
    EXPECT_EQ(std::ldexp(1.0f, -24), colour.r);
    // All bits set gives 511 * 2^7 = 65408 in each channel.
    DecodeRGB9E5(0xFFFFFFFFu, colour);
    EXPECT_EQ(65408.0f, colour.r);
    EXPECT_EQ(65408.0f, colour.b);
}

// Every word whose largest mantissa uses the top bit (or whose exponent is the smallest) is the
// canonical encoding of its own decoded value.
TEST(RGB9E5Test, CanonicalWordsSurviveARoundTrip)
{
    int checked = 0;
    for (uint32_t exponent = 0; exponent < 32; ++exponent)
        for (uint32_t red = 0; red < 512; red += 7)
            for (uint32_t green = 0; green < 512; green += 31)
            {
                const uint32_t blue = (red * 3 + green) % 512;
                const uint32_t largest = std::max(red, std::max(green, blue));
                // Encoding picks the smallest exponent that fits, so a largest mantissa of 100 at
                // exponent 5 would come back as 200 at exponent 4. Exponent 0 has none below it,
                // so small mantissas are kept there.
                if (exponent > 0 && largest < 256)
                    continue;
                const uint32_t word = red | green << 9 | blue << 18 | exponent << 27;
                ColorRGBAf colour;
                DecodeRGB9E5(word, colour);
                uint32_t again;
                EncodeRGB9E5(colour, again);
                ASSERT_EQ(word, again) << colour.r << ", " << colour.g << ", " << colour.b;
                ++checked;
            }
    // Guards against a skip condition so wide that the loops compare almost nothing.
    EXPECT_GT(checked, 10000);
}
} // namespace
