#pragma once
// Mesh cooking: convex hulls and triangle meshes, either into cooked bytes (our format,
// CookedMeshFormat.h) or straight into kit objects.
#include <cstdint>
#include "Platform/PhysicsKit/ConvexHullBuilder.h"
#include "Platform/PhysicsKit/PxCallbacks.h"
#include "Platform/PhysicsKit/PxTolerancesScale.h"

namespace physx
{
class PxFoundation;
class PxConvexMesh;
class PxTriangleMesh;

struct PxBoundedData
{
    uint32_t count = 0;
    uint32_t stride = 0;
    const void* data = nullptr;
};

enum PxConvexFlag : uint32_t
{
    eCOMPUTE_CONVEX = 2,
};

struct PxConvexMeshDesc
{
    PxBoundedData points;  // PxVec3, stride >= 12
    PxBoundedData polygons;
    PxBoundedData indices;
    uint32_t flags = 0;  // eCOMPUTE_CONVEX is required: hulls are always computed here
    uint16_t vertexLimit = 255;
    uint16_t quantizedCount = 255;
};

enum PxMeshFlag : uint32_t
{
    eFLIPNORMALS = 1,
};

struct PxTriangleMeshDesc
{
    PxBoundedData points;     // PxVec3, stride >= 12
    PxBoundedData triangles;  // three uint32 per triangle, stride >= 12
    uint32_t flags = 0;
    PxBoundedData materialIndices;  // not used
};

enum PxMeshPreprocessingFlag : uint32_t
{
    eWELD_VERTICES = 1,
    eDISABLE_CLEAN_MESH = 2,  // keep degenerate triangles
    eDISABLE_ACTIVE_EDGES_PRECOMPUTE = 4,
};

enum class PxMeshCookingHint : int32_t
{
    eSIM_PERFORMANCE = 0,
    eCOOKING_PERFORMANCE = 1,
};

// In the order the engine fills it; fields without effect here are kept so that saving and
// restoring the record round-trips every value.
struct PxCookingParams
{
    int32_t targetPlatform = 1;
    float skinWidth = 0.025f;
    float areaTestEpsilon = 0.06f;
    float planeTolerance = 0.0007f;
    int32_t convexMeshCookingType = 1;
    bool suppressTriangleMeshRemapTable = false;
    bool buildTriangleAdjacencies = false;
    bool buildGPUData = false;
    PxTolerancesScale scale;
    uint32_t meshPreprocessParams = 0;
    PxMeshCookingHint meshCookingHint = PxMeshCookingHint::eSIM_PERFORMANCE;
    float meshSizePerformanceTradeOff = 0.55f;
    float meshWeldTolerance = 0;
    int32_t midphase = 2;
    uint32_t gaussMapLimit = 32;

    explicit PxCookingParams(const PxTolerancesScale& s = PxTolerancesScale())
        : skinWidth(0.025f * s.length), areaTestEpsilon(0.06f * s.length * s.length), scale(s)
    {
    }
};

// The SDK's side of object creation; PxPhysics implements it.
class PxPhysicsInsertionCallback
{
public:
    virtual void onMeshCreated() = 0;
    virtual ~PxPhysicsInsertionCallback() = default;
};

class PxCooking
{
public:
    const PxCookingParams& getParams() const { return m_Params; }
    void setParams(const PxCookingParams& params) { m_Params = params; }

    bool cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& out,
                        PxConvexMeshCookingResult* result = nullptr) const;
    bool cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& out) const;
    PxConvexMesh* createConvexMesh(const PxConvexMeshDesc& desc, PxPhysicsInsertionCallback& insertion,
                                   PxConvexMeshCookingResult* result = nullptr) const;
    PxTriangleMesh* createTriangleMesh(const PxTriangleMeshDesc& desc, PxPhysicsInsertionCallback& insertion) const;
    void release() { delete this; }

private:
    friend PxCooking* PxCreateCooking(uint32_t, PxFoundation&, const PxCookingParams&);
    explicit PxCooking(const PxCookingParams& params) : m_Params(params) {}
    PxConvexMeshCookingResult buildHull(const PxConvexMeshDesc& desc, ConvexHullBuilder& hull) const;
    bool buildTriangles(const PxTriangleMeshDesc& desc, std::vector<PxVec3>& vertices,
                        std::vector<uint32_t>& indices, std::vector<uint32_t>& remap) const;

    PxCookingParams m_Params;
};

// Accepts PX_PHYSICS_VERSION and PX_COOKING_VERSION_FAST; null otherwise.
PxCooking* PxCreateCooking(uint32_t version, PxFoundation& foundation, const PxCookingParams& params);
}
