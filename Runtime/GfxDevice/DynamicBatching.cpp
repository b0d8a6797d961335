/*
 * Joins runs of compatible mesh nodes into shared world-space vertices and indices, so that
 * several nodes go out in one draw. DrawNodes walks the node array, FindDynamicGroupEnd finds how
 * far a run reaches, and BuildAndDrawBatches cuts that run into batches, schedules one copy job
 * per batch and issues the draws. Inside a job, CopyBatch works from the batch record planned
 * beforehand. Planning and copying must agree on index counts and vertex layout, because sizes and
 * draw ranges are fixed before the jobs are scheduled. MergeSubMeshRanges and DrawSubMeshes form a
 * separate path that joins adjacent ranges of one index buffer.
 */
#include "Runtime/GfxDevice/DynamicBatching.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Math/TransformVerticesForBatching.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace DynamicBatching
{
namespace
{
enum
{
    kChannelPosition = 0,
    kChannelNormal = 1,
    kChannelTangent = 2,
};

// Clears the lowest set bit on each pass, so the loop runs once per set bit: binary 1011 becomes
// 1010, 1000, then 0, giving 3.
uint32_t CountBits(uint32_t mask)
{
    uint32_t count = 0;
    for (; mask != 0; mask &= mask - 1)
        ++count;
    return count;
}

uint32_t ChannelSize(const ChannelInfo& channel)
{
    // The component count sits in the low four bits of the dimension, so the mask has to come
    // before the multiplication; three floats give 12 bytes.
    return GetVertexFormatSize(channel.format) * (channel.dimension & 15u);
}

bool IsPresent(const ChannelInfo& channel)
{
    return (channel.dimension & 15u) != 0;
}

float Load(const uint8_t* p)
{
    // Goes through memcpy because vertex bytes carry no alignment promise for a float, and reading
    // them through a cast pointer would break the aliasing rules.
    float f;
    std::memcpy(&f, p, sizeof(f));
    return f;
}

void Store(uint8_t* p, float f)
{
    std::memcpy(p, &f, sizeof(f));
}

// Same operation order as the four-wide kernels (multiply, then add, column by column), so both
// roads give the same bits.
void TransformPoint(const Matrix4x4f& m, const uint8_t* src, uint8_t* dst)
{
    const float x = Load(src), y = Load(src + 4), z = Load(src + 8);
    for (int row = 0; row < 3; ++row)
    {
        // The matrix is stored column by column: element row scales x, 4 + row scales y, 8 + row
        // scales z, and 12 + row is the translation. The fourth row is not read, so the matrix is
        // taken to be affine.
        float r = m.m_Data[row] * x;
        r = m.m_Data[4 + row] * y + r;
        r = m.m_Data[8 + row] * z + r;
        Store(dst + 4 * row, r + m.m_Data[12 + row]);
    }
}

// Leaves out the translation column, since moving an object must not turn its normals or tangents.
void TransformDirection(const Matrix4x4f& m, const uint8_t* src, uint8_t* dst)
{
    const float x = Load(src), y = Load(src + 4), z = Load(src + 8);
    for (int row = 0; row < 3; ++row)
    {
        float r = m.m_Data[row] * x;
        r = m.m_Data[4 + row] * y + r;
        r = m.m_Data[8 + row] * z + r;
        Store(dst + 4 * row, r);
    }
}

// A node whose position, normal and tangent lie packed at the start of each source vertex, with the
// remaining channels together in the destination's order, is one batching request: the flags of the
// channels it transforms, and the bytes that follow them copied unchanged.
bool DescribeRequest(const BatchJobRecord& batch, const BatchNodeEntry& node, uint32_t& flags,
                     uint32_t& copyOffset, uint32_t& copySize)
{
    const uint32_t mask = batch.channelMask;
    if ((mask & (1u << kChannelPosition)) == 0 || node.sourceOffsets[kChannelPosition] != 0)
        return false;
    flags = 0;
    // Counts the transformed bytes at the start of the vertex: 12 for the position, 24 with a
    // normal, and 16 more for a tangent. A tangent may follow the position directly, so its
    // expected offset is 12 without a normal and 24 with one.
    uint32_t prefixBytes = 12;
    if (mask & (1u << kChannelNormal))
    {
        if (node.sourceOffsets[kChannelNormal] != 12)
            return false;
        flags |= kBatchTransformNormal;
        prefixBytes = 24;
    }
    if (mask & (1u << kChannelTangent))
    {
        if (node.sourceOffsets[kChannelTangent] != prefixBytes)
            return false;
        flags |= kBatchTransformTangent;
        prefixBytes += 16;
    }

    // The rest of the destination vertex has to be one copied run. With position, normal and a
    // two-float channel the stride is 32, the prefix 24 and the run 8 bytes. A run that is not a
    // multiple of 4 is left to the channel loop in CopyVertices.
    copySize = batch.vertexStride - prefixBytes;
    if (copySize % 4 != 0)
        return false;
    copyOffset = 0;
    bool first = true;
    uint32_t expected = 0;
    for (int c = kChannelTangent + 1; c < kShaderChannelCount; ++c)
    {
        if ((mask & (1u << c)) == 0)
            continue;
        if (first)
        {
            copyOffset = node.sourceOffsets[c];
            expected = copyOffset;
            first = false;
        }
        // Each further channel must begin where the one before it ended; with a gap or another
        // order in the source, a single block copy would put bytes into the wrong channel.
        if (node.sourceOffsets[c] != expected)
            return false;
        expected += batch.destSizes[c];
    }
    return first || copyOffset + copySize <= node.sourceStride;
}

// Takes the block transform when DescribeRequest accepts the node, and otherwise writes channel by
// channel, which does not depend on how the source channels are arranged. dst needs room for the
// node's vertexCount times the batch stride.
void CopyVertices(const BatchJobRecord& batch, const BatchNodeEntry& node, uint8_t* dst)
{
    if (node.vertexCount == 0)
        return;
    uint32_t flags = 0, copyOffset = 0, copySize = 0;
    if (DescribeRequest(batch, node, flags, copyOffset, copySize))
    {
        const uint8_t* begin = node.vertices;
        TransformVerticesForBatching(dst, node.matrix, node.vertexCount, begin, node.sourceStride,
                                     copySize != 0 ? begin + copyOffset : nullptr, node.sourceStride, copySize,
                                     MakeBatchVertexRequest(flags, 0));
        return;
    }
    for (uint32_t v = 0; v < node.vertexCount; ++v)
    {
        const uint8_t* src = node.vertices + static_cast<size_t>(v) * node.sourceStride;
        uint8_t* out = dst + static_cast<size_t>(v) * batch.vertexStride;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((batch.channelMask & (1u << c)) == 0)
                continue;
            const uint8_t* s = src + node.sourceOffsets[c];
            uint8_t* d = out + batch.destOffsets[c];
            if (c == kChannelPosition)
                TransformPoint(node.matrix, s, d);
            else if (c == kChannelNormal)
                TransformDirection(node.matrix, s, d);
            else if (c == kChannelTangent)
            {
                TransformDirection(node.matrix, s, d);
                // Only the first three floats are a direction; the fourth is carried over
                // unchanged.
                std::memcpy(d + 12, s + 12, 4);
            }
            else
                std::memcpy(d, s, batch.destSizes[c]);
        }
    }
}
} // namespace

