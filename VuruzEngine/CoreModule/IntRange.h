#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// IntRange: a run of integers by start and length.
struct IntRange
{
    int32_t start;
    int32_t length;
};
VO2ROD_DECLARE_CLASS(IntRange);

void IntRange_ctor(IntRange* self, int32_t start, int32_t length);
// start + length, wrapping at 32 bits.
int32_t IntRange_get_end(IntRange* self);
