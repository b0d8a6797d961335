/*
 * Checks colour construction, conversion, comparison, arithmetic and text against tables of
 * hand-worked results. Results that are exact in binary are compared bit for bit, while those that
 * pass through powers or hue arithmetic get a small tolerance. Plain value calls need no setup.
 * Tests that box a value, build a string or reach the engine's curves start the scripting runtime
 * first and stop if it does not come up.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Vector4.h"

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();

VuruzEngine_Color MakeColor(float r, float g, float b, float a)
{
    VuruzEngine_Color color;
    Color_ctor(&color, r, g, b, a);
    return color;
}

// Copies the bytes, since reading a float through an integer pointer would break the aliasing
// rules. Comparing bits also lets a NaN match itself, which a float comparison never does.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Bit-exact, so that -0 and NaN results are told apart.
void ExpectColorBits(const VuruzEngine_Color& expected, const VuruzEngine_Color& actual, const std::string& what)
{
    EXPECT_EQ(Bits(expected.r), Bits(actual.r)) << what << " r " << actual.r;
    EXPECT_EQ(Bits(expected.g), Bits(actual.g)) << what << " g " << actual.g;
    EXPECT_EQ(Bits(expected.b), Bits(actual.b)) << what << " b " << actual.b;
    EXPECT_EQ(Bits(expected.a), Bits(actual.a)) << what << " a " << actual.a;
}

std::string Text(ScriptingString* string)
{
    return scripting_string_to_utf8(string);
}
} // namespace

TEST(Color, ToColor32ClampsScalesAndTruncates)
{
    struct Case
    {
        VuruzEngine_Color color;
        VuruzEngine_Color32 expected;
    };
    // Scaling by 255 and dropping the fraction gives 0.5 -> 127.5 -> 127, 0.999 -> 254.745 -> 254
    // and 0.25 -> 63.75 -> 63. Rounding would give 128, 255 and 64, so these rows tell the two
    // apart.
    const Case cases[] = {
        {{0.5f, 1.2f, -0.1f, 1.0f}, {127, 255, 0, 255}},
        {{0.999f, 0.0f, 1.0f, 0.25f}, {254, 0, 255, 63}},
        // NaN must not slip through a min(c, 1) that answers 1 for NaN.
        {{kNaN, -kNaN, 0.004f, 100.0f}, {0, 0, 1, 255}},
        {{-0.0f, 1.0f / 255.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()},
         {0, 1, 255, 0}},
    };
    for (const Case& c : cases)
    {
        const VuruzEngine_Color32 bytes = Color32_op_Implicit_FromColor(c.color);
        EXPECT_EQ(c.expected.r, bytes.r) << c.color.r;
        EXPECT_EQ(c.expected.g, bytes.g) << c.color.g;
        EXPECT_EQ(c.expected.b, bytes.b) << c.color.b;
        EXPECT_EQ(c.expected.a, bytes.a) << c.color.a;
    }
}

TEST(Color, Color32BytesBackToFloatsAndWordOrder)
{
    // Each byte is divided by 255, so 51 becomes 0.2. In the word, 51 is 0x33 and 128 is 0x80.
    const VuruzEngine_Color32 bytes = {255, 0, 51, 128};
    ExpectColorBits(MakeColor(1.0f, 0.0f, 51.0f / 255.0f, 128.0f / 255.0f), Color32_op_Implicit_ToColor(bytes),
                    "to colour");
    uint32_t word;
    // Reads the struct as it lies in memory; the expected word holds on a little-endian machine.
    std::memcpy(&word, &bytes, sizeof(word));
    EXPECT_EQ(0x803300FFu, word) << "r is the lowest byte, a the highest";
}

TEST(Color, HSVToRGB)
{
    struct Case
    {
        float h, s, v;
        bool hdr;
        VuruzEngine_Color expected;
    };
    // The hue times 6 splits into a sector and a fraction. Hue 0.25 gives 1.5, so sector 1 with
    // fraction 0.5: red is 0.8 * (1 - 0.5 * 0.5) = 0.6, green is the value 0.8 and blue is 0.8 *
    // (1 - 0.5) = 0.4. Hue -0.1 gives -0.6, so sector -1 with fraction 0.4, and blue is 1 - 0.4 =
    // 0.6. Hue 1.2 gives sector 7, which has no colour of its own.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, false, {1.0f, 0.0f, 0.0f, 1.0f}},  // sector 6 wraps to red
        {-0.1f, 1.0f, 1.0f, false, {1.0f, 0.0f, 0.6f, 1.0f}}, // sector -1
        {0.0f, 1.0f, 1.0f, true, {1.0f, 0.0f, 0.0f, 1.0f}},
        {0.5f, 1.0f, 1.0f, true, {0.0f, 1.0f, 1.0f, 1.0f}},
        {0.25f, 0.5f, 0.8f, true, {0.6f, 0.8f, 0.4f, 1.0f}},
        // Grey keeps V even above 1 without hdr; black whatever the hue.
        {0.3f, 0.0f, 2.0f, false, {2.0f, 2.0f, 2.0f, 1.0f}},
        {0.3f, 0.5f, 0.0f, false, {0.0f, 0.0f, 0.0f, 1.0f}},
        // Above 1 only with hdr; a hue two sectors out of range gives black.
        {0.0f, 1.0f, 2.0f, true, {2.0f, 0.0f, 0.0f, 1.0f}},
        {0.0f, 1.0f, 2.0f, false, {1.0f, 0.0f, 0.0f, 1.0f}},
        {0.0f, 2.0f, 1.0f, false, {1.0f, 0.0f, 0.0f, 1.0f}}, // t = -1 clamped to 0
        {0.0f, 2.0f, 1.0f, true, {1.0f, -1.0f, -1.0f, 1.0f}},
        {1.2f, 1.0f, 1.0f, true, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        const VuruzEngine_Color rgb = Color_HSVToRGB(c.h, c.s, c.v, c.hdr);
        const std::string what = "HSV " + std::to_string(c.h) + " " + std::to_string(c.s) + " " +
                                 std::to_string(c.v) + (c.hdr ? " hdr" : "");
        // The tolerance of a few last places absorbs rounding in the hue products. Alpha involves
        // no arithmetic and must be exactly 1.
        EXPECT_FLOAT_EQ(c.expected.r, rgb.r) << what;
        EXPECT_FLOAT_EQ(c.expected.g, rgb.g) << what;
        EXPECT_FLOAT_EQ(c.expected.b, rgb.b) << what;
        EXPECT_EQ(1.0f, rgb.a) << what;
    }
    // The three-argument form is the hdr one.
    ExpectColorBits(Color_HSVToRGB(0.0f, 1.0f, 3.0f, true), Color_HSVToRGB(0.0f, 1.0f, 3.0f), "short form");
    // Exact where the Part gives the values.
    ExpectColorBits(MakeColor(1.0f, 0.0f, 0.6f, 1.0f), Color_HSVToRGB(-0.1f, 1.0f, 1.0f, false), "hue -0.1");
}

TEST(Color, TolerantOperatorAgainstExactEqualsAndHash)
{
    struct Case
    {
        VuruzEngine_Color a, b;
        // The operator and Equals answer differently by design, so each row states both.
        bool operatorEqual, equals;
    };
    // The operator accepts a difference of 0.000009 and refuses 0.00002, so its limit lies between
    // them. Equals refuses even the smaller one.
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f, 1.0f}, {0.500001f, 0.5f, 0.5f, 1.0f}, true, false},
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.000009f}, true, false}, // alpha counts
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.00002f}, false, false},
        {{0.0f, 1.0f, 0.0f, 1.0f}, {-0.0f, 1.0f, 0.0f, 1.0f}, true, true},
        // NaN: never == (not even to itself), but Equals itself.
        {{kNaN, 0.0f, 0.0f, 1.0f}, {kNaN, 0.0f, 0.0f, 1.0f}, false, true},
        {{2.0f, -3.0f, 0.25f, 1.0f}, {2.0f, -3.0f, 0.25f, 1.0f}, true, true},
    };
    for (const Case& c : cases)
    {
        VuruzEngine_Color a = c.a;
        const std::string what = std::to_string(c.a.r) + "," + std::to_string(c.a.a) + " vs " +
                                 std::to_string(c.b.r) + "," + std::to_string(c.b.a);
        EXPECT_EQ(c.operatorEqual, Color_op_Equality(c.a, c.b)) << what;
        // Inequality is the exact negation of the operator, so a colour holding NaN is unequal to
        // itself here.
        EXPECT_EQ(!c.operatorEqual, Color_op_Inequality(c.a, c.b)) << what;
        EXPECT_EQ(c.equals, Color_Equals(&a, c.b)) << what;
        // Equal values must share a hash or a hash container would lose them. The row with 0 and
        // -0 matters most, since their bits differ.
        if (c.equals)
        {
            VuruzEngine_Color b = c.b;
            EXPECT_EQ(Color_GetHashCode(&a), Color_GetHashCode(&b)) << what;
        }
    }
    // The hash is Vector4's over (r, g, b, a).
    VuruzEngine_Color color = MakeColor(0.25f, -1.0f, 3.5f, 0.75f);
    VuruzEngine_Vector4 vector = Color_op_Implicit_ToVector4(color);
    EXPECT_EQ(Vector4_GetHashCode(&vector), Color_GetHashCode(&color));
}

TEST(Color, EqualsObjectOnlyForABoxedColour)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_Color color = MakeColor(0.1f, 0.2f, 0.3f, 0.4f);
    // The same four floats in another type: the box below must be refused for its class, not for
    // its contents.
    const VuruzEngine_Vector4 sameFloats = Color_op_Implicit_ToVector4(color);
    // The cast picks the overload that takes an object.
    EXPECT_FALSE(Color_Equals(&color, static_cast<ScriptingObject*>(nullptr)));
    EXPECT_FALSE(Color_Equals(&color, scripting_value_box(VO2ROD_CLASS(VuruzEngine_Vector4), &sameFloats)));
    EXPECT_TRUE(Color_Equals(&color, scripting_value_box(VO2ROD_CLASS(VuruzEngine_Color), &color)));
    // Boxed colours reach the overrides through the method table, as a hash container does.
    ScriptingObject* boxed = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Color), &color);
    // Off by 0.000001 in alpha, a gap of the size the operator tolerates. The boxed comparison
    // must still say no, because it follows the exact Equals.
    VuruzEngine_Color near = MakeColor(0.1f, 0.2f, 0.3f, 0.400001f);
    EXPECT_FALSE(VirtualEquals(boxed, scripting_value_box(VO2ROD_CLASS(VuruzEngine_Color), &near)));
    EXPECT_EQ(Color_GetHashCode(&color), VirtualGetHashCode(boxed));
}

TEST(Color, ArithmeticLerpAndChannels)
{
    // These channels are exact binary fractions, and so are their sums and products, which is why
    // the results can be compared by bits.
    const VuruzEngine_Color a = MakeColor(0.5f, 2.0f, -1.0f, 0.5f);
    const VuruzEngine_Color b = MakeColor(0.25f, 0.5f, 3.0f, 1.0f);
    // Alpha takes part everywhere, and nothing is clamped.
    ExpectColorBits(MakeColor(0.75f, 2.5f, 2.0f, 1.5f), Color_op_Addition(a, b), "+");
    ExpectColorBits(MakeColor(0.25f, 1.5f, -4.0f, -0.5f), Color_op_Subtraction(a, b), "-");
    ExpectColorBits(MakeColor(0.125f, 1.0f, -3.0f, 0.5f), Color_op_Multiply(a, b), "* colour");
    ExpectColorBits(MakeColor(1.0f, 4.0f, -2.0f, 1.0f), Color_op_Multiply(a, 2.0f), "* float");

    struct LerpCase
    {
        float t;
        VuruzEngine_Color expected;
    };
    // Halfway gives 0.5 + (0.25 - 0.5) * 0.5 = 0.375 for red. The factor is held to 0..1, so -3
    // returns a and 7 returns b, although the channels themselves are free to leave that range.
    const LerpCase lerps[] = {
        {0.5f, {0.375f, 1.25f, 1.0f, 0.75f}},
        {-3.0f, a},
        {7.0f, b},
    };
    for (const LerpCase& c : lerps)
        ExpectColorBits(c.expected, Color_Lerp(a, b, c.t), "lerp " + std::to_string(c.t));

    VuruzEngine_Color bright = MakeColor(0.2f, 0.9f, 0.4f, 5.0f);
    EXPECT_EQ(0.9f, Color_get_maxChannel(&bright)) << "alpha ignored";
    // All three channels are negative and alpha is 0, so a maximum that started from 0 or looked
    // at alpha would answer 0 and not -0.5.
    VuruzEngine_Color blueMax = MakeColor(-1.0f, -2.0f, -0.5f, 0.0f);
    EXPECT_EQ(-0.5f, Color_get_maxChannel(&blueMax));

    const VuruzEngine_Vector4 vector = {1.0f, 2.0f, 3.0f, 4.0f};
    ExpectColorBits(MakeColor(1.0f, 2.0f, 3.0f, 4.0f), Color_op_Implicit_FromVector4(vector), "from vector");
    VuruzEngine_Color opaque;
    Color_ctor(&opaque, 0.1f, 0.2f, 0.3f);
    // The constructor without an alpha argument fills in full opacity.
    EXPECT_EQ(1.0f, opaque.a);
}

TEST(Color, NamedColoursAreExact)
{
    struct Case
    {
        const char* name;
        VuruzEngine_Color (*getter)();
        uint32_t r, g, b, a;
    };
    // The bit pattern of 1.0f. Comparing patterns also catches a -0 where a plain 0 belongs.
    const uint32_t one = 0x3F800000u;
    // Yellow is not a plain 1, 1, 0: its green is a little under 1 and its blue a little over 0,
    // so tidying the getter breaks this row. Clear differs from black in alpha alone.
    const Case cases[] = {
        {"red", Color_get_red, one, 0, 0, one},       {"green", Color_get_green, 0, one, 0, one},
        {"blue", Color_get_blue, 0, 0, one, one},     {"white", Color_get_white, one, one, one, one},
        {"black", Color_get_black, 0, 0, 0, one},     {"yellow", Color_get_yellow, one, 0x3F6BEBECu, 0x3C808081u, one},
        {"clear", Color_get_clear, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const VuruzEngine_Color color = c.getter();
        EXPECT_EQ(c.r, Bits(color.r)) << c.name;
        EXPECT_EQ(c.g, Bits(color.g)) << c.name;
        EXPECT_EQ(c.b, Bits(color.b)) << c.name;
        EXPECT_EQ(c.a, Bits(color.a)) << c.name;
    }
}

TEST(Color, LinearAndGammaGoThroughTheEngineCurvesAndKeepAlpha)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    // One channel for each branch of the curve: 0.5 takes the power segment, 0.04 the straight
    // segment near black, and 2.0 the plain 2.2 power used above 1.
    VuruzEngine_Color color = MakeColor(0.5f, 0.04f, 2.0f, 0.3f);
    const VuruzEngine_Color linear = Color_get_linear(&color);
    EXPECT_FLOAT_EQ(std::pow((0.5f + 0.055f) / 1.055f, 2.4f), linear.r);
    EXPECT_FLOAT_EQ(0.04f / 12.92f, linear.g);
    EXPECT_FLOAT_EQ(std::pow(2.0f, 2.2f), linear.b);
    EXPECT_EQ(0.3f, linear.a);
    // The way back: 0.001 lies on the straight segment, 0.5 on the power one, and a negative
    // channel becomes 0. Alpha 7 passes through without a clamp.
    VuruzEngine_Color gammaSource = MakeColor(0.001f, 0.5f, -1.0f, 7.0f);
    const VuruzEngine_Color gamma = Color_get_gamma(&gammaSource);
    EXPECT_FLOAT_EQ(0.001f * 12.92f, gamma.r);
    EXPECT_FLOAT_EQ(1.055f * std::pow(0.5f, 0.4166667f) - 0.055f, gamma.g);
    EXPECT_EQ(0.0f, gamma.b);
    EXPECT_EQ(7.0f, gamma.a);
}

TEST(Color, HexTextRoundsHalfToEvenAndClamps)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    struct Case
    {
        VuruzEngine_Color color;
        const char* expected;
    };
    // Only the last row separates half-to-even from half-up: 2.5 becomes 02, where half-up would
    // give 03, while 3.5 becomes 04 either way. In the third row 25.5 goes to 26 (1A) and 229.5 to
    // 230 (E6). Byte conversion truncates, so 0.5 is 127 there but 80 in hex here.
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f, 1.0f}, "808080"}, // 127.5 rounds to the even 128
        {{1.5f, -1.0f, 0.0f, 0.0f}, "FF0000"},
        {{0.1f, 0.9f, 1.0f, 0.5f}, "1AE6FF"}, // alpha is not part of the text
        {{2.5f / 255.0f, 3.5f / 255.0f, 1.0f / 255.0f, 1.0f}, "020401"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Text(ColorToHexRGB(c.color))) << c.color.r << " " << c.color.g << " " << c.color.b;
}

TEST(Color, TextFormsCarryEveryChannel)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    // The floats print with three decimals, and these values need no more than that, so no
    // rounding rule is involved.
    VuruzEngine_Color color = MakeColor(1.0f, 0.5f, -0.25f, 0.125f);
    EXPECT_EQ("RGBA(1.000, 0.500, -0.250, 0.125)", Text(Color_ToString(&color)));
    VuruzEngine_Color32 bytes = {255, 0, 7, 128};
    EXPECT_EQ("RGBA(255, 0, 7, 128)", Text(Color32_ToString(&bytes)));
    // Composite formatting of a boxed colour finds the override.
    EXPECT_EQ("RGBA(1.000, 0.500, -0.250, 0.125)",
              Text(VirtualToString(scripting_value_box(VO2ROD_CLASS(VuruzEngine_Color), &color))));
}