// vertexCount is the sub-mesh's count, not the whole mesh's. The attribute cost counts the bits of
// the mask, whether or not the mesh has those channels: 100 vertices under a mask of three bits
// cost 300.
bool CanBatchMesh(const DynamicBatchingMesh& mesh, uint32_t channelMask, uint32_t vertexCount, bool skip)
{
    if (vertexCount > kMaxMeshVertices || mesh.vertexCount == 0)
        return false;
    if (vertexCount * CountBits(channelMask) > kMaxMeshAttributes)
        return false;
    return mesh.hasCPUData && !skip && !mesh.excludedFromBatching;
}

// Accepts channels packed in channel order, without gaps, in one stream, with position, normal and
// tangent as 3, 3 and 4 floats in stream 0. Position at 0, normal at 12 and a two-float channel at
// 24 pass and end at 32; with the last one at 28 the layout is refused. Absent channels are
// skipped.
bool CanBatchLayout(const VertexChannelsInfo& layout)
{
    static const uint8_t kDimensions[3] = {3, 3, 4};
    uint32_t end = 0;
    int firstStream = -1;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = layout.channels[c];
        if (!IsPresent(channel))
            continue;
        if (c < 3)
        {
            if (channel.stream != 0 || channel.format != kVertexFormatFloat ||
                (channel.dimension & 15u) != kDimensions[c])
                return false;
        }
        if (firstStream < 0)
            firstStream = channel.stream;
        else if (channel.stream != firstStream)
            return false;
        if (channel.offset != end)
            return false;
        const uint32_t size = ChannelSize(channel);
        if (size == 0)
            return false;
        end += size;
    }
    return end % 4 == 0;
}

