#include "Runtime/Camera/CullingGeometry.h"
#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Four planes at once. Lane for lane the same operations in the same order as the scalar form, so
// both give identical answers (no contraction: -ffp-contract=off).
inline bool BoxInsidePlaneGroups(const AABB& box, const PlaneGroup* groups, int32_t groupCount)
{
#if defined(__SSE2__)
    const __m128 signMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 cx = _mm_set1_ps(box.center.x), cy = _mm_set1_ps(box.center.y), cz = _mm_set1_ps(box.center.z);
    const __m128 ex = _mm_set1_ps(box.extent.x), ey = _mm_set1_ps(box.extent.y), ez = _mm_set1_ps(box.extent.z);
    for (int32_t g = 0; g < groupCount; ++g)
    {
        const PlaneGroup& group = groups[g];
        const __m128 x = _mm_loadu_ps(group.x), y = _mm_loadu_ps(group.y), z = _mm_loadu_ps(group.z);
        const __m128 distance = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, cx), _mm_mul_ps(y, cy)), _mm_mul_ps(z, cz)), _mm_loadu_ps(group.d));
        const __m128 reach = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_and_ps(x, signMask), ex),
                                                   _mm_mul_ps(_mm_and_ps(y, signMask), ey)),
                                        _mm_mul_ps(_mm_and_ps(z, signMask), ez));
        if (_mm_movemask_ps(_mm_cmplt_ps(_mm_add_ps(distance, reach), _mm_setzero_ps())) != 0)
            return false;
    }
    return true;
#else
    for (int32_t g = 0; g < groupCount; ++g)
    {
        const PlaneGroup& group = groups[g];
        for (int k = 0; k < 4; ++k)
        {
            const float distance = group.x[k] * box.center.x + group.y[k] * box.center.y + group.z[k] * box.center.z +
                                   group.d[k];
            const float reach = std::fabs(group.x[k]) * box.extent.x + std::fabs(group.y[k]) * box.extent.y +
                                std::fabs(group.z[k]) * box.extent.z;
            if (distance + reach < 0.0f)
                return false;
        }
    }
    return true;
#endif
}

bool IsOutsidePlane(const AABB& box, const Plane& plane)
{
    const Vector3f& n = plane.normal;
    const float reach = std::fabs(n.x) * box.extent.x + std::fabs(n.y) * box.extent.y + std::fabs(n.z) * box.extent.z;
    return Dot(n, box.center) + plane.distance + reach < 0.0f;
}

bool IsOutsideLayerPlane(const AABB& box, const CullingParameters& parameters, int32_t layer)
{
    // Plane mode stores plane distances per layer; the normal is the far plane's.
    const Plane plane = {parameters.cullingPlanes[kPlaneFrustumFar].normal, parameters.layerCullDistances[layer]};
    return IsOutsidePlane(box, plane);
}

bool IsBeyondLayerSphereDistance(int32_t layer, const Vector3f& center, const CullingParameters& parameters)
{
    const float distance = parameters.layerCullDistances[layer];
    if (distance == 0.0f)
        return false;
    return SqrMagnitude(center - parameters.position) > distance * distance;
}
} // namespace

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(b.center[i] - a.center[i]) < a.extent[i] + b.extent[i]))
            return false;
    return true;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(b.center[i] - a.center[i]) <= a.extent[i] + b.extent[i]))
            return false;
    return true;
}

bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (IsOutsidePlane(box, planes[i]))
            return false;
    return true;
}

int32_t TransposePlanes(const Plane* planes, int32_t count, PlaneGroup* groups)
{
    if (count <= 0)
        return 0;
    const int32_t padded = (count + 3) & ~3;
    for (int32_t i = 0; i < padded; ++i)
    {
        // Repeating the last plane changes no result.
        const Plane& plane = planes[i < count ? i : count - 1];
        PlaneGroup& group = groups[i / 4];
        group.x[i % 4] = plane.normal.x;
        group.y[i % 4] = plane.normal.y;
        group.z[i % 4] = plane.normal.z;
        group.d[i % 4] = plane.distance;
    }
    return padded;
}

bool IntersectAABBPlaneGroups(const AABB& box, const PlaneGroup* groups, int32_t planeCount)
{
    return BoxInsidePlaneGroups(box, groups, (planeCount + 3) / 4);
}

bool IntersectSpherePlaneGroups(const Vector3f& centre, float radius, const PlaneGroup* groups, int32_t planeCount)
{
    for (int32_t g = 0; g < (planeCount + 3) / 4; ++g)
    {
        const PlaneGroup& group = groups[g];
        for (int k = 0; k < 4; ++k)
        {
            const float distance = group.x[k] * centre.x + group.y[k] * centre.y + group.z[k] * centre.z + group.d[k];
            if (distance < -radius)
                return false;
        }
    }
    return true;
}

bool IsEntryVisibleByMasks(const RendererEntry& entry, const CullingParameters& parameters, const LODOutput* lod)
{
    if ((parameters.cullingMask & (1u << (entry.layer & 31))) == 0)
        return false;
    if ((entry.sceneCullingMask & parameters.sceneCullingMask) == 0)
        return false;
    if (entry.renderer == nullptr || (entry.packed & RendererEntry::kRemovalPending) != 0)
        return false;
    const uint32_t group = entry.GetLODGroupIndex();
    if (group == 0)
        return true;
    // Without a LOD selection for the entry's data set no level is active.
    if (lod == nullptr || entry.lodDataSet >= lod->dataSetCount || lod->masks[entry.lodDataSet] == nullptr)
        return false;
    return (entry.lodMask & lod->masks[entry.lodDataSet][group]) != 0;
}

int32_t CullEntryRangeByPlanes(int32_t* indices, const CullingParameters& parameters, const LODOutput* lod,
                               const RendererEntry* entries, const AABB* bounds, int32_t first, int32_t end)
{
    const int32_t planeCount = parameters.cullingPlaneCount;
    if (planeCount <= 0)
        return 0;
    PlaneGroup groups[(kMaxCullingPlanes + 3) / 4];
    TransposePlanes(parameters.cullingPlanes, planeCount, groups);
    const int32_t groupCount = (planeCount + 3) / 4;
    const int32_t mode = parameters.layerCull;
    if (mode < 0 || mode > 2)
        return 0;
    int32_t kept = 0;
    for (int32_t i = first; i < end; ++i)
    {
        const RendererEntry& entry = entries[i];
        if (!IsEntryVisibleByMasks(entry, parameters, lod))
            continue;
        const int32_t layer = entry.layer & 31;
        if (mode == 1 && IsOutsideLayerPlane(bounds[i], parameters, layer))
            continue;
        if (mode == 2 && IsBeyondLayerSphereDistance(layer, bounds[i].center, parameters))
            continue;
        if (!BoxInsidePlaneGroups(bounds[i], groups, groupCount))
            continue;
        indices[kept++] = i;
    }
    return kept;
}

void GetCubeFaceBasis(int32_t face, Vector3f& right, Vector3f& up, Vector3f& forward)
{
    static const Vector3f kBases[6][3] = {
        {Vector3f(0, 0, -1), Vector3f(0, -1, 0), Vector3f(-1, 0, 0)},
        {Vector3f(0, 0, 1), Vector3f(0, -1, 0), Vector3f(1, 0, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, -1)},
        {Vector3f(-1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1)},
    };
    const int32_t f = std::min(std::max(face, 0), 5);
    right = kBases[f][0];
    up = kBases[f][1];
    forward = kBases[f][2];
}
