#pragma once
#include <cstdint>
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

// The per-particle random value of a seed word: the first output of an xorshift128 generator whose
// four words come from the seed, scaled to [0, 1) from its low 23 bits. Every use adds its own
// constant to the particle's seed, so a particle's choices repeat for the same seed.
inline float RandomFromSeed(uint32_t seed)
{
    const ParticleRandState state = MakeParticleRandState(seed);
    const uint32_t t = state.x ^ (state.x << 11);
    return ParticleRandomUnit(state.w ^ (state.w >> 19) ^ t ^ (t >> 8));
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
