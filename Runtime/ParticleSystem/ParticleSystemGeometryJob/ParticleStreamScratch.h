#pragma once
#include <cstdint>
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleStreamBlock.h"

class ParticleStorage;
struct ParticleGeometryParams;
struct ParticleRendererSettings;
struct ParticleSortBuffers;

// The per-particle stream block of one generator call, filled on construction when custom streams
// are on (block null otherwise): on the stack up to kStackBytes, else from the temporary allocator,
// freed with the object.
class ParticleStreamScratch
{
public:
    enum
    {
        kStackBytes = 1984,
    };

    ParticleStreamScratch(const ParticleRendererSettings& settings, const ParticleGeometryParams& params,
                          const ParticleStorage& particles, const ParticleSortBuffers& buffers, bool rotation3D,
                          bool forMeshes);
    ~ParticleStreamScratch();
    ParticleStreamScratch(const ParticleStreamScratch&) = delete;
    ParticleStreamScratch& operator=(const ParticleStreamScratch&) = delete;

    ParticleStreamDestinations destinations;
    uint8_t* block;
    uint32_t stride;

private:
    bool m_OnHeap;
    alignas(16) uint8_t m_Stack[kStackBytes];
};

// Bytes of the per-particle block of an effective stream list.
uint32_t ComputeParticleStreamBlockStride(const uint8_t* streams, bool forMeshes);
