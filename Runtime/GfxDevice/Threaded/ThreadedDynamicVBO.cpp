/*
 * Lets a caller fill vertices and indices in staging memory and passes them to the render thread
 * as commands. GetChunk sizes the staging arrays and notes strides and topology in m_Chunk,
 * ReleaseChunk writes the used part to the stream, and DrawChunk then queues a draw of that chunk.
 * Each method asks the client anew whether it is serializing and otherwise forwards to the real
 * buffer, so the three calls for one chunk have to run in the same mode.
 */
#include "Runtime/GfxDevice/Threaded/ThreadedDynamicVBO.h"
#include <cstring>
#include "Runtime/GfxDevice/Threaded/GfxCommandLayouts.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"

namespace
{
// The stream's byte counts are 32-bit.
[[maybe_unused]] const uint64_t kMaxChunkBytes = 0x7fffffff;

// The offset plus four must stay within the record: the last field, topology at 84, ends exactly
// at 88.
void PutField(GfxCommandBlock<ThreadedDynamicVBO::kChunkRecordSize, 8>& record, size_t offset, uint32_t value)
{
    std::memcpy(record.bytes + offset, &value, sizeof(value));
}
} // namespace

ThreadedDynamicVBO::ThreadedDynamicVBO(GfxDeviceClient& client)
    : DynamicVBO(client), m_Client(client), m_VertexStaging(kMemTempAlloc), m_IndexStaging(kMemTempAlloc)
{
}

ThreadedDynamicVBO::~ThreadedDynamicVBO()
{
    m_VertexStaging.clear_dealloc();
    m_IndexStaging.clear_dealloc();
}

// Looked up at every call and not kept; null when there is no real device, which each caller
// tests.
DynamicVBO* ThreadedDynamicVBO::RealVBO() const
{
    GfxDevice* real = m_Client.GetRealDevice();
    return real != nullptr ? real->GetDynamicVBO() : nullptr;
}

void* ThreadedDynamicVBO::Stage(dynamic_array<uint8_t>& staging, uint64_t bytes)
{
    // The size arrives as a 64-bit product so that a huge request is refused and not wrapped:
    // 70,000,000 vertices of 64 bytes are 4,480,000,000, which 32 bits would turn into
    // 185,032,704.
    if (bytes > kMaxChunkBytes)
        return nullptr;
    staging.resize_uninitialized(static_cast<size_t>(bytes), true);
    // A size other than the one asked for means the memory was not had.
    return staging.size() == bytes ? staging.data() : nullptr;
}

bool ThreadedDynamicVBO::GetChunk(uint32_t vertexStride, uint32_t vertexCount, uint32_t indexStride,
                                  uint32_t indexCount, GfxPrimitiveType topology, void** outVertices, void** outIndices)
{
    if (!m_Client.IsSerializing())
    {
        DynamicVBO* real = RealVBO();
        if (real == nullptr)
        {
            *outVertices = nullptr;
            if (outIndices != nullptr)
                *outIndices = nullptr;
            return false;
        }
        return real->GetChunk(vertexStride, vertexCount, indexStride, indexCount, topology, outVertices, outIndices);
    }
    *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    // Staging left by a chunk that was never released would pass for this chunk's.
    m_VertexStaging.clear_dealloc();
    m_IndexStaging.clear_dealloc();
    m_Chunk = Chunk();
    m_Chunk.vertexStride = vertexStride;
    m_Chunk.indexStride = indexStride;
    m_Chunk.topology = topology;
    bool granted = true;
    // A part with no elements needs no staging: its pointer stays null and the chunk can still be
    // granted.
    if (vertexCount != 0)
    {
        *outVertices = Stage(m_VertexStaging, static_cast<uint64_t>(vertexStride) * vertexCount);
        granted = *outVertices != nullptr;
    }
    if (indexCount != 0)
    {
        void* indices = Stage(m_IndexStaging, static_cast<uint64_t>(indexStride) * indexCount);
        if (outIndices != nullptr)
            *outIndices = indices;
        granted = granted && indices != nullptr;
    }
    // One part without the other is of no use, so both are dropped and both pointers are null on
    // failure.
    if (!granted)
    {
        m_VertexStaging.clear_dealloc();
        m_IndexStaging.clear_dealloc();
        m_Chunk = Chunk();
        m_Chunk.topology = static_cast<GfxPrimitiveType>(-1);
        *outVertices = nullptr;
        if (outIndices != nullptr)
            *outIndices = nullptr;
    }
    return granted;
}

