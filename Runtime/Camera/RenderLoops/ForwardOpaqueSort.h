#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Math/Lanes4.h"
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
// (a caller that reads them anyway) with rowBits gathered over all of them; null, the sort reads
// them itself.
struct OpaqueSortRowBits;
void SortOpaqueItemsByKey(ForwardShaderRenderLoop& loop, bool distanceSort, const uint32_t* rows = nullptr,
                          const OpaqueSortRowBits* rowBits = nullptr);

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

// The bits of the rows filled so far, as three vectors per row word group: those set in any row and
// those set in every row. Bits set in some rows and clear in others are the ones that order anything.
struct OpaqueSortRowBits
{
    Lane4u any[3];
    Lane4u all[3];
    OpaqueSortRowBits()
    {
        for (int32_t i = 0; i < 3; ++i)
        {
            any[i] = Lane4Splat(0u);
            all[i] = Lane4Splat(~0u);
        }
    }
};

// The words an entry gives all of its items (the item's own are left at 0), stored whole and gathered
// into bits. Inline: the loop that reads the entries fills a row for each. The words are built in
// registers: read back from the row, four single stores would not forward to one vector load.
inline void FillOpaqueSortRow(const DrawListEntry& entry, const RenderNode& node, bool distanceSort, uint32_t* row,
                              OpaqueSortRowBits& bits)
{
    static_assert(kOpaqueSortRowWords == 12, "a row is three vectors");
    const bool staticBatched = node.staticBatchSubMeshCount != 0;
    const int32_t shaderID = entry.shader != nullptr ? entry.shader->GetInstanceID() : 0;
    const Lane4u words0 = {static_cast<uint32_t>(entry.sortingValue),
                           static_cast<uint16_t>(entry.renderQueue) ^ 0x8000u, 0u,
                           distanceSort ? DistanceKeyTopByte(entry.distanceKey) : 0u};
    const Lane4u words1 = {staticBatched ? 0u : 1u, staticBatched ? entry.materialSortKey : GetRenderNodeLightmapWord(node),
                           (staticBatched ? node.batchKey : static_cast<uint32_t>(shaderID)) ^ 0x80000000u,
                           staticBatched ? node.staticBatchFirstSubMesh : entry.materialSortKey};
    const Lane4u words2 = {0u, ~entry.instancingKey, ~OpaqueSortAscendingFloatBits(entry.distanceKey),
                           0xFFFFu - node.canvasBatchOrder};
    static_assert(kOpaqueRowNotStatic == 4 && kOpaqueRowPassIndex == 8, "the vectors follow the row words");
    Lane4Store(row, words0);
    Lane4Store(row + 4, words1);
    Lane4Store(row + 8, words2);
    bits.any[0] |= words0;
    bits.any[1] |= words1;
    bits.any[2] |= words2;
    bits.all[0] &= words0;
    bits.all[1] &= words1;
    bits.all[2] &= words2;
}
