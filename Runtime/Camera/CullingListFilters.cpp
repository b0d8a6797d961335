/*
 * Narrows renderer entries to index lists by masks, LOD, layer distance, frustum planes and
 * occlusion. Most list filters share one in-place compaction helper and differ only in the test
 * they pass to it. A list is first filled from a range of entries and then passed through further
 * filters, while CullEntryRangeByPlanes does masks, distance and planes in one pass over a range.
 * Indices address the entry and bounds arrays alike, so both must be in the same order.
 */
#include "Runtime/Camera/CullingListFilters.h"
#include "Runtime/Camera/CullingGeometry.h"

namespace
{
bool IsShadowsOnly(const RendererEntry& entry)
{
    return entry.GetShadowCastingMode() == RendererEntry::kShadowsOnly;
}

// Plane mode keeps plane distances per layer; the normal is the far plane's.
bool IsInsideLayerPlane(const AABB& box, const CullingParameters& parameters, int32_t layer)
{
    const Plane plane = {parameters.cullingPlanes[kPlaneFrustumFar].normal, parameters.layerCullDistances[layer]};
    return IntersectAABBPlanes(box, &plane, 1);
}

// Keeps the listed indices for which keep(index) holds, in order.
template <class Keep> void FilterList(VisibleIndexList& list, Keep keep)
{
    // The write position never passes the read position, so compacting in place loses no unread
    // index. For example, {4, 7, 9} with 7 rejected becomes {4, 9} and size 2; the slots past size
    // keep stale values.
    int32_t kept = 0;
    for (int32_t i = 0; i < list.size; ++i)
    {
        const int32_t index = list.indices[i];
        if (keep(index))
            list.indices[kept++] = index;
    }
    list.size = kept;
}
} // namespace

bool IsEntryVisibleByMasks(const RendererEntry& entry, const CullingParameters& parameters, const LODOutput* lod)
{
    // Masking the layer with 31 keeps the shift within the 32 bits of cullingMask and the later
    // index within layerCullDistances.
    if ((parameters.cullingMask & (1u << (entry.layer & 31))) == 0)
        return false;
    if ((entry.sceneCullingMask & parameters.sceneCullingMask) == 0)
        return false;
    if (entry.renderer == nullptr || (entry.packed & RendererEntry::kRemovalPending) != 0)
        return false;
    // Group index 0 stands for no LOD group, so such entries pass without any LOD data.
    const uint32_t group = entry.GetLODGroupIndex();
    if (group == 0)
        return true;
    // Without a LOD selection for the entry's data set no level is active.
    if (lod == nullptr || entry.lodDataSet >= lod->dataSetCount || lod->masks[entry.lodDataSet] == nullptr)
        return false;
    // An entry may belong to several levels, and one shared bit is enough: lodMask 0b011 against
    // an active mask of 0b010 passes, against 0b100 it fails.
    return (entry.lodMask & lod->masks[entry.lodDataSet][group]) != 0;
}

void CollectEntriesByMasks(const CullingParameters& parameters, const LODOutput* lod, const RendererEntry* entries,
                           int32_t first, int32_t end, VisibleIndexList& list)
{
    // Filling starts at slot 0, so earlier contents of the list are overwritten. The list needs
    // room for end - first indices, since every entry may pass.
    int32_t kept = 0;
    for (int32_t i = first; i < end; ++i)
        if (!IsShadowsOnly(entries[i]) && IsEntryVisibleByMasks(entries[i], parameters, lod))
            list.indices[kept++] = i;
    list.size = kept;
}

bool IsBeyondLayerSphereDistance(int32_t layer, const Vector3f& center, const CullingParameters& parameters)
{
    const float distance = parameters.layerCullDistances[layer];
    if (distance == 0.0f)
        return false;
    // Comparing squares avoids a square root. With a distance of 10, an offset of (6, 8, 0) gives
    // 100 and is kept, while (6, 8, 1) gives 101 and is beyond. Only the centre counts, not the
    // extent of the box.
    return SqrMagnitude(center - parameters.position) > distance * distance;
}

bool IsEntryWithinLayerDistance(const RendererEntry& entry, const AABB& bounds, const CullingParameters& parameters)
{
    const int32_t layer = entry.layer & 31;
    if (parameters.layerCull == 2)
        return !IsBeyondLayerSphereDistance(layer, bounds.center, parameters);
    // Planar mode tests the whole box against one plane, so the extent matters here, unlike in
    // spherical mode.
    if (parameters.layerCull == 1)
        return IsInsideLayerPlane(bounds, parameters, layer);
    return true;
}

