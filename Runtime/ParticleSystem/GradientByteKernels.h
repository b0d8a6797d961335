#pragma once
#include "Runtime/Math/GradientLookupTable.h"
#include "Runtime/Math/Lanes4.h"

// Four packed colours at once (red in the low byte) from a gradient's lookup table, and the byte
// arithmetic the colour loops share. Every byte is computed as 16-bit hardware would, keeping the
// low 8 bits, so that results match wherever they run.

// Interpolates between the table's packed colours; a time exactly on a key takes that key.
Lane4u GradientBlendBytes4(const GradientLookupTable& table, Lane4f t);
// Takes the first entry whose time is at least t.
Lane4u GradientFixedBytes4(const GradientLookupTable& table, Lane4f t);

// Per byte a + ((f * (b - a) + 128) >> 8), f in 0..255 per lane.
Lane4u LerpBytes4(Lane4u a, Lane4u b, Lane4u f);
// Per byte x * c / 255 rounded to nearest.
Lane4u MultiplyBytes4(Lane4u x, Lane4u c);
// trunc(r * 255) of random values in [0, 1].
inline Lane4u RandomByte4(Lane4f r)
{
    return (Lane4u)__builtin_convertvector(r * Lane4Splat(255.0f), Lane4i);
}
