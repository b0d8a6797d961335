/*
 * Solves ray, segment and triangle crossings for a parameter along the first line, and turns down
 * near-parallel input before dividing. A plane holds the points p where dot(normal, p) + distance
 * is 0. Directions needn't have unit length, since t counts multiples of the direction given.
 */
#include "Runtime/Camera/RaySegmentIntersection.h"
#include <cmath>

namespace
{
constexpr float kParallel = 1e-6f;

float Cross2D(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}
} // namespace

bool IntersectRayPlane(const Vector3f& origin, const Vector3f& direction, const Plane& plane, float& t)
{
    const float denominator = Dot(direction, plane.normal);
    if (std::fabs(denominator) <= kParallel)
        return false;
    // For the plane y = 2 (normal up, distance -2), a ray from height 5 with direction -1 in y
    // gives (-5 + 2) / -1 = 3. t is written even when the plane lies behind and the result is
    // false.
    t = (-Dot(plane.normal, origin) - plane.distance) / denominator;
    return t > 0.0f;
}

bool IntersectRayPlaneFrontFace(const Vector3f& origin, const Vector3f& direction, const Plane& plane, float& t)
{
    if (Dot(direction, plane.normal) > 0.0f)
        return false;
    return IntersectRayPlane(origin, direction, plane, t);
}

float RaycastNearestPlane(const Vector3f& origin, const Vector3f& direction, const Plane* planes, int32_t count,
                          int32_t& index)
{
    index = -1;
    float nearest = -1.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        float t;
        // Hits have t above 0, so the -1 returned with index -1 can't be mistaken for one; on a
        // tie the earlier plane stays.
        if (IntersectRayPlaneFrontFace(origin, direction, planes[i], t) && (index == -1 || t < nearest))
        {
            nearest = t;
            index = i;
        }
    }
    return nearest;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& point)
{
    const Vector3f ab = b - a;
    const float denominator = Dot(ab, plane.normal);
    if (std::fabs(denominator) <= kParallel)
        return false;
    const float t = (-Dot(plane.normal, a) - plane.distance) / denominator;
    // t is the fraction of the way from a to b, so a crossing at either end counts.
    if (t < 0.0f || t > 1.0f)
        return false;
    point = a + ab * t;
    return true;
}

bool IntersectSegments2D(const Vector2f& p0, const Vector2f& p1, const Vector2f& q0, const Vector2f& q1,
                         Vector2f& point)
{
    const Vector2f p = p1 - p0;
    const Vector2f q = q1 - q0;
    const float denominator = Cross2D(p, q);
    if (std::fabs(denominator) <= kParallel)
        return false;
    const float t = Cross2D(q0 - p0, q) / denominator;
    // The slack keeps a crossing exactly at a shared end from slipping through rounding.
    if (t < -1e-5f || t > 1.00001f)
        return false;
    point = p0 + p * t;
    return true;
}

bool IntersectRayTriangle(const Vector3f& origin, const Vector3f& direction, const Vector3f& v0, const Vector3f& v1,
                          const Vector3f& v2, float& t)
{
    const Vector3f e1 = v1 - v0;
    const Vector3f e2 = v2 - v0;
    const Vector3f p = Cross(direction, e2);
    // Only the size of det is tested, so triangles are hit from both sides. u and w below are the
    // weights of v1 and v2; the point is inside when neither is negative and their sum is at most
    // 1.
    const float det = Dot(e1, p);
    if (std::fabs(det) < kParallel)
        return false;
    const Vector3f toOrigin = origin - v0;
    const float u = Dot(toOrigin, p) / det;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector3f q = Cross(toOrigin, e1);
    const float w = Dot(direction, q) / det;
    if (w < 0.0f || u + w > 1.0f)
        return false;
    const float hit = Dot(e2, q) / det;
    if (hit < 0.0f)
        return false;
    // Written on a hit alone; a hit right at the origin counts here, unlike in IntersectRayPlane.
    t = hit;
    return true;
}

bool IntersectRayTriangle(const Vector3f& origin, const Vector3f& direction, const Vector3f& v0, const Vector3f& v1,
                          const Vector3f& v2)
{
    float t;
    return IntersectRayTriangle(origin, direction, v0, v1, v2, t);
}
