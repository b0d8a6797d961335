#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Math/Vector3.h"

struct ParticleSystemGeometryJob;
struct ParticleSortBuffers;

// The transform of one mesh particle: the instance columns X, Y, Z (rotation, size, flip and scale)
// and translation T, and the normal matrix N (the rotation alone).
struct MeshParticleTransform
{
    Vector3f x, y, z, t;
    Vector3f normal[3];
};

// The transform of particle index under the job's alignment.
void BuildMeshParticleTransform(const ParticleSystemGeometryJob& job, size_t index, float roll,
                                MeshParticleTransform& out);

// Which of the job's meshes a particle draws: stable for its seed.
int32_t RandomMeshIndex(int32_t meshCount, uint32_t seed);

// Writes every particle as a mesh, in draw order: instance records into vertices when the job
// draws with instancing, else transformed copies of the mesh's vertices and its indices (plus the
// running base vertex) until the index format's vertex limit would be reached.
void GenerateMeshParticles(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers, uint8_t* vertices,
                           uint8_t* indices);

// The members the dispatcher above chooses from, by alignment (facing in shadow passes takes the
// view's) and by whether the job draws one mesh or several.
void GenerateMeshParticlesView(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers, uint8_t* vertices,
                               uint8_t* indices);
void GenerateMultiMeshParticlesView(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers,
                                    uint8_t* vertices, uint8_t* indices);
void GenerateMeshParticlesWorld(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers, uint8_t* vertices,
                                uint8_t* indices);
void GenerateMultiMeshParticlesWorld(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers,
                                     uint8_t* vertices, uint8_t* indices);
void GenerateMeshParticlesLocal(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers, uint8_t* vertices,
                                uint8_t* indices);
void GenerateMultiMeshParticlesLocal(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers,
                                     uint8_t* vertices, uint8_t* indices);
void GenerateMeshParticlesFacing(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers, uint8_t* vertices,
                                 uint8_t* indices);
void GenerateMultiMeshParticlesFacing(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers,
                                      uint8_t* vertices, uint8_t* indices);
void GenerateMeshParticlesVelocity(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers,
                                   uint8_t* vertices, uint8_t* indices);
void GenerateMultiMeshParticlesVelocity(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers,
                                        uint8_t* vertices, uint8_t* indices);
