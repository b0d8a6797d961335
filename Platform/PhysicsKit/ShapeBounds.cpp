/*
 * Computes world-space boxes for shapes and tests rays against such boxes. The actor pose and the
 * shape's local pose are combined first, then each geometry type supplies a centre and half
 * extents along the world axes, with mesh types scaling their local bounds beforehand. The ray
 * test works on the box alone and knows nothing of the shape inside.
 */
#include "Platform/PhysicsKit/ShapeBounds.h"
#include <algorithm>
#include "Platform/PhysicsKit/PxConvexMesh.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Platform/PhysicsKit/PxTriangleMesh.h"

namespace physx
{
namespace
{
// Kept a little loose so that rays grazing a face still reach the exact test.
constexpr float kSlack = 1e-4f;

// Absolute values of the rotation matrix give the furthest reach of any corner along each world
// axis. Half extents (2, 1, 1) turned 90 degrees about z become (1, 2, 1).
PxBounds3 Oriented(const PxTransform& pose, const PxVec3& center, const PxVec3& half)
{
    const PxMat33 r = PxMat33::fromQuat(pose.q);
    const PxVec3 extents(std::fabs(r.c0.x) * half.x + std::fabs(r.c1.x) * half.y + std::fabs(r.c2.x) * half.z,
                         std::fabs(r.c0.y) * half.x + std::fabs(r.c1.y) * half.y + std::fabs(r.c2.y) * half.z,
                         std::fabs(r.c0.z) * half.x + std::fabs(r.c1.z) * half.y + std::fabs(r.c2.z) * half.z);
    return PxBounds3::centerExtents(pose.transform(center), extents);
}

PxBounds3 ScaledMesh(const PxTransform& pose, const PxBounds3& local, const PxVec3& scale)
{
    PxVec3 lo, hi;
    for (int i = 0; i < 3; ++i)
    {
        // A negative scale swaps the ends, so they are sorted again: -1 to 3 scaled by -2 gives 2
        // and -6, stored as -6 to 2. Without this the half extent would be negative.
        const float a = local.minimum[i] * scale[i];
        const float b = local.maximum[i] * scale[i];
        lo[i] = std::min(a, b);
        hi[i] = std::max(a, b);
    }
    return Oriented(pose, (lo + hi) * 0.5f, (hi - lo) * 0.5f);
}
} // namespace

PxBounds3 ShapeWorldBounds(const PxShape& shape, const PxTransform& actorPose)
{
    const PxTransform pose = actorPose * shape.getLocalPose();
    const PxGeometryHolder& geometry = shape.getGeometry();
    PxBounds3 bounds;
    switch (geometry.type)
    {
    case PxGeometryType::eSPHERE:
    {
        const float r = geometry.sphere.radius;
        bounds = PxBounds3::centerExtents(pose.p, PxVec3(r, r, r));
        break;
    }
    case PxGeometryType::eCAPSULE:
    {
        // The capsule lies along its local x axis. The box covers the rotated half segment plus
        // the radius on every side: half height 2 and radius 0.5 standing along y give extents
        // (0.5, 2.5, 0.5).
        const PxVec3 axis = pose.q.rotate(PxVec3(geometry.capsule.halfHeight, 0, 0));
        const float r = geometry.capsule.radius;
        bounds = PxBounds3::centerExtents(
            pose.p, PxVec3(std::fabs(axis.x) + r, std::fabs(axis.y) + r, std::fabs(axis.z) + r));
        break;
    }
    case PxGeometryType::eBOX:
        bounds = Oriented(pose, PxVec3(), geometry.box.halfExtents);
        break;
    case PxGeometryType::eCONVEXMESH:
        // Without a mesh the default-constructed bounds go back as they are, with no slack added.
        if (geometry.convex.convexMesh == nullptr)
            return bounds;
        bounds = ScaledMesh(pose, geometry.convex.convexMesh->getLocalBounds(), geometry.convex.scale);
        break;
    case PxGeometryType::eTRIANGLEMESH:
        if (geometry.mesh.triangleMesh == nullptr)
            return bounds;
        bounds = ScaledMesh(pose, geometry.mesh.triangleMesh->getLocalBounds(), geometry.mesh.scale);
        break;
    default:
        return bounds;
    }
    bounds.fatten(kSlack);
    return bounds;
}

// Clips the ray's interval against the box one axis at a time. Distances are in multiples of dir's
// length, and a ray that starts inside or just touches the box counts as meeting it.
bool RayMeetsBounds(const PxVec3& origin, const PxVec3& dir, float maxDistance, const PxBounds3& bounds)
{
    float enter = 0.0f, leave = maxDistance;
    for (int a = 0; a < 3; ++a)
    {
        const float o = origin[a], d = dir[a];
        const float lo = bounds.minimum[a], hi = bounds.maximum[a];
        // A ray nearly parallel to this pair of faces never crosses them, so only the origin
        // decides; this also avoids dividing by zero.
        if (std::fabs(d) < 1e-12f)
        {
            if (o < lo || o > hi)
                return false;
            continue;
        }
        const float inv = 1.0f / d;
        float t0 = (lo - o) * inv, t1 = (hi - o) * inv;
        // A negative direction reaches the high face first: from 0 along -1, faces at -4 and -2
        // give 4 and 2, swapped to 2 and 4. With maxDistance 1, enter is then 2 and leave 1, a
        // miss.
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}
}
