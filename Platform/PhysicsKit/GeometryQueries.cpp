/*
 * Answers raycasts, sphere sweeps and box overlaps against a single placed shape. Raycasts solve
 * each shape kind directly, sweeps need only the distance from Closest, and box overlaps use
 * closest points for round shapes and separating axes for flat-sided ones. Ray and sweep
 * directions must have unit length, because the travel parameter t is returned as a distance.
 * Meshes are walked triangle by triangle without a tree, so cost grows with the triangle count.
 * Nothing is kept between calls, and hit is meaningful only when a query returns true.
 */
#include "Platform/PhysicsKit/GeometryQueries.h"
#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/PxTriangleMesh.h"

namespace physx
{
namespace GeometryQueries
{
namespace
{
// Solves t*t + 2*b*t + q = 0, which assumes a unit d. From (-5,0,0) along +x towards a unit sphere
// at the origin, b = -5, q = 24 and disc = 1, so t = 4.
bool RaySphere(const PxVec3& o, const PxVec3& d, const PxVec3& c, float r, float& t)
{
    const PxVec3 m = o - c;
    const float b = m.dot(d), q = m.dot(m) - r * r;
    // The origin is outside and the centre lies behind it, so the ray can only move away.
    if (q > 0 && b > 0)
        return false;
    const float disc = b * b - q;
    if (disc < 0)
        return false;
    // An origin inside the sphere makes the nearer root negative; it becomes 0, which callers read
    // as a start in contact.
    t = std::max(-b - std::sqrt(disc), 0.0f);
    return true;
}

// Tests the side wall only, by removing the axis part from the ray and solving a circle in the
// remaining plane. The end caps are left to the caller's sphere tests.
bool RayCylinder(const PxVec3& o, const PxVec3& d, const PxVec3& p0, const PxVec3& p1, float r, float& t)
{
    const PxVec3 axis = p1 - p0;
    const float length = axis.magnitude();
    if (length < 1e-9f)
        return false;
    const PxVec3 u = axis * (1.0f / length);
    const PxVec3 m = o - p0;
    const PxVec3 dPerp = d - u * d.dot(u), mPerp = m - u * m.dot(u);
    const float a = dPerp.dot(dPerp), b = mPerp.dot(dPerp), c = mPerp.dot(mPerp) - r * r;
    // A ray parallel to the axis never crosses the wall from outside; it can enter only through an
    // end.
    if (a < 1e-12f)
        return false;
    const float disc = b * b - a * c;
    if (disc < 0)
        return false;
    t = (-b - std::sqrt(disc)) / a;
    if (t < 0)
        return false;
    const float along = (m + d * t).dot(u);
    return along >= 0 && along <= length;
}

// Moller-Trumbore test. u and v are the weights of b and c, so the hit is a + e1 * u + e2 * v. The
// sign of det is ignored, so both sides count and the caller decides about back faces.
bool RayTriangle(const PxVec3& o, const PxVec3& d, const PxVec3& a, const PxVec3& b, const PxVec3& c, float& t,
                 float& u, float& v)
{
    const PxVec3 e1 = b - a, e2 = c - a, p = d.cross(e2);
    const float det = e1.dot(p);
    if (std::fabs(det) < 1e-12f)
        return false;
    const float inv = 1.0f / det;
    const PxVec3 s = o - a;
    u = s.dot(p) * inv;
    if (u < 0 || u > 1)
        return false;
    const PxVec3 q = s.cross(e1);
    v = d.dot(q) * inv;
    if (v < 0 || u + v > 1)
        return false;
    t = e2.dot(q) * inv;
    return t >= 0;
}

SurfacePoint Closest(const WorldShape& shape, const PxVec3& p)
{
    if (shape.kind() != WorldShape::kMesh)
        return shape.closest(p);
    // A mesh has no inside here: its separation is a plain distance and never negative. Without
    // triangles the 1e30 start value is returned.
    SurfacePoint best{1e30f, PxVec3(0, 1, 0), p};
    for (uint32_t t = 0; shape.mesh && t < shape.mesh->getNbTriangles(); ++t)
    {
        PxVec3 a, b, c;
        shape.meshTriangle(t, a, b, c);
        const PxVec3 q = Geometry::ClosestOnTriangle(p, a, b, c);
        const float distance = (p - q).magnitude();
        if (distance < best.separation)
        {
            // A point on the triangle gives no direction to normalize, so the face normal takes
            // over.
            const PxVec3 n = distance > 1e-9f ? (p - q) * (1.0f / distance) : (b - a).cross(c - a).getNormalized();
            best = {distance, n, q};
        }
    }
    return best;
}

void Project(const std::vector<PxVec3>& points, const PxVec3& axis, float& lo, float& hi)
{
    lo = 1e30f, hi = -1e30f;
    for (const PxVec3& p : points)
    {
        const float x = p.dot(axis);
        lo = std::min(lo, x), hi = std::max(hi, x);
    }
}

// One axis with disjoint intervals proves the sets apart. Intervals that merely touch count as
// overlapping, and near-zero axes, such as those from parallel edges, are skipped because they
// separate nothing.
bool Separated(const std::vector<PxVec3>& a, const std::vector<PxVec3>& b, const std::vector<PxVec3>& axes)
{
    for (const PxVec3& axis : axes)
    {
        if (axis.magnitudeSquared() < 1e-10f)
            continue;
        float aLo, aHi, bLo, bHi;
        Project(a, axis, aLo, aHi);
        Project(b, axis, bLo, bHi);
        if (aHi < bLo || bHi < aLo)
            return true;
    }
    return false;
}

// Two convex sets are disjoint only if a face normal of either, or a cross product of one edge
// from each, separates them. Leaving out the edge pairs would report overlap for shapes that pass
// each other edge to edge.
bool ConvexPointsOverlap(const std::vector<PxVec3>& a, const std::vector<PxVec3>& aNormals,
                         const std::vector<PxVec3>& aEdges, const WorldShape& box)
{
    std::vector<PxVec3> axes = aNormals;
    for (const WorldPlane& plane : box.planes)
        axes.push_back(plane.n);
    for (const PxVec3& e : aEdges)
        for (const PxVec3& f : box.edgeDirections)
            axes.push_back(e.cross(f).getNormalized());
    return !Separated(a, box.vertices, axes);
}
}

bool Raycast(const WorldShape& shape, const PxVec3& o, const PxVec3& d, float maxDistance, bool bothSides,
             QueryHit& hit)
{
    float t = 0;
    switch (shape.kind())
    {
    case WorldShape::kSphere:
        if (!RaySphere(o, d, shape.p0, shape.radius, t) || t > maxDistance)
            return false;
        hit.distance = t;
        hit.position = o + d * t;
        // At t = 0 the origin may lie anywhere inside, even at the centre, so the normal points
        // back along the ray.
        hit.normal = t > 0 ? (hit.position - shape.p0).getNormalized() : -d;
        return true;
    case WorldShape::kCapsule:
    {
        // Must come first: the cap and wall tests below look for entry points, which exist only
        // for an origin outside the capsule.
        if (shape.closest(o).separation <= 0)
        {
            hit = {0, o, -d};
            return true;
        }
        // The capsule is the union of two spheres and a cylinder, so its entry is the earliest
        // entry into any of them.
        float best = 1e30f, candidate = 0;
        if (RaySphere(o, d, shape.p0, shape.radius, candidate))
            best = std::min(best, candidate);
        if (RaySphere(o, d, shape.p1, shape.radius, candidate))
            best = std::min(best, candidate);
        if (RayCylinder(o, d, shape.p0, shape.p1, shape.radius, candidate))
            best = std::min(best, candidate);
        if (best > maxDistance)
            return false;
        hit.distance = best;
        hit.position = o + d * best;
        hit.normal = shape.closest(hit.position).normal;
        return true;
    }
    case WorldShape::kConvex:
    {
        // Clips the ray to the interval inside all planes. For a box from x = 1 to 2 and a ray
        // from the origin along +x, the near face sets enter to 1 and the far face sets leave to
        // 2, so the hit is at 1. An origin inside keeps enter at 0 and the reversed direction as
        // normal, and starting leave at maxDistance rejects hits out of range.
        float enter = 0, leave = maxDistance;
        PxVec3 normal = -d;
        for (const WorldPlane& plane : shape.planes)
        {
            const float denominator = plane.n.dot(d), distance = plane.n.dot(o) + plane.d;
            if (std::fabs(denominator) < 1e-12f)
            {
                // The ray runs parallel to this plane, so if it starts in front it stays outside.
                if (distance > 0)
                    return false;
                continue;
            }
            const float at = -distance / denominator;
            if (denominator < 0)
            {
                if (at > enter)
                    enter = at, normal = plane.n;
            }
            else
                leave = std::min(leave, at);
            if (enter > leave)
                return false;
        }
        // With no planes nothing clips the ray, and without this test it would count as a hit at
        // 0.
        if (shape.planes.empty())
            return false;
        hit.distance = enter;
        hit.position = o + d * enter;
        hit.normal = normal;
        return true;
    }
    case WorldShape::kMesh:
    {
        bool found = false;
        const bool twoSided = bothSides || shape.doubleSided;
        for (uint32_t i = 0; shape.mesh && i < shape.mesh->getNbTriangles(); ++i)
        {
            PxVec3 a, b, c;
            shape.meshTriangle(i, a, b, c);
            float u = 0, v = 0;
            if (!RayTriangle(o, d, a, b, c, t, u, v) || t > maxDistance || (found && t >= hit.distance))
                continue;
            const PxVec3 n = (b - a).cross(c - a).getNormalized();
            const bool front = n.dot(d) < 0;
            // Back faces are dropped before found is set, so a culled triangle cannot hide a
            // visible one behind it.
            if (!front && !twoSided)
                continue;
            found = true;
            // The reported normal faces the ray, also when a two-sided triangle is struck from
            // behind. On equal distances the lower triangle index wins.
            hit = {t, o + d * t, front ? n : -n, i, u, v};
        }
        return found;
    }
    }
    return false;
}

bool SweepSphere(const WorldShape& shape, const PxVec3& center, float radius, const PxVec3& dir, float maxDistance,
                 bool mtd, QueryHit& hit)
{
    SurfacePoint at = Closest(shape, center);
    if (at.separation - radius <= 0)
    {
        // With mtd, an initial overlap reports the penetration as a negative distance along with
        // the surface normal; otherwise the distance is 0 and the normal opposes the sweep.
        hit = mtd ? QueryHit{at.separation - radius, at.point, at.normal} : QueryHit{0, center, -dir};
        return true;
    }
    // Conservative advancement: the gap never shrinks faster than the distance travelled.
    float t = 0;
    // Moving by the current gap cannot pass the first touch. Heading straight at a wall 3 away
    // arrives in one step; at 60 degrees to its normal each step closes half the gap, 3 then 1.5
    // then 0.75. The cap bounds slow, grazing approaches, and reaching it reports no hit.
    for (int step = 0; step < 128; ++step)
    {
        const float gap = at.separation - radius;
        if (gap < 1e-5f)
        {
            hit = {t, at.point, at.normal};
            return true;
        }
        t += gap;
        if (t > maxDistance)
            return false;
        at = Closest(shape, center + dir * t);
    }
    return false;
}

bool OverlapBox(const WorldShape& shape, const WorldShape& box)
{
    if (!shape.bounds().intersects(box.bounds()))
        return false;
    switch (shape.kind())
    {
    case WorldShape::kSphere: return box.closest(shape.p0).separation <= shape.radius;
    case WorldShape::kCapsule:
    {
        // The distance to a convex set along a segment is convex: golden-section search.
        float lo = 0, hi = 1;
        auto gap = [&](float s) { return box.closest(shape.p0 + (shape.p1 - shape.p0) * s).separation; };
        for (int i = 0; i < 40; ++i)
        {
            // Each round keeps about 0.618 of the interval, so 40 rounds narrow it to roughly 4e-9
            // of the segment.
            const float m1 = lo + (hi - lo) * 0.382f, m2 = lo + (hi - lo) * 0.618f;
            if (gap(m1) < gap(m2))
                hi = m2;
            else
                lo = m1;
        }
        // The ends are tested as well, because the search only approaches a minimum that lies at
        // an end.
        return std::min({gap(0), gap(1), gap((lo + hi) * 0.5f)}) <= shape.radius;
    }
    case WorldShape::kConvex:
    {
        std::vector<PxVec3> normals;
        for (const WorldPlane& plane : shape.planes)
            normals.push_back(plane.n);
        return ConvexPointsOverlap(shape.vertices, normals, shape.edgeDirections, box);
    }
    case WorldShape::kMesh:
        for (uint32_t i = 0; shape.mesh && i < shape.mesh->getNbTriangles(); ++i)
        {
            PxVec3 a, b, c;
            shape.meshTriangle(i, a, b, c);
            const std::vector<PxVec3> corners = {a, b, c};
            // A triangle is treated as a flat convex with one normal and three edges. Only the
            // surface counts, so a box enclosed by a mesh without touching a triangle does not
            // overlap it.
            if (ConvexPointsOverlap(corners, {(b - a).cross(c - a).getNormalized()},
                                    {(b - a).getNormalized(), (c - b).getNormalized(), (a - c).getNormalized()}, box))
                return true;
        }
        return false;
    }
    return false;
}
}
}
