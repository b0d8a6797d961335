/*
 * Creates the kit's scenes, actors, shapes, materials and meshes, and tracks the one physics
 * object that may exist at a time. PxCreatePhysics sets the file-local gPhysics pointer, the
 * destructor clears it, and PxMaterial::release uses it to take a material off the list. Materials
 * still listed are deleted with the physics object; the other objects are handed out without being
 * recorded.
 */
#include "Platform/PhysicsKit/PxPhysics.h"
#include <algorithm>
#include "Platform/PhysicsKit/CookedMeshFormat.h"
#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxMaterial.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"

namespace physx
{
namespace
{
PxPhysics* gPhysics = nullptr;
}

PxPhysics::~PxPhysics()
{
    // Deleted directly, since PxMaterial::release would erase from m_Materials while this loop
    // walks it.
    for (PxMaterial* material : m_Materials)
        delete material;
    if (gPhysics == this)
        gPhysics = nullptr;
}

void PxPhysics::release()
{
    delete this;
}

PxScene* PxPhysics::createScene(const PxSceneDesc& desc)
{
    if (!desc.isValid())
    {
        m_Foundation.error(eINVALID_PARAMETER, __FILE__, __LINE__, "PxPhysics::createScene: invalid scene description");
        return nullptr;
    }
    return new PxScene(desc);
}

PxRigidActor* PxPhysics::createRigidDynamic(const PxTransform& pose)
{
    return new PxRigidActor(PxActorType::eRIGID_DYNAMIC, pose);
}

PxRigidActor* PxPhysics::createRigidStatic(const PxTransform& pose)
{
    return new PxRigidActor(PxActorType::eRIGID_STATIC, pose);
}

PxShape* PxPhysics::createShape(const PxGeometryHolder& geometry, PxMaterial& material, bool, uint32_t flags)
{
    if (geometry.type == PxGeometryType::eINVALID)
    {
        m_Foundation.error(eINVALID_PARAMETER, __FILE__, __LINE__, "PxPhysics::createShape: invalid geometry");
        return nullptr;
    }
    // The trigger role wins over simulation: the default flags plus eTRIGGER_SHAPE lose
    // eSIMULATION_SHAPE and keep their other bits.
    if ((flags & eTRIGGER_SHAPE) && (flags & eSIMULATION_SHAPE))
        flags &= ~uint32_t(eSIMULATION_SHAPE);
    return new PxShape(geometry, material, flags, m_NextShapeId++);
}

PxMaterial* PxPhysics::createMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    m_Materials.push_back(new PxMaterial(staticFriction, dynamicFriction, restitution));
    return m_Materials.back();
}

// Here rather than with the material: only this file knows the physics object.
void PxMaterial::release()
{
    // The entry has to leave the list before the delete, or ~PxPhysics would delete the material
    // again.
    if (gPhysics != nullptr)
        gPhysics->forgetMaterial(this);
    delete this;
}

void PxPhysics::forgetMaterial(const PxMaterial* material)
{
    // Later materials move down one index, so a start value kept for getMaterials may then skip
    // one. A pointer that is not listed changes nothing.
    m_Materials.erase(std::remove(m_Materials.begin(), m_Materials.end(), material), m_Materials.end());
}

uint32_t PxPhysics::getMaterials(PxMaterial** buffer, uint32_t size, uint32_t start) const
{
    uint32_t written = 0;
    // With 5 materials, size 2 and start 4, one pointer is written; a start at or past the end
    // writes none.
    for (uint32_t i = start; i < m_Materials.size() && written < size; ++i)
        buffer[written++] = m_Materials[i];
    return written;
}

PxConvexMesh* PxPhysics::createConvexMesh(PxInputStream& stream)
{
    PxConvexMesh* mesh = CookedMeshFormat::ReadConvex(stream);
    if (mesh)
        onMeshCreated();
    return mesh;
}

PxTriangleMesh* PxPhysics::createTriangleMesh(PxInputStream& stream)
{
    PxTriangleMesh* mesh = CookedMeshFormat::ReadTriangleMesh(stream);
    if (mesh)
        onMeshCreated();
    return mesh;
}

PxPhysics* PxCreatePhysics(uint32_t version, PxFoundation& foundation, const PxTolerancesScale& scale, bool,
                           PxPvd* pvd)
{
    // The destructor resets gPhysics, so creation can succeed again after release.
    if (version != PX_PHYSICS_VERSION || gPhysics)
        return nullptr;
    gPhysics = new PxPhysics(foundation, scale, pvd);
    return gPhysics;
}

bool PxInitExtensions(PxPhysics&, PxPvd*)
{
    return true;
}

void PxCloseExtensions()
{
}
}
