#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>
#include "Runtime/GfxDevice/DynamicBatchMeshData.h"
#include "Runtime/GfxDevice/GPUSkinningCompute.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/RenderPassLayout.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"
#include "Runtime/Shaders/ComputeBuffer.h"

class Matrix4x4f;
struct ComputeShaderResources;

// Argument records of the commands whose layout the table's field codes cannot express, each with
// the one visit function that both the client's writer and the worker's reader run. The id word is
// not part of a visit.

// A block reserved as one item at the given alignment.
template <size_t N, size_t A> struct alignas(A) GfxCommandBlock
{
    uint8_t bytes[N];
};

// Copies one field between a block and its record, in the visitor's direction.
template <typename V, size_t N, size_t A, typename T>
inline void VisitBlockField(GfxCommandBlock<N, A>& block, size_t offset, T& value)
{
    static_assert(std::is_trivially_copyable<T>::value, "block fields are copied as bytes");
    if (V::kReading)
        std::memcpy(static_cast<void*>(&value), block.bytes + offset, sizeof(T));
    else
        std::memcpy(block.bytes + offset, &value, sizeof(T));
}

// A visit of one block record: a reader takes the block from the stream before its fields are copied
// out, a writer starts from zeroes and sends the block once its fields are copied in.
template <typename V, size_t N, size_t A> inline void BeginBlockVisit(V& visitor, GfxCommandBlock<N, A>& block)
{
    if (!V::kReading)
        std::memset(block.bytes, 0, sizeof(block.bytes));
    else
        visitor.Block(block);
}

template <typename V, size_t N, size_t A> inline void EndBlockVisit(V& visitor, GfxCommandBlock<N, A>& block)
{
    if (!V::kReading)
        visitor.Block(block);
}

// 10052: a 112-byte block, then the mesh itself, because callers hand in scratch memory that they
// refill for the next mesh.
//   block: 0 transform [64], 72 first vertex, 76 vertex count, 88 index count, 92 vertex stride [8,
//          only 4-aligned in the stream]; 64, 80, 100 and 104 are written as zero, 108 is pad.
//   tail:  the 56-byte channel record, the bytes of the vertices drawn (vertex count x stride, from
//          the first vertex on), the indices drawn (index count x 2), each padded to 4.
struct DynamicBatchMeshArgs
{
    float transform[16] = {};
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint64_t vertexStride = 0;
    VertexChannelsInfo channels = {};
    // The writer copies from the caller's memory; the reader points into the stream.
    const uint8_t* vertices = nullptr;
    const uint16_t* indices = nullptr;
};

// The device batches at most this many vertices; a reader refuses larger counts before sizing a view.
enum { kMaxDynamicBatchMeshVertices = 0x10000 };

// The bytes after the block.
uint64_t DynamicBatchMeshTailBytes(const DynamicBatchMeshArgs& args);

template <typename V> bool VisitDynamicBatchMesh(V& visitor, DynamicBatchMeshArgs& args)
{
    GfxCommandBlock<112, 8> block;
    BeginBlockVisit(visitor, block);
    VisitBlockField<V>(block, 0, args.transform);
    VisitBlockField<V>(block, 72, args.firstVertex);
    VisitBlockField<V>(block, 76, args.vertexCount);
    VisitBlockField<V>(block, 88, args.indexCount);
    VisitBlockField<V>(block, 92, args.vertexStride);
    EndBlockVisit(visitor, block);
    if (!visitor.ok() || args.vertexCount > kMaxDynamicBatchMeshVertices || args.vertexStride > UINT32_MAX)
        return false;
    visitor.Block(args.channels);
    return visitor.View(args.vertices, size_t(args.vertexCount) * size_t(args.vertexStride)) &&
           visitor.View(args.indices, args.indexCount);
}

// The client's side: the arguments of one call, the tail pointing at the caller's ranges. False for
// a mesh the device would leave out without looking further: no vertices, too many, or ranges outside
// the caller's data, which must not be copied.
bool MakeDynamicBatchMeshArgs(const DynamicBatchMeshData& mesh, const Matrix4x4f& transform, uint32_t firstVertex,
                              uint32_t vertexCount, uint32_t firstIndex, uint32_t indexCount,
                              DynamicBatchMeshArgs& args);
// The worker's side: a mesh over the bytes read, holding the drawn range only; the device is then
// called with firstVertex, vertexCount, index 0 and indexCount.
void ViewDynamicBatchMesh(const DynamicBatchMeshArgs& args, DynamicBatchMeshData& mesh, Matrix4x4f& transform);

