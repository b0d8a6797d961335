#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// System.Decimal: a 96-bit unsigned integer (lo, mid, hi) scaled down by a power of ten. flags holds
// the scale (0..28) in bits 16-23 and the sign in bit 31, as the class library lays it out.
struct System_Decimal
{
    int32_t flags;
    int32_t hi;
    int32_t lo;
    int32_t mid;
};
VO2ROD_DECLARE_CLASS(System_Decimal);

// Keeps at most 7 significant digits, rounding half to even, so 0.1f becomes exactly 0.1. NaN,
// infinities and magnitudes beyond the decimal range raise OverflowException; values too small to
// show at scale 28 become zero.
System_Decimal Decimal_op_Explicit_FromSingle(float value);
// The nearest double to the decimal's value.
double Decimal_op_Explicit_ToDouble(System_Decimal value);
