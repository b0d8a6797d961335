// Writes the seed corpus of CookedCollisionMeshFuzzer: a cube cooked as a hull and as triangles, and
// a tetrahedron hull, each behind its choosing byte.
#include <vector>
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Platform/PhysicsKit/PxCooking.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/SeedCorpus.h"

namespace
{
// Cooks small solids with the physics kit and stores each resulting stream as a corpus entry.
// Points lends a vector to a cooking descriptor, ByteOutput gathers what the cooker writes, and
// WriteSeeds puts 1 before a hull stream and 0 before a triangle stream, the bit by which the
// fuzzer picks its reader. The kit has to be initialized before its cooking object is fetched.
class ByteOutput : public physx::PxOutputStream
{
public:
    uint32_t write(const void* source, uint32_t count) override
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(source);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + count);
        return count;
    }
    std::vector<uint8_t> m_Bytes;
};

// The result only points into the vector, which must outlive the cooking call and not grow before
// it.
physx::PxBoundedData Points(const std::vector<physx::PxVec3>& points)
{
    physx::PxBoundedData data;
    data.count = static_cast<uint32_t>(points.size());
    data.stride = sizeof(physx::PxVec3);
    data.data = points.data();
    return data;
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    RunStaticInitializers();
    InitializePhysicsKit();
    physx::PxCooking* cooking = GetPhysicsSDKContext().m_Cooking;
    if (cooking == nullptr)
        return false;
    std::vector<physx::PxVec3> cubeCorners;
    // Bits 0, 1 and 2 of i choose the sign of x, y and z, so corner 5 is (0.5, -0.5, 0.5). The
    // triangle indices below rely on this numbering.
    for (int i = 0; i < 8; ++i)
        cubeCorners.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    // The const reference gives both pairs in the loop below the same pointer type, without which
    // the braced list has no single element type.
    const std::vector<physx::PxVec3>& cube = cubeCorners;
    const std::vector<physx::PxVec3> tetrahedron = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const std::vector<uint32_t> triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                             2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (const auto& [name, points] : {std::make_pair("cube-hull", &cube), std::make_pair("tetrahedron", &tetrahedron)})
    {
        physx::PxConvexMeshDesc desc;
        desc.points = Points(*points);
        desc.flags = physx::eCOMPUTE_CONVEX;
        ByteOutput out;
        if (!cooking->cookConvexMesh(desc, out))
            return false;
        corpus.Add(name, {1}, out.m_Bytes);
    }
    physx::PxTriangleMeshDesc desc;
    desc.points = Points(cube);
    // 36 indices make 12 triangles, two for each cube face; the stride of 12 is three 32-bit
    // indices.
    desc.triangles.count = static_cast<uint32_t>(triangles.size() / 3);
    desc.triangles.stride = 12;
    desc.triangles.data = triangles.data();
    ByteOutput out;
    if (!cooking->cookTriangleMesh(desc, out))
        return false;
    corpus.Add("cube-triangles", {0}, out.m_Bytes);
    CleanupPhysicsKit();
    return corpus.IsWhole();
}