// 10048: one geometry-job request as it travels: what the caller fills in. The outputs are the
// scheduler's, which fills them on the render thread.
template <typename V> void VisitGeometryJobRecord(V& visitor, GeometryJobRequest& request)
{
    GfxCommandBlock<48, 8> block;
    BeginBlockVisit(visitor, block);
    VisitBlockField<V>(block, 0, request.entry);
    VisitBlockField<V>(block, 8, request.vertexBuffer);
    VisitBlockField<V>(block, 16, request.vertexOffset);
    VisitBlockField<V>(block, 20, request.vertexSize);
    VisitBlockField<V>(block, 24, request.indexBuffer);
    VisitBlockField<V>(block, 32, request.indexOffset);
    VisitBlockField<V>(block, 36, request.indexSize);
    VisitBlockField<V>(block, 40, request.userData);
    EndBlockVisit(visitor, block);
}

// 10049. The caller's fence is written by the worker while the caller waits. Each buffer target is a
// 32-byte record: the buffer and a flag byte saying whether one is given.
struct ScheduleGeometryJobsArgs
{
    GeometryJobFenceCallback fenceCallback = nullptr;
    GeometryJobFence* fence = nullptr;
    GeometryJobFunction jobFunction = nullptr;
    GeometryJobFunction combineFunction = nullptr;
    GeometryJobRequest* requests = nullptr;
    int32_t count = 0;
    GfxBuffer* targets[2] = {};
};

template <typename V> bool VisitScheduleGeometryJobs(V& visitor, ScheduleGeometryJobsArgs& args)
{
    GfxCommandBlock<112, 8> block;
    BeginBlockVisit(visitor, block);
    VisitBlockField<V>(block, 0, args.fenceCallback);
    VisitBlockField<V>(block, 8, args.fence);
    VisitBlockField<V>(block, 16, args.jobFunction);
    VisitBlockField<V>(block, 24, args.combineFunction);
    VisitBlockField<V>(block, 32, args.requests);
    VisitBlockField<V>(block, 40, args.count);
    for (int t = 0; t < 2; ++t)
    {
        const size_t record = 48 + 32 * size_t(t);
        uint8_t given = args.targets[t] != nullptr ? 1 : 0;
        VisitBlockField<V>(block, record, args.targets[t]);
        VisitBlockField<V>(block, record + 8, given);
        if (V::kReading && given == 0)
            args.targets[t] = nullptr;
    }
    EndBlockVisit(visitor, block);
    return visitor.ok();
}

// 10061: the skinning record, field by field.
template <typename V> bool VisitSkinOnGPU(V& visitor, GPUSkinningInfo& skinning)
{
    GfxCommandBlock<48, 8> block;
    BeginBlockVisit(visitor, block);
    VisitBlockField<V>(block, 0, skinning.sourceVertices);
    VisitBlockField<V>(block, 8, skinning.sourceSkin);
    VisitBlockField<V>(block, 16, skinning.bones);
    VisitBlockField<V>(block, 24, skinning.destination);
    VisitBlockField<V>(block, 32, skinning.vertexCount);
    VisitBlockField<V>(block, 36, skinning.bonesPerVertex);
    VisitBlockField<V>(block, 40, skinning.channelFlags);
    EndBlockVisit(visitor, block);
    return visitor.ok();
}

// 10186: groups of parallel arrays, each group led by its count and every array of a group holding
// that many elements: textures, built-in samplers, buffers, random-write targets, then the bind
// points of the constant buffers and the resolved flag, which the devices bind from as well.
struct ComputeResourcesArgs
{
    std::vector<TextureID> textureIDs;
    std::vector<int32_t> textureDimensions;
    std::vector<int32_t> textureBindPoints;
    std::vector<int32_t> samplerBindPoints;

    std::vector<uint32_t> builtinSamplers;
    std::vector<int32_t> builtinSamplerBindPoints;

    std::vector<ComputeBufferID> bufferHandles;
    std::vector<int32_t> bufferBindPoints;
    std::vector<uint64_t> bufferExtra;

    std::vector<ComputeBufferID> uavBufferHandles;
    std::vector<TextureID> uavTextureIDs;
    std::vector<int32_t> uavTextureDimensions;
    std::vector<uint8_t> uavMipLevels;
    std::vector<int32_t> uavBindPoints;
    std::vector<uint64_t> uavExtra;

    std::vector<int32_t> constantBufferBindPoints;
    bool resourcesResolved = false;
};

// Upper bound on a group's count as read back; far above any binding table, and small enough that
// the element bytes cannot overflow a stream request.
enum { kMaxComputeResourceCount = 1 << 20 };

template <typename V, typename T> bool VisitResourceArray(V& visitor, std::vector<T>& array, uint32_t count)
{
    if (V::kReading)
        array.resize(count);
    else if (array.size() < count)
        array.resize(count, T()); // a short array of the writer travels zero-filled, never overread
    return visitor.Array(array.data(), count);
}