void ThreadedDynamicVBO::ReleaseChunk(uint32_t usedVertexCount, uint32_t usedIndexCount)
{
    if (!m_Client.IsSerializing())
    {
        if (DynamicVBO* real = RealVBO())
            real->ReleaseChunk(usedVertexCount, usedIndexCount);
        return;
    }
    m_Chunk.usedVertexCount = usedVertexCount;
    m_Chunk.usedIndexCount = usedIndexCount;
    // Only the used front of the staging is sent: of 100 granted vertices of 20 bytes, 40 used
    // ones make 800 bytes, not 2,000.
    const uint64_t vertexBytes = static_cast<uint64_t>(usedVertexCount) * m_Chunk.vertexStride;
    const uint64_t indexBytes = static_cast<uint64_t>(usedIndexCount) * m_Chunk.indexStride;
    // A chunk that asked for indices and used none is dropped, as is one without vertices. Counts
    // above what was granted would read past the staging memory: such a chunk is dropped too.
    const bool send = usedVertexCount != 0 && (usedIndexCount != 0 || m_IndexStaging.empty()) &&
                      vertexBytes <= m_VertexStaging.size() && indexBytes <= m_IndexStaging.size();
    if (send)
    {
        ThreadedStreamBuffer& stream = *m_Client.GetCurrentStream();
        GfxCommandBlock<kChunkRecordSize, 8> record;
        // The record is copied whole, so the bytes before the first field must not hold leftover
        // stack contents.
        std::memset(record.bytes, 0, sizeof(record.bytes));
        PutField(record, kVertexStrideOffset, m_Chunk.vertexStride);
        PutField(record, kIndexStrideOffset, m_Chunk.indexStride);
        PutField(record, kUsedVertexCountOffset, usedVertexCount);
        PutField(record, kUsedIndexCountOffset, usedIndexCount);
        PutField(record, kTopologyOffset, static_cast<uint32_t>(m_Chunk.topology));
        // The order is fixed: command, record, vertices, then indices. The index block is left out
        // when no index was used, which the reader can tell from the count in the record.
        stream.WriteValueType<uint32_t>(kGfxCmd_DynamicVBOChunk);
        stream.WriteValueType(record);
        stream.WriteStreamingData(m_VertexStaging.data(), static_cast<int32_t>(vertexBytes));
        if (usedIndexCount != 0)
            stream.WriteStreamingData(m_IndexStaging.data(), static_cast<int32_t>(indexBytes));
        stream.WriteSubmitData();
    }
    else
    {
        // Nothing reached the worker, so there is nothing to draw.
        m_Chunk.usedVertexCount = 0;
    }
    // Staging lasts from GetChunk to here, sent or not; DrawChunk relies on m_Chunk alone.
    m_VertexStaging.clear_dealloc();
    m_IndexStaging.clear_dealloc();
}

void ThreadedDynamicVBO::DrawChunk(VertexDeclaration* declaration)
{
    if (!m_Client.IsSerializing())
    {
        if (DynamicVBO* real = RealVBO())
            real->DrawChunk(declaration);
        return;
    }
    // Comes ahead of the empty-chunk test, so it runs even when no draw is queued.
    m_Client.BeforeDrawCall();
    if (m_Chunk.usedVertexCount == 0)
        return;
    // The declaration pointer itself is the argument: the worker needs nothing of the caller's.
    ThreadedStreamBuffer& stream = *m_Client.GetCurrentStream();
    stream.WriteValueType<uint32_t>(kGfxCmd_DynamicVBODrawChunk);
    stream.WriteValueType<uint64_t>(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(declaration)));
    stream.WriteSubmitData();
}

void ThreadedDynamicVBO::ReleasePendingBuffers()
{
    if (!m_Client.IsSerializing())
    {
        if (DynamicVBO* real = RealVBO())
            real->ReleasePendingBuffers();
        return;
    }
    ThreadedStreamBuffer& stream = *m_Client.GetCurrentStream();
    stream.WriteValueType<uint32_t>(kGfxCmd_DynamicVBOReleaseChunk);
    stream.WriteSubmitData();
}