// Has to match what CopyBatch writes for a node, since index memory is sized from it. A strip of 5
// takes 6 as the first in a batch and 8 later. Ten quad indices hold two whole quads, so they give
// 12 and the two left over are dropped.
uint32_t GetBatchIndexCount(int32_t topology, uint32_t indexCount, bool firstInBatch)
{
    switch (topology)
    {
    case kPrimitiveTriangleStrip:
        // An empty strip writes nothing, not even the joining pair.
        if (indexCount == 0)
            return 0;
        return indexCount + (indexCount % 2) + (firstInBatch ? 0 : 2);
    case kPrimitiveQuads:
        return indexCount / 4 * 6;
    default:
        return indexCount;
    }
}

// Shares the largest budget among the workers, so more workers mean smaller batches, down to the
// minimum. A count below 1 is taken as 1, which also keeps the divisor from being zero.
uint32_t GetBatchVertexBudget(int32_t workerCount)
{
    const uint32_t workers = workerCount < 1 ? 1u : static_cast<uint32_t>(workerCount);
    const uint32_t budget = kMaxBatchVertexBudget / workers;
    return budget < kMinBatchVertexBudget ? static_cast<uint32_t>(kMinBatchVertexBudget) : budget;
}

// Packs the wanted channels that the mesh has into stream 0 and answers the stride. Zero means
// that no channel matched or that the layout cannot be packed; out may then be partly filled, so
// test the result before using it.
uint32_t BuildBatchLayout(const VertexChannelsInfo& meshLayout, uint32_t channelMask, VertexChannelsInfo& out)
{
    std::memset(&out, 0, sizeof(out));
    uint32_t offset = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = meshLayout.channels[c];
        if ((channelMask & (1u << c)) == 0 || !IsPresent(channel))
            continue;
        const uint32_t size = ChannelSize(channel);
        // Offsets are stored in one byte, so a vertex may not pass 255 bytes: at offset 248, a
        // channel of 8 bytes would reach 256 and is refused.
        if (size == 0 || offset + size > 255)
            return 0;
        out.channels[c].stream = 0;
        out.channels[c].offset = static_cast<uint8_t>(offset);
        out.channels[c].format = channel.format;
        out.channels[c].dimension = static_cast<uint8_t>(channel.dimension & 15u);
        offset += size;
    }
    return offset;
}

