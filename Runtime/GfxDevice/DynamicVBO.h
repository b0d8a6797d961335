#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/DynamicBufferHandle.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/DynamicArray.h"

class GfxDevice;
class VertexDeclaration;

// The device's dynamic vertex buffer: callers take a chunk, write vertices (and indices) into it,
// release it with the counts actually written and draw it. One chunk is out at a time. The chunk
// lives in the calling thread's dynamic buffers; quads become triangles on devices without them.
// The threaded client forwards through the command stream instead.
class DynamicVBO
{
public:
    enum
    {
        // Quad indices past this are not converted (the 16-bit triangle indices would not reach them).
        kMaxConvertedQuadIndices = 16384,
        // Vertices per draw of non-indexed quads: every run reads the same converted indices.
        kQuadRunVertices = 16384,
        // Larger vertex or index parts are refused.
        kMaxChunkBytes = 1 << 28,
    };

    explicit DynamicVBO(GfxDevice& device);
    virtual ~DynamicVBO();
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // False when no chunk of that size can be given; the out pointers are then null and the topology -1.
    virtual bool GetChunk(uint32_t vertexStride, uint32_t vertexCount, uint32_t indexStride, uint32_t indexCount,
                          GfxPrimitiveType topology, void** outVertices, void** outIndices);
    virtual void ReleaseChunk(uint32_t usedVertexCount, uint32_t usedIndexCount);
    virtual void DrawChunk(VertexDeclaration* declaration);
    // Releases every thread's dynamic buffers (the next chunk makes them again).
    virtual void ReleaseBuffers();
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
    // The factory a back end installs (GfxDevice::SetDynamicVBOFactory).
    static DynamicVBO* Create(GfxDevice& device);
    // The chunk as the last GetChunk and ReleaseChunk left it.
    int32_t GetTopology() const { return m_Topology; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetIndexCount() const { return m_IndexCount; }
    const DynamicBufferHandle& GetVertexHandle() const { return m_VertexHandle; }
    const DynamicBufferHandle& GetIndexHandle() const { return m_IndexHandle; }

protected:
    // The chunk that is out, for the forwarding and test variants that keep their own memory.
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

private:
    bool ConvertsQuads() const;
    void ConvertQuadsToTriangles();
    void FailChunk(void** outVertices, void** outIndices);

    DynamicBufferHandle m_VertexHandle;
    DynamicBufferHandle m_IndexHandle;
    uint32_t m_VertexStride = 0;
    uint32_t m_IndexSize = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    int32_t m_Topology = -1;
    bool m_HasIndices = false;
    dynamic_array<uint16_t> m_QuadIndices;
};

// Quad a, b, c, d as the triangles a, b, c and a, c, d; without quad indices quad k is 4k .. 4k+3.
void WriteQuadTriangleIndices(uint16_t* destination, const uint16_t* quadIndices, uint32_t quadCount);
