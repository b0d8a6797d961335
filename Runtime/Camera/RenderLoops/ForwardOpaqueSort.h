#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Shaders/Shader.h"

class ForwardShaderRenderLoop;
struct ForwardPassItem;

// The opaque order of the forward loop's items (a before b): sorting value, queue, first pass,
// distance byte, static batch or lightmap/shader/material, pass index, instancing key, distance,
// canvas order and entry index.
bool OpaqueItemLess(const ForwardShaderRenderLoop& loop, const ForwardPassItem& a, const ForwardPassItem& b,
                    bool distanceSort);

// The words of a sort row: the comparator's fields, most significant first, each as an unsigned word
// that ascends in the comparator's order; its last one, the entry index, is the item's rank in the
// key's low bits. Static and non-static items differ in the field before the three group words, so
// those words are only ever compared between items of one kind.
enum OpaqueSortRowWord
{
    kOpaqueRowSortingKey,
    kOpaqueRowQueue,
    kOpaqueRowLaterPass,
    kOpaqueRowDistanceByte,
    kOpaqueRowNotStatic,
    kOpaqueRowGroup0,
    kOpaqueRowGroup1,
    kOpaqueRowGroup2,
    kOpaqueRowPassIndex,
    kOpaqueRowInstancing,
    kOpaqueRowDistance,
    kOpaqueRowCanvasOrder,
    kOpaqueSortRowWords
};

// Ascends with the float; both zeros give one word, as they compare equal.
inline uint32_t OpaqueSortAscendingFloatBits(float value)
{
    const uint32_t kSignBit = 0x80000000u;
    if (value == 0.0f)
        value = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}

// The bits of the rows gathered so far, with the row words paired into 64-bit lanes (see
// GatherOpaqueSortRowBits): those set in any row and those set in every row. Bits set in some rows
// and clear in others are the ones that order anything.
typedef uint64_t OpaqueSortLanes __attribute__((vector_size(16)));
struct OpaqueSortRowBits
{
    OpaqueSortLanes any[2];
    OpaqueSortLanes all[2];
    OpaqueSortRowBits()
    {
        for (int32_t i = 0; i < 2; ++i)
        {
            any[i] = OpaqueSortLanes{0u, 0u};
            all[i] = OpaqueSortLanes{~uint64_t(0), ~uint64_t(0)};
        }
    }
    // The bits in which the rows differ, one word of kOpaqueSortRowWords per row word.
    void GetVaryingWords(uint32_t* varying) const;
};

// The node's sort fields, copied whole from the first 16 bytes of its RenderNode.
struct OpaqueSortNodeFields
{
    uint16_t staticBatchFirstSubMesh;
    uint16_t staticBatchSubMeshCount;
    uint32_t batchKey;
    uint16_t lightmapIndex;
    uint16_t realtimeLightmapIndex;
    uint16_t canvasBatchOrder;
    uint16_t lightProbeProxyVolumeIndex;
};
static_assert(sizeof(OpaqueSortNodeFields) == 16 && offsetof(RenderNode, staticBatchSubMeshCount) == 2 &&
                  offsetof(RenderNode, batchKey) == 4 && offsetof(RenderNode, lightmapIndex) == 8 &&
                  offsetof(RenderNode, realtimeLightmapIndex) == 10 && offsetof(RenderNode, canvasBatchOrder) == 12,
              "the copy mirrors the node's first 16 bytes");

// The entry's sort fields from its distance on, copied whole.
struct OpaqueSortEntryTail
{
    float distanceKey;
    float depth;
    uint32_t instancingKey;
    int32_t sortingValue;
};
static_assert(offsetof(DrawListEntry, depth) == offsetof(DrawListEntry, distanceKey) + 4 &&
                  offsetof(DrawListEntry, instancingKey) == offsetof(DrawListEntry, distanceKey) + 8 &&
                  offsetof(DrawListEntry, sortingValue) == offsetof(DrawListEntry, distanceKey) + 12,
              "the copy mirrors the entry's last sort fields");

