#pragma once
#include <cstdint>
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Camera/RendererEntry.h"
#include "Runtime/Geometry/AABB.h"

// Four planes stored transposed, for testing them at once: the x of the four normals, the y, the z,
// then the four distances.
struct PlaneGroup
{
    float x[4];
    float y[4];
    float z[4];
    float d[4];
};

// The active LOD mask and fade of every group slot, per LOD data set: masks[dataSet][groupIndex].
struct LODOutput
{
    const uint8_t* const* masks;
    uint32_t dataSetCount;
    const float* const* fades; // null: no fades
};

// Touching boxes do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// Touching boxes intersect.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
// True when count <= 0; false as soon as the box lies wholly on the negative side of one plane.
bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int32_t count);
// ceil(count / 4) groups, the last filled up with the last plane; returns count rounded up to 4.
int32_t TransposePlanes(const Plane* planes, int32_t count, PlaneGroup* groups);
bool IntersectAABBPlaneGroups(const AABB& box, const PlaneGroup* groups, int32_t planeCount);
// False as soon as the sphere lies wholly on the negative side of one plane (touching is visible).
// The cube-face orientation table (+X, -X, +Y, -Y, +Z, -Z) as cube maps lay their faces out: right,
// up and forward (the negated face direction) of each face; faces outside 0..5 are clamped.
void GetCubeFaceBasis(int32_t face, Vector3f& right, Vector3f& up, Vector3f& forward);
bool IntersectSpherePlaneGroups(const Vector3f& centre, float radius, const PlaneGroup* groups, int32_t planeCount);

bool IsEntryVisibleByMasks(const RendererEntry& entry, const CullingParameters& parameters, const LODOutput* lod);
// Writes into indices the kept entries of [first, end) in increasing order and returns their count:
// the masks, the per-layer distance of the parameters' mode, then the planes. Without planes (or with
// an unknown layer mode) nothing is written.
int32_t CullEntryRangeByPlanes(int32_t* indices, const CullingParameters& parameters, const LODOutput* lod,
                               const RendererEntry* entries, const AABB* bounds, int32_t first, int32_t end);