// Writes the nodes one after another, moving both output cursors by what each node took. The
// outputs must hold the record's vertexCount and indexCount, which PlanBatches summed.
void CopyBatch(const BatchJobRecord& batch, uint8_t* vertexOut, uint16_t* indexOut)
{
    uint32_t vertexBase = batch.indexBase;
    uint8_t* vertexDst = vertexOut;
    uint16_t* out = indexOut;
    for (uint32_t n = 0; n < batch.nodeCount; ++n)
    {
        const BatchNodeEntry& node = batch.nodes[n];
        // Moves whole-mesh vertex numbers to the node's place in the batch, and relies on 16-bit
        // wrapping when the result is negative. With vertexBase 10 and firstVertex 100, delta is
        // 65446; index 103 plus delta wraps to 13, the node's fourth vertex.
        const uint16_t delta = static_cast<uint16_t>(vertexBase - node.firstVertex);
        const uint16_t* src = node.indices;
        const uint32_t count = node.indexCount;
        switch (batch.topology)
        {
        case kPrimitiveTriangleStrip:
            if (count == 0)
                break;
            // Tests for indices already written, not for the node number, so empty strips in front
            // add no joining pair. Strips 0 1 2 3 4 and 5 6 7 come out as 0 1 2 3 4 4, then 4 5,
            // then 5 6 7 7.
            if (out != indexOut)
            {
                // Two degenerate triangles carry the strip over to the next node.
                const uint16_t previousLast = out[-1];
                *out++ = previousLast;
                *out++ = static_cast<uint16_t>(src[0] + delta);
            }
            for (uint32_t i = 0; i < count; ++i)
                *out++ = static_cast<uint16_t>(src[i] + delta);
            // Keeps the next strip starting on an even position, so its winding stays as authored.
            if (count % 2 != 0)
            {
                const uint16_t last = out[-1];
                *out++ = last;
            }
            break;
        case kPrimitiveQuads:
            // Splits each quad along its first and third corners: 0 1 2 3 gives 0 1 2 and 0 2 3,
            // which keeps the winding. A tail of fewer than four indices is left out.
            for (uint32_t q = 0; q + 4 <= count; q += 4)
            {
                const uint16_t a = static_cast<uint16_t>(src[q] + delta);
                const uint16_t b = static_cast<uint16_t>(src[q + 1] + delta);
                const uint16_t c = static_cast<uint16_t>(src[q + 2] + delta);
                const uint16_t d = static_cast<uint16_t>(src[q + 3] + delta);
                out[0] = a, out[1] = b, out[2] = c, out[3] = a, out[4] = c, out[5] = d;
                out += 6;
            }
            break;
        default:
            for (uint32_t i = 0; i < count; ++i)
                *out++ = static_cast<uint16_t>(src[i] + delta);
            break;
        }
        CopyVertices(batch, node, vertexDst);
        vertexDst += static_cast<size_t>(node.vertexCount) * batch.vertexStride;
        vertexBase += node.vertexCount;
    }
}

namespace
{
void CopyBatchJob(GeometryJobRequest* requests, uint32_t index)
{
    const GeometryJobRequest& request = requests[index];
    const BatchJobRecord& batch = *static_cast<const BatchJobRecord*>(request.userData);
    // Without the memory it asked for the batch writes nothing, and its draw finds nothing to draw.
    if (request.outVertices == nullptr || (batch.indexCount != 0 && request.outIndices == nullptr))
        return;
    CopyBatch(batch, static_cast<uint8_t*>(request.outVertices), static_cast<uint16_t*>(request.outIndices));
}

// Requests and batch records of one BuildAndDrawBatches call live in one temporary-job block that
// starts with the requests; the completion frees it once every copy job has run.
void FreeBatchJobBlock(GeometryJobRequest* requests, uint32_t)
{
    FreeWithLabel(requests, kMemTempJobAlloc);
}

// Fills the node's entry; false when its sub-mesh or layout would make the copy read outside the mesh
// or disagree with the batch layout (the render loop's grouping tests rule that out, so it is skipped).
bool FillNodeEntry(const DynamicBatchingNode& node, const VertexChannelsInfo& batchLayout, BatchNodeEntry& entry)
{
    const DynamicBatchingMesh* mesh = node.mesh;
    if (mesh == nullptr || !mesh->hasCPUData || mesh->vertices == nullptr || node.subMeshIndex >= mesh->subMeshCount)
        return false;
    const DynamicBatchingSubMesh& sub = mesh->subMeshes[node.subMeshIndex];
    // Subtracts instead of adding, so that large values cannot wrap past the test; the first
    // comparison keeps the difference from going below zero.
    if (sub.firstVertex > mesh->vertexCount || sub.vertexCount > mesh->vertexCount - sub.firstVertex)
        return false;
    if (sub.indexCount > 0 && (mesh->indices == nullptr || sub.firstIndex > mesh->indexCount ||
                               sub.indexCount > mesh->indexCount - sub.firstIndex))
        return false;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& want = batchLayout.channels[c];
        if (!IsPresent(want))
        {
            entry.sourceOffsets[c] = 0;
            continue;
        }
        const ChannelInfo& have = mesh->channels.channels[c];
        // The batch layout's dimension is already masked, so only the mesh's side needs the mask.
        // The offset recorded below is the mesh's own, so meshes in one batch may hold a channel
        // at different offsets.
        if (have.stream != 0 || have.format != want.format || (have.dimension & 15u) != want.dimension ||
            have.offset + ChannelSize(have) > mesh->vertexStride)
            return false;
        entry.sourceOffsets[c] = have.offset;
    }
    entry.matrix = node.worldMatrix;
    // The vertex pointer starts at the sub-mesh, while its indices keep their whole-mesh numbers;
    // firstVertex is stored so that CopyBatch can take the difference off.
    entry.vertices = mesh->vertices + static_cast<size_t>(sub.firstVertex) * mesh->vertexStride;
    entry.indices = sub.indexCount > 0 ? mesh->indices + sub.firstIndex : nullptr;
    entry.vertexCount = sub.vertexCount;
    entry.indexCount = sub.indexCount;
    entry.firstVertex = sub.firstVertex;
    entry.sourceStride = mesh->vertexStride;
    return true;
}

