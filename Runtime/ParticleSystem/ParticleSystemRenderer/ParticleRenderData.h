#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRendererTypes.h"

class ComputeBuffer;
class GfxBuffer;
class MeshVertexFormat;

// One mesh of a mesh-particle batch.
struct ParticleMeshDrawEntry
{
    // Counted capture of the mesh's geometry and buffers; released with the draw record's frame.
    MeshRenderingData renderingData;
    uint32_t vertexCount;
    // 16- or 32-bit indices (kIndexFormat16 / kIndexFormat32 of the mesh), the strip's triangle list
    // when it has one.
    const void* indexData;
    uint32_t indexCount;
    int32_t indexFormat;
    // Particles drawn with this mesh (instancing: its instance count).
    uint32_t particleCount;
};

struct ParticleMeshBlock
{
    int32_t meshCount;
    ParticleMeshDrawEntry meshes[kParticleRendererMaxMeshes];
    // Particles that fit the vertex limit, in storage order.
    uint32_t acceptedParticles;
    uint32_t vertexCount;
    uint32_t indexCount;
    int32_t batchIndexFormat;
    float uvShiftData[4];
    bool useMeshColors;
    uint32_t instanceStride;
    bool instanced;
};

// The renderer's draw record: refreshed each frame and copied whole into its render nodes, so the
// draw callbacks never touch the component.
struct ParticleRenderData
{
    uint32_t vertexByteOffset;
    uint32_t firstIndex;
    uint32_t particleCount;
    ParticleMeshBlock meshBlock;
    const MeshVertexFormat* vertexFormat;
    uint32_t vertexStride;

    uint32_t trailVertexCount;
    uint32_t trailByteOffset;
    bool trailHasLighting;
    GfxBuffer* trailVertexBuffer;
    GfxBuffer* trailIndexBuffer;
    GeometryJobFence trailFence;

    GfxBuffer* vertexBuffer;
    GfxBuffer* indexBuffer;
    GeometryJobFence fence;

    ComputeBuffer* instanceBuffer;
    GeometryJobFence instanceFence;

    // The sprite-sheet texture of the texture-sheet module in sprite mode, else 0.
    int32_t spriteTextureId;

    void Clear();
};
