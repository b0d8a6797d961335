#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Math/ColorRGBA32.h"

struct ParticleSortEntry;

// One geometry job's per-particle scratch, each array with room for the count rounded up to a
// multiple of 4: the render colours (storage order), the sheet frames in [0, 1) (storage order; only
// while sheet animation is in use) and the draw order (only when sorting; the spare entries repeat
// the last). One block from the job allocator.
struct ParticleSortBuffers
{
    ColorRGBA32* colors;
    float* sheetFrames;
    ParticleSortEntry* order;
    size_t count;
};

inline size_t RoundUpToFour(size_t count)
{
    return (count + 3) & ~size_t(3);
}

ParticleSortBuffers* AllocateParticleSortBuffers(size_t count, bool withSheetFrames, bool withOrder);
void FreeParticleSortBuffers(ParticleSortBuffers* buffers);
