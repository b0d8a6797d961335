#pragma once
#include <cstdint>
#include <cstring>

// Float to half-float by table: one entry per float exponent holds the half base value (in half steps,
// i.e. shifted left by one to keep a rounding bit) and the shift for the float mantissa.
extern uint32_t g_FloatToHalfTable[256];

// Registered with static initialisation; must run before any conversion.
void InitializeFloatToHalfTable();

// Rounds to nearest, ties away from zero; overflow gives infinity and a NaN stays a NaN.
inline uint16_t FloatToHalf(float value)
{
    uint32_t f;
    std::memcpy(&f, &value, sizeof(f));
    uint32_t v = g_FloatToHalfTable[(f >> 23) & 0xFF];
    v |= (f & 0x7FFFFF) >> ((v >> 16) & 0x1F);
    uint32_t h;
    if ((f & 0x7FFFFFFF) > 0x7F800000)
        h = ((v >> 1) & 0x7FFF) | 0x100; // a mantissa bit that survives the shift keeps it a NaN
    else
        h = ((v & 0xFFFF) + 1) >> 1; // the carry may step into the exponent: 65520 and up become infinity
    return static_cast<uint16_t>(((f >> 16) & 0x8000) | h);
}
