/*
 * Shares cooked meshes between shapes by reference count: a shape takes a reference when
 * constructed, swaps it in setGeometry() and gives it back when destroyed. Edits to geometry,
 * local pose or flags end in one helper that invalidates the static queries of the actor's scene.
 * Simulation filter data goes another way, through a generation counter.
 */
#include "Platform/PhysicsKit/PxShape.h"
#include "Platform/PhysicsKit/PxConvexMesh.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxTriangleMesh.h"

namespace physx
{
namespace
{
void Acquire(const PxGeometryHolder& g)
{
    if (g.type == PxGeometryType::eCONVEXMESH && g.convex.convexMesh)
        g.convex.convexMesh->acquireReference();
    if (g.type == PxGeometryType::eTRIANGLEMESH && g.mesh.triangleMesh)
        g.mesh.triangleMesh->acquireReference();
}

void Drop(const PxGeometryHolder& g)
{
    if (g.type == PxGeometryType::eCONVEXMESH && g.convex.convexMesh)
        g.convex.convexMesh->release();
    if (g.type == PxGeometryType::eTRIANGLEMESH && g.mesh.triangleMesh)
        g.mesh.triangleMesh->release();
}
}

PxShape::PxShape(const PxGeometryHolder& geometry, PxMaterial& material, uint32_t flags, uint64_t id)
    : m_Geometry(geometry), m_Flags(flags), m_Material(&material), m_Id(id)
{
    Acquire(m_Geometry);
}

PxShape::~PxShape()
{
    Drop(m_Geometry);
}

namespace
{
// Does nothing for a detached shape, a dynamic actor or an actor outside a scene. Call it after
// the new value is stored.
void ShapeChanged(const PxRigidActor* actor)
{
    if (actor != nullptr && !actor->isDynamic() && actor->getScene() != nullptr)
        actor->getScene()->invalidateStaticQueries();
}
}

void PxShape::setGeometry(const PxGeometryHolder& geometry)
{
    // A holder of another type is ignored without any report, and the shape keeps its old geometry
    // and references.
    if (geometry.type != m_Geometry.type)
        return;
    // Acquire must precede Drop: if both holders name the same mesh and this shape has its last
    // reference, dropping first would delete the mesh about to be stored.
    Acquire(geometry);
    Drop(m_Geometry);
    m_Geometry = geometry;
    ShapeChanged(m_Actor);
}

void PxShape::setLocalPose(const PxTransform& pose)
{
    m_LocalPose = pose;
    ShapeChanged(m_Actor);
}

void PxShape::setFlags(uint32_t flags)
{
    m_Flags = flags;
    ShapeChanged(m_Actor);
}

namespace
{
// The source is bound by reference and read only once the held type matches; on a mismatch the
// result is false and out keeps its old contents.
template <typename Geometry>
bool Copy(const PxGeometryHolder& held, PxGeometryType type, const Geometry& source, Geometry& out)
{
    if (held.type != type)
        return false;
    out = source;
    return true;
}
}

bool PxShape::getSphereGeometry(PxSphereGeometry& out) const
{
    return Copy(m_Geometry, PxGeometryType::eSPHERE, m_Geometry.sphere, out);
}

bool PxShape::getBoxGeometry(PxBoxGeometry& out) const
{
    return Copy(m_Geometry, PxGeometryType::eBOX, m_Geometry.box, out);
}

bool PxShape::getCapsuleGeometry(PxCapsuleGeometry& out) const
{
    return Copy(m_Geometry, PxGeometryType::eCAPSULE, m_Geometry.capsule, out);
}

bool PxShape::getConvexMeshGeometry(PxConvexMeshGeometry& out) const
{
    return Copy(m_Geometry, PxGeometryType::eCONVEXMESH, m_Geometry.convex, out);
}

bool PxShape::getTriangleMeshGeometry(PxTriangleMeshGeometry& out) const
{
    return Copy(m_Geometry, PxGeometryType::eTRIANGLEMESH, m_Geometry.mesh, out);
}

void PxShape::setSimulationFilterData(const PxFilterData& data)
{
    m_SimulationFilter = data;
    // Goes up on every call, even when the new data equals the old.
    ++m_FilterGeneration;
}

void PxShape::release()
{
    if (!m_Actor)
        delete this;
}
}