// Cuts the nodes into batches (writing them when out is given) and answers how many there are.
uint32_t PlanBatches(const DynamicBatchingNode* nodes, size_t count, const VertexChannelsInfo& layout,
                     uint32_t channelMask, uint32_t stride, GfxPrimitiveType topology, uint32_t vertexBudget,
                     BatchJobRecord* out, uint32_t& totalVertices, uint32_t& totalIndices)
{
    // BuildAndDrawBatches calls this twice with the same nodes and limits: with out null to learn
    // the count, then with room for that many records. The cuts do not depend on out, so both
    // passes agree.
    uint32_t batchCount = 0;
    totalVertices = 0;
    totalIndices = 0;
    BatchNodeEntry entry;
    BatchJobRecord* batch = nullptr;
    uint32_t batchVertices = 0, batchIndices = 0, batchNodes = 0;
    // Ends the open batch and adds it to the totals. It does nothing when no node was added, so a
    // job group whose nodes were all skipped leaves no empty batch. While counting, batch is null
    // and only the counters move.
    const auto close = [&]()
    {
        if (batchNodes == 0)
            return;
        if (batch != nullptr)
        {
            batch->vertexCount = batchVertices;
            batch->indexCount = batchIndices;
            batch->nodeCount = batchNodes;
        }
        totalVertices += batchVertices;
        totalIndices += batchIndices;
        ++batchCount;
        batch = nullptr;
        batchVertices = batchIndices = batchNodes = 0;
    };
    for (size_t groupStart = 0; groupStart < count; groupStart += kMaxJobGroupNodes)
    {
        const size_t groupEnd = groupStart + kMaxJobGroupNodes < count ? groupStart + kMaxJobGroupNodes : count;
        for (size_t i = groupStart; i < groupEnd; ++i)
        {
            if (!FillNodeEntry(nodes[i], layout, entry))
                continue;
            // A strip joins only onto indices already written, as the copy job does.
            uint32_t indices = GetBatchIndexCount(topology, entry.indexCount, batchIndices == 0);
            // Tested before the node is added, so that joining it cannot reach the index limit.
            // After the close the count is taken again, because a strip that opens a batch needs
            // no joining pair: a strip of 5 drops from 8 to 6.
            if (batchNodes > 0 && batchIndices + indices >= kMaxBatchIndices)
            {
                close();
                indices = GetBatchIndexCount(topology, entry.indexCount, true);
            }
            if (batchNodes == 0 && out != nullptr)
            {
                batch = &out[batchCount];
                // Clears just the fields ahead of the node array; entries are written as nodes
                // join, and nodeCount tells CopyBatch how many to read.
                std::memset(batch, 0, offsetof(BatchJobRecord, nodes));
                batch->topology = topology;
                batch->indexBase = 0;
                batch->channelMask = channelMask;
                batch->vertexStride = stride;
                // The totals cover closed batches, so they are where this one starts in the shared
                // vertices and indices: after a first batch of 300 vertices, the second starts at
                // 300.
                batch->firstVertex = totalVertices;
                batch->firstIndex = totalIndices;
                for (int c = 0; c < kShaderChannelCount; ++c)
                {
                    if ((channelMask & (1u << c)) == 0 || !IsPresent(layout.channels[c]))
                        continue;
                    batch->destOffsets[c] = layout.channels[c].offset;
                    batch->destSizes[c] = static_cast<uint8_t>(ChannelSize(layout.channels[c]));
                }
            }
            if (batch != nullptr)
                batch->nodes[batchNodes] = entry;
            ++batchNodes;
            batchVertices += entry.vertexCount;
            batchIndices += indices;
            // The budget is tested after the node is added, so the last node can carry a batch
            // past it: with a budget of 1000, 900 vertices plus 300 close at 1200.
            if (batchVertices >= vertexBudget || batchNodes == kMaxBatchNodes)
                close();
        }
        // Batches never span job groups.
        close();
    }
    return batchCount;
}
} // namespace

