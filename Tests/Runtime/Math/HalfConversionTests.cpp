#include "Runtime/Math/HalfConversion.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
class HalfConversionTest : public ::testing::Test
{
protected:
    void SetUp() override { RunStaticInitializers(); }
};

float FromBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

// Exact value of a half, for checking rounding against the nearest representable value.
double HalfToDouble(uint16_t h)
{
    const int exponent = (h >> 10) & 0x1F;
    const int mantissa = h & 0x3FF;
    const double sign = (h & 0x8000) ? -1.0 : 1.0;
    if (exponent == 0)
        return sign * std::ldexp(mantissa, -24);
    return sign * std::ldexp(1024 + mantissa, exponent - 25);
}
} // namespace

TEST_F(HalfConversionTest, KnownValues)
{
    const struct
    {
        uint32_t floatBits;
        uint16_t half;
    } cases[] = {
        {0x3F800000, 0x3C00}, // 1.0
        {0x477FE000, 0x7BFF}, // 65504, the largest half
        {0x477FF000, 0x7C00}, // 65520 rounds up to infinity
        {0x33800000, 0x0001}, // 2^-24, the smallest subnormal
        {0x33000000, 0x0001}, // 2^-25, halfway: ties away from zero
        {0x32800000, 0x0000}, // 2^-26
        {0x80000000, 0x8000}, // -0.0
        {0x00000000, 0x0000}, // 0.0
        {0x7F800001, 0x7D00}, // NaN with only the lowest mantissa bit stays a NaN
        {0x7FC00000, 0x7F00}, // quiet NaN: top mantissa bits kept, plus the NaN bit
        {0x7F800000, 0x7C00}, // infinity
        {0xFF800000, 0xFC00}, // -infinity
        {0x7F7FFFFF, 0x7C00}, // largest float
        {0x38800000, 0x0400}, // 2^-14, the smallest normal half
        {0x387FC000, 0x03FF}, // largest subnormal half
        {0xC0490FDB, 0xC248}, // -pi
        {0x3F801000, 0x3C01}, // 1 + 2^-11: halfway, ties away
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.half, FloatToHalf(FromBits(c.floatBits))) << std::hex << c.floatBits;
    EXPECT_EQ(0x7C00, FloatToHalf(65520.0f));
}

// Every finite float exponent, a spread of mantissas: the result is always a nearest half.
TEST_F(HalfConversionTest, FiniteValuesRoundToANearestHalf)
{
    for (uint32_t exponent = 0; exponent < 255; ++exponent)
    {
        for (uint32_t m = 0; m < 0x800000; m += 0x1357)
        {
            const float f = FromBits((exponent << 23) | m);
            const uint16_t h = FloatToHalf(f);
            if (std::fabs(f) >= 65520.0f)
            {
                ASSERT_EQ(0x7C00, h) << f;
                continue;
            }
            ASSERT_LT(h & 0x7FFF, 0x7C00) << f;
            const double error = std::fabs(HalfToDouble(h) - f);
            const double up = std::fabs(HalfToDouble(static_cast<uint16_t>(h + 1)) - f);
            ASSERT_LE(error, up) << f;
            if ((h & 0x7FFF) != 0)
            {
                ASSERT_LE(error, std::fabs(HalfToDouble(static_cast<uint16_t>(h - 1)) - f)) << f;
            }
        }
    }
}
