/*
 * Sizes, allocates and fills the temporary per-particle block for custom vertex streams. The
 * constructor adds up the stream sizes into a stride, picks the embedded array or the heap for the
 * bytes, and lets the block writer fill them and record the destinations.
 */
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleStreamScratch.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSortBuffers.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRendererSettings.h"

uint32_t ComputeParticleStreamBlockStride(const uint8_t* streams, bool forMeshes)
{
    uint32_t stride = 0;
    // A list that uses every slot needs no end marker, because the slot limit is tested before the
    // entry is read.
    for (int entry = 0; entry < kParticleStreamListMax && streams[entry] != ParticleSystemVertexStream::kEnd; ++entry)
        stride += GetParticleStreamBlockBytes(streams[entry], forMeshes);
    return stride;
}

ParticleStreamScratch::ParticleStreamScratch(const ParticleRendererSettings& settings,
                                             const ParticleGeometryParams& params, const ParticleStorage& particles,
                                             const ParticleSortBuffers& buffers, bool rotation3D, bool forMeshes)
    : destinations{false, false, false, 12, -1, -1, -1, -1, -1, -1}, block(nullptr), stride(0), m_OnHeap(false)
{
    if (!settings.fields.useCustomVertexStreams)
        return;
    stride = ComputeParticleStreamBlockStride(settings.vertexStreams, forMeshes);
    const size_t bytes = size_t(stride) * RoundUpToFour(particles.count());
    // The particle count is rounded up to four first: at stride 16, 124 particles take exactly
    // 1984 bytes and stay in the object, while 125 become 128 and need 2048 from the heap.
    if (bytes > kStackBytes)
    {
        block = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16));
        m_OnHeap = true;
    }
    else if (bytes != 0)
        block = m_Stack;
    // Runs even when the block is null, since standard channels take no block bytes but their
    // flags must still be recorded.
    WriteParticleStreamBlock(settings.vertexStreams, block, stride, rotation3D, params, particles, buffers,
                             destinations, forMeshes);
}

ParticleStreamScratch::~ParticleStreamScratch()
{
    if (m_OnHeap)
        VZ_FREE(kMemTempAlloc, block);
}
