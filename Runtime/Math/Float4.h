#pragma once
// Four-wide float helpers for the math kernels. Only kernel .cpp files include this header.
// Every operation is a plain IEEE multiply or add per lane, so the SSE path and the scalar fallback
// give bit-identical results; only the reciprocal estimates differ, and both refine to full precision.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(VURUZ_FLOAT4_SCALAR)
#include <emmintrin.h>
#define VURUZ_FLOAT4_SSE 1
#endif

namespace math
{
#if VURUZ_FLOAT4_SSE
struct float4
{
    __m128 v;
};

inline float4 Load4(const float* p) { return {_mm_loadu_ps(p)}; }
// Reads exactly three floats; lane 3 is 0.
inline float4 Load3(const float* p)
{
    // The 64-bit integer moves carry no alignment requirement, unlike the double ones.
    return {_mm_movelh_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))), _mm_load_ss(p + 2))};
}
inline void Store4(float* p, float4 a) { _mm_storeu_ps(p, a.v); }
// Writes exactly three floats.
inline void Store3(float* p, float4 a)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(a.v));
    _mm_store_ss(p + 2, _mm_movehl_ps(a.v, a.v));
}
inline float4 Splat(float s) { return {_mm_set1_ps(s)}; }
inline float4 Set(float a, float b, float c, float d) { return {_mm_setr_ps(a, b, c, d)}; }
inline float4 operator+(float4 a, float4 b) { return {_mm_add_ps(a.v, b.v)}; }
inline float4 operator-(float4 a, float4 b) { return {_mm_sub_ps(a.v, b.v)}; }
inline float4 operator*(float4 a, float4 b) { return {_mm_mul_ps(a.v, b.v)}; }
// a * b + c, rounded after the multiply (the build keeps contraction off).
inline float4 MulAdd(float4 a, float4 b, float4 c) { return {_mm_add_ps(_mm_mul_ps(a.v, b.v), c.v)}; }
inline float4 Min(float4 a, float4 b) { return {_mm_min_ps(a.v, b.v)}; }
inline float4 Max(float4 a, float4 b) { return {_mm_max_ps(a.v, b.v)}; }
inline float4 Abs(float4 a) { return {_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)}; }
// Lanes of a with the sign bit of the matching lane of b.
inline float4 CopySign(float4 a, float4 b)
{
    const __m128 signBit = _mm_set1_ps(-0.0f);
    return {_mm_or_ps(_mm_andnot_ps(signBit, a.v), _mm_and_ps(signBit, b.v))};
}
inline float4 CmpLT(float4 a, float4 b) { return {_mm_cmplt_ps(a.v, b.v)}; }
inline float4 CmpGT(float4 a, float4 b) { return {_mm_cmpgt_ps(a.v, b.v)}; }
// mask ? a : b per lane; mask lanes are all ones or all zeros.
inline float4 Select(float4 mask, float4 a, float4 b)
{
    return {_mm_or_ps(_mm_and_ps(mask.v, a.v), _mm_andnot_ps(mask.v, b.v))};
}
// Hardware estimates, refined by two Newton steps.
inline float4 Reciprocal(float4 a)
{
    const __m128 two = _mm_set1_ps(2.0f);
    __m128 r = _mm_rcp_ps(a.v);
    r = _mm_mul_ps(r, _mm_sub_ps(two, _mm_mul_ps(a.v, r)));
    r = _mm_mul_ps(r, _mm_sub_ps(two, _mm_mul_ps(a.v, r)));
    return {r};
}
inline float4 ReciprocalSqrt(float4 a)
{
    const __m128 half = _mm_set1_ps(0.5f), threeHalves = _mm_set1_ps(1.5f);
    const __m128 halfA = _mm_mul_ps(a.v, half);
    __m128 r = _mm_rsqrt_ps(a.v);
    r = _mm_mul_ps(r, _mm_sub_ps(threeHalves, _mm_mul_ps(halfA, _mm_mul_ps(r, r))));
    r = _mm_mul_ps(r, _mm_sub_ps(threeHalves, _mm_mul_ps(halfA, _mm_mul_ps(r, r))));
    return {r};
}
template <int kLane>
inline float GetLane(float4 a)
{
    return _mm_cvtss_f32(_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(kLane, kLane, kLane, kLane)));
}
// Lanes 0..2 of a, lane 3 of b.
inline float4 BlendW(float4 a, float4 b)
{
    const __m128 mask = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    return {_mm_or_ps(_mm_and_ps(mask, a.v), _mm_andnot_ps(mask, b.v))};
}
#else
struct float4
{
    float v[4];
};

