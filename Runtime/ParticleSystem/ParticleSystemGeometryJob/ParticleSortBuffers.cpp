/*
 * Allocates and frees a job's scratch arrays as one block, with the header first and the colours,
 * sheet frames and order following.
 */
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSortBuffers.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSortEntry.h"

namespace
{
size_t AlignTo16(size_t bytes)
{
    // Works because 16 is a power of two: 20 becomes 32, and 32 stays 32.
    return (bytes + 15) & ~size_t(15);
}
} // namespace

ParticleSortBuffers* AllocateParticleSortBuffers(size_t count, bool withSheetFrames, bool withOrder)
{
    // For 5 particles the arrays get 8 entries, though count below stays 5.
    const size_t rounded = RoundUpToFour(count);
    const size_t head = AlignTo16(sizeof(ParticleSortBuffers));
    const size_t colorBytes = AlignTo16(rounded * sizeof(ColorRGBA32));
    const size_t sheetBytes = withSheetFrames ? AlignTo16(rounded * sizeof(float)) : 0;
    // Last in the block, so its size needs no rounding.
    const size_t orderBytes = withOrder ? rounded * sizeof(ParticleSortEntry) : 0;
    uint8_t* block =
        static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(kMemTempJobAlloc, head + colorBytes + sheetBytes + orderBytes, 16));
    ParticleSortBuffers* buffers = reinterpret_cast<ParticleSortBuffers*>(block);
    buffers->colors = reinterpret_cast<ColorRGBA32*>(block + head);
    buffers->sheetFrames = withSheetFrames ? reinterpret_cast<float*>(block + head + colorBytes) : nullptr;
    buffers->order = withOrder ? reinterpret_cast<ParticleSortEntry*>(block + head + colorBytes + sheetBytes) : nullptr;
    buffers->count = count;
    return buffers;
}

void FreeParticleSortBuffers(ParticleSortBuffers* buffers)
{
    // The header begins the block, so this one call releases the arrays as well.
    if (buffers != nullptr)
        VZ_FREE(kMemTempJobAlloc, buffers);
}
