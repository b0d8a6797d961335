/*
 * Merges several meshes into one dynamic vertex buffer chunk and draws them together.
 * BeginDynamicBatching obtains the chunk, each DynamicBatchMesh appends transformed vertices and
 * rebased 16-bit indices, and EndDynamicBatching releases the chunk with the amounts used, draws
 * it and counts it. The three share m_DynamicBatch, which holds the write pointers and running
 * totals, and must be called in that order. If no chunk was granted, the batch stays inactive and
 * the later calls do nothing. A mesh is checked completely before anything is written, so it is
 * either appended whole or left out.
 */
#include <cstddef>
#include <cstring>
#include "Runtime/GfxDevice/DynamicBatchMeshData.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexFormat.h"

namespace
{
// The low four bits of dimension are the component count: a 4-byte format with 3 components takes
// 12 bytes.
uint32_t ChannelBytes(const ChannelInfo& channel)
{
    return GetVertexFormatSize(channel.format) * (channel.dimension & 15u);
}

bool HasChannel(const ChannelInfo& channel)
{
    return (channel.dimension & 15u) != 0;
}

// Indices a mesh adds: quads become two triangles, strips are joined to the previous one by two
// degenerate indices and padded to even length.
uint32_t AddedIndexCount(GfxPrimitiveType topology, uint32_t count, bool first)
{
    // These counts must match what DynamicBatchMesh writes, since they guard the chunk's end. Ten
    // quad indices give 10 / 4 * 6 = 12, dropping the incomplete quad. A strip of 5 takes 5 + 1 =
    // 6 as the first mesh and 5 + 2 + 1 = 8 later. The even length makes each strip start at an
    // even position, which keeps its winding.
    if (topology == kPrimitiveQuads)
        return count / 4 * 6;
    if (topology == kPrimitiveTriangleStrip)
        return count == 0 ? 0 : count + (first ? 0 : 2) + (count % 2);
    return count;
}

int64_t PrimitiveCount(GfxPrimitiveType topology, uint32_t indices)
{
    switch (topology)
    {
    // Works from the index count alone, so the degenerate triangles that join strips are counted
    // too.
    case kPrimitiveTriangleStrip: return indices >= 2 ? int64_t(indices) - 2 : 0;
    case kPrimitiveQuads: return int64_t(indices / 4) * 2;
    case kPrimitiveLines: return indices / 2;
    case kPrimitiveLineStrip: return indices >= 1 ? int64_t(indices) - 1 : 0;
    case kPrimitivePoints: return indices;
    default: return indices / 3;
    }
}
} // namespace

void GfxDevice::BeginDynamicBatching(uint32_t channelMask, uint32_t stride, uint32_t maxVertices, uint32_t maxIndices,
                                     GfxPrimitiveType topology)
{
    DynamicBatchState& batch = m_DynamicBatch;
    batch = DynamicBatchState();
    batch.channelMask = channelMask;
    batch.stride = stride;
    batch.maxVertices = maxVertices;
    // Quads are written as triangle lists, so the limit grows with them: room for 400 quad indices
    // becomes 600.
    batch.maxIndices = topology == kPrimitiveQuads ? maxIndices / 4 * 6 : maxIndices;
    batch.topology = topology;
    DynamicVBO* vbo = GetDynamicVBO();
    if (vbo == nullptr || stride == 0)
        return;
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    const GfxPrimitiveType chunkTopology = topology == kPrimitiveQuads ? kPrimitiveTriangles : topology;
    if (!vbo->GetChunkWith16BitIndices(stride, maxVertices, batch.maxIndices, chunkTopology, &vertices, &indices))
        return;
    batch.vertexWrite = static_cast<uint8_t*>(vertices);
    batch.indexWrite = indices;
    // A missing index pointer is acceptable only when no indices were asked for.
    batch.active = vertices != nullptr && (indices != nullptr || batch.maxIndices == 0);
}

