#pragma once
// Shape geometries. Capsules lie along their local X axis; mesh geometries scale their mesh per axis.
#include "Platform/PhysicsKit/PxMath.h"

namespace physx
{
class PxConvexMesh;
class PxTriangleMesh;

enum class PxGeometryType : int32_t
{
    eSPHERE = 0,
    eCAPSULE = 2,
    eBOX = 3,
    eCONVEXMESH = 4,
    eTRIANGLEMESH = 5,
    eINVALID = -1,
};

struct PxSphereGeometry
{
    float radius = 0;
};

struct PxBoxGeometry
{
    PxVec3 halfExtents;
};

struct PxCapsuleGeometry
{
    float radius = 0;
    float halfHeight = 0;  // of the straight part
};

struct PxConvexMeshGeometry
{
    PxConvexMesh* convexMesh = nullptr;
    PxVec3 scale{1, 1, 1};
};

enum PxMeshGeometryFlag : uint32_t
{
    eDOUBLE_SIDED = 1,
};

struct PxTriangleMeshGeometry
{
    PxTriangleMesh* triangleMesh = nullptr;
    PxVec3 scale{1, 1, 1};
    uint32_t meshFlags = 0;
};

// One geometry of any type, as a shape stores it.
struct PxGeometryHolder
{
    PxGeometryType type = PxGeometryType::eINVALID;
    PxSphereGeometry sphere;
    PxBoxGeometry box;
    PxCapsuleGeometry capsule;
    PxConvexMeshGeometry convex;
    PxTriangleMeshGeometry mesh;

    PxGeometryHolder() = default;
    PxGeometryHolder(const PxSphereGeometry& g) : type(PxGeometryType::eSPHERE), sphere(g) {}
    PxGeometryHolder(const PxBoxGeometry& g) : type(PxGeometryType::eBOX), box(g) {}
    PxGeometryHolder(const PxCapsuleGeometry& g) : type(PxGeometryType::eCAPSULE), capsule(g) {}
    PxGeometryHolder(const PxConvexMeshGeometry& g) : type(PxGeometryType::eCONVEXMESH), convex(g) {}
    PxGeometryHolder(const PxTriangleMeshGeometry& g) : type(PxGeometryType::eTRIANGLEMESH), mesh(g) {}
};
}
