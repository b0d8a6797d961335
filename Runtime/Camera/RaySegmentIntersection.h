#pragma once
#include <cstdint>
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

// Rays are an origin and a direction that need not be of unit length; t is measured in units of the
// direction. Near-parallel cases (|denominator| <= 1e-6) count as no hit.

// t is written whenever the ray is not parallel to the plane; true when t > 0.
bool IntersectRayPlane(const Vector3f& origin, const Vector3f& direction, const Plane& plane, float& t);
// Only planes that face the ray (direction . normal < 0) are hit.
bool IntersectRayPlaneFrontFace(const Vector3f& origin, const Vector3f& direction, const Plane& plane, float& t);
// The nearest front-facing plane hit, the first of equal distances; -1 with index -1 when none is hit.
float RaycastNearestPlane(const Vector3f& origin, const Vector3f& direction, const Plane* planes, int32_t count,
                          int32_t& index);
// The crossing of the segment [a, b] with the plane, ends included.
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& point);
// The crossing of the line through q0, q1 with the segment [p0, p1] (a little slack at its ends); only
// the first segment's parameter is bounded.
bool IntersectSegments2D(const Vector2f& p0, const Vector2f& p1, const Vector2f& q0, const Vector2f& q1,
                         Vector2f& point);
// Either face of the triangle; hits behind the origin do not count.
bool IntersectRayTriangle(const Vector3f& origin, const Vector3f& direction, const Vector3f& v0, const Vector3f& v1,
                          const Vector3f& v2, float& t);
bool IntersectRayTriangle(const Vector3f& origin, const Vector3f& direction, const Vector3f& v0, const Vector3f& v1,
                          const Vector3f& v2);
