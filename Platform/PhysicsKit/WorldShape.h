#pragma once
// A shape placed in the world for one step or one query: its geometry in world coordinates, in the
// form the contact and query routines take (sphere, segment with radius, convex with planes and
// surface triangles, or a posed triangle mesh).
#include <vector>
#include "Platform/PhysicsKit/PxGeometry.h"

namespace physx
{
class PxShape;
class PxTriangleMesh;

struct WorldPlane
{
    PxVec3 n;
    float d;  // n.x + d = 0 on the plane, positive outside
};

struct SurfacePoint
{
    float separation;  // signed distance, negative inside
    PxVec3 normal;     // outward from the shape
    PxVec3 point;      // on the shape's surface
};

class WorldShape
{
public:
    enum Kind
    {
        kSphere,
        kCapsule,
        kConvex,
        kMesh,
    };

    WorldShape(const PxShape& shape, const PxTransform& actorPose);
    WorldShape(const PxGeometryHolder& geometry, const PxTransform& pose);

    Kind kind() const { return m_Kind; }
    const PxBounds3& bounds() const { return m_Bounds; }
    const PxShape* shape() const { return m_Shape; }
    const PxTransform& pose() const { return m_Pose; }
    // Sphere: centre and radius; capsule: the segment and radius.
    PxVec3 p0, p1;
    float radius = 0;
    // Convex: vertices, planes and surface triangles.
    std::vector<PxVec3> vertices;
    std::vector<WorldPlane> planes;
    std::vector<std::vector<uint32_t>> faces;  // vertex loop of each plane
    std::vector<uint32_t> triangles;
    std::vector<PxVec3> edgeDirections;
    // Mesh: the kit mesh, per-axis scale and whether both sides count.
    const PxTriangleMesh* mesh = nullptr;
    PxVec3 scale{1, 1, 1};
    bool doubleSided = false;

    // Closest surface point to p; convex kinds only (sphere and capsule included).
    SurfacePoint closest(const PxVec3& p) const;
    // World vertices of mesh triangle t.
    void meshTriangle(uint32_t t, PxVec3& a, PxVec3& b, PxVec3& c) const;

private:
    void build(const PxGeometryHolder& geometry);
    void buildConvex(const std::vector<PxVec3>& local, const std::vector<std::vector<uint32_t>>& polygons);

    Kind m_Kind = kSphere;
    const PxShape* m_Shape = nullptr;
    PxTransform m_Pose;
    PxBounds3 m_Bounds;
};

namespace Geometry
{
PxVec3 ClosestOnSegment(const PxVec3& p, const PxVec3& a, const PxVec3& b);
PxVec3 ClosestOnTriangle(const PxVec3& p, const PxVec3& a, const PxVec3& b, const PxVec3& c);
void ClosestSegmentSegment(const PxVec3& p0, const PxVec3& p1, const PxVec3& q0, const PxVec3& q1, PxVec3& onP,
                           PxVec3& onQ);
}
}