// One word of the row an entry gives all of its items (the item's own words are 0), from the entry
// and the copies of its node's and its own last sort fields.
template <int32_t kWord>
inline uint32_t OpaqueSortRowValue(const DrawListEntry& entry, const OpaqueSortNodeFields& node,
                                   const OpaqueSortEntryTail& tail, bool distanceSort)
{
    const bool staticBatched = node.staticBatchSubMeshCount != 0;
    switch (kWord)
    {
    case kOpaqueRowSortingKey:
        return static_cast<uint32_t>(tail.sortingValue);
    case kOpaqueRowQueue:
        return static_cast<uint16_t>(entry.renderQueue) ^ 0x8000u;
    case kOpaqueRowDistanceByte:
        return distanceSort ? DistanceKeyTopByte(tail.distanceKey) : 0u;
    case kOpaqueRowNotStatic:
        return staticBatched ? 0u : 1u;
    case kOpaqueRowGroup0:
        return staticBatched ? entry.materialSortKey
                             : static_cast<uint32_t>(node.lightmapIndex) |
                                   static_cast<uint32_t>(node.realtimeLightmapIndex) << 16;
    case kOpaqueRowGroup1:
        return (staticBatched ? node.batchKey
                              : static_cast<uint32_t>(entry.shader != nullptr ? entry.shader->GetInstanceID() : 0)) ^
               0x80000000u;
    case kOpaqueRowGroup2:
        return staticBatched ? node.staticBatchFirstSubMesh : entry.materialSortKey;
    case kOpaqueRowInstancing:
        return ~tail.instancingKey;
    case kOpaqueRowDistance:
        return ~OpaqueSortAscendingFloatBits(tail.distanceKey);
    case kOpaqueRowCanvasOrder:
        return 0xFFFFu - node.canvasBatchOrder;
    default:
        return 0u;
    }
}

// Gathers the bits of one entry's row. Inline: the loop that reads the entries gathers each one. The
// words travel in pairs, so that a row is two vectors: the queue, distance byte and static flag
// share the sorting key's pair above it, the canvas order the distance's.
inline void GatherOpaqueSortRowBits(const DrawListEntry& entry, const OpaqueSortNodeFields& node,
                                    const OpaqueSortEntryTail& tail, bool distanceSort, OpaqueSortRowBits& bits)
{
    const auto pair = [](uint32_t low, uint32_t high) {
        return static_cast<uint64_t>(low) | static_cast<uint64_t>(high) << 32;
    };
    const uint32_t flags = OpaqueSortRowValue<kOpaqueRowQueue>(entry, node, tail, distanceSort) |
                           OpaqueSortRowValue<kOpaqueRowDistanceByte>(entry, node, tail, distanceSort) << 16 |
                           OpaqueSortRowValue<kOpaqueRowNotStatic>(entry, node, tail, distanceSort) << 24;
    const OpaqueSortLanes words0 = {
        pair(OpaqueSortRowValue<kOpaqueRowSortingKey>(entry, node, tail, distanceSort), flags),
        pair(OpaqueSortRowValue<kOpaqueRowGroup0>(entry, node, tail, distanceSort),
             OpaqueSortRowValue<kOpaqueRowGroup1>(entry, node, tail, distanceSort))};
    const OpaqueSortLanes words1 = {
        pair(OpaqueSortRowValue<kOpaqueRowGroup2>(entry, node, tail, distanceSort),
             OpaqueSortRowValue<kOpaqueRowInstancing>(entry, node, tail, distanceSort)),
        pair(OpaqueSortRowValue<kOpaqueRowDistance>(entry, node, tail, distanceSort),
             OpaqueSortRowValue<kOpaqueRowCanvasOrder>(entry, node, tail, distanceSort))};
    bits.any[0] |= words0;
    bits.any[1] |= words1;
    bits.all[0] &= words0;
    bits.all[1] &= words1;
}

