/*
 * Approximates log2 and 2^y by handling a float's exponent bits exactly and fitting a polynomial
 * to the rest.
 */
#include "Modules/Audio/Public/AudioFastMath.h"
#include <cmath>
#include <cstdint>
#include <cstring>

float FastLog2(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof(bits));
    // For x = 8 this is 130 - 127 = 3 with m = 0, so the result is 3. Zero gives -127.
    const float exponent = static_cast<float>(static_cast<int>((bits >> 23) & 0xFF) - 127);
    // The mantissa as a float in [1, 2), less one.
    const uint32_t mantissaBits = (bits & 0x7FFFFFu) | 0x3F800000u;
    float m;
    std::memcpy(&m, &mantissaBits, sizeof(m));
    m -= 1.0f;
    return exponent + 1.4379071f * m + m * m * (0.19438113f * m - 0.6322882f);
}

float FastExp2(float y)
{
    // The negated test catches NaN as well as small values.
    if (!(y >= -127.0f))
        y = -127.0f;
    const float n = std::floor(y);
    const float f = y - n;
    const int exponent = static_cast<int>(n) + 127;
    // Beyond the largest exponent the result is as large as a float gets.
    const uint32_t bits = exponent >= 255 ? 0x7F7FFFFFu : static_cast<uint32_t>(exponent) << 23;
    float scale;
    std::memcpy(&scale, &bits, sizeof(scale));
    return scale * (1.0f + 0.6822701f * f + 0.31772992f * f * f);
}

float FastBlendPower(float a, float b)
{
    if (b <= 0.0f)
        return 1.0f;
    // With a = 0.75 and b = 2: log2(0.25) / 2 = -1, 2^-1 = 0.5, result 0.5.
    return 1.0f - FastExp2(FastLog2(1.0f - a) / b);
}

float FastDecibelsToPowerRatio(float decibels)
{
    return FastExp2(3.322996f * 0.1f * decibels);
}
