/*
 * Hands out chunks of vertex and index memory from the calling thread's dynamic buffers and draws
 * them. A chunk passes through GetChunk, ReleaseChunk and DrawChunk in that order, and the members
 * carry its counts, strides, topology and buffer handles from one step to the next. Where the
 * device lacks native quads, the caller's quad indices are collected in a CPU array and the
 * release step writes triangle indices for them into a dynamic index buffer. A refused request
 * ends in FailChunk, which leaves the topology at -1 so that DrawChunk skips it.
 */
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ThreadDynamicBuffers.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"

DynamicVBO::DynamicVBO(GfxDevice& device) : m_Device(device), m_QuadIndices(device.GetMemoryLabel())
{
}

DynamicVBO* DynamicVBO::Create(GfxDevice& device)
{
    return VZ_NEW(DynamicVBO, device.GetMemoryLabel())(device);
}

DynamicVBO::~DynamicVBO()
{
    m_QuadIndices.clear_dealloc();
}

namespace
{
// Reserves the space in the calling thread's buffer of that kind, names the buffer in the handle and
// maps the reservation; null when the device cannot map it.
void* ReserveAndMap(GfxDevice& device, uint32_t kind, uint32_t count, uint32_t stride, DynamicBufferHandle& handle)
{
    // Reserving has to come before the record is read, since the buffer and offset taken from it
    // must describe this reservation.
    device.ReserveDynamicBufferSpace(kind, count, stride);
    ThreadDynamicBuffers& record = GetThreadDynamicBuffers();
    handle.buffer = record.Handle(kind).buffer;
    handle.kind = kind;
    if (handle.buffer == nullptr)
        return nullptr;
    // For requests from GetChunk the 32-bit product cannot overflow, as each part has already
    // passed the kMaxChunkBytes limit.
    return device.BeginBufferWrite(handle.buffer, uint32_t(record.Offset(kind)), count * stride);
}
} // namespace

// The answer follows m_Topology, so it turns false once ConvertQuadsToTriangles has stored the
// triangle topology.
bool DynamicVBO::ConvertsQuads() const
{
    return m_Topology == kPrimitiveQuads && !GetGraphicsCaps().hasNativeQuads;
}

void DynamicVBO::FailChunk(void** outVertices, void** outIndices)
{
    // Ends a write already begun, for instance on the vertex buffer when the index part fails. It
    // must run before the handles are cleared, because it finds the buffers through them.
    ReleaseChunk(0, 0);
    m_VertexHandle = DynamicBufferHandle();
    m_IndexHandle = DynamicBufferHandle();
    m_Topology = -1;
    m_HasIndices = false;
    *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
}

