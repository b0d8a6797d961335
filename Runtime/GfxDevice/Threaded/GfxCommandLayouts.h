#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>
#include "Runtime/GfxDevice/RenderPassLayout.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"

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

// 10052
struct DynamicBatchMeshArgs
{
    float transform[16] = {};
    uint64_t vertexData = 0;
    uint32_t vertexArguments[2] = {};
    uint64_t indexData = 0;
    uint32_t indexCount = 0;
    // Stored at block offset 92, so not 8-aligned in the stream.
    uint64_t seventhArgument = 0;
    uint32_t lastArguments[2] = {};
};

template <typename V> bool VisitDynamicBatchMesh(V& visitor, DynamicBatchMeshArgs& args)
{
    GfxCommandBlock<112, 8> block;
    if (!V::kReading)
        std::memset(block.bytes, 0, sizeof(block.bytes));
    else
        visitor.Block(block);
    VisitBlockField<V>(block, 0, args.transform);
    VisitBlockField<V>(block, 64, args.vertexData);
    VisitBlockField<V>(block, 72, args.vertexArguments);
    VisitBlockField<V>(block, 80, args.indexData);
    VisitBlockField<V>(block, 88, args.indexCount);
    VisitBlockField<V>(block, 92, args.seventhArgument);
    VisitBlockField<V>(block, 100, args.lastArguments);
    if (!V::kReading)
        visitor.Block(block);
    return visitor.ok();
}

// 10186: four groups of parallel arrays; every array of a group has the group's count of elements.
struct ComputeResourcesArgs
{
    std::vector<uint32_t> first[4];
    std::vector<uint32_t> second[2];
    std::vector<uint32_t> third[2];
    std::vector<uint64_t> thirdValues;
    std::vector<uint32_t> fourth[3];
    std::vector<uint8_t> fourthBytes;
    std::vector<uint32_t> fourthLast;
    std::vector<uint64_t> fourthValues;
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

template <typename V> bool VisitGroupCount(V& visitor, const std::vector<uint32_t>& leader, uint32_t& count)
{
    if (!V::kReading)
        count = static_cast<uint32_t>(leader.size());
    visitor.Word(count);
    return visitor.ok() && count <= kMaxComputeResourceCount;
}

template <typename V> bool VisitUpdateComputeResources(V& visitor, ComputeResourcesArgs& args)
{
    uint32_t count = 0;
    if (!VisitGroupCount(visitor, args.first[0], count))
        return false;
    for (std::vector<uint32_t>& array : args.first)
        if (!VisitResourceArray(visitor, array, count))
            return false;

    if (!VisitGroupCount(visitor, args.second[0], count))
        return false;
    for (std::vector<uint32_t>& array : args.second)
        if (!VisitResourceArray(visitor, array, count))
            return false;

    if (!VisitGroupCount(visitor, args.third[0], count))
        return false;
    for (std::vector<uint32_t>& array : args.third)
        if (!VisitResourceArray(visitor, array, count))
            return false;
    if (!VisitResourceArray(visitor, args.thirdValues, count))
        return false;

    if (!VisitGroupCount(visitor, args.fourth[0], count))
        return false;
    for (std::vector<uint32_t>& array : args.fourth)
        if (!VisitResourceArray(visitor, array, count))
            return false;
    return VisitResourceArray(visitor, args.fourthBytes, count) && VisitResourceArray(visitor, args.fourthLast, count) &&
           VisitResourceArray(visitor, args.fourthValues, count);
}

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
