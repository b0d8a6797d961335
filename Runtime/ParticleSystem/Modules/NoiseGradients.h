#pragma once
#include <cstdint>
#include "Runtime/Math/Lanes4.h"

// Improved gradient noise for four points at once, giving two slopes of the noise instead of its
// value: the field the noise module samples is built from slopes alone. Lane k of the coordinates
// is point k; a function of dimension D reads the first D coordinates.

// The reference permutation of 0..255 and the same again, so that any index up to 511 needs no wrap.
extern const int32_t kNoisePermutation[512];

struct NoisePoint4
{
    Lane4f c[3];
};

// The slopes along coordinates 1 and 2, scaled by the frequency (times 2, the float nearest to
// sqrt(2) and 1 in one, two and three dimensions); g1 is 0 in one dimension.
struct NoiseSlopes4
{
    Lane4f g0;
    Lane4f g1;
};

NoiseSlopes4 NoiseGradient1D(const NoisePoint4& point, Lane4f frequency);
NoiseSlopes4 NoiseGradient2D(const NoisePoint4& point, Lane4f frequency);
NoiseSlopes4 NoiseGradient3D(const NoisePoint4& point, Lane4f frequency);

// The octave sums: each further octave at octaveScale times the frequency and octaveMultiplier times
// the amplitude, the total divided by the sum of the amplitudes. Below two octaves, one octave.
NoiseSlopes4 FractalNoiseGradient1D(const NoisePoint4& point, Lane4f frequency, int32_t octaves, Lane4f octaveScale,
                                    Lane4f octaveMultiplier);
NoiseSlopes4 FractalNoiseGradient2D(const NoisePoint4& point, Lane4f frequency, int32_t octaves, Lane4f octaveScale,
                                    Lane4f octaveMultiplier);
NoiseSlopes4 FractalNoiseGradient3D(const NoisePoint4& point, Lane4f frequency, int32_t octaves, Lane4f octaveScale,
                                    Lane4f octaveMultiplier);
