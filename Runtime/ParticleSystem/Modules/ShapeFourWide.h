#pragma once
// Lane-by-lane helpers of the shape placement; only the shape .cpp files include this header. The
// loops run over exactly four lanes with plain arithmetic, so the compiler keeps them four-wide.
#include <cmath>
#include <cstdint>
#include <cstring>
#include "Runtime/Math/Rand4.h"

namespace shape4
{
const float kTwoPi = 3.1415927f * 2.0f;

// One draw of all four generators, as unit values: the low 23 bits times 2^-23 (1 + 2^-23), so the
// largest mantissa gives exactly 1.
inline void DrawUnit(Rand4& random, float out[4])
{
    random.Next();
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>(random.w[i] & 0x7FFFFFu) * 1.1920930e-7f;
}

// Nearest integer, ties to even, for |r| below 2^22.
inline float NearestInteger(float r)
{
    const float big = 12582912.0f;
    return (r + big) - big;
}

inline float SinCosPolynomial(float r)
{
    const float q = 0.25f - std::fabs(r - NearestInteger(r));
    const float q2 = q * q;
    return q * (6.283185f + q2 * (-41.34166f + q2 * (81.60182f + q2 * (-76.56862f + q2 * 39.657032f))));
}

inline void SinCos4(const float theta[4], float s[4], float c[4])
{
    for (int i = 0; i < 4; ++i)
    {
        const float t = theta[i] * 0.15915494f;
        c[i] = SinCosPolynomial(t);
        s[i] = SinCosPolynomial(t - 0.25f);
    }
}

inline float AtanUnit(float x)
{
    const float x2 = x * x;
    return x * (0.99999946f +
                x2 * (-0.3332646f +
                      x2 * (0.19881524f +
                            x2 * (-0.13487266f + x2 * (0.08387136f + x2 * (-0.037013143f + x2 * 0.007862508f))))));
}

inline float Atan(float x)
{
    if (std::fabs(x) <= 1.0f)
        return AtanUnit(x);
    return std::copysign(1.5707964f - AtanUnit(1.0f / std::fabs(x)), x);
}

// A negative zero y counts as negative.
inline float Atan2(float y, float x)
{
    const float a = Atan(std::fabs(y / x));
    const float magnitude = x < 0.0f ? 3.1415927f - a : a;
    return std::signbit(y) ? -magnitude : magnitude;
}

inline int32_t FloatBits(float f)
{
    int32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}

inline float BitsFloat(int32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

// Cube root of m > 0 from a log2 estimate and a quadratic power of two.
inline float CubeRoot(float m)
{
    const int32_t bits = FloatBits(m);
    const float e = static_cast<float>(bits >> 23) - 127.0f;
    const float mu = BitsFloat((bits & 0x007FFFFF) | 0x3F800000) - 1.0f;
    const float l = std::fmax((e + mu * 1.4379071f + mu * mu * (mu * 0.19438113f - 0.6322882f)) * 0.33333334f, -127.0f);
    const float truncated = static_cast<float>(static_cast<int32_t>(l));
    const float n = truncated > l ? truncated - 1.0f : truncated;
    const float f = l - n;
    const float power = BitsFloat(FloatBits(1.0f) + static_cast<int32_t>(n) * (1 << 23));
    return (f * f * 0.31772992f + f * 0.6822701f + 1.0f) * power;
}

// Floor by truncation with a correction of one.
inline float Floor(float x)
{
    const float t = static_cast<float>(static_cast<int32_t>(x));
    return t > x ? t - 1.0f : t;
}

inline float Truncate(float x)
{
    return static_cast<float>(static_cast<int32_t>(x));
}

inline float Clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}
} // namespace shape4
