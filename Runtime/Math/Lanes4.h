#pragma once
// Four lanes of floats and of unsigned words as compiler vector types. Every operation is a plain
// IEEE add, multiply, compare or an integer op per lane, and the reciprocal estimates start from a
// bit pattern and refine in portable code, so every target gives the same bits as the scalar form.
#include <cstdint>
#include <cstring>

typedef float Lane4f __attribute__((vector_size(16)));
typedef uint32_t Lane4u __attribute__((vector_size(16)));
typedef int32_t Lane4i __attribute__((vector_size(16)));

inline Lane4f Lane4Splat(float s) { return Lane4f{s, s, s, s}; }
inline Lane4u Lane4Splat(uint32_t s) { return Lane4u{s, s, s, s}; }

// Unaligned loads and stores: the particle arrays are aligned, callers' outputs need not be.
inline Lane4f Lane4Load(const float* p)
{
    Lane4f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
inline Lane4u Lane4Load(const uint32_t* p)
{
    Lane4u v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
inline void Lane4Store(float* p, Lane4f v) { std::memcpy(p, &v, sizeof(v)); }
inline void Lane4Store(uint32_t* p, Lane4u v) { std::memcpy(p, &v, sizeof(v)); }

// Vector casts between types of one size keep the bits.
inline Lane4u Lane4Bits(Lane4f v) { return (Lane4u)v; }
inline Lane4f Lane4FromBits(Lane4u v) { return (Lane4f)v; }
// Exact for the values below 2^24 the random draws convert.
inline Lane4f Lane4ToFloat(Lane4u v) { return __builtin_convertvector(v, Lane4f); }

// mask ? a : b per lane; mask lanes are all ones or zeros, as the comparisons give.
inline Lane4f Lane4Select(Lane4i mask, Lane4f a, Lane4f b)
{
    const Lane4u m = (Lane4u)mask;
    return Lane4FromBits((Lane4Bits(a) & m) | (Lane4Bits(b) & ~m));
}
inline Lane4f Lane4Min(Lane4f a, Lane4f b) { return Lane4Select(a < b, a, b); }
inline Lane4f Lane4Max(Lane4f a, Lane4f b) { return Lane4Select(a > b, a, b); }
inline Lane4f Lane4Clamp01(Lane4f a) { return Lane4Min(Lane4Max(a, Lane4Splat(0.0f)), Lane4Splat(1.0f)); }
inline Lane4f Lane4Abs(Lane4f a) { return Lane4FromBits(Lane4Bits(a) & Lane4Splat(0x7FFFFFFFu)); }

// 1/a: a quadratic in the mantissa (1 % off) scaled by the exponent, then two Newton steps, which
// reach full single precision for normal a. 0 gives infinity; a beyond 2^126 gives 0.
inline Lane4f Lane4Reciprocal(Lane4f a)
{
    const Lane4u bits = Lane4Bits(a);
    const Lane4u exponent = (bits >> 23) & Lane4Splat(0xFFu);
    const Lane4f mantissa = Lane4FromBits((bits & Lane4Splat(0x7FFFFFu)) | Lane4Splat(0x3F800000u));
    const Lane4f scale = Lane4FromBits(((Lane4Splat(254u) - exponent) << 23) | (bits & Lane4Splat(0x80000000u)));
    Lane4f r = (Lane4Splat(2.1212121f) + mantissa * (Lane4Splat(-1.4545455f) + mantissa * Lane4Splat(0.32323233f))) * scale;
    const Lane4f two = Lane4Splat(2.0f);
    r = r * (two - a * r);
    r = r * (two - a * r);
    return r;
}

// 1/sqrt(a) for normal a > 0 the same way: a cubic in the mantissa over [1, 4), the exponent
// halved, two Newton steps. Any width of lanes: F holds the floats, U and I their words.
template <class F, class U, class I> __attribute__((always_inline)) inline F LanesReciprocalSqrt(F a)
{
    const U bits = (U)a;
    // With the biased exponent E and e = E - 127: the mantissa goes to [1, 2) for an even e (E odd,
    // its low bit set) and to [2, 4) for an odd one, which flipping that bit and adding 127 << 23
    // makes in one step; the scale is 2^-(e - (e & 1)) / 2, whose biased exponent is
    // 127 - (e - (e & 1)) / 2 = 190 - ((E - 1) >> 1), E = 0 included.
    const F mantissa = (F)(((bits & 0xFFFFFFu) ^ 0x800000u) + 0x3F800000u);
    const F scale = (F)((U)((190 - (((I)((bits >> 23) & 0xFFu) - 1) >> 1)) << 23));
    F r = 1.5371656f + mantissa * (-0.71163493f + mantissa * (0.18317262f + mantissa * -0.017561693f));
    r = r * scale;
    const F halfA = a * 0.5f;
    const float threeHalves = 1.5f;
    r = r * (threeHalves - halfA * r * r);
    r = r * (threeHalves - halfA * r * r);
    return r;
}

inline Lane4f Lane4ReciprocalSqrt(Lane4f a)
{
    return LanesReciprocalSqrt<Lane4f, Lane4u, Lane4i>(a);
}
