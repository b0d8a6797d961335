/*
 * Places a shape's geometry in world coordinates once, then answers closest-point queries from the
 * stored result. Both constructors end in build, which picks the kind and fills the fields that
 * kind uses; boxes and hulls share buildConvex. closest works from the segment and radius for
 * round shapes, and from the planes and then the triangles for convex ones. Mesh vertices stay in
 * the mesh, and meshTriangle places them on request. The pose is baked in, so a moved shape needs
 * a new WorldShape.
 */
#include "Platform/PhysicsKit/WorldShape.h"
#include <algorithm>
#include "Platform/PhysicsKit/PxConvexMesh.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Platform/PhysicsKit/PxTriangleMesh.h"

namespace physx
{
namespace Geometry
{
// A zero-length segment gives a instead of dividing by zero. With a = (0,0,0), b = (4,0,0) and p =
// (6,1,0), t = 24 / 16 = 1.5 is clamped to 1, which gives b.
PxVec3 ClosestOnSegment(const PxVec3& p, const PxVec3& a, const PxVec3& b)
{
    const PxVec3 ab = b - a;
    const float length = ab.magnitudeSquared();
    const float t = length > 0 ? std::min(std::max((p - a).dot(ab) / length, 0.0f), 1.0f) : 0.0f;
    return a + ab * t;
}

PxVec3 ClosestOnTriangle(const PxVec3& p, const PxVec3& a, const PxVec3& b, const PxVec3& c)
{
    // Voronoi regions of the triangle's vertices, edges and face.
    const PxVec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const PxVec3 bp = p - b;
    const float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    // vc, vb and va are the unnormalised barycentric weights of c, b and a. A weight of zero or
    // less puts p on or beyond the opposite edge, and the d tests beside it check that p projects
    // between that edge's ends.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const PxVec3 cp = p - c;
    const float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Face region. For a = (0,0,0), b = (1,0,0), c = (0,1,0) and p = (0.25,0.25,5), va = 0.5 and
    // vb = vc = 0.25, giving (0.25,0.25,0).
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

void ClosestSegmentSegment(const PxVec3& p0, const PxVec3& p1, const PxVec3& q0, const PxVec3& q1, PxVec3& onP,
                           PxVec3& onQ)
{
    const PxVec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    float s = 0, t = 0;
    if (a <= 1e-12f && e <= 1e-12f)
        ;
    else if (a <= 1e-12f)
        t = std::min(std::max(f / e, 0.0f), 1.0f);
    else
    {
        const float c = d1.dot(r);
        if (e <= 1e-12f)
            s = std::min(std::max(-c / a, 0.0f), 1.0f);
        else
        {
            const float b = d1.dot(d2), denominator = a * e - b * b;
            // The denominator vanishes for parallel segments, where many pairs are equally close;
            // s = 0 picks one and t follows from it.
            s = denominator > 1e-12f ? std::min(std::max((b * f - c * e) / denominator, 0.0f), 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on Q, so s has to be solved again for that end. P from
            // (0,0,0) to (2,0,0) and Q from (3,1,0) to (3,5,0) give t = -0.25, so t = 0, s = 1.5
            // clamped to 1, and the points (2,0,0) and (3,1,0).
            if (t < 0)
                t = 0, s = std::min(std::max(-c / a, 0.0f), 1.0f);
            else if (t > 1)
                t = 1, s = std::min(std::max((b - c) / a, 0.0f), 1.0f);
        }
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
}
}

WorldShape::WorldShape(const PxShape& shape, const PxTransform& actorPose)
    : m_Shape(&shape), m_Pose(actorPose * shape.getLocalPose())
{
    build(shape.getGeometry());
}

// For geometry that belongs to no PxShape: shape() stays null.
WorldShape::WorldShape(const PxGeometryHolder& geometry, const PxTransform& pose) : m_Pose(pose)
{
    build(geometry);
}

void WorldShape::build(const PxGeometryHolder& g)
{
    switch (g.type)
    {
    case PxGeometryType::eSPHERE:
        m_Kind = kSphere;
        p0 = p1 = m_Pose.p;
        radius = g.sphere.radius;
        break;
    case PxGeometryType::eCAPSULE:
        m_Kind = kCapsule;
        // A capsule's axis is its local x; halfHeight reaches the cap centres, not the tips.
        p0 = m_Pose.transform({-g.capsule.halfHeight, 0, 0});
        p1 = m_Pose.transform({g.capsule.halfHeight, 0, 0});
        radius = g.capsule.radius;
        break;
    case PxGeometryType::eBOX:
    {
        const PxVec3 h = g.box.halfExtents;
        std::vector<PxVec3> local;
        for (int i = 0; i < 8; ++i)
            local.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
        // Bits 0, 1 and 2 of a corner's index choose the +x, +y and +z side, so {1, 3, 7, 5} is
        // the +x face. Each list must go round the face in order, in either direction, as
        // buildConvex orients the normals.
        buildConvex(local, {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}});
        break;
    }
    case PxGeometryType::eCONVEXMESH:
    {
        const PxConvexMesh* hull = g.convex.convexMesh;
        std::vector<PxVec3> local;
        std::vector<std::vector<uint32_t>> polygons;
        if (hull)
        {
            for (uint32_t i = 0; i < hull->getNbVertices(); ++i)
                local.push_back(hull->getVertices()[i].multiply(g.convex.scale));
            for (uint32_t i = 0; i < hull->getNbPolygons(); ++i)
                polygons.emplace_back(hull->getPolygon(i).indices.begin(), hull->getPolygon(i).indices.end());
        }
        buildConvex(local, polygons);
        break;
    }
    case PxGeometryType::eTRIANGLEMESH:
        m_Kind = kMesh;
        mesh = g.mesh.triangleMesh;
        scale = g.mesh.scale;
        doubleSided = (g.mesh.meshFlags & eDOUBLE_SIDED) != 0;
        if (mesh)
            for (uint32_t i = 0; i < mesh->getNbVertices(); ++i)
                m_Bounds.include(m_Pose.transform(mesh->getVertices()[i].multiply(scale)));
        return;
    default:
        m_Kind = kSphere;
        radius = 0;
        break;
    }
    if (m_Kind == kSphere || m_Kind == kCapsule)
    {
        m_Bounds.include(p0);
        m_Bounds.include(p1);
        m_Bounds.fatten(radius);
    }
}

void WorldShape::buildConvex(const std::vector<PxVec3>& local, const std::vector<std::vector<uint32_t>>& polygons)
{
    m_Kind = kConvex;
    for (const PxVec3& v : local)
    {
        vertices.push_back(m_Pose.transform(v));
        m_Bounds.include(vertices.back());
    }
    PxVec3 centroid;
    for (const PxVec3& v : vertices)
        centroid += v * (1.0f / static_cast<float>(vertices.size()));
    for (const std::vector<uint32_t>& polygon : polygons)
    {
        if (polygon.size() < 3)
            continue;
        // Planes from the placed vertices, so scaling keeps them exact.
        PxVec3 n;
        // The cross products round the loop add up to the polygon's normal times twice its area,
        // so no single corner has to be well shaped. The centroid test below turns it outward
        // whatever the winding.
        for (size_t i = 0; i < polygon.size(); ++i)
            n += vertices[polygon[i]].cross(vertices[polygon[(i + 1) % polygon.size()]]);
        n = n.getNormalized();
        if (n.dot(vertices[polygon[0]] - centroid) < 0)
            n = -n;
        // The smallest d puts the plane through the polygon's outermost vertex, so rounding in a
        // slightly uneven face leaves none of its vertices clearly outside.
        float d = 1e30f;
        for (uint32_t index : polygon)
            d = std::min(d, -n.dot(vertices[index]));
        planes.push_back({n, d});
        faces.push_back(polygon);
        for (size_t i = 1; i + 1 < polygon.size(); ++i)
            triangles.insert(triangles.end(), {polygon[0], polygon[i], polygon[i + 1]});
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            const PxVec3 e = (vertices[polygon[(i + 1) % polygon.size()]] - vertices[polygon[i]]).getNormalized();
            bool known = false;
            // Opposite directions count as the same, hence fabs; 0.9999 merges those within about
            // 0.8 degrees. A box's 24 edge visits leave three directions.
            for (const PxVec3& seen : edgeDirections)
                known = known || std::fabs(seen.dot(e)) > 0.9999f;
            if (!known)
                edgeDirections.push_back(e);
        }
    }
}

SurfacePoint WorldShape::closest(const PxVec3& p) const
{
    if (m_Kind == kSphere || m_Kind == kCapsule)
    {
        const PxVec3 c = m_Kind == kSphere ? p0 : Geometry::ClosestOnSegment(p, p0, p1);
        const PxVec3 d = p - c;
        const float length = d.magnitude();
        const PxVec3 n = length > 1e-9f ? d * (1.0f / length) : PxVec3(0, 1, 0);
        return {length - radius, n, c + n * radius};
    }
    float outside = -1e30f;
    size_t face = 0;
    // The largest signed plane distance decides: if it is zero or less, p is inside every plane
    // and that face is the nearest way out. A mesh or an empty hull has no planes and reports
    // 1e30, meaning nothing near.
    for (size_t i = 0; i < planes.size(); ++i)
    {
        const float distance = planes[i].n.dot(p) + planes[i].d;
        if (distance > outside)
            outside = distance, face = i;
    }
    if (planes.empty())
        return {1e30f, PxVec3(0, 1, 0), p};
    if (outside <= 0)
        return {outside, planes[face].n, p - planes[face].n * outside};
    PxVec3 best = p;
    float bestDistance = 1e30f;
    // Outside, the plane distance can fall short of the true one near edges and corners, so the
    // surface triangles are searched.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const PxVec3 q = Geometry::ClosestOnTriangle(p, vertices[triangles[t]], vertices[triangles[t + 1]],
                                                     vertices[triangles[t + 2]]);
        const float distance = (p - q).magnitudeSquared();
        if (distance < bestDistance)
            bestDistance = distance, best = q;
    }
    const float length = std::sqrt(bestDistance);
    // With p practically on the surface the difference has no usable direction, so the face normal
    // stands in.
    const PxVec3 n = length > 1e-9f ? (p - best) * (1.0f / length) : planes[face].n;
    return {length, n, best};
}

// Needs a non-null mesh and t below its triangle count; neither is checked. The scale applies
// along the mesh's own axes, so it comes before the pose.
void WorldShape::meshTriangle(uint32_t t, PxVec3& a, PxVec3& b, PxVec3& c) const
{
    const uint32_t* index = mesh->getTriangles() + t * 3;
    a = m_Pose.transform(mesh->getVertices()[index[0]].multiply(scale));
    b = m_Pose.transform(mesh->getVertices()[index[1]].multiply(scale));
    c = m_Pose.transform(mesh->getVertices()[index[2]].multiply(scale));
}
}
