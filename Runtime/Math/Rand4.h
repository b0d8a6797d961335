#pragma once
#include <cstdint>

// Four xorshift128 generators advanced together, stored word by word so one step is four-wide.
class Rand4
{
public:
    explicit Rand4(uint32_t seed = 0) { SetSeed(seed); }

    // Generator i starts from seed + 367 * i, its other words from the Knuth multiplier 1812433253.
    void SetSeed(uint32_t seed);

    // One xorshift128 step of all four generators; the new w words are the outputs.
    void Next();

    uint32_t x[4];
    uint32_t y[4];
    uint32_t z[4];
    uint32_t w[4];
};