bool DynamicVBO::GetChunk(uint32_t vertexStride, uint32_t vertexCount, uint32_t indexStride, uint32_t indexCount,
                          GfxPrimitiveType topology, void** outVertices, void** outIndices)
{
    *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    // Handles of the previous chunk go first: a failure below runs ReleaseChunk, which ends a
    // write on whatever buffer they still name.
    m_VertexHandle = DynamicBufferHandle();
    m_IndexHandle = DynamicBufferHandle();
    m_VertexStride = vertexStride;
    m_IndexSize = indexStride;
    m_VertexCount = vertexCount;
    m_IndexCount = indexCount;
    m_Topology = topology;
    // After a quad conversion an index buffer exists whether or not the caller brought indices;
    // DrawChunk tells the two cases apart by this flag.
    m_HasIndices = indexCount != 0;
    // The sizes are computed in 64 bits because 65,536 elements of 65,536 bytes would wrap to 0 in
    // 32 bits and slip past the limit.
    uint64_t indexBytes = uint64_t(indexCount) * indexStride;
    const uint64_t vertexBytes = uint64_t(vertexCount) * vertexStride;
    // Refused: indices without vertices, indices neither 16- nor 32-bit, and sizes no frame's buffer holds.
    const bool badIndices = indexCount != 0 && (vertexBytes == 0 || (indexStride != 2 && indexStride != 4));
    if (badIndices || vertexBytes > kMaxChunkBytes || indexBytes > kMaxChunkBytes)
    {
        FailChunk(outVertices, outIndices);
        return false;
    }

    if (ConvertsQuads())
    {
        // The triangle indices made from quad indices are 16-bit.
        if (indexStride != 2 && (indexStride != 0 || indexCount != 0))
        {
            FailChunk(outVertices, outIndices);
            return false;
        }
        m_QuadIndices.resize_uninitialized(indexCount);
        // An array shorter than requested would let the caller write past its end, so the chunk is
        // refused.
        if (indexCount != 0 && m_QuadIndices.size() != indexCount)
        {
            FailChunk(outVertices, outIndices);
            return false;
        }
        if (outIndices != nullptr)
            *outIndices = indexCount != 0 ? m_QuadIndices.data() : nullptr;
        // Skips the index reservation below; the triangle indices get their space at release, when
        // the used count is known.
        indexBytes = 0;
    }

    if (vertexBytes != 0)
    {
        *outVertices = ReserveAndMap(m_Device, kDynamicBufferVertex, vertexCount, vertexStride, m_VertexHandle);
        if (*outVertices == nullptr)
        {
            FailChunk(outVertices, outIndices);
            return false;
        }
    }
    if (indexBytes != 0)
    {
        void* indices = ReserveAndMap(m_Device, kDynamicBufferIndex, indexCount, indexStride, m_IndexHandle);
        // Index space without an out pointer to return it through also fails the chunk.
        if (indices == nullptr || outIndices == nullptr)
        {
            FailChunk(outVertices, outIndices);
            return false;
        }
        *outIndices = indices;
    }
    // A request for no vertices and no indices gets here too and succeeds with null pointers.
    return true;
}

void DynamicVBO::ReleaseChunk(uint32_t usedVertexCount, uint32_t usedIndexCount)
{
    // More than was granted was never mapped.
    m_VertexCount = usedVertexCount < m_VertexCount ? usedVertexCount : m_VertexCount;
    m_IndexCount = usedIndexCount < m_IndexCount ? usedIndexCount : m_IndexCount;
    // Conversion comes before the writes are ended, because it maps the index buffer and replaces
    // m_IndexCount and m_IndexSize, which the last call below uses.
    if (ConvertsQuads())
    {
        ConvertQuadsToTriangles();
        m_QuadIndices.clear_dealloc();
    }
    // Only the used part is reported: 100 vertices granted and 60 used at stride 32 end the write
    // with 1,920 bytes.
    if (m_VertexHandle.buffer != nullptr)
        m_Device.EndBufferWrite(m_VertexHandle.buffer, m_VertexCount * m_VertexStride);
    if (m_IndexHandle.buffer != nullptr)
        m_Device.EndBufferWrite(m_IndexHandle.buffer, m_IndexCount * m_IndexSize);
}

void WriteQuadTriangleIndices(uint16_t* destination, const uint16_t* quadIndices, uint32_t quadCount)
{
    for (uint32_t q = 0; q < quadCount; ++q, destination += 6)
    {
        uint16_t a, b, c, d;
        if (quadIndices != nullptr)
        {
            a = quadIndices[4 * q];
            b = quadIndices[4 * q + 1];
            c = quadIndices[4 * q + 2];
            d = quadIndices[4 * q + 3];
        }
        else
        {
            // The cast wraps from quad 16,384 on, but DrawChunk reads at most the first 4,096
            // quads per run, whose highest index is 16,383.
            a = uint16_t(4 * q);
            b = uint16_t(a + 1);
            c = uint16_t(a + 2);
            d = uint16_t(a + 3);
        }
        // Quad 5 without quad indices becomes 20, 21, 22 and 20, 22, 23; both triangles keep the
        // quad's winding.
        destination[0] = a;
        destination[1] = b;
        destination[2] = c;
        destination[3] = a;
        destination[4] = c;
        destination[5] = d;
    }
}

