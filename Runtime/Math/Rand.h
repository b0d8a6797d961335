#pragma once
#include <cstdint>
#include <cstring>

// The low 23 bits of a random word as a float in [0, 1]; the multiplier is one ulp above 2^-23, so
// 23 set bits give exactly 1.
inline float RandomUnitFromWord(uint32_t word)
{
    const uint32_t bits = 0x34000001u;
    float scale;
    std::memcpy(&scale, &bits, sizeof(scale));
    return static_cast<float>(word & 0x7FFFFFu) * scale;
}

// One xorshift128 generator. An aggregate, so a state can be written out word by word.
struct Rand
{
    uint32_t x, y, z, w;

    // x = seed, the other words each from the one before by the Knuth multiplier 1812433253.
    static Rand FromSeed(uint32_t seed)
    {
        Rand r;
        r.SetSeed(seed);
        return r;
    }
    void SetSeed(uint32_t seed)
    {
        x = seed;
        y = 1812433253u * x + 1u;
        z = 1812433253u * y + 1u;
        w = 1812433253u * z + 1u;
    }
    // One step; the new w is the output.
    uint32_t Get()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    float GetFloat() { return RandomUnitFromWord(Get()); }
};

// An integer from min towards max, max excluded; the other way round when max < min. Equal
// bounds give min without a step. The width is unsigned, so a range across all of int fits.
inline int32_t RandomRange(Rand& random, int32_t min, int32_t max)
{
    if (min == max)
        return min;
    const uint32_t word = random.Get();
    const uint32_t low = static_cast<uint32_t>(min);
    const uint32_t high = static_cast<uint32_t>(max);
    if (min < max)
        return static_cast<int32_t>(low + word % (high - low));
    return static_cast<int32_t>(low - word % (low - high));
}