// Zero means that no job was scheduled and nothing drawn, which lets DrawNodes fall back to single
// draws. The layout comes from the first node alone, so the nodes should be a run found by
// FindDynamicGroupEnd.
int BuildAndDrawBatches(GfxDevice& device, const DynamicBatchingNode* nodes, size_t firstNode, size_t count,
                        uint32_t channelMask, GfxPrimitiveType topology, int32_t jobWorkerCount)
{
    if (count == 0 || nodes[firstNode].mesh == nullptr)
        return 0;
    nodes += firstNode;

    // Only channels the shader reads and the mesh has travel; the copy job drops the rest.
    VertexChannelsInfo layout;
    const uint32_t stride = BuildBatchLayout(nodes[0].mesh->channels, channelMask, layout);
    if (stride == 0)
        return 0;
    uint32_t usedMask = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (IsPresent(layout.channels[c]))
            usedMask |= 1u << c;
    VertexDeclaration* declaration = device.GetVertexDeclaration(layout, 1);

    const uint32_t budget = GetBatchVertexBudget(jobWorkerCount);
    uint32_t totalVertices = 0, totalIndices = 0;
    const uint32_t batchCount =
        PlanBatches(nodes, count, layout, usedMask, stride, topology, budget, nullptr, totalVertices, totalIndices);
    if (batchCount == 0)
        return 0;

    // Rounds the request array up to a multiple of 16, so that the batch records behind it start
    // aligned: 40 bytes would become 48.
    const size_t requestBytes = (sizeof(GeometryJobRequest) * batchCount + 15) & ~size_t(15);
    uint8_t* block = static_cast<uint8_t*>(
        VZ_MALLOC_ALIGNED(kMemTempJobAlloc, requestBytes + sizeof(BatchJobRecord) * batchCount, 16));
    GeometryJobRequest* requests = reinterpret_cast<GeometryJobRequest*>(block);
    BatchJobRecord* batches = reinterpret_cast<BatchJobRecord*>(block + requestBytes);
    PlanBatches(nodes, count, layout, usedMask, stride, topology, budget, batches, totalVertices, totalIndices);

    // CopyBatch writes quads as triangle lists, so the draw has to name triangles for them.
    const GfxPrimitiveType drawTopology = topology == kPrimitiveQuads ? kPrimitiveTriangles : topology;
    dynamic_array<DrawBuffersRange> ranges(batchCount, kMemTempAlloc);
    for (uint32_t b = 0; b < batchCount; ++b)
    {
        new (&requests[b]) GeometryJobRequest();
        requests[b].vertexSize = batches[b].vertexCount * stride;
        requests[b].indexSize = batches[b].indexCount * 2;
        requests[b].userData = &batches[b];
        // Ranges are planned here: the block belongs to the jobs once they are scheduled.
        DrawBuffersRange& range = ranges[b];
        range = DrawBuffersRange();
        range.topology = drawTopology;
        range.firstIndexByte = batches[b].firstIndex * 2;
        range.indexCount = batches[b].indexCount;
        // Indices within a batch count from 0, so baseVertex moves them to the batch's own place
        // in the shared vertices.
        range.baseVertex = batches[b].firstVertex;
        range.vertexCount = batches[b].vertexCount;
    }

    device.ReserveTransientGeometry(TransientGeometry::kVertices, totalVertices, stride);
    device.ReserveTransientGeometry(TransientGeometry::kIndices, totalIndices, 2);
    GeometryJobFence fence = kGeometryJobNone;
    device.ScheduleGeometryJobs(fence, &CopyBatchJob, &FreeBatchJobBlock, nullptr, requests,
                                static_cast<int32_t>(batchCount), nullptr, nullptr);
    // The copy jobs write world-space vertices; any other matrix here would transform the nodes a
    // second time.
    device.SetWorldMatrix(Matrix4x4f::identity);
    for (uint32_t b = 0; b < batchCount; ++b)
    {
        GeometryJobDraw draw;
        draw.stride = stride;
        draw.topology = drawTopology;
        draw.ranges = &ranges[b];
        draw.rangeCount = 1;
        draw.declaration = declaration;
        // Every draw names the same job; the device ends it on the first wait.
        GeometryJobFence drawFence = fence;
        device.DrawGeometryJobBuffers(drawFence, draw);
    }
    return static_cast<int>(batchCount);
}

