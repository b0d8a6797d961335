#pragma once
#include <cstdint>
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/AABBUtility.h"

// Four planes stored transposed, for testing them at once: the x of the four normals, the y, the z,
// then the four distances.
struct PlaneGroup
{
    float x[4];
    float y[4];
    float z[4];
    float d[4];
};

// Touching boxes do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// Touching boxes intersect.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
// Touching boxes intersect.
bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b);
// The overlap of the two boxes; false (out untouched) when they do not meet.
bool IntersectionMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out);
// Strict: a sphere whose surface only touches the box does not intersect it.
bool IntersectAABBSphere(const AABB& box, const Vector3f& center, float radius);
// The sphere against the renderer's local box under its world matrix, whose transform type (the
// TransformTypeBits) chooses between the exact similarity path and the oriented-box path for
// non-uniform scale. Strict, like IntersectAABBSphere.
bool IntersectTransformedAABBSphere(const AABB& localBox, const Matrix4x4f& localToWorld, uint32_t transformType,
                                    const Vector3f& center, float radius);
// The sphere swept from p1 to p2 with radius sweepRadius, against the sphere (center, radius).
bool IsSweptSphereInsideSphere(const Vector3f& p1, const Vector3f& p2, float sweepRadius, const Vector3f& center,
                               float radius);
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);

// True when count <= 0; false as soon as the box lies wholly on the negative side of one plane.
bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int32_t count);
bool IntersectAABBFrustum(const AABB& box, const Plane planes[kPlaneFrustumCount]);
// Only the planes whose bit is set in mask are tested; mask 0 tests nothing.
bool IntersectAABBPlaneMask(const AABB& box, const Plane* planes, uint32_t mask);
// ceil(count / 4) groups, the last filled up with the last plane; returns count rounded up to 4.
int32_t TransposePlanes(const Plane* planes, int32_t count, PlaneGroup* groups);
bool IntersectAABBPlaneGroups(const AABB& box, const PlaneGroup* groups, int32_t planeCount);
// False as soon as the sphere lies wholly on the negative side of one plane (touching is visible).
bool IntersectSpherePlaneGroups(const Vector3f& centre, float radius, const PlaneGroup* groups, int32_t planeCount);
// How far the point lies behind the nearest of the planes it is behind; 0 when in front of all.
float ComputeSmallestPlanePenetration(const Vector3f& point, const Plane* planes, int32_t count);

// The cube-face orientation table (+X, -X, +Y, -Y, +Z, -Z) as cube maps lay their faces out: right,
// up and forward (the negated face direction) of each face; faces outside 0..5 are clamped.
void GetCubeFaceBasis(int32_t face, Vector3f& right, Vector3f& up, Vector3f& forward);
