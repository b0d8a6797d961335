/*
 * Turns a caller's point and triangle arrays into convex hulls or triangle meshes. Cooking and
 * creating share the same build step and part only after it succeeds: cooking writes the result to
 * a stream through CookedMeshFormat, while creating notifies the insertion callback and returns a
 * new object. The stored parameters are read on each call, so setParams affects only later calls.
 */
#include "Platform/PhysicsKit/PxCooking.h"
#include <cstring>
#include "Platform/PhysicsKit/CookedMeshFormat.h"
#include "Platform/PhysicsKit/PxFoundation.h"

namespace physx
{
namespace
{
// Packs strided points into a vector. With a stride of 16, each step copies 12 bytes and skips the
// 4 after them. Null data, a zero count or a stride below 12 fails and leaves out untouched.
bool ReadPoints(const PxBoundedData& points, std::vector<PxVec3>& out)
{
    if (!points.data || points.count == 0 || points.stride < sizeof(float) * 3)
        return false;
    out.resize(points.count);
    const char* at = static_cast<const char*>(points.data);
    for (uint32_t i = 0; i < points.count; ++i, at += points.stride)
        std::memcpy(&out[i], at, sizeof(float) * 3);
    return true;
}
}

PxConvexMeshCookingResult PxCooking::buildHull(const PxConvexMeshDesc& desc, ConvexHullBuilder& hull) const
{
    std::vector<PxVec3> points;
    if (!(desc.flags & eCOMPUTE_CONVEX) || !ReadPoints(desc.points, points))
        return PxConvexMeshCookingResult::eFAILURE;
    return hull.build(points.data(), static_cast<uint32_t>(points.size()));
}

bool PxCooking::cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& out,
                               PxConvexMeshCookingResult* result) const
{
    ConvexHullBuilder hull(m_Params.areaTestEpsilon, m_Params.planeTolerance, desc.vertexLimit);
    const PxConvexMeshCookingResult code = buildHull(desc, hull);
    // Stored before success is tested, so the caller also gets the code of a failed build.
    if (result)
        *result = code;
    return code == PxConvexMeshCookingResult::eSUCCESS && CookedMeshFormat::WriteConvex(hull.vertices, hull.polygons, out);
}

PxConvexMesh* PxCooking::createConvexMesh(const PxConvexMeshDesc& desc, PxPhysicsInsertionCallback& insertion,
                                          PxConvexMeshCookingResult* result) const
{
    ConvexHullBuilder hull(m_Params.areaTestEpsilon, m_Params.planeTolerance, desc.vertexLimit);
    const PxConvexMeshCookingResult code = buildHull(desc, hull);
    if (result)
        *result = code;
    if (code != PxConvexMeshCookingResult::eSUCCESS)
        return nullptr;
    insertion.onMeshCreated();
    // Moving empties the builder's vectors into the mesh without a copy; hull is not used
    // afterwards.
    return new PxConvexMesh(std::move(hull.vertices), std::move(hull.polygons));
}

// Keeps indices and remap in step: remap[i] is the source number of kept triangle i. If triangle 1
// of three is dropped, remap is {0, 2}. On failure the output vectors may already be partly
// filled.
bool PxCooking::buildTriangles(const PxTriangleMeshDesc& desc, std::vector<PxVec3>& vertices,
                               std::vector<uint32_t>& indices, std::vector<uint32_t>& remap) const
{
    if (!ReadPoints(desc.points, vertices) || !desc.triangles.data || desc.triangles.count == 0 ||
        desc.triangles.stride < sizeof(uint32_t) * 3)
    {
        PxReportError(eINVALID_PARAMETER, __FILE__, __LINE__, "cookTriangleMesh: invalid mesh description");
        return false;
    }
    // A NaN vertex has to be caught here: the zero-area test below would let it through, since NaN
    // never equals 0.
    for (const PxVec3& v : vertices)
        if (!v.isFinite())
        {
            PxReportError(eINVALID_PARAMETER, __FILE__, __LINE__, "cookTriangleMesh: vertex is not finite");
            return false;
        }
    const bool clean = !(m_Params.meshPreprocessParams & eDISABLE_CLEAN_MESH);
    const char* at = static_cast<const char*>(desc.triangles.data);
    for (uint32_t t = 0; t < desc.triangles.count; ++t, at += desc.triangles.stride)
    {
        uint32_t tri[3];
        std::memcpy(tri, at, sizeof tri);
        // Must come before the normal is computed, which indexes vertices with these values.
        if (tri[0] >= vertices.size() || tri[1] >= vertices.size() || tri[2] >= vertices.size())
        {
            PxReportError(eINVALID_PARAMETER, __FILE__, __LINE__,
                          "cookTriangleMesh: triangle %u has an index out of range", t);
            return false;
        }
        // Swapping two corners reverses the winding and so the normal: (0, 1, 2) becomes (0, 2,
        // 1).
        if (desc.flags & eFLIPNORMALS)
            std::swap(tri[1], tri[2]);
        const PxVec3 n = (vertices[tri[1]] - vertices[tri[0]]).cross(vertices[tri[2]] - vertices[tri[0]]);
        if (clean && (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2] || n.magnitudeSquared() == 0))
            continue;
        indices.insert(indices.end(), tri, tri + 3);
        remap.push_back(t);
    }
    // Reached when cleaning dropped every triangle; an empty input was already refused above.
    if (indices.empty())
    {
        PxReportError(eINVALID_PARAMETER, __FILE__, __LINE__, "cookTriangleMesh: the mesh has no triangles");
        return false;
    }
    return true;
}

bool PxCooking::cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& out) const
{
    std::vector<PxVec3> vertices;
    std::vector<uint32_t> indices, remap;
    return buildTriangles(desc, vertices, indices, remap) &&
           CookedMeshFormat::WriteTriangleMesh(vertices, indices, remap, out);
}

PxTriangleMesh* PxCooking::createTriangleMesh(const PxTriangleMeshDesc& desc,
                                              PxPhysicsInsertionCallback& insertion) const
{
    std::vector<PxVec3> vertices;
    std::vector<uint32_t> indices, remap;
    if (!buildTriangles(desc, vertices, indices, remap))
        return nullptr;
    insertion.onMeshCreated();
    return new PxTriangleMesh(std::move(vertices), std::move(indices), std::move(remap));
}

PxCooking* PxCreateCooking(uint32_t version, PxFoundation&, const PxCookingParams& params)
{
    if (version != PX_PHYSICS_VERSION && version != PX_COOKING_VERSION_FAST)
        return nullptr;
    return new PxCooking(params);
}
}
