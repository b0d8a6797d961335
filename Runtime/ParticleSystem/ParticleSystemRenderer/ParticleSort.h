#pragma once
#include <cstddef>
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSortEntry.h"

// Unstable introsorts of the draw order by key, the keys compared as their unsigned bit patterns:
// for the non-negative age keys that is the float order, for the negative distance keys the order of
// their magnitudes.
void SortByKeyDescending(ParticleSortEntry* entries, size_t count);
void SortByKeyAscending(ParticleSortEntry* entries, size_t count);
