#pragma once
#include <cstddef>
#include <cstdint>

class ParticleStorage;
struct ParticleGeometryParams;
struct ParticleSortBuffers;

// Where the custom vertex layout puts what the vertex writers compute: the standard channels that
// are listed (position always) in the fixed part, the rest at byte offsets inside each particle's
// stream block (-1: not listed).
struct ParticleStreamDestinations
{
    bool hasNormal;
    bool hasTangent;
    bool hasColor;
    uint32_t fixedBytes;
    int32_t uv;
    int32_t uv2;
    int32_t center;
    int32_t vertexID;
    int32_t velocity;
    int32_t speed;
};

// Bytes a stream takes in the per-particle block; 0 for the standard channels, the end marker and
// invalid ids, and for the UV streams of meshes.
uint32_t GetParticleStreamBlockBytes(uint8_t stream, bool forMeshes);

// Fills the per-particle block (stride bytes a particle, storage order) of every particle with the
// listed streams that do not depend on the corner, zeros where the system keeps no source, and
// records where the writers put the others. An id it does not know logs an error and takes no room.
void WriteParticleStreamBlock(const uint8_t* streams, uint8_t* block, uint32_t stride, bool rotation3D,
                              const ParticleGeometryParams& params, const ParticleStorage& particles,
                              const ParticleSortBuffers& buffers, ParticleStreamDestinations& destinations,
                              bool forMeshes);

// The per-particle values the streams read.
float GetParticleSizeX(const ParticleStorage& particles, size_t index);
float GetParticleSizeY(const ParticleStorage& particles, size_t index);
float GetParticleSizeZ(const ParticleStorage& particles, size_t index);
