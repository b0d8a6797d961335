/*
 * Checks the conversions between float and byte colours, the parsing of HTML colour text, the
 * colour for a temperature and the replaceable query for the active colour space. Outputs passed
 * by reference are filled with 1, 2, 3, 4 beforehand, so a channel that was not written shows up.
 */
#include "Runtime/Math/ColorUtility.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

TEST(ColorRGBA32, ConversionFromFloatClampsAndRounds)
{
    // Input is clamped to 0..1, scaled by 255 and rounded to nearest: 0.5 gives 127.5 and so 128,
    // while 0.499 gives 127.2 and so 127.
    const struct
    {
        float in;
        uint8_t out;
    } cases[] = {{0.0f, 0}, {1.0f, 255}, {-3.0f, 0}, {7.0f, 255}, {0.5f, 128}, {0.499f, 127}, {1.0f / 255.0f, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.out, ColorRGBA32(ColorRGBAf(c.in, 0, 0, 0)).r) << c.in;
    // NaN has to end as 0; it fails every ordered comparison, so a clamp can easily let it
    // through.
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 0), ColorRGBA32(ColorRGBAf(std::nanf(""), std::nanf(""), 0, 0)));
    // Each channel on its own, so a swapped or repeated channel shows.
    ColorRGBA32 out(1, 2, 3, 4);
    ConvertColorRGBAfToColorRGBA(out, ColorRGBAf(0.5f, -1.0f, 2.0f, 1.0f / 255.0f));
    EXPECT_EQ(ColorRGBA32(128, 0, 255, 1), out);

    const ColorRGBA32 c(255, 51, 0, 128);
    EXPECT_EQ(ColorRGBAf(1.0f, 0.2f, 0.0f, 128 / 255.0f), c.ToColorRGBAf());
    // Red is the lowest byte and alpha the highest: 255, 51, 0, 128 are FF, 33, 00, 80 read from
    // the low end. The copy below checks that red also comes first in memory.
    EXPECT_EQ(0x800033FFu, c.GetUInt32());
    uint8_t bytes[4];
    std::memcpy(bytes, &c, 4);
    EXPECT_EQ(255, bytes[0]);
    EXPECT_EQ(128, bytes[3]);
}

TEST(ColorUtility, ParseHtmlColor)
{
    const ColorRGBA32 white(255, 255, 255, 255);
    // Short forms double each digit, so the 8 in #F008 becomes 0x88 = 136, and a missing alpha
    // means 255. Names ignore case but must match in full: neither "re" nor "reddish" counts as
    // red.
    const struct
    {
        const char* text;
        bool ok;
        ColorRGBA32 color;
    } cases[] = {
        {"#F00", true, ColorRGBA32(255, 0, 0, 255)},
        {"#F008", true, ColorRGBA32(255, 0, 0, 136)},
        {"#ff000080", true, ColorRGBA32(255, 0, 0, 128)},
        {"#1a2B3c", true, ColorRGBA32(0x1A, 0x2B, 0x3C, 255)},
        {"RED", true, ColorRGBA32(255, 0, 0, 255)},
        {"LightBlue", true, ColorRGBA32(173, 216, 230, 255)},
        {"transparent", true, ColorRGBA32(0, 0, 0, 0)},
        {"aqua", true, ColorRGBA32(0, 255, 255, 255)},
        {"#12345", false, white},
        {"#GG0000", false, white},
        {"#ff0000801", false, white},
        {"#", false, white},
        {"#ff", false, white},
        {"", false, white},
        {"reddish", false, white},
        {"re", false, white},
        {"gray", false, white},
    };
    for (const auto& c : cases)
    {
        ColorRGBA32 out(1, 2, 3, 4);
        EXPECT_EQ(c.ok, ParseHtmlColor(c.text, out)) << c.text;
        // Checked for refused text too, where the output must become white rather than keep its
        // earlier contents.
        EXPECT_EQ(c.color, out) << c.text;
    }
}

TEST(ColorUtility, ColorTemperatureBranches)
{
    // 6570 K: red and green from the upper polynomials, blue from its own.
    const ColorRGBAf at6570 = ColorTemperatureToRGB(6570.0f);
    EXPECT_EQ(1.0f, at6570.r);
    EXPECT_NEAR(0.95172f, at6570.g, 1e-4f);
    EXPECT_NEAR(0.99831f, at6570.b, 1e-4f);
    EXPECT_EQ(1.0f, at6570.a);

    const ColorRGBAf at1000 = ColorTemperatureToRGB(1000.0f);
    EXPECT_EQ(1.0f, at1000.r);
    EXPECT_NEAR(0.041612f, at1000.g, 1e-5f);
    EXPECT_NEAR(0.0033367f, at1000.b, 1e-5f);
    // Temperatures below 1000 give exactly the colour of 1000, and those above 40000 further down
    // exactly that of 40000, so the comparison needs no tolerance.
    EXPECT_EQ(at1000, ColorTemperatureToRGB(500.0f));
    EXPECT_EQ(at1000, ColorTemperatureToRGB(-10.0f));

    const ColorRGBAf at40000 = ColorTemperatureToRGB(40000.0f);
    EXPECT_NEAR(0.32911f, at40000.r, 1e-4f);
    EXPECT_NEAR(0.50275f, at40000.g, 1e-4f);
    EXPECT_EQ(1.0f, at40000.b);
    EXPECT_EQ(at40000, ColorTemperatureToRGB(100000.0f));
}

namespace
{
int32_t LinearColorSpace()
{
    return 1;
}
}

// The query is state shared by the whole process. The first check needs it unset, and the final
// reset to nullptr keeps LinearColorSpace from leaking into tests that run later.
TEST(ColorUtility, ActiveColorSpaceWithoutAndWithPlayerSettings)
{
    EXPECT_EQ(-1, GetActiveColorSpace());
    SetActiveColorSpaceQuery(&LinearColorSpace);
    EXPECT_EQ(1, GetActiveColorSpace());
    SetActiveColorSpaceQuery(nullptr);
    EXPECT_EQ(-1, GetActiveColorSpace());
}
