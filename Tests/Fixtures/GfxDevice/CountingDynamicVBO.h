#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Math/Matrix4x4.h"

// A dynamic vertex buffer for tests: grants chunks from plain memory up to a byte limit, counts
// every call and keeps each drawn chunk's bytes.
class CountingDynamicVBO : public DynamicVBO
{
public:
    struct Draw
    {
        uint32_t vertexCount;
        uint32_t indexCount;
        uint32_t vertexStride;
        GfxPrimitiveType topology;
        VertexDeclaration* declaration;
        std::vector<uint8_t> vertices;
        std::vector<uint16_t> indices;
        // The device's view-projection when the chunk was drawn.
        Matrix4x4f viewProjection;
    };
    struct Release
    {
        uint32_t vertexCount;
        uint32_t indexCount;
    };

    explicit CountingDynamicVBO(GfxDevice& device, uint32_t chunkByteLimit = 1u << 22);

    bool GetChunk(uint32_t vertexStride, uint32_t vertexCount, uint32_t indexStride, uint32_t indexCount,
                  GfxPrimitiveType topology, void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t usedVertexCount, uint32_t usedIndexCount) override;
    void DrawChunk(VertexDeclaration* declaration) override;
    void ReleasePendingBuffers() override;

    // Installs this buffer kind as the device's dynamic vertex buffer.
    static DynamicVBO* Create(GfxDevice& device);

    // GetChunk answers false while set.
    bool refuseChunks = false;
    uint32_t chunkByteLimit;

    int32_t getChunkCount = 0;
    int32_t releaseChunkCount = 0;
    int32_t drawChunkCount = 0;
    int32_t releasePendingCount = 0;
    std::vector<Release> releases;
    std::vector<Draw> draws;

private:
    std::vector<uint8_t> m_VertexMemory;
    std::vector<uint8_t> m_IndexMemory;
};
