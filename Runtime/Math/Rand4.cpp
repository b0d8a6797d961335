/*
 * Seeds and steps four xorshift128 generators side by side; lane i yields the same sequence as a
 * Rand seeded with seed + 367 * i.
 */
#include "Runtime/Math/Rand4.h"

void Rand4::SetSeed(uint32_t seed)
{
    for (uint32_t i = 0; i < 4; ++i)
    {
        x[i] = seed + 367u * i;
        y[i] = 1812433253u * x[i] + 1u;
        z[i] = 1812433253u * y[i] + 1u;
        w[i] = 1812433253u * z[i] + 1u;
    }
}

void Rand4::Next()
{
    for (int i = 0; i < 4; ++i)
    {
        // Taken before the shift below overwrites x[i].
        const uint32_t t = x[i] ^ (x[i] << 11);
        x[i] = y[i];
        y[i] = z[i];
        z[i] = w[i];
        w[i] = w[i] ^ (w[i] >> 19) ^ t ^ (t >> 8);
    }
}
