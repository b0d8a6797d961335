#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Utilities/DynamicArray.h"

class GfxDeviceClient;

// The client device's dynamic vertex buffer. The real per-frame buffers belong to the render thread,
// so a chunk is filled in CPU staging memory and sent whole through the command stream on release;
// the worker copies it into a real chunk. Without command writing every call goes to the real
// device's buffer on the calling thread.
class ThreadedDynamicVBO : public DynamicVBO
{
public:
    // The chunk record of the chunk command: the five chunk fields sit at its end.
    enum
    {
        kChunkRecordSize = 88,
        kVertexStrideOffset = 68,
        kIndexStrideOffset = 72,
        kUsedVertexCountOffset = 76,
        kUsedIndexCountOffset = 80,
        kTopologyOffset = 84
    };

    explicit ThreadedDynamicVBO(GfxDeviceClient& client);
    ~ThreadedDynamicVBO() override;

    bool GetChunk(uint32_t vertexStride, uint32_t vertexCount, uint32_t indexStride, uint32_t indexCount,
                  GfxPrimitiveType topology, void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t usedVertexCount, uint32_t usedIndexCount) override;
    void DrawChunk(VertexDeclaration* declaration) override;
    void ReleasePendingBuffers() override;

private:
    DynamicVBO* RealVBO() const;
    // Sizes the staging array to `bytes`; null when that cannot be had.
    static void* Stage(dynamic_array<uint8_t>& staging, uint64_t bytes);

    GfxDeviceClient& m_Client;
    dynamic_array<uint8_t> m_VertexStaging;
    dynamic_array<uint8_t> m_IndexStaging;
};
