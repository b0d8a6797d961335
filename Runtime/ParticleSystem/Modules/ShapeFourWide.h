#pragma once
// Lane-by-lane helpers of the shape placement, whose sine and cosine the velocity loops share; only
// those .cpp files include this header. The loops run over exactly four lanes with plain arithmetic,
// so the compiler keeps them four-wide.
#include <cmath>
#include <cstdint>
#include <cstring>
#include "Runtime/Math/Float4.h"
#include "Runtime/Math/Lanes4.h"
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

// sin(2 pi q) of the quarter turn q = 1/4 - |r - NearestInteger(r)|: the cosine of r turns.
inline float SinCosPolynomial(float r)
{
    const float q = 0.25f - std::fabs(r - NearestInteger(r));
    const float q2 = q * q;
    return q * (6.283185f + q2 * (-41.34166f + q2 * (81.60182f + q2 * (-76.56862f + q2 * 39.657032f))));
}

// Lane by lane, so that a caller of one angle pays for one.
inline void SinCos4(const float theta[4], float s[4], float c[4])
{
    for (int i = 0; i < 4; ++i)
    {
        const float t = theta[i] * 0.15915494f;
        c[i] = SinCosPolynomial(t);
        s[i] = SinCosPolynomial(t - 0.25f);
    }
}

// The same four at once: sine into s, cosine returned.
inline Lane4f SinCos4(Lane4f theta, Lane4f& s)
{
    const Lane4f big = Lane4Splat(12582912.0f), quarter = Lane4Splat(0.25f);
    const auto polynomial = [&](Lane4f r) {
        const Lane4f q = quarter - Lane4Abs(r - ((r + big) - big));
        const Lane4f q2 = q * q;
        return q * (Lane4Splat(6.283185f) +
                    q2 * (Lane4Splat(-41.34166f) +
                          q2 * (Lane4Splat(81.60182f) + q2 * (Lane4Splat(-76.56862f) + q2 * Lane4Splat(39.657032f)))));
    };
    const Lane4f t = theta * Lane4Splat(0.15915494f);
    s = polynomial(t - quarter);
    return polynomial(t);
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

// The lane-by-lane forms stay defined for any input (phases come from curves, which may be NaN).
inline float Floor(float x)
{
    return std::floor(x);
}

inline float Truncate(float x)
{
    return std::trunc(x);
}

// x times its refined reciprocal square root, exactly 0 for 0 (and for negative inputs).
inline math::float4 Sqrt(math::float4 x)
{
    const math::float4 positive = math::CmpGT(x, math::Splat(0.0f));
    const math::float4 safe = math::Select(positive, x, math::Splat(1.0f));
    return math::Select(positive, x * math::ReciprocalSqrt(safe), math::Splat(0.0f));
}

// One xorshift128 step of the four generators and its unit values, as DrawUnit gives them.
inline math::float4 DrawUnit4(Rand4& random)
{
#if VURUZ_FLOAT4_SSE
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(random.x));
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(random.w));
    const __m128i t = _mm_xor_si128(x, _mm_slli_epi32(x, 11));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(random.x), _mm_loadu_si128(reinterpret_cast<const __m128i*>(random.y)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(random.y), _mm_loadu_si128(reinterpret_cast<const __m128i*>(random.z)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(random.z), w);
    const __m128i next =
        _mm_xor_si128(_mm_xor_si128(w, _mm_srli_epi32(w, 19)), _mm_xor_si128(t, _mm_srli_epi32(t, 8)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(random.w), next);
    const __m128i mantissa = _mm_and_si128(next, _mm_set1_epi32(0x7FFFFF));
    return {_mm_mul_ps(_mm_cvtepi32_ps(mantissa), _mm_set1_ps(1.1920930e-7f))};
#else
    float u[4];
    DrawUnit(random, u);
    return math::Load4(u);
#endif
}

inline math::float4 Floor(math::float4 x)
{
#if VURUZ_FLOAT4_SSE
    const math::float4 t = {_mm_cvtepi32_ps(_mm_cvttps_epi32(x.v))};
#else
    math::float4 t;
    for (int i = 0; i < 4; ++i)
        t.v[i] = Truncate(x.v[i]);
#endif
    return math::Select(math::CmpGT(t, x), t - math::Splat(1.0f), t);
}

// SinCos4 on the shape kernels' lane type.
inline math::float4 SinCos(math::float4 theta, math::float4& s)
{
    Lane4f lanes, sine;
    std::memcpy(&lanes, &theta.v, sizeof(lanes));
    const Lane4f cosine = SinCos4(lanes, sine);
    math::float4 c;
    std::memcpy(&s.v, &sine, sizeof(sine));
    std::memcpy(&c.v, &cosine, sizeof(cosine));
    return c;
}

// CubeRoot on four lanes.
inline math::float4 CubeRoot(math::float4 m)
{
#if VURUZ_FLOAT4_SSE
    using namespace math;
    const __m128i bits = _mm_castps_si128(m.v);
    const float4 e = {_mm_sub_ps(_mm_cvtepi32_ps(_mm_srai_epi32(bits, 23)), _mm_set1_ps(127.0f))};
    const float4 mu = {_mm_sub_ps(
        _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(bits, _mm_set1_epi32(0x007FFFFF)), _mm_set1_epi32(0x3F800000))),
        _mm_set1_ps(1.0f))};
    const float4 l = Max((e + mu * Splat(1.4379071f) + mu * mu * (mu * Splat(0.19438113f) - Splat(0.6322882f))) *
                             Splat(0.33333334f),
                         Splat(-127.0f));
    const float4 n = Floor(l);
    const float4 f = l - n;
    const float4 power = {_mm_castsi128_ps(
        _mm_add_epi32(_mm_set1_epi32(0x3F800000), _mm_slli_epi32(_mm_cvttps_epi32(n.v), 23)))};
    return (f * f * Splat(0.31772992f) + f * Splat(0.6822701f) + Splat(1.0f)) * power;
#else
    math::float4 out;
    for (int i = 0; i < 4; ++i)
        out.v[i] = CubeRoot(m.v[i]);
    return out;
#endif
}

inline void Sqrt4(const float in[4], float out[4])
{
    math::Store4(out, Sqrt(math::Load4(in)));
}

inline float Clamp01(float x)
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}
} // namespace shape4