void GfxDevice::DynamicBatchMesh(const DynamicBatchMeshData& mesh, const Matrix4x4f& transform, uint32_t firstVertex,
                                 uint32_t vertexCount, uint32_t firstIndex, uint32_t indexCount)
{
    DynamicBatchState& batch = m_DynamicBatch;
    if (!batch.active || mesh.vertices == nullptr)
        return;
    // A mesh that would not fit the chunk, or that reads outside its own data, is left out: writing it
    // would run past the chunk the batch was granted.
    if (firstVertex < mesh.firstHeldVertex)
        return;
    // mesh.vertices starts at firstHeldVertex, not at vertex 0: with 100 held first and
    // firstVertex 130, the copy skips 30. Testing skipped before subtracting it keeps the unsigned
    // difference from wrapping.
    const uint32_t skipped = firstVertex - mesh.firstHeldVertex;
    if (skipped > mesh.vertexCount || vertexCount > mesh.vertexCount - skipped)
        return;
    if (indexCount > 0 && (mesh.indices == nullptr || firstIndex > mesh.indexCount || indexCount > mesh.indexCount - firstIndex))
        return;
    const uint32_t addedIndices = AddedIndexCount(batch.topology, indexCount, batch.indicesWritten == 0);
    // Subtracting what is already written avoids overflow in the sums. The last test keeps every
    // vertex within reach of a 16-bit index, 0 to 65535.
    if (vertexCount > batch.maxVertices - batch.verticesWritten || addedIndices > batch.maxIndices - batch.indicesWritten ||
        uint64_t(batch.verticesWritten) + vertexCount > 0x10000u)
        return;
    const uint16_t* source = mesh.indices + firstIndex;
    // An index outside the mesh's own vertex range would, once rebased, point at another mesh's
    // vertices.
    for (uint32_t i = 0; i < indexCount; ++i)
        if (source[i] < firstVertex || source[i] - firstVertex >= vertexCount)
            return;

    VertexChannelsInfo layout;
    // The chunk was sized with the stride given at the start, so a mesh whose layout comes out
    // different cannot go in.
    if (DynamicBatching::BuildBatchLayout(mesh.channels, batch.channelMask, layout) != batch.stride)
        return;
    // The whole chunk is drawn with one vertex declaration, so the first mesh appended fixes the
    // layout for the rest.
    if (batch.hasLayout && layout != batch.layout)
        return;

    // Only the header and the one node are read: clearing all the record's node slots cost more than
    // the copy itself.
    DynamicBatching::BatchJobRecord record;
    // Node slots after the first stay uninitialised, so nodeCount must remain 1.
    std::memset(&record, 0, offsetof(DynamicBatching::BatchJobRecord, nodes) + sizeof(record.nodes[0]));
    record.topology = kPrimitiveTriangles;
    record.channelMask = batch.channelMask;
    record.vertexStride = batch.stride;
    record.nodeCount = 1;
    DynamicBatching::BatchNodeEntry& node = record.nodes[0];
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& want = layout.channels[c];
        if (!HasChannel(want))
            continue;
        const ChannelInfo& have = mesh.channels.channels[c];
        // The source channel must sit in stream 0, match the wanted format and size, and end
        // within the source stride.
        if (have.stream != 0 || have.format != want.format || (have.dimension & 15u) != (want.dimension & 15u) ||
            have.offset + ChannelBytes(have) > mesh.vertexStride)
            return;
        record.destOffsets[c] = want.offset;
        record.destSizes[c] = uint8_t(ChannelBytes(want));
        node.sourceOffsets[c] = have.offset;
    }
    node.matrix = transform;
    node.vertices = mesh.vertices + size_t(skipped) * mesh.vertexStride;
    node.vertexCount = vertexCount;
    node.firstVertex = firstVertex;
    node.sourceStride = mesh.vertexStride;
    DynamicBatching::CopyBatch(record, batch.vertexWrite, nullptr);

    // Deliberately wraps at 16 bits. With 10 vertices written and firstVertex 300, delta is 65246;
    // source index 305 then gives 65551, which wraps to 15, the sixth vertex of this mesh.
    const uint16_t delta = uint16_t(batch.verticesWritten - firstVertex);
    uint16_t* out = batch.indexWrite;
    switch (batch.topology)
    {
    case kPrimitiveQuads:
        for (uint32_t q = 0; q + 4 <= indexCount; q += 4)
        {
            const uint16_t a = uint16_t(source[q] + delta), b = uint16_t(source[q + 1] + delta);
            const uint16_t c = uint16_t(source[q + 2] + delta), d = uint16_t(source[q + 3] + delta);
            // Splits quad a b c d along its a-c diagonal, giving triangles a b c and a c d.
            out[0] = a, out[1] = b, out[2] = c, out[3] = a, out[4] = c, out[5] = d;
            out += 6;
        }
        break;
    case kPrimitiveTriangleStrip:
        if (indexCount == 0)
            break;
        if (batch.indicesWritten != 0)
        {
            // Repeating the old last index and the new first one yields only zero-area triangles
            // between strips: 7 followed by 8 becomes 7 7 8 8.
            const uint16_t previousLast = out[-1];
            *out++ = previousLast;
            *out++ = uint16_t(source[0] + delta);
        }
        for (uint32_t i = 0; i < indexCount; ++i)
            *out++ = uint16_t(source[i] + delta);
        if (indexCount % 2 != 0)
        {
            const uint16_t last = out[-1];
            *out++ = last;
        }
        break;
    default:
        for (uint32_t i = 0; i < indexCount; ++i)
            *out++ = uint16_t(source[i] + delta);
        break;
    }
    // The totals advance only now, after every check has passed, and out has moved by exactly
    // addedIndices.
    batch.indexWrite = out;
    batch.vertexWrite += size_t(vertexCount) * batch.stride;
    batch.indicesWritten += addedIndices;
    batch.verticesWritten += vertexCount;
    batch.layout = layout;
    batch.hasLayout = true;
    ++batch.meshCount;
}

void GfxDevice::EndDynamicBatching()
{
    DynamicBatchState& batch = m_DynamicBatch;
    if (!batch.active)
        return;
    DynamicVBO* vbo = GetDynamicVBO();
    vbo->ReleaseChunk(batch.verticesWritten, batch.indicesWritten);
    // The vertices were already transformed by each mesh's matrix while being copied, so the draw
    // must not apply a world matrix again.
    SetWorldMatrixAndType(Matrix4x4f::identity, 0);
    // batch.layout is filled in by the first appended mesh, so an empty batch has no declaration
    // to draw with.
    if (batch.meshCount > 0)
        vbo->DrawChunk(GetVertexDeclaration(batch.layout, 0));
    GfxDeviceStats::DrawCounters& draws = m_Stats.draws;
    ++draws.batches;
    draws.batchedMeshes += int32_t(batch.meshCount);
    draws.vertices += batch.verticesWritten;
    const GfxPrimitiveType drawn = batch.topology == kPrimitiveQuads ? kPrimitiveTriangles : batch.topology;
    // Counted from the indices written: two quads made 12 indices and count as 4 triangles.
    draws.primitives += PrimitiveCount(drawn, batch.indicesWritten);
    // Clears active as well, so a second call without a new batch returns at once.
    batch = DynamicBatchState();
}
