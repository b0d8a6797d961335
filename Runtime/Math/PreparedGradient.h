#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBA32.h"

// A gradient sampled at its key times, so that particles find their colour with one search in
// sixteen entries and a multiply by a stored reciprocal instead of a division.
struct PreparedGradient
{
    static const int kMaxEntries = 16;

    ColorRGBA32 colors[kMaxEntries];
    float times[kMaxEntries];         // ascending, padded with 1.0
    float inverseWidths[kMaxEntries]; // [0] = 0; [i] = 1 / max(times[i] - times[i-1], 0.000001)
    int32_t count;
};
