#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/Math/Lanes4.h"
#include "Runtime/Math/Rand4.h"

// A single xorshift128 generator's words made from a 32-bit seed.
struct ParticleRandState
{
    uint32_t x, y, z, w;
};

inline ParticleRandState MakeParticleRandState(uint32_t seed)
{
    ParticleRandState state;
    state.x = seed;
    state.y = 1812433253u * state.x + 1u;
    state.z = 1812433253u * state.y + 1u;
    state.w = 1812433253u * state.z + 1u;
    return state;
}

// One xorshift128 step; the new w is the output.
inline uint32_t NextParticleRandom(ParticleRandState& state)
{
    const uint32_t t = state.x ^ (state.x << 11);
    state.x = state.y;
    state.y = state.z;
    state.z = state.w;
    state.w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
    return state.w;
}

// The low 23 bits of a random word as a float in [0, 1).
inline float ParticleRandomUnit(uint32_t word)
{
    return static_cast<float>(word & 0x7FFFFFu) * (1.0f / 8388608.0f);
}

// The multiplier of the seed values, one ulp above 2^-23: 23 set low bits give exactly 1.
inline float SeedRandomMultiplier()
{
    const uint32_t bits = 0x34000001u;
    float m;
    std::memcpy(&m, &bits, sizeof(m));
    return m;
}

// The per-particle random value of a seed word, in [0, 1]: the first output of an xorshift128
// generator whose four words come from the seed, from its low 23 bits. Every use adds its own
// constant to the particle's seed, so a particle's choices repeat for the same seed.
inline float RandomFromSeed(uint32_t seed)
{
    const ParticleRandState state = MakeParticleRandState(seed);
    const uint32_t t = state.x ^ (state.x << 11);
    const uint32_t r = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
    return static_cast<float>(r & 0x7FFFFFu) * SeedRandomMultiplier();
}

// RandomFromSeed of four seeds, each plus the use's offset; the three generator steps fold into
// one multiply-add.
inline Lane4f RandomFromSeed4(Lane4u seeds, uint32_t offset)
{
    const Lane4u x = seeds + offset;
    const Lane4u w = x * 1790253981u + 1900727103u;
    const Lane4u t = x ^ (x << 11);
    const Lane4u r = w ^ (w >> 19) ^ t ^ (t >> 8);
    return Lane4ToFloat(r & 0x7FFFFFu) * SeedRandomMultiplier();
}

// The modules' four-wide generators start with the same words in all four slots.
inline void SeedRand4Alike(Rand4& random, uint32_t seed)
{
    const ParticleRandState state = MakeParticleRandState(seed);
    for (int i = 0; i < 4; ++i)
    {
        random.x[i] = state.x;
        random.y[i] = state.y;
        random.z[i] = state.z;
        random.w[i] = state.w;
    }
}
