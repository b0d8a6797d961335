#pragma once
#include <cstdint>

// The per-particle random value of a seed word: the first output of an xorshift128 generator whose
// four words come from the seed, scaled to [0, 1) from its low 23 bits. Every use adds its own
// constant to the particle's seed, so a particle's choices repeat for the same seed.
inline float RandomFromSeed(uint32_t seed)
{
    const uint32_t x = seed;
    const uint32_t y = 1812433253u * x + 1u;
    const uint32_t z = 1812433253u * y + 1u;
    const uint32_t w = 1812433253u * z + 1u;
    const uint32_t t = x ^ (x << 11);
    const uint32_t r = w ^ (w >> 19) ^ t ^ (t >> 8);
    return static_cast<float>(r & 0x7FFFFFu) * (1.0f / 8388608.0f);
}
