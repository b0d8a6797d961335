#pragma once
#include <vector>
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSortBuffers.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

// One system's worth of geometry-job inputs for the generator tests: unit particles at the origin
// seen by a camera with the world axes (right x, up y, back z) at the origin, no size limits.
struct ParticleGeometryTestScene
{
    explicit ParticleGeometryTestScene(size_t count);
    ~ParticleGeometryTestScene();
    ParticleGeometryTestScene(const ParticleGeometryTestScene&) = delete;
    ParticleGeometryTestScene& operator=(const ParticleGeometryTestScene&) = delete;

    ParticleStorage particles;
    ParticleSystemModules modules;
    ParticleSystemGeometryJob job;
    ParticleSortBuffers* buffers;
};

// Gives the scene's job one mesh of vertexCount vertices with the channels of the mask and these 16-bit
// triangles (kept by the caller), drawn with indices of batchFormat; released with the object.
class ParticleTestMesh
{
public:
    ParticleTestMesh(ParticleGeometryTestScene& scene, uint32_t vertexCount, uint32_t channels,
                     const std::vector<uint16_t>& triangles, int32_t batchFormat);
    ~ParticleTestMesh();
    ParticleTestMesh(const ParticleTestMesh&) = delete;
    ParticleTestMesh& operator=(const ParticleTestMesh&) = delete;

private:
    ParticleMeshBlock& m_Block;
    SharedMeshData* m_Shared;
};

// A vertex of the default layout.
struct ParticleTestVertex
{
    float position[3];
    float normal[3];
    uint32_t color;
    float uv[2];
};
static_assert(sizeof(ParticleTestVertex) == 36, "the default vertex is 36 bytes");

// The byte offset of the first word where two runs of default-layout vertices differ, or the size when
// they match: every word bit for bit, except that any NaN matches any NaN (which NaN an operation
// passes on is the compiler's choice of operand order).
size_t FindVertexMismatch(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual);
