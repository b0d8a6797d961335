/*
 * Serves short-lived geometry in three steps that must come in order: GetChunk hands out CPU
 * memory, ReleaseChunk fixes how much of it was filled, and DrawChunk uploads and draws that part.
 * A new GetChunk overwrites the previous chunk's bytes. A released chunk can be drawn more than
 * once, and each draw uploads it again into new stream buffers.
 */
#include "Runtime/GfxDevice/opengles/DynamicVBOGLES.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"

namespace
{
// Larger chunks than this are refused, as a fixed per-frame buffer would refuse them.
constexpr uint64_t kMaxChunkBytes = 16u << 20;
// Stream usage: written once, drawn once.
constexpr uint32_t kStreamUsage = 2;

// Sizes rounded up to a power of two (at least 1 KiB), so that the pool's exact-size reuse finds them.
uint32_t PooledSize(uint32_t bytes)
{
    // 3000 bytes become 4096 by way of 1024 and 2048. The shift cannot overflow, because chunk
    // sizes are limited to kMaxChunkBytes, itself a power of two.
    uint32_t size = 1024;
    while (size < bytes)
        size <<= 1;
    return size;
}

// Returns null when the staging array cannot grow or the device gives no buffer. The caller owns
// the result and must delete it.
GfxBuffer* UploadStream(GfxDevice& device, dynamic_array<uint8_t>& bytes, uint32_t used, uint32_t stride,
                        uint32_t target)
{
    GfxBufferDesc desc;
    desc.size = PooledSize(used);
    desc.stride = stride;
    desc.target = target;
    desc.usage = kStreamUsage;
    // The upload reads the buffer's whole size (the chunk reserved it).
    if (bytes.size() < desc.size)
        bytes.resize_uninitialized(desc.size);
    if (bytes.size() < desc.size)
        return nullptr;
    GfxBuffer* buffer = device.CreateBuffer(desc);
    if (buffer != nullptr)
        device.UpdateBuffer(buffer, bytes.data());
    return buffer;
}
} // namespace

DynamicVBOGLES::DynamicVBOGLES(GfxDevice& device)
    : DynamicVBO(device), m_Vertices(device.GetMemoryLabel()), m_Indices(device.GetMemoryLabel())
{
}

DynamicVBO* DynamicVBOGLES::Create(GfxDevice& device)
{
    return VZ_NEW(DynamicVBOGLES, device.GetMemoryLabel())(device);
}

bool DynamicVBOGLES::GetChunk(uint32_t vertexStride, uint32_t vertexCount, uint32_t indexStride, uint32_t indexCount,
                              GfxPrimitiveType topology, void** outVertices, void** outIndices)
{
    *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    // A refused chunk leaves nothing to release or draw.
    m_Chunk = Chunk();
    // Blocks DrawChunk until ReleaseChunk has set the used counts for this chunk.
    m_Released = false;
    // Widened before multiplying: a stride of 65536 with 65536 vertices would wrap to 0 in 32 bits
    // and slip past the size limit.
    const uint64_t vertexBytes = uint64_t(vertexStride) * vertexCount;
    const uint64_t indexBytes = uint64_t(indexStride) * indexCount;
    const bool wantsIndices = outIndices != nullptr && indexCount != 0;
    // Rejecting zero vertex bytes also guarantees a nonzero stride, by which ReleaseChunk divides.
    if (vertexBytes == 0 || vertexBytes > kMaxChunkBytes || indexBytes > kMaxChunkBytes ||
        (wantsIndices && indexStride != 2 && indexStride != 4))
        return false;
    // Room for the upload's rounded size now, so that the written bytes never move; no room, no chunk.
    if (!m_Vertices.reserve(PooledSize(static_cast<uint32_t>(vertexBytes))) ||
        (wantsIndices && !m_Indices.reserve(PooledSize(static_cast<uint32_t>(indexBytes)))))
        return false;
    m_Vertices.resize_uninitialized(static_cast<size_t>(vertexBytes));
    m_Indices.resize_uninitialized(wantsIndices ? static_cast<size_t>(indexBytes) : 0);
    m_Chunk.vertices = m_Vertices.data();
    m_Chunk.indices = wantsIndices ? m_Indices.data() : nullptr;
    m_Chunk.vertexStride = vertexStride;
    m_Chunk.indexStride = wantsIndices ? indexStride : 0;
    m_Chunk.topology = topology;
    *outVertices = m_Chunk.vertices;
    if (outIndices != nullptr)
        *outIndices = m_Chunk.indices;
    return true;
}

