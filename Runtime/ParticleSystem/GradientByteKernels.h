#pragma once
#include "Runtime/Math/PreparedGradient.h"
#include "Runtime/Math/Lanes4.h"

// Four packed colours at once (red in the low byte) from a gradient's lookup table, and the byte
// arithmetic the colour loops share. Every byte is computed as 16-bit hardware would, keeping the
// low 8 bits, so that results match wherever they run.

// Interpolates between the table's packed colours; a time exactly on a key takes that key.
Lane4u GradientBlendBytes4(const PreparedGradient& table, Lane4f t);
// Takes the first entry whose time is at least t.
Lane4u GradientFixedBytes4(const PreparedGradient& table, Lane4f t);

// Per byte a + ((f * (b - a) + 128) >> 8), f in 0..255 per lane.
Lane4u LerpBytes4(Lane4u a, Lane4u b, Lane4u f);
// Per byte x * c / 255 rounded to nearest.
Lane4u MultiplyBytes4(Lane4u x, Lane4u c);
// trunc(r * 255) of random values in [0, 1].
inline Lane4u RandomByte4(Lane4f r)
{
    return (Lane4u)__builtin_convertvector(r * Lane4Splat(255.0f), Lane4i);
}

typedef Lane4u (*GradientByteKernel)(const PreparedGradient& block, Lane4f t);

// Four colours from min (blocks[1]) toward max (blocks[0]) by the random values r in [0, 1], each
// block read by its own key mode's kernel: one instance per pair of modes.
template <GradientByteKernel kMax, GradientByteKernel kMin>
inline Lane4u Evaluate4TwoGradients(const PreparedGradient blocks[2], Lane4f t, Lane4f r)
{
    return LerpBytes4(kMin(blocks[1], t), kMax(blocks[0], t), RandomByte4(r));
}
