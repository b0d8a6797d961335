#pragma once
// A cooked convex hull: at most 255 vertices and 256 polygons, each polygon a plane (outward normal
// n, n.x + d = 0 on the plane) and its vertex loop. Reference counted: shapes that use the mesh hold a
// reference; release() drops the creator's.
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PxMath.h"

namespace physx
{
struct PxHullPolygon
{
    PxVec3 normal;
    float d = 0;
    std::vector<uint8_t> indices;
};

class PxConvexMesh
{
public:
    static constexpr uint32_t kMaxVertices = 255;
    static constexpr uint32_t kMaxPolygons = 256;

    PxConvexMesh(std::vector<PxVec3> vertices, std::vector<PxHullPolygon> polygons);
    uint32_t getNbVertices() const { return static_cast<uint32_t>(m_Vertices.size()); }
    const PxVec3* getVertices() const { return m_Vertices.data(); }
    uint32_t getNbPolygons() const { return static_cast<uint32_t>(m_Polygons.size()); }
    const PxHullPolygon& getPolygon(uint32_t i) const { return m_Polygons[i]; }
    const PxBounds3& getLocalBounds() const { return m_Bounds; }
    // Fan triangles of the polygons, for closest-point and sweep tests.
    const std::vector<uint32_t>& getSurfaceTriangles() const { return m_Surface; }
    float getVolume() const { return m_Volume; }
    PxVec3 getCenterOfMass() const { return m_Centroid; }

    void acquireReference() { ++m_References; }
    void release();

private:
    ~PxConvexMesh() = default;
    std::vector<PxVec3> m_Vertices;
    std::vector<PxHullPolygon> m_Polygons;
    std::vector<uint32_t> m_Surface;
    PxBounds3 m_Bounds;
    float m_Volume = 0;
    PxVec3 m_Centroid;
    uint32_t m_References = 1;
};
}
