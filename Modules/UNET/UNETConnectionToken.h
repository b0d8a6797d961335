#pragma once
#include <cstdint>

// Marsaglia's xorshift128 over four words; connection tokens are the low 16 bits of its values.
struct UNETConnectionTokenState
{
    uint32_t x, y, z, w;
};

uint32_t StepConnectionToken(UNETConnectionTokenState& state);

// The process's generator, seeded once from a fresh GUID on first use. Any thread.
uint32_t NextConnectionToken();
// The generator's words as they are now (seeding it if needed): what the next step starts from.
UNETConnectionTokenState GetConnectionTokenState();
