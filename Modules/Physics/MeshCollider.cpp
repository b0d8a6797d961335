/*
 * Supplies mesh colliders with kit geometry built from a mesh's cooked triangles or hull. The
 * setters store the new state and then call RecreateIfActive; MakeGeometry resolves the mesh,
 * cooks the form it needs if that is absent, and wraps it with the transform's scale. Cooked
 * meshes live in the mesh's collision data, so colliders that use the same mesh share them.
 */
#include "Modules/Physics/MeshCollider.h"
#include "Modules/Physics/MeshCooking.h"
#include "Platform/PhysicsKit/PxGeometry.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr uint32_t kCookTriangles = 0x10;
constexpr uint32_t kCookHull = 0x8;
constexpr uint32_t kColliderCookingOptions = kCookForFasterSimulation | kCookEnableMeshCleaning |
                                             kCookWeldColocatedVertices;
} // namespace

void CookRequestedCollisionMeshes(Mesh& mesh, uint32_t usageFlags)
{
    CollisionMeshData& data = mesh.GetCollisionMeshForUpdate();
    // A form that is already there is kept. A failed cook leaves null behind, so the next request
    // tries again.
    if ((usageFlags & kCookTriangles) && data.triangleMesh == nullptr)
        data.triangleMesh = CookMesh(mesh, false, kColliderCookingOptions, Matrix4x4f::identity, 0);
    if ((usageFlags & kCookHull) && data.convexMesh == nullptr)
        data.convexMesh = CookMesh(mesh, true, kColliderCookingOptions, Matrix4x4f::identity, 0);
}

void MeshCollider::SetMesh(Mesh* mesh)
{
    // The id is stored rather than the pointer, so a mesh destroyed later is found missing in
    // MakeGeometry instead of being left dangling.
    m_Mesh = mesh != nullptr ? mesh->GetInstanceID() : 0;
    RecreateIfActive(nullptr);
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    RecreateIfActive(nullptr);
}

bool MeshCollider::MakeGeometry(physx::PxGeometryHolder& geometry)
{
    Mesh* mesh = dynamic_cast<Mesh*>(InstanceIDToObject(m_Mesh));
    if (mesh == nullptr)
        return false;
    CookRequestedCollisionMeshes(*mesh, m_Convex ? kCookHull : kCookTriangles);
    const CollisionMeshData& data = mesh->GetCollisionMesh();
    const Vector3f s = GetTransform().GetWorldScaleLossy();
    if (m_Convex)
    {
        if (data.convexMesh == nullptr)
            return false;
        physx::PxConvexMeshGeometry convex;
        convex.convexMesh = static_cast<physx::PxConvexMesh*>(data.convexMesh);
        // Cooking used the identity matrix, so the scale goes into the geometry; one cooked mesh
        // can then serve colliders of different sizes.
        convex.scale = physx::PxVec3(s.x, s.y, s.z);
        geometry = physx::PxGeometryHolder(convex);
        return true;
    }
    if (data.triangleMesh == nullptr)
        return false;
    physx::PxTriangleMeshGeometry triangles;
    triangles.triangleMesh = static_cast<physx::PxTriangleMesh*>(data.triangleMesh);
    triangles.scale = physx::PxVec3(s.x, s.y, s.z);
    geometry = physx::PxGeometryHolder(triangles);
    return true;
}