inline float4 Load4(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
inline float4 Load3(const float* p) { return {{p[0], p[1], p[2], 0.0f}}; }
inline void Store4(float* p, float4 a) { std::memcpy(p, a.v, 16); }
inline void Store3(float* p, float4 a) { std::memcpy(p, a.v, 12); }
inline float4 Splat(float s) { return {{s, s, s, s}}; }
inline float4 Set(float a, float b, float c, float d) { return {{a, b, c, d}}; }
#define VURUZ_FLOAT4_LANEWISE(expr)   \
    float4 r;                         \
    for (int i = 0; i < 4; ++i)       \
        r.v[i] = (expr);              \
    return r
inline float4 operator+(float4 a, float4 b) { VURUZ_FLOAT4_LANEWISE(a.v[i] + b.v[i]); }
inline float4 operator-(float4 a, float4 b) { VURUZ_FLOAT4_LANEWISE(a.v[i] - b.v[i]); }
inline float4 operator*(float4 a, float4 b) { VURUZ_FLOAT4_LANEWISE(a.v[i] * b.v[i]); }
inline float4 MulAdd(float4 a, float4 b, float4 c) { VURUZ_FLOAT4_LANEWISE(a.v[i] * b.v[i] + c.v[i]); }
inline float4 Min(float4 a, float4 b) { VURUZ_FLOAT4_LANEWISE(a.v[i] < b.v[i] ? a.v[i] : b.v[i]); }
inline float4 Max(float4 a, float4 b) { VURUZ_FLOAT4_LANEWISE(a.v[i] > b.v[i] ? a.v[i] : b.v[i]); }
inline float4 Abs(float4 a) { VURUZ_FLOAT4_LANEWISE(__builtin_fabsf(a.v[i])); }
inline float4 CopySign(float4 a, float4 b) { VURUZ_FLOAT4_LANEWISE(__builtin_copysignf(a.v[i], b.v[i])); }
inline float MaskLane(bool b)
{
    const uint32_t bits = b ? 0xFFFFFFFFu : 0u;
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
inline bool LaneSet(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits != 0;
}
inline float4 CmpLT(float4 a, float4 b) { VURUZ_FLOAT4_LANEWISE(MaskLane(a.v[i] < b.v[i])); }
inline float4 CmpGT(float4 a, float4 b) { VURUZ_FLOAT4_LANEWISE(MaskLane(a.v[i] > b.v[i])); }
inline float4 Select(float4 mask, float4 a, float4 b) { VURUZ_FLOAT4_LANEWISE(LaneSet(mask.v[i]) ? a.v[i] : b.v[i]); }
inline float4 Reciprocal(float4 a) { VURUZ_FLOAT4_LANEWISE(1.0f / a.v[i]); }
inline float4 ReciprocalSqrt(float4 a) { VURUZ_FLOAT4_LANEWISE(1.0f / __builtin_sqrtf(a.v[i])); }
#undef VURUZ_FLOAT4_LANEWISE
template <int kLane>
inline float GetLane(float4 a)
{
    return a.v[kLane];
}
inline float4 BlendW(float4 a, float4 b) { return {{a.v[0], a.v[1], a.v[2], b.v[3]}}; }
#endif

}