// The bits set in any and in every entry's raw sort fields (its head, its last fields, its node's
// fields and its queue), and how many of the nodes are statically batched.
struct OpaqueSortRawBits
{
    OpaqueSortLanes headAny, headAll, tailAny, tailAll, nodeAny, nodeAll;
    uint32_t queueAny, queueAll;
    size_t staticCount;
};

inline void StartOpaqueSortRawBits(OpaqueSortRawBits& raw)
{
    raw.headAny = raw.tailAny = raw.nodeAny = OpaqueSortLanes{0u, 0u};
    raw.headAll = raw.tailAll = raw.nodeAll = OpaqueSortLanes{~uint64_t(0), ~uint64_t(0)};
    raw.queueAny = 0;
    raw.queueAll = ~0u;
    raw.staticCount = 0;
}

// What the sort reads of every entry and its node, gathered once per entry: the raw bits, and the
// copies of the node's fields and the entry's last ones that the packing reads.
struct OpaqueSortGathering
{
    OpaqueSortRawBits raw;
    OpaqueSortNodeFields* nodeFields;
    OpaqueSortEntryTail* tails;
};
// The copies take this many words of the sort memory per entry.
const size_t kOpaqueSortGatheredWordsPerEntry = 4;

// Gathers entry e's raw bits and copies. Inline: the loops that read the entries gather each one.
// The bits and the copies' arrays apart: a loop that keeps the bits in a local of its own keeps them
// in registers, where bits inside the gathering would go through memory at every entry.
inline void GatherOpaqueSortEntry(const DrawListEntry& entry, const RenderNode& node, size_t e, OpaqueSortRawBits& raw,
                                  OpaqueSortNodeFields* nodeFields, OpaqueSortEntryTail* tails)
{
    OpaqueSortLanes head, tail, fields;
    std::memcpy(&head, &entry, sizeof(head));
    std::memcpy(&tail, &entry.distanceKey, sizeof(tail));
    std::memcpy(&fields, &node, sizeof(fields));
    std::memcpy(&tails[e], &tail, sizeof(tail));
    std::memcpy(&nodeFields[e], &fields, sizeof(fields));
    raw.headAny |= head;
    raw.headAll &= head;
    raw.tailAny |= tail;
    raw.tailAll &= tail;
    raw.nodeAny |= fields;
    raw.nodeAll &= fields;
    const uint32_t queue = static_cast<uint16_t>(entry.renderQueue);
    raw.queueAny |= queue;
    raw.queueAll &= queue;
    raw.staticCount += node.staticBatchSubMeshCount != 0 ? 1u : 0u;
}

inline void GatherOpaqueSortEntry(const DrawListEntry& entry, const RenderNode& node, size_t e,
                                  OpaqueSortGathering& gathering)
{
    GatherOpaqueSortEntry(entry, node, e, gathering.raw, gathering.nodeFields, gathering.tails);
}

// Makes room for the copies at the front of the loop's sort memory and starts the bits, for a
// preparation that gathers every entry as it reads it; null copies when there is no room (the sort
// then gathers itself).
void StartOpaqueSortGathering(ForwardShaderRenderLoop& loop, OpaqueSortGathering& gathering);

// Sorts the loop's items in that order through one 64-bit key per item: each field contributes only
// the bits in which the items differ, and the item's place fills the low bits. When the fields need
// more bits than the key has, runs of items whose keys tie are finished with the full comparison.
// The entries and nodes are read once for the bits in which their row words differ (gathered: what
// StartOpaqueSortGathering and GatherOpaqueSortEntry found for every entry, or null), and again only
// for the words that differ.
void SortOpaqueItemsByKey(ForwardShaderRenderLoop& loop, bool distanceSort,
                          const OpaqueSortRawBits* gathered = nullptr);
