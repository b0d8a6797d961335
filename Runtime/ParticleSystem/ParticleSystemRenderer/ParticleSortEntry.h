#pragma once
#include <cstddef>
#include <cstdint>

// One entry of a geometry job's draw order: the first entry is drawn first, furthest back.
struct ParticleSortEntry
{
    uint32_t index;
    float key;
};
static_assert(sizeof(ParticleSortEntry) == 8, "the sort moves 8-byte entries");