void DynamicVBO::ConvertQuadsToTriangles()
{
    // An empty index array means the chunk came without indices, so the quads are then counted
    // from the vertices.
    const uint16_t* quadIndices = nullptr;
    uint32_t count = m_VertexCount;
    if (!m_QuadIndices.empty())
    {
        quadIndices = m_QuadIndices.data();
        count = m_IndexCount;
        if (count > kMaxConvertedQuadIndices)
        {
            WarningString(FormatString("A dynamic chunk holds %u quad indices; only the first %u are drawn.", count,
                                 uint32_t(kMaxConvertedQuadIndices))
                              .c_str());
            count = kMaxConvertedQuadIndices;
        }
    }
    // An incomplete last quad is dropped: 10 quad indices give 2 quads and 12 triangle indices.
    uint32_t quads = count / 4;
    if (quads != 0)
    {
        uint16_t* indices =
            static_cast<uint16_t*>(ReserveAndMap(m_Device, kDynamicBufferIndex, quads * 6, 2, m_IndexHandle));
        if (indices != nullptr)
            WriteQuadTriangleIndices(indices, quadIndices, quads);
        else
            quads = 0;
    }
    m_IndexCount = quads * 6;
    m_IndexSize = 2;
    m_Topology = kPrimitiveTriangles;
}

void DynamicVBO::DrawChunk(VertexDeclaration* declaration)
{
    // Draws nothing for a failed chunk, for one without used vertices, or when an index buffer is
    // named but no index was used.
    if (m_Topology < 0 || m_VertexCount == 0 || m_VertexHandle.buffer == nullptr ||
        (m_IndexHandle.buffer != nullptr && m_IndexCount == 0))
        return;
    // A zero stride is replaced by 1 to keep the division below defined.
    const uint32_t stride = m_VertexStride != 0 ? m_VertexStride : 1;
    // Turns the byte offset into a vertex number, so the chunk's own indices can count from 0:
    // offset 6,400 at stride 32 gives base vertex 200.
    const uint32_t baseVertex = uint32_t((GetDynamicBufferHandleOffset(m_VertexHandle) + stride - 1) / stride);
    const uint32_t firstIndexByte = uint32_t(GetDynamicBufferHandleOffset(m_IndexHandle));
    const GfxPrimitiveType topology = GfxPrimitiveType(m_Topology);
    VertexStreamSource stream;
    stream.buffer = m_VertexHandle.buffer;
    stream.stride = m_VertexStride;
    DrawBuffersRange range;
    range.topology = topology;
    if (m_IndexHandle.buffer != nullptr && !m_HasIndices)
    {
        // Converted quads without indices: every run reads the same triangle indices from its own base.
        range.firstIndexByte = firstIndexByte;
        range.baseVertex = baseVertex;
        // 40,000 vertices are drawn as runs of 16,384, 16,384 and 7,232, with 24,576, 24,576 and
        // 10,848 indices. Only the base vertex moves on; the first index byte stays the same.
        for (uint32_t remaining = m_VertexCount; remaining != 0;)
        {
            const uint32_t run = remaining < kQuadRunVertices ? remaining : uint32_t(kQuadRunVertices);
            range.indexCount = run / 4 * 6;
            range.vertexCount = run;
            // A last run of fewer than four vertices holds no whole quad and is not drawn.
            if (range.indexCount != 0)
                m_Device.DrawBuffers(m_IndexHandle.buffer, topology, &stream, 1, &range, 1, declaration);
            range.baseVertex += run;
            remaining -= run;
        }
        return;
    }
    if (m_IndexHandle.buffer != nullptr)
    {
        range.firstIndexByte = firstIndexByte;
        range.indexCount = m_IndexCount;
        range.baseVertex = baseVertex;
    }
    else
        range.firstVertex = baseVertex;
    range.vertexCount = m_VertexCount;
    m_Device.DrawBuffers(m_IndexHandle.buffer, topology, &stream, 1, &range, 1, declaration);
}

void DynamicVBO::ReleaseBuffers()
{
    ReleaseThreadDynamicBuffers(&m_Device);
}
