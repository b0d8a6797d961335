#pragma once
// A cooked triangle mesh. Cooking may drop triangles, so queries report the kit's triangle index and
// getTrianglesRemap() maps it back to the source triangle. Reference counted like convex meshes.
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PxMath.h"

namespace physx
{
class PxTriangleMesh
{
public:
    PxTriangleMesh(std::vector<PxVec3> vertices, std::vector<uint32_t> indices, std::vector<uint32_t> remap);
    uint32_t getNbVertices() const { return static_cast<uint32_t>(m_Vertices.size()); }
    const PxVec3* getVertices() const { return m_Vertices.data(); }
    uint32_t getNbTriangles() const { return static_cast<uint32_t>(m_Indices.size() / 3); }
    const uint32_t* getTriangles() const { return m_Indices.data(); }
    const uint32_t* getTrianglesRemap() const { return m_Remap.data(); }
    const PxBounds3& getLocalBounds() const { return m_Bounds; }

    void acquireReference() { ++m_References; }
    void release();

private:
    ~PxTriangleMesh() = default;
    std::vector<PxVec3> m_Vertices;
    std::vector<uint32_t> m_Indices;
    std::vector<uint32_t> m_Remap;
    PxBounds3 m_Bounds;
    uint32_t m_References = 1;
};
}
