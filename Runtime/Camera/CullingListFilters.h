#pragma once
#include <cstdint>
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Camera/RendererEntry.h"
#include "Runtime/Camera/VisibleIndexList.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/AABBUtility.h"

// The filters that turn renderer registry entries into visible index lists for a camera or a
// shadow-casting light. Lists are filtered in place and keep the order of what they keep; none of
// them allocates, so culling jobs may run them over disjoint lists.

// The active LOD mask and fade of every group slot, per LOD data set: masks[dataSet][groupIndex].
struct LODOutput
{
    const uint8_t* const* masks;
    uint32_t dataSetCount;
    const float* const* fades; // null: no fades
};

// The occlusion service's visibility query: removes the hidden entries of the list, order kept.
struct OcclusionQuery
{
    void (*removeHiddenEntries)(void* userData, const AABB* bounds, VisibleIndexList& list);
    void* userData;
};

bool IsEntryVisibleByMasks(const RendererEntry& entry, const CullingParameters& parameters, const LODOutput* lod);
// Writes the indices of [first, end) that pass the masks and are not shadows-only into list.
void CollectEntriesByMasks(const CullingParameters& parameters, const LODOutput* lod, const RendererEntry* entries,
                           int32_t first, int32_t end, VisibleIndexList& list);
// The parameters' per-layer distance in their layer-cull mode; true without a mode.
bool IsEntryWithinLayerDistance(const RendererEntry& entry, const AABB& bounds, const CullingParameters& parameters);
// A layer distance of 0 culls nothing.
bool IsBeyondLayerSphereDistance(int32_t layer, const Vector3f& center, const CullingParameters& parameters);
void CullListByLayerDistance(const CullingParameters& parameters, const RendererEntry* entries, const AABB* bounds,
                             VisibleIndexList& list);
bool IsEntryVisibleByMasksAndDistance(const RendererEntry& entry, const AABB& bounds,
                                      const CullingParameters& parameters, const LODOutput* lod);
// Shadows-only renderers leave a camera's visible list; they stay in a caster list.
void CullVisibleListByMasksAndDistance(const CullingParameters& parameters, const LODOutput* lod,
                                       const RendererEntry* entries, const AABB* bounds, VisibleIndexList& list);
void CullCasterListByMasksAndDistance(const CullingParameters& parameters, const LODOutput* lod,
                                      const RendererEntry* entries, const AABB* bounds, VisibleIndexList& list);
void CullListByPlanes(const CullingParameters& parameters, const AABB* bounds, VisibleIndexList& list);
// Without a query nothing is removed.
void CullListByOcclusion(const AABB* bounds, const OcclusionQuery* query, VisibleIndexList& list);
// Entries whose dynamicOccludee byte is set stay; the others move to the end of second, which must
// have room for them.
void SplitListByDynamicOccludee(const RendererEntry* entries, VisibleIndexList& list, VisibleIndexList& second);
// The union of the listed bounds; the empty box for an empty list.
MinMaxAABB ComputeListBounds(const AABB* bounds, const VisibleIndexList& list);

// Writes into indices the kept entries of [first, end) in increasing order and returns their count:
// the masks, the per-layer distance of the parameters' mode, then the planes. Without planes (or with
// an unknown layer mode) nothing is written.
int32_t CullEntryRangeByPlanes(int32_t* indices, const CullingParameters& parameters, const LODOutput* lod,
                               const RendererEntry* entries, const AABB* bounds, int32_t first, int32_t end);
