#pragma once
#include <cstdint>
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRendererTypes.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemVertexStream.h"
#include "Runtime/Utilities/DynamicArray.h"

class Mesh;

// The renderer's usable meshes, packed to the front, as the geometry of one frame sees them. A
// triangle list is filled only for a strip submesh (turned into a list of triangles).
struct ParticleMeshCacheView
{
    Mesh* meshes[kParticleRendererMaxMeshes];
    const dynamic_array<uint32_t>* triangleLists[kParticleRendererMaxMeshes];
    int32_t meshCount;
};

// The copy of the renderer's settings a geometry job reads; filled on the main thread while the
// system's jobs are synchronised.
struct ParticleRendererSettings
{
    ParticleRendererFields fields;
    bool usesNoiseSum;
    bool usesNoiseImpulse;
    uint32_t layoutHash;
    uint32_t trailKey;
    // The effective stream list, ended by ParticleSystemVertexStream::kEnd, zeros after it.
    uint8_t vertexStreams[kParticleStreamListSize];
    uint16_t vertexStride;
    uint16_t uvCount;
    // Bytes of an instance record beyond its transform and colour.
    uint32_t customInstanceBytes;
    ParticleMeshCacheView meshCache;
};
