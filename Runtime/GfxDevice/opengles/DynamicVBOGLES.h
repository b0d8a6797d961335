#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Utilities/DynamicArray.h"

// The OpenGL ES device's dynamic vertex buffer. A chunk is written into CPU memory; drawing it uploads
// the used bytes into stream buffers taken from the device's buffer pool, which keeps each GL buffer
// until the GPU is done with it, and hands them back after the draw. Nothing outlives a chunk but
// the two staging arrays.
class DynamicVBOGLES : public DynamicVBO
{
public:
    explicit DynamicVBOGLES(GfxDevice& device);

    bool GetChunk(uint32_t vertexStride, uint32_t vertexCount, uint32_t indexStride, uint32_t indexCount,
                  GfxPrimitiveType topology, void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t usedVertexCount, uint32_t usedIndexCount) override;
    void DrawChunk(VertexDeclaration* declaration) override;

    static DynamicVBO* Create(GfxDevice& device);

private:
    dynamic_array<uint8_t> m_Vertices;
    dynamic_array<uint8_t> m_Indices;
    bool m_Released = false;
};
