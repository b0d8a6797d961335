#pragma once
// Builds a convex hull from a point cloud: incremental, farthest point first, so a vertex limit keeps
// the points that matter most. Coplanar triangles are merged into polygons afterwards.
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PxConvexMesh.h"

namespace physx
{
enum class PxConvexMeshCookingResult : int32_t
{
    eSUCCESS = 0,
    eZERO_AREA_TEST_FAILED = 1,
    ePOLYGONS_LIMIT_REACHED = 2,
    eFAILURE = 3,
};

class ConvexHullBuilder
{
public:
    // areaEpsilon: the smallest triangle area that counts as spanning a plane; planeTolerance: how
    // far (relative to the cloud's size) a point may lie outside a face and still count as on it.
    ConvexHullBuilder(float areaEpsilon, float planeTolerance, uint32_t vertexLimit);
    PxConvexMeshCookingResult build(const PxVec3* points, uint32_t count);

    std::vector<PxVec3> vertices;
    std::vector<PxHullPolygon> polygons;

private:
    struct Face
    {
        uint32_t v[3];
        PxVec3 n;
        float d;
    };
    Face makeFace(const std::vector<PxVec3>& p, uint32_t a, uint32_t b, uint32_t c) const;
    void mergePolygons(const std::vector<PxVec3>& p, const std::vector<Face>& faces);

    float m_AreaEpsilon;
    float m_PlaneTolerance;
    uint32_t m_VertexLimit;
};
}
