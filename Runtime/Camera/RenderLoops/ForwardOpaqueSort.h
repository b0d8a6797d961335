#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Shaders/Shader.h"

class ForwardShaderRenderLoop;
struct ForwardPassItem;

// The opaque order of the forward loop's items (a before b): sorting value, queue, first pass,
// distance byte, static batch or lightmap/shader/material, pass index, instancing key, distance,
// canvas order and entry index.
bool OpaqueItemLess(const ForwardShaderRenderLoop& loop, const ForwardPassItem& a, const ForwardPassItem& b,
                    bool distanceSort);
// Sorts the loop's items in that order through one 64-bit key per item: each field contributes only
// the bits in which the items differ, and the item's place fills the low bits. When the fields need
// more bits than the key has, runs of items whose keys tie are finished with the full comparison.
// rows: one row per entry, filled by FillOpaqueSortRow from the entries and nodes as they are now
// (a caller that reads them anyway); null, the sort reads them itself.
void SortOpaqueItemsByKey(ForwardShaderRenderLoop& loop, bool distanceSort, const uint32_t* rows = nullptr);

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

// The words an entry gives all of its items (the item's own are left at 0). Inline: the loop that
// reads the entries fills a row for each.
inline void FillOpaqueSortRow(const DrawListEntry& entry, const RenderNode& node, bool distanceSort, uint32_t* row)
{
    const bool staticBatched = node.staticBatchSubMeshCount != 0;
    const int32_t shaderID = entry.shader != nullptr ? entry.shader->GetInstanceID() : 0;
    row[kOpaqueRowSortingKey] = static_cast<uint32_t>(entry.sortingValue);
    row[kOpaqueRowQueue] = static_cast<uint16_t>(entry.renderQueue) ^ 0x8000u;
    row[kOpaqueRowLaterPass] = 0;
    row[kOpaqueRowDistanceByte] = distanceSort ? DistanceKeyTopByte(entry.distanceKey) : 0u;
    row[kOpaqueRowNotStatic] = staticBatched ? 0u : 1u;
    row[kOpaqueRowGroup0] = staticBatched ? entry.materialSortKey : GetRenderNodeLightmapWord(node);
    row[kOpaqueRowGroup1] = (staticBatched ? node.batchKey : static_cast<uint32_t>(shaderID)) ^ 0x80000000u;
    row[kOpaqueRowGroup2] = staticBatched ? node.staticBatchFirstSubMesh : entry.materialSortKey;
    row[kOpaqueRowPassIndex] = 0;
    row[kOpaqueRowInstancing] = ~entry.instancingKey;
    row[kOpaqueRowDistance] = ~OpaqueSortAscendingFloatBits(entry.distanceKey);
    row[kOpaqueRowCanvasOrder] = 0xFFFFu - node.canvasBatchOrder;
}
