#include "Platform/PhysicsKit/PxShape.h"
#include "Platform/PhysicsKit/PxConvexMesh.h"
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

void PxShape::setGeometry(const PxGeometryHolder& geometry)
{
    if (geometry.type != m_Geometry.type)
        return;
    Acquire(geometry);
    Drop(m_Geometry);
    m_Geometry = geometry;
}

bool PxShape::getSphereGeometry(PxSphereGeometry& out) const
{
    if (m_Geometry.type != PxGeometryType::eSPHERE)
        return false;
    out = m_Geometry.sphere;
    return true;
}

bool PxShape::getBoxGeometry(PxBoxGeometry& out) const
{
    if (m_Geometry.type != PxGeometryType::eBOX)
        return false;
    out = m_Geometry.box;
    return true;
}

bool PxShape::getCapsuleGeometry(PxCapsuleGeometry& out) const
{
    if (m_Geometry.type != PxGeometryType::eCAPSULE)
        return false;
    out = m_Geometry.capsule;
    return true;
}

bool PxShape::getConvexMeshGeometry(PxConvexMeshGeometry& out) const
{
    if (m_Geometry.type != PxGeometryType::eCONVEXMESH)
        return false;
    out = m_Geometry.convex;
    return true;
}

bool PxShape::getTriangleMeshGeometry(PxTriangleMeshGeometry& out) const
{
    if (m_Geometry.type != PxGeometryType::eTRIANGLEMESH)
        return false;
    out = m_Geometry.mesh;
    return true;
}

void PxShape::setSimulationFilterData(const PxFilterData& data)
{
    m_SimulationFilter = data;
    ++m_FilterGeneration;
}

void PxShape::release()
{
    if (!m_Actor)
        delete this;
}
}
