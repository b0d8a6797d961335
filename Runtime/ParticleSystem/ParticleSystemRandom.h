#pragma once
#include <cstdint>
#include "Runtime/Math/Lanes4.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/Math/Rand4.h"

// The per-particle random value of a seed word, in [0, 1]: the first output of an xorshift128
// generator whose four words come from the seed, from its low 23 bits. Every use adds its own
// constant to the particle's seed, so a particle's choices repeat for the same seed.
inline float RandomFromSeed(uint32_t seed)
{
    return Rand::FromSeed(seed).GetFloat();
}

// The [0, 1] value of each word's low 23 bits. They fit a signed word, whose conversion is one
// instruction where the unsigned one takes six, and both are exact. Any width: F, U and I are the
// float, unsigned and signed lanes.
template <class F, class U, class I> __attribute__((always_inline)) inline F RandomUnitFromWordLanes(U words)
{
    return __builtin_convertvector((I)(words & 0x7FFFFFu), F) * RandomUnitFromWord(1u);
}

inline Lane4f RandomUnitFromWords4(Lane4u words)
{
    return RandomUnitFromWordLanes<Lane4f, Lane4u, Lane4i>(words);
}

// RandomFromSeed of each seed plus the use's offset; the three seeding steps fold into one
// multiply-add.
template <class F, class U, class I> __attribute__((always_inline)) inline F RandomFromSeedLanes(U seeds, uint32_t offset)
{
    const U x = seeds + offset;
    const U w = x * 1790253981u + 1900727103u;
    const U t = x ^ (x << 11);
    const U r = w ^ (w >> 19) ^ t ^ (t >> 8);
    return RandomUnitFromWordLanes<F, U, I>(r);
}

inline Lane4f RandomFromSeed4(Lane4u seeds, uint32_t offset)
{
    return RandomFromSeedLanes<Lane4f, Lane4u, Lane4i>(seeds, offset);
}

// The modules' four-wide generators start with the same words in all four slots.
inline void SeedRand4Alike(Rand4& random, uint32_t seed)
{
    const Rand state = Rand::FromSeed(seed);
    for (int i = 0; i < 4; ++i)
    {
        random.x[i] = state.x;
        random.y[i] = state.y;
        random.z[i] = state.z;
        random.w[i] = state.w;
    }
}