// Compacts the array in place: merged is the last range kept, and the next one either extends it
// or moves down behind it. Entries past the returned count are leftovers and must not be drawn.
int32_t MergeSubMeshRanges(DrawBuffersRange* ranges, int32_t rangeCount)
{
    if (rangeCount <= 0)
        return 0;
    int32_t merged = 0;
    for (int32_t i = 1; i < rangeCount; ++i)
    {
        DrawBuffersRange& previous = ranges[merged];
        const DrawBuffersRange& next = ranges[i];
        // Strips stay apart, because running two together would add triangles between them. Lists
        // join when their 16-bit indices touch and share a base vertex: 6 indices from byte 0 join
        // a range that starts at byte 12.
        const bool list = previous.topology == kPrimitiveTriangles || previous.topology == kPrimitiveQuads;
        if (list && next.topology == previous.topology &&
            next.firstIndexByte == previous.firstIndexByte + previous.indexCount * 2 &&
            next.baseVertex == previous.baseVertex)
        {
            previous.indexCount += next.indexCount;
            const uint32_t begin = previous.firstVertex < next.firstVertex ? previous.firstVertex : next.firstVertex;
            const uint32_t previousEnd = previous.firstVertex + previous.vertexCount;
            const uint32_t nextEnd = next.firstVertex + next.vertexCount;
            previous.firstVertex = begin;
            // The vertex span becomes the union of both: vertices 0 to 3 and 8 to 11 give first 0
            // and count 12, gap included.
            previous.vertexCount = (previousEnd > nextEnd ? previousEnd : nextEnd) - begin;
            continue;
        }
        ranges[++merged] = next;
    }
    return merged + 1;
}

// The merge rewrites the caller's ranges. The answer is the number of ranges handed to the device;
// when it is 0, no device call is made.
int32_t DrawSubMeshes(GfxDevice& device, GfxBuffer* indexBuffer, GfxPrimitiveType indexTopology,
                      const VertexStreamSource* streams, int32_t streamCount, DrawBuffersRange* ranges,
                      int32_t rangeCount, VertexDeclaration* declaration)
{
    const int32_t merged = MergeSubMeshRanges(ranges, rangeCount);
    if (merged > 0)
        device.DrawBuffers(indexBuffer, indexTopology, streams, streamCount, ranges, merged, declaration);
    return merged;
}

namespace
{
enum
{
    kTransformTypeMirrored = 4,
    kMaxGroupVertices = 65535,
    kMeshRendererKind = 1,
    kFirstOtherBatchableKind = 12,
};

const DynamicBatchingSubMesh* GetSubMesh(const DynamicBatchingNode& node)
{
    const DynamicBatchingMesh* mesh = node.mesh;
    if (mesh == nullptr || node.subMeshIndex >= mesh->subMeshCount || mesh->subMeshes == nullptr)
        return nullptr;
    return &mesh->subMeshes[node.subMeshIndex];
}

uint32_t AvailableChannels(const DynamicBatchingMesh& mesh, uint32_t channelMask)
{
    uint32_t available = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (IsPresent(mesh.channels.channels[c]))
            available |= 1u << c;
    return available & channelMask;
}

// Offsets are not compared, since FillNodeEntry records them per node; the copy needs equal
// formats and component counts. Channels outside the mask may differ.
bool SameNeededFormats(const DynamicBatchingMesh& a, const DynamicBatchingMesh& b, uint32_t channelMask)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        const ChannelInfo& x = a.channels.channels[c];
        const ChannelInfo& y = b.channels.channels[c];
        if (x.format != y.format || (x.dimension & 15u) != (y.dimension & 15u))
            return false;
    }
    return true;
}

