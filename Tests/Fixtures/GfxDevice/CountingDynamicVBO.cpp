/*
 * Hands out vertex and index chunks from two byte vectors and logs what the caller does with them.
 * A single chunk is current: GetChunk sets it up, ReleaseChunk notes how much was used, and
 * DrawChunk logs that much, so calls must come in this order. Logged draws hold their own copies,
 * since the next granted chunk overwrites the memory.
 */
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"

CountingDynamicVBO::CountingDynamicVBO(GfxDevice& device, uint32_t byteLimit)
    : DynamicVBO(device), chunkByteLimit(byteLimit)
{
}

bool CountingDynamicVBO::GetChunk(uint32_t vertexStride, uint32_t vertexCount, uint32_t indexStride,
                                  uint32_t indexCount, GfxPrimitiveType topology, void** outVertices, void** outIndices)
{
    // Refused requests count too.
    ++getChunkCount;
    *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    // Widened before multiplying: 65536 * 65536 would wrap to 0 in 32 bits and pass the limit.
    const uint64_t vertexBytes = static_cast<uint64_t>(vertexStride) * vertexCount;
    const uint64_t indexBytes = static_cast<uint64_t>(indexStride) * indexCount;
    // The limit applies to vertices and indices separately, and a size equal to it is granted. A
    // refusal leaves the previous chunk in place.
    if (refuseChunks || vertexBytes > chunkByteLimit || indexBytes > chunkByteLimit)
        return false;
    // Garbage in the chunk shows a caller that reads what it did not write.
    m_VertexMemory.assign(vertexBytes, 0xCD);
    m_IndexMemory.assign(indexBytes, 0xCD);
    m_Chunk = Chunk();
    m_Chunk.vertices = m_VertexMemory.data();
    // Null marks a chunk without indices, which DrawChunk tests.
    m_Chunk.indices = indexCount != 0 ? m_IndexMemory.data() : nullptr;
    m_Chunk.vertexStride = vertexStride;
    m_Chunk.indexStride = indexStride;
    m_Chunk.topology = topology;
    *outVertices = m_Chunk.vertices;
    if (outIndices != nullptr)
        *outIndices = m_Chunk.indices;
    return true;
}

void CountingDynamicVBO::ReleaseChunk(uint32_t usedVertexCount, uint32_t usedIndexCount)
{
    ++releaseChunkCount;
    m_Chunk.usedVertexCount = usedVertexCount;
    m_Chunk.usedIndexCount = usedIndexCount;
    releases.push_back(Release{usedVertexCount, usedIndexCount});
}

void CountingDynamicVBO::DrawChunk(VertexDeclaration* declaration)
{
    ++drawChunkCount;
    Draw draw;
    draw.vertexCount = m_Chunk.usedVertexCount;
    draw.indexCount = m_Chunk.usedIndexCount;
    draw.vertexStride = m_Chunk.vertexStride;
    draw.topology = m_Chunk.topology;
    draw.declaration = declaration;
    draw.viewProjection = GetDevice().GetBuiltinValues().matrices[kShaderMatMatrixVP];
    const size_t vertexBytes = static_cast<size_t>(draw.vertexCount) * draw.vertexStride;
    // A used count beyond the granted memory is still logged, but with no bytes copied.
    if (m_Chunk.vertices != nullptr && vertexBytes <= m_VertexMemory.size())
        draw.vertices.assign(m_VertexMemory.begin(), m_VertexMemory.begin() + vertexBytes);
    // Only 16-bit indices are copied; with another stride the draw keeps its count and an empty
    // list.
    if (m_Chunk.indices != nullptr && m_Chunk.indexStride == 2 && draw.indexCount * 2u <= m_IndexMemory.size())
    {
        draw.indices.resize(draw.indexCount);
        std::memcpy(draw.indices.data(), m_IndexMemory.data(), draw.indexCount * 2u);
    }
    draws.push_back(draw);
}

void CountingDynamicVBO::ReleasePendingBuffers()
{
    // Frees nothing: chunk memory and logs stay.
    ++releasePendingCount;
}

DynamicVBO* CountingDynamicVBO::Create(GfxDevice& device)
{
    return VZ_NEW(CountingDynamicVBO, device.GetMemoryLabel())(device);
}
