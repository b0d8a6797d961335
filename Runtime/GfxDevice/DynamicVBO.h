#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;
class VertexDeclaration;

// The device's per-frame dynamic vertex buffer: callers take a chunk, write vertices (and indices)
// into it, release it with the counts actually written and draw it. One chunk is out at a time.
// Back ends and the threaded client implement it; the device makes it on first use.
class DynamicVBO
{
public:
    explicit DynamicVBO(GfxDevice& device) : m_Device(device) {}
    virtual ~DynamicVBO() {}
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // False when no chunk of that size can be given; the out pointers are then null. The index
    // pointer is null too when no indices were asked for.
    virtual bool GetChunk(uint32_t vertexStride, uint32_t vertexCount, uint32_t indexStride, uint32_t indexCount,
                          GfxPrimitiveType topology, void** outVertices, void** outIndices) = 0;
    virtual void ReleaseChunk(uint32_t usedVertexCount, uint32_t usedIndexCount) = 0;
    virtual void DrawChunk(VertexDeclaration* declaration) = 0;
    // Deletes, on the device's thread, the per-frame buffers queued for deletion.
    virtual void ReleasePendingBuffers() {}

    // A chunk with 16-bit indices.
    bool GetChunkWith16BitIndices(uint32_t vertexStride, uint32_t vertexCount, uint32_t indexCount,
                                  GfxPrimitiveType topology, void** outVertices, uint16_t** outIndices)
    {
        void* indices = nullptr;
        const bool granted = GetChunk(vertexStride, vertexCount, 2, indexCount, topology, outVertices, &indices);
        *outIndices = static_cast<uint16_t*>(indices);
        return granted;
    }

    GfxDevice& GetDevice() const { return m_Device; }

protected:
    // The chunk that is out, as GetChunk granted it and ReleaseChunk finished it.
    struct Chunk
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        uint32_t vertexStride = 0;
        uint32_t indexStride = 0;
        uint32_t usedVertexCount = 0;
        uint32_t usedIndexCount = 0;
        GfxPrimitiveType topology = kPrimitiveTriangles;
    };

    GfxDevice& m_Device;
    Chunk m_Chunk;
};