void CullListByLayerDistance(const CullingParameters& parameters, const RendererEntry* entries, const AABB* bounds,
                             VisibleIndexList& list)
{
    FilterList(list, [&](int32_t i) { return IsEntryWithinLayerDistance(entries[i], bounds[i], parameters); });
}

bool IsEntryVisibleByMasksAndDistance(const RendererEntry& entry, const AABB& bounds,
                                      const CullingParameters& parameters, const LODOutput* lod)
{
    return IsEntryVisibleByMasks(entry, parameters, lod) && IsEntryWithinLayerDistance(entry, bounds, parameters);
}

void CullVisibleListByMasksAndDistance(const CullingParameters& parameters, const LODOutput* lod,
                                       const RendererEntry* entries, const AABB* bounds, VisibleIndexList& list)
{
    FilterList(list, [&](int32_t i) {
        // The shadows-only test is the sole difference from the caster variant below.
        return !IsShadowsOnly(entries[i]) && IsEntryVisibleByMasksAndDistance(entries[i], bounds[i], parameters, lod);
    });
}

void CullCasterListByMasksAndDistance(const CullingParameters& parameters, const LODOutput* lod,
                                      const RendererEntry* entries, const AABB* bounds, VisibleIndexList& list)
{
    FilterList(list,
               [&](int32_t i) { return IsEntryVisibleByMasksAndDistance(entries[i], bounds[i], parameters, lod); });
}

void CullListByPlanes(const CullingParameters& parameters, const AABB* bounds, VisibleIndexList& list)
{
    // Planes are tested in groups of four, so the count is rounded up: 10 planes need (10 + 3) / 4
    // = 3 groups. Transposing once before the loop spares repeating it for each box.
    PlaneGroup groups[(kMaxCullingPlanes + 3) / 4];
    const int32_t planeCount = parameters.cullingPlaneCount;
    TransposePlanes(parameters.cullingPlanes, planeCount, groups);
    FilterList(list, [&](int32_t i) { return IntersectAABBPlaneGroups(bounds[i], groups, planeCount); });
}

void CullListByOcclusion(const AABB* bounds, const OcclusionQuery* query, VisibleIndexList& list)
{
    if (query != nullptr && query->removeHiddenEntries != nullptr)
        query->removeHiddenEntries(query->userData, bounds, list);
}

void SplitListByDynamicOccludee(const RendererEntry* entries, VisibleIndexList& list, VisibleIndexList& second)
{
    FilterList(list, [&](int32_t i) {
        if (entries[i].dynamicOccludee != 0)
            return true;
        // The test itself appends the rejected index, which relies on FilterList calling it once
        // per index and in order. The second list must use separate storage, and what it already
        // holds stays in front.
        second.indices[second.size++] = i;
        return false;
    });
}

MinMaxAABB ComputeListBounds(const AABB* bounds, const VisibleIndexList& list)
{
    // Starting from the empty box lets the first listed bounds define the result without a special
    // case.
    MinMaxAABB box = EmptyMinMaxAABB();
    for (int32_t i = 0; i < list.size; ++i)
        EncapsulateMinMaxAABB(box, bounds[list.indices[i]]);
    return box;
}

int32_t CullEntryRangeByPlanes(int32_t* indices, const CullingParameters& parameters, const LODOutput* lod,
                               const RendererEntry* entries, const AABB* bounds, int32_t first, int32_t end)
{
    const int32_t planeCount = parameters.cullingPlaneCount;
    if (planeCount <= 0)
        return 0;
    // The mode is checked once up front, so the loop needs to tell only 1 and 2 apart; mode 0
    // skips both distance tests.
    const int32_t mode = parameters.layerCull;
    if (mode < 0 || mode > 2)
        return 0;
    PlaneGroup groups[(kMaxCullingPlanes + 3) / 4];
    TransposePlanes(parameters.cullingPlanes, planeCount, groups);
    int32_t kept = 0;
    for (int32_t i = first; i < end; ++i)
    {
        const RendererEntry& entry = entries[i];
        // Shadows-only entries are not dropped here, so a caller that wants only visible renderers
        // must filter them itself.
        if (!IsEntryVisibleByMasks(entry, parameters, lod))
            continue;
        const int32_t layer = entry.layer & 31;
        if (mode == 1 && !IsInsideLayerPlane(bounds[i], parameters, layer))
            continue;
        if (mode == 2 && IsBeyondLayerSphereDistance(layer, bounds[i].center, parameters))
            continue;
        if (!IntersectAABBPlaneGroups(bounds[i], groups, planeCount))
            continue;
        // The entry's own index is stored, not its offset from first: a range of [100, 103) that
        // loses 101 yields 100 and 102. The output needs room for end - first indices.
        indices[kept++] = i;
    }
    return kept;
}