bool CanStartGroup(const DynamicBatchingNode& node, uint32_t channelMask)
{
    const DynamicBatchingSubMesh* sub = GetSubMesh(node);
    if (sub == nullptr || node.staticallyBatched || sub->topology == kPrimitiveLineStrip)
        return false;
    const uint32_t stripExtra = sub->topology == kPrimitiveTriangleStrip ? 1u : 0u;
    // Leaves room for the index that pads an odd strip. Mirrored nodes stay out because applying a
    // mirroring matrix to the vertices reverses the winding of their triangles.
    if (sub->indexCount + stripExtra >= kMaxBatchIndices || (node.transformType & kTransformTypeMirrored) != 0)
        return false;
    return CanBatchMesh(*node.mesh, channelMask, sub->vertexCount, false) && CanBatchLayout(node.mesh->channels);
}
} // namespace

// Answers one past the last node that can be batched with start. While start is below count the
// answer is at least start + 1, which the loop in DrawNodes needs to move forward.
size_t FindDynamicGroupEnd(const DynamicBatchingNode* nodes, size_t start, size_t count, uint32_t channelMask,
                           bool allowDynamicBatching)
{
    if (start >= count)
        return count;
    const DynamicBatchingNode& first = nodes[start];
    if (!allowDynamicBatching || !CanStartGroup(first, channelMask))
        return start + 1;
    const DynamicBatchingSubMesh& firstSub = *GetSubMesh(first);
    const uint32_t firstAvailable = AvailableChannels(*first.mesh, channelMask);
    // The most a joined strip can add: two indices for the join and one to pad an odd count.
    const uint32_t joinExtra = firstSub.topology == kPrimitiveTriangleStrip ? 3u : 0u;
    uint32_t vertices = firstSub.vertexCount;
    uint32_t indices = firstSub.indexCount;
    size_t end = start + 1;
    for (; end < count; ++end)
    {
        const DynamicBatchingNode& node = nodes[end];
        const DynamicBatchingSubMesh* sub = GetSubMesh(node);
        if (sub == nullptr || node.materialSortKey != first.materialSortKey || node.staticallyBatched ||
            (node.transformType & kTransformTypeMirrored) != 0)
            break;
        // Kind 1 and the kinds from 12 up may join; a node of kind 5, for example, ends the run.
        if (node.rendererKind != kMeshRendererKind && node.rendererKind < kFirstOtherBatchableKind)
            break;
        if (sub->topology != firstSub.topology || !CanBatchMesh(*node.mesh, channelMask, sub->vertexCount, false) ||
            !CanBatchLayout(node.mesh->channels))
            break;
        // Keeps the vertex sum within reach of 16-bit indices, since CopyBatch numbers the
        // vertices of a batch in one sequence.
        if (vertices + sub->vertexCount > kMaxGroupVertices || indices + sub->indexCount + joinExtra > kMaxBatchIndices)
            break;
        if (!SameNeededFormats(*first.mesh, *node.mesh, channelMask) ||
            AvailableChannels(*node.mesh, channelMask) != firstAvailable)
            break;
        vertices += sub->vertexCount;
        indices += sub->indexCount + joinExtra;
    }
    return end;
}

int DrawNodes(GfxDevice& device, const DynamicBatchingNode* nodes, size_t count, uint32_t channelMask,
              bool allowDynamicBatching, int32_t jobWorkerCount, DrawSingleNodeFunction drawSingle, void* userData)
{
    int draws = 0;
    for (size_t start = 0; start < count;)
    {
        const size_t end = FindDynamicGroupEnd(nodes, start, count, channelMask, allowDynamicBatching);
        int batches = 0;
        // A run of one node has nothing to share a draw with, so it skips the copy and is drawn
        // below.
        if (end - start >= 2)
        {
            const DynamicBatchingSubMesh& sub = *GetSubMesh(nodes[start]);
            batches = BuildAndDrawBatches(device, nodes, start, end - start, channelMask,
                                          static_cast<GfxPrimitiveType>(sub.topology), jobWorkerCount);
        }
        if (batches > 0)
        {
            draws += batches;
            start = end;
            continue;
        }
        // A group the batcher could not take (no channel the shader reads) is drawn node by node.
        for (; start < end; ++start)
        {
            // Set for each node, because a batch drawn earlier leaves the identity matrix on the
            // device.
            device.SetWorldMatrixAndType(nodes[start].worldMatrix, nodes[start].transformType);
            if (drawSingle != nullptr)
                drawSingle(userData, nodes[start]);
            ++draws;
        }
    }
    return draws;
}
} // namespace DynamicBatching
