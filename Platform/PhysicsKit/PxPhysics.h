#pragma once
// The kit's SDK object: creates scenes, actors, shapes and materials, and meshes from cooked bytes.
// The first material created is the kit's default material.
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PxCooking.h"
#include "Platform/PhysicsKit/PxGeometry.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Platform/PhysicsKit/PxTolerancesScale.h"

namespace physx
{
class PxFoundation;
class PxMaterial;
class PxPvd;
class PxRigidActor;
class PxScene;
struct PxSceneDesc;

class PxPhysics : public PxPhysicsInsertionCallback
{
public:
    PxScene* createScene(const PxSceneDesc& desc);
    PxRigidActor* createRigidDynamic(const PxTransform& pose);
    PxRigidActor* createRigidStatic(const PxTransform& pose);
    PxShape* createShape(const PxGeometryHolder& geometry, PxMaterial& material, bool isExclusive = true,
                         uint32_t flags = eVISUALIZATION | eSCENE_QUERY_SHAPE | eSIMULATION_SHAPE);
    PxMaterial* createMaterial(float staticFriction, float dynamicFriction, float restitution);
    uint32_t getNbMaterials() const { return static_cast<uint32_t>(m_Materials.size()); }
    uint32_t getMaterials(PxMaterial** buffer, uint32_t size, uint32_t start = 0) const;
    // Kit-internal: a material released on its own.
    void forgetMaterial(const PxMaterial* material);
    // Null when the bytes are not cooked data of this kit.
    PxConvexMesh* createConvexMesh(PxInputStream& stream);
    PxTriangleMesh* createTriangleMesh(PxInputStream& stream);
    PxPhysicsInsertionCallback& getPhysicsInsertionCallback() { return *this; }
    const PxTolerancesScale& getTolerancesScale() const { return m_Scale; }
    PxFoundation& getFoundation() const { return m_Foundation; }
    PxPvd* getPvd() const { return m_Pvd; }
    uint32_t getNbMeshesCreated() const { return m_MeshesCreated; }
    void onMeshCreated() override { ++m_MeshesCreated; }
    void release();

private:
    friend PxPhysics* PxCreatePhysics(uint32_t, PxFoundation&, const PxTolerancesScale&, bool, PxPvd*);
    PxPhysics(PxFoundation& foundation, const PxTolerancesScale& scale, PxPvd* pvd)
        : m_Foundation(foundation), m_Scale(scale), m_Pvd(pvd)
    {
    }
    ~PxPhysics() override;

    PxFoundation& m_Foundation;
    PxTolerancesScale m_Scale;
    PxPvd* m_Pvd;
    std::vector<PxMaterial*> m_Materials;
    uint64_t m_NextShapeId = 1;
    uint32_t m_MeshesCreated = 0;
};

// Null on a version mismatch, or when a physics object already exists.
PxPhysics* PxCreatePhysics(uint32_t version, PxFoundation& foundation, const PxTolerancesScale& scale,
                           bool trackOutstandingAllocations = false, PxPvd* pvd = nullptr);
// The extension helpers need nothing set up here; kept for the engine's start-up order.
bool PxInitExtensions(PxPhysics& physics, PxPvd* pvd);
void PxCloseExtensions();
}