template <typename V, typename T> bool VisitGroupCount(V& visitor, const std::vector<T>& leader, uint32_t& count)
{
    if (!V::kReading)
        count = static_cast<uint32_t>(leader.size());
    visitor.Word(count);
    return visitor.ok() && count <= kMaxComputeResourceCount;
}

template <typename V> bool VisitUpdateComputeResources(V& visitor, ComputeResourcesArgs& args)
{
    uint32_t count = 0;
    if (!VisitGroupCount(visitor, args.textureIDs, count) || !VisitResourceArray(visitor, args.textureIDs, count) ||
        !VisitResourceArray(visitor, args.textureDimensions, count) ||
        !VisitResourceArray(visitor, args.textureBindPoints, count) ||
        !VisitResourceArray(visitor, args.samplerBindPoints, count))
        return false;

    if (!VisitGroupCount(visitor, args.builtinSamplers, count) ||
        !VisitResourceArray(visitor, args.builtinSamplers, count) ||
        !VisitResourceArray(visitor, args.builtinSamplerBindPoints, count))
        return false;

    if (!VisitGroupCount(visitor, args.bufferHandles, count) || !VisitResourceArray(visitor, args.bufferHandles, count) ||
        !VisitResourceArray(visitor, args.bufferBindPoints, count) ||
        !VisitResourceArray(visitor, args.bufferExtra, count))
        return false;

    if (!VisitGroupCount(visitor, args.uavBufferHandles, count) ||
        !VisitResourceArray(visitor, args.uavBufferHandles, count) ||
        !VisitResourceArray(visitor, args.uavTextureIDs, count) ||
        !VisitResourceArray(visitor, args.uavTextureDimensions, count) ||
        !VisitResourceArray(visitor, args.uavMipLevels, count) || !VisitResourceArray(visitor, args.uavBindPoints, count) ||
        !VisitResourceArray(visitor, args.uavExtra, count))
        return false;

    if (!VisitGroupCount(visitor, args.constantBufferBindPoints, count) ||
        !VisitResourceArray(visitor, args.constantBufferBindPoints, count))
        return false;
    visitor.FlagByte(args.resourcesResolved);
    return visitor.ok();
}

// The binding tables of a dispatch copied out of the caller's arrays (a missing array becomes the
// value a device reads for "none": -1 bind points, ~0 resolution data, 0 otherwise), and the record
// a device receives, viewing the copies. The resolution outputs (constant buffers, loose uniforms)
// belong to ResolveComputeProgramResources and stay null.
void CopyComputeResources(const ComputeShaderResources& resources, ComputeResourcesArgs& args);
void ViewComputeResources(const ComputeResourcesArgs& args, ComputeShaderResources& resources);

// 10199. Attachments hold client render surfaces and travel as whole 40-byte records.
static_assert(sizeof(RenderPassAttachment) == 40 && alignof(RenderPassAttachment) == 8,
              "render-pass attachments travel as 40-byte 8-aligned records");

enum { kMaxRenderPassSubPasses = 64, kMaxRenderPassAttachments = 64, kMaxSubPassIndices = 8 };

template <typename V> bool VisitSubPassIndices(V& visitor, dynamic_array<int32_t>& indices)
{
    uint64_t count = indices.size();
    visitor.Quad(count);
    if (!visitor.ok() || count > kMaxSubPassIndices)
        return false;
    if (V::kReading)
        indices.resize_uninitialized(static_cast<size_t>(count));
    return visitor.Array(indices.data(), static_cast<size_t>(count));
}

template <typename V> bool VisitBeginRenderPass(V& visitor, RenderPassLayout& layout)
{
    uint64_t subpassCount = layout.subpasses.size();
    visitor.Quad(subpassCount);
    if (!visitor.ok() || subpassCount > kMaxRenderPassSubPasses)
        return false;
    if (V::kReading)
        layout.subpasses.resize(static_cast<size_t>(subpassCount));
    for (SubPassLayout& subpass : layout.subpasses)
    {
        if (!VisitSubPassIndices(visitor, subpass.inputs) || !VisitSubPassIndices(visitor, subpass.colors))
            return false;
        bool flag = subpass.flag != 0;
        visitor.FlagByte(flag);
        subpass.flag = flag ? 1 : 0;
    }

    uint64_t attachmentCount = layout.attachments.size();
    visitor.Quad(attachmentCount);
    if (!visitor.ok() || attachmentCount > kMaxRenderPassAttachments)
        return false;
    if (V::kReading)
        layout.attachments.resize_initialized(static_cast<size_t>(attachmentCount));
    for (RenderPassAttachment& attachment : layout.attachments)
        visitor.Block(attachment);
    visitor.Word(layout.depthAttachment);
    return visitor.ok();
}

// Reads past the fields of a command whose layout is fixed (no tail, not irregular, written by the
// client). False for other layouts and when the stream runs short.
bool SkipFixedGfxCommandFields(GfxCommandReader& reader, const GfxCommandInfo& command);