// Counts are clamped to what GetChunk reserved, so a caller reporting too many vertices cannot
// make the draw read past the staging data. After a refused chunk this does nothing and m_Released
// stays false.
void DynamicVBOGLES::ReleaseChunk(uint32_t usedVertexCount, uint32_t usedIndexCount)
{
    if (m_Chunk.vertices == nullptr)
        return;
    const uint32_t vertexCapacity = static_cast<uint32_t>(m_Vertices.size() / m_Chunk.vertexStride);
    const uint32_t indexCapacity = m_Chunk.indexStride != 0 ? static_cast<uint32_t>(m_Indices.size() / m_Chunk.indexStride) : 0;
    m_Chunk.usedVertexCount = usedVertexCount < vertexCapacity ? usedVertexCount : vertexCapacity;
    m_Chunk.usedIndexCount = usedIndexCount < indexCapacity ? usedIndexCount : indexCapacity;
    m_Released = true;
}

// Draws nothing for an unreleased or empty chunk. When one of the needed buffers is missing the
// draw is skipped, but whichever buffer was made is still deleted.
void DynamicVBOGLES::DrawChunk(VertexDeclaration* declaration)
{
    if (!m_Released || m_Chunk.usedVertexCount == 0 || (m_Chunk.indexStride != 0 && m_Chunk.usedIndexCount == 0))
        return;
    GfxDevice& device = GetDevice();
    GfxBuffer* vertices = UploadStream(device, m_Vertices, m_Chunk.usedVertexCount * m_Chunk.vertexStride,
                                       m_Chunk.vertexStride, BufferGLES::kTargetVertex);
    GfxBuffer* indices = nullptr;
    if (m_Chunk.indexStride != 0)
        indices = UploadStream(device, m_Indices, m_Chunk.usedIndexCount * m_Chunk.indexStride, m_Chunk.indexStride,
                               BufferGLES::kTargetIndex);
    // OpenGL ES has no quads: unindexed quads are drawn as two triangles each through the shared quad
    // index buffer.
    const bool quads = m_Chunk.topology == kPrimitiveQuads && m_Chunk.indexStride == 0;
    // Leftover vertices are dropped: 10 vertices give 2 quads, drawn with 8 vertices and 12
    // indices. With fewer than 4 vertices there is no index buffer, and the draw is skipped.
    const uint32_t quadCount = m_Chunk.usedVertexCount / 4;
    GfxBuffer* quadIndices = quads && quadCount != 0 ? device.GetQuadIndexBuffer(quadCount) : nullptr;
    if (vertices != nullptr && (m_Chunk.indexStride == 0 || indices != nullptr) && (!quads || quadIndices != nullptr))
    {
        const VertexStreamSource stream = {vertices, m_Chunk.vertexStride};
        DrawBuffersRange range;
        range.topology = quads ? kPrimitiveTriangles : m_Chunk.topology;
        range.vertexCount = quads ? quadCount * 4 : m_Chunk.usedVertexCount;
        range.indexCount = quads ? quadCount * 6 : m_Chunk.indexStride != 0 ? m_Chunk.usedIndexCount : 0;
        device.DrawBuffers(quads ? quadIndices : indices, range.topology, &stream, 1, &range, 1, declaration);
    }
    // Only the two stream buffers are returned here; the quad index buffer is shared and stays
    // with the device.
    if (indices != nullptr)
        device.DeleteBuffer(indices);
    if (vertices != nullptr)
        device.DeleteBuffer(vertices);
}
