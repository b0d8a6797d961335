#pragma once
// Ray, sphere-sweep and box-overlap tests against one placed shape.
#include <cstdint>
#include "Platform/PhysicsKit/WorldShape.h"

namespace physx
{
struct QueryHit
{
    float distance = 0;
    PxVec3 position, normal;
    uint32_t faceIndex = 0xffffffffu;
    float u = 0, v = 0;
};

namespace GeometryQueries
{
// A ray that starts inside a solid shape hits it at distance 0 with the normal against the ray.
// Meshes are hit from the front only, unless bothSides or the mesh is double-sided.
bool Raycast(const WorldShape& shape, const PxVec3& origin, const PxVec3& dir, float maxDistance, bool bothSides,
             QueryHit& hit);
// A sphere that starts overlapping hits at distance 0; with mtd the distance is minus the depth and
// the normal the way out.
bool SweepSphere(const WorldShape& shape, const PxVec3& center, float radius, const PxVec3& dir, float maxDistance,
                 bool mtd, QueryHit& hit);
bool OverlapBox(const WorldShape& shape, const WorldShape& box);
}
}
