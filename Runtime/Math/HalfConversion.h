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

// Exact IEEE 754 widening of a half: subnormals become normal floats, infinities stay infinite and a NaN
// keeps its payload.
inline float HalfToFloat(uint16_t half)
{
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000) << 16;
    uint32_t exponent = (half >> 10) & 0x1F;
    uint32_t mantissa = half & 0x3FF;
    uint32_t bits;
    if (exponent == 0x1F)
        bits = sign | 0x7F800000 | (mantissa << 13);
    else if (exponent != 0)
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // Subnormal: shift the leading one into the implicit bit.
        exponent = 113;
        while ((mantissa & 0x400) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FF) << 13);
    }
    float result;
    std::memcpy(&result, &bits, sizeof(result));
    return result;
}
