/*
 * Derives a hull's bounds, surface triangles, volume and centroid once, at construction, and
 * deletes the mesh when its last reference is released.
 */
#include "Platform/PhysicsKit/PxConvexMesh.h"

namespace physx
{
PxConvexMesh::PxConvexMesh(std::vector<PxVec3> vertices, std::vector<PxHullPolygon> polygons)
    : m_Vertices(std::move(vertices)), m_Polygons(std::move(polygons))
{
    for (const PxVec3& v : m_Vertices)
        m_Bounds.include(v);
    for (const PxHullPolygon& polygon : m_Polygons)
        for (size_t i = 1; i + 1 < polygon.indices.size(); ++i)
            m_Surface.insert(m_Surface.end(), {polygon.indices[0], polygon.indices[i], polygon.indices[i + 1]});
    // Volume and centroid from tetrahedra against an inner point.
    const PxVec3 inner = m_Bounds.getCenter();
    PxVec3 weighted;
    for (size_t t = 0; t + 2 < m_Surface.size(); t += 3)
    {
        const PxVec3 a = m_Vertices[m_Surface[t]] - inner, b = m_Vertices[m_Surface[t + 1]] - inner,
                     c = m_Vertices[m_Surface[t + 2]] - inner;
        // Signed volume of the tetrahedron from inner to this triangle: corners one unit along x,
        // y and z from inner give 1/6.
        const float volume = a.dot(b.cross(c)) / 6.0f;
        m_Volume += volume;
        weighted += (a + b + c) * (volume * 0.25f);
    }
    // A hull without positive volume takes its bounds' centre, which avoids dividing by zero.
    m_Centroid = m_Volume > 0 ? inner + weighted * (1.0f / m_Volume) : inner;
}

void PxConvexMesh::release()
{
    if (--m_References == 0)
        delete this;
}
}
