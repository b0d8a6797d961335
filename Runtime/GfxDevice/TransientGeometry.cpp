/*
 * Lends one block of vertex memory and one of index memory to geometry jobs and later draws what
 * they wrote. A schedule calls Acquire for the memory, then SetWriter with its jobs, and hands the
 * returned fence value to Draw or End. Only the latest schedule can be drawn, because the next
 * Acquire reuses the same memory. Whatever resizes the memory or reads it first waits for the
 * writing jobs.
 */
#include "Runtime/GfxDevice/TransientGeometry.h"
#include <cstring>
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"

namespace
{
// One range as the chunk that draws it: the vertices from the range's base (indexed) or first vertex
// (plain) on, and its indices, which then count from the chunk's first vertex.
struct RangeSlice
{
    uint64_t vertexByte;
    uint64_t vertexCount;
    uint64_t indexByte;
    uint64_t indexCount;
};

// An indexed range keeps the vertices between its base and its first vertex, since the indices
// count from the base. With base 100, first vertex 8, 24 vertices and a stride of 32, the slice
// starts at byte 3,200 and holds 32 vertices.
RangeSlice SliceOf(const DrawBuffersRange& range, bool indexed, uint32_t stride)
{
    RangeSlice slice;
    if (indexed)
    {
        slice.vertexByte = uint64_t(range.baseVertex) * stride;
        slice.vertexCount = uint64_t(range.firstVertex) + range.vertexCount;
        slice.indexByte = range.firstIndexByte;
        slice.indexCount = range.indexCount;
    }
    else
    {
        slice.vertexByte = uint64_t(range.firstVertex) * stride;
        slice.vertexCount = range.vertexCount;
        slice.indexByte = 0;
        slice.indexCount = 0;
    }
    return slice;
}
} // namespace

TransientGeometry::TransientGeometry(MemLabelId label) : m_Vertices(label), m_Indices(label) {}

TransientGeometry::~TransientGeometry()
{
    WaitForWriter();
}

void TransientGeometry::WaitForWriter()
{
    SyncFence(m_WriterJobs);
}

void TransientGeometry::Reserve(int32_t kind, uint32_t count, uint32_t stride)
{
    if (kind != kVertices && kind != kIndices)
        return;
    // Growing may move the memory under jobs that still write it.
    WaitForWriter();
    // A stride of 0 is stored as 1, so GetStride never answers 0.
    m_Strides[kind] = stride != 0 ? stride : 1;
    dynamic_array<uint8_t, 16>& memory = kind == kVertices ? m_Vertices : m_Indices;
    memory.reserve(size_t(uint64_t(count) * stride));
}

uint32_t TransientGeometry::GetStride(int32_t kind) const
{
    return kind == kVertices || kind == kIndices ? m_Strides[kind] : 1;
}

void TransientGeometry::Acquire(uint32_t vertexBytes, uint32_t indexBytes, uint8_t*& vertices, uint8_t*& indices)
{
    WaitForWriter();
    // A draw of the last schedule finds nothing now: its memory is about to be written again.
    m_Writer = kGeometryJobNone;
    m_Vertices.resize_uninitialized(vertexBytes);
    m_Indices.resize_uninitialized(indexBytes);
    const bool haveVertices = m_Vertices.size() == vertexBytes;
    const bool haveIndices = m_Indices.size() == indexBytes;
    vertices = haveVertices && vertexBytes != 0 ? m_Vertices.data() : nullptr;
    indices = haveIndices && indexBytes != 0 ? m_Indices.data() : nullptr;
    // If the vertex memory was not had, its size counts as 0 and Draw skips every range.
    m_VertexBytes = vertices != nullptr ? vertexBytes : 0;
    m_IndexBytes = indices != nullptr ? indexBytes : 0;
}

GeometryJobFence TransientGeometry::SetWriter(const JobFence& jobs)
{
    // The count wraps to 0 before it reaches the transient bit, so setting that bit never changes
    // the number.
    m_Schedules = (m_Schedules + 1) & uint32_t(kGeometryJobTransientBit - 1);
    m_Writer = kGeometryJobTransientBit | GeometryJobFence(m_Schedules);
    m_WriterJobs = jobs;
    return m_Writer;
}

void TransientGeometry::End(GeometryJobFence& fence)
{
    // An older fence needs no wait here: Acquire waited for that schedule's jobs before it gave
    // the memory out again.
    if (fence != kGeometryJobNone && fence == m_Writer)
        WaitForWriter();
    fence = kGeometryJobNone;
}

void TransientGeometry::Draw(GfxDevice& device, GeometryJobFence& fence, const GeometryJobDraw& draw)
{
    // Has to be worked out before End, which resets the fence.
    const bool current = fence != kGeometryJobNone && fence == m_Writer;
    End(fence);
    if (!current)
        return;
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr || draw.stride == 0 || draw.ranges == nullptr)
        return;
    const bool indexed = m_IndexBytes != 0;
    const uint32_t indexStride = m_Strides[kIndices];
    for (int32_t r = 0; r < draw.rangeCount; ++r)
    {
        const DrawBuffersRange& range = draw.ranges[r];
        const RangeSlice slice = SliceOf(range, indexed, draw.stride);
        // Sizes are 64-bit so that the bounds test cannot be passed by wrapping. With 3,000 bytes
        // covered and a stride of 32, ten vertices from vertex 90 would end at byte 3,200, so that
        // range is skipped.
        const uint64_t vertexBytes = slice.vertexCount * draw.stride;
        const uint64_t indexBytes = slice.indexCount * indexStride;
        // Never more than the jobs were given to write.
        if (slice.vertexCount == 0 || slice.vertexByte + vertexBytes > m_VertexBytes ||
            slice.indexByte + indexBytes > m_IndexBytes || (indexed && slice.indexCount == 0))
            continue;
        void* vertices = nullptr;
        void* indices = nullptr;
        // A refused chunk costs only its own range; the loop goes on with the next.
        if (!vbo->GetChunk(draw.stride, uint32_t(slice.vertexCount), indexed ? indexStride : 0,
                           uint32_t(slice.indexCount), range.topology, &vertices, indexed ? &indices : nullptr) ||
            vertices == nullptr || (indexed && indices == nullptr))
            continue;
        std::memcpy(vertices, m_Vertices.data() + slice.vertexByte, size_t(vertexBytes));
        if (indexed)
            std::memcpy(indices, m_Indices.data() + slice.indexByte, size_t(indexBytes));
        // The copies must be complete by now, as releasing is what hands the chunk on, and the
        // draw uses the chunk just released.
        vbo->ReleaseChunk(uint32_t(slice.vertexCount), uint32_t(slice.indexCount));
        vbo->DrawChunk(draw.declaration);
    }
}
