/*
 * Converts engine meshes into PhysX collision meshes, either directly as kit objects or as cooked
 * bytes that can be loaded later. Both routes pull positions and indices through CollisionArrays
 * and describe them to the kit's cooking object. CookMesh and CookMeshToBytes first finish pending
 * physics jobs, then change the shared cooking parameters under a ScopedCookingParams;
 * CreateKitMesh and CookMeshToStream cook with whatever parameters are set at the time.
 * CreateMeshFromCookedData turns bytes back into a kit mesh, and ReleaseKitMesh gives one up. The
 * hook table hands loading, releasing and cooking to the mesh code.
 */
#include "Modules/Physics/MeshCooking.h"
#include <cstring>
#include "Modules/Physics/MemoryStream.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Platform/PhysicsKit/PxConvexMesh.h"
#include "Platform/PhysicsKit/PxCooking.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxTriangleMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/VertexWelding.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// The mesh's collision arrays, transformed as asked.
struct CollisionArrays
{
    dynamic_array<Vector3f> positions{kMemTempAlloc};
    dynamic_array<uint32_t> indices{kMemTempAlloc};
    dynamic_array<uint32_t> remap{kMemTempAlloc};

    bool Extract(const Mesh& mesh, const Matrix4x4f& matrix, uint32_t transformFlags, bool skipWeld)
    {
        if (!ExtractCollisionMesh(mesh, positions, indices, remap, skipWeld))
            return false;
        // This runs after extraction, so any welding compares the untransformed positions. With no
        // flag set the matrix is ignored, whatever it holds.
        if (transformFlags != 0)
            for (Vector3f& p : positions)
                p = matrix.MultiplyVector3(p);
        return true;
    }

    // The descriptor borrows the position array, so this object has to outlive the cook call.
    // Indices are not passed: eCOMPUTE_CONVEX has the kit build the hull from the points alone.
    physx::PxConvexMeshDesc ConvexDesc() const
    {
        physx::PxConvexMeshDesc desc;
        desc.points.count = static_cast<uint32_t>(positions.size());
        desc.points.stride = sizeof(Vector3f);
        desc.points.data = positions.data();
        desc.flags = physx::eCOMPUTE_CONVEX;
        desc.vertexLimit = 255;
        desc.quantizedCount = 255;
        return desc;
    }

    physx::PxTriangleMeshDesc TriangleDesc(uint32_t transformFlags) const
    {
        physx::PxTriangleMeshDesc desc;
        desc.points.count = static_cast<uint32_t>(positions.size());
        desc.points.stride = sizeof(Vector3f);
        desc.points.data = positions.data();
        // Three indices make one triangle, so 36 indices give 12 triangles with a stride of 12
        // bytes.
        desc.triangles.count = static_cast<uint32_t>(indices.size() / 3);
        desc.triangles.stride = 3 * sizeof(uint32_t);
        desc.triangles.data = indices.data();
        // A mirroring matrix reverses the winding of each triangle; flipping the normals turns the
        // faces outward again.
        desc.flags = (transformFlags & kCookTransformMirrors) ? uint32_t(physx::eFLIPNORMALS) : 0u;
        return desc;
    }
};

// Each text holds exactly one %s, which CookMeshToStream fills with the mesh name; a new text has
// to keep to that.
const char* ConvexFailureFormat(physx::PxConvexMeshCookingResult result)
{
    switch (result)
    {
        case physx::PxConvexMeshCookingResult::eZERO_AREA_TEST_FAILED:
            return "Failed to create Convex Mesh from source mesh \"%s\". Couldn't pick 4 vertices that don't form a "
                   "single zero-area triangle.";
        case physx::PxConvexMeshCookingResult::ePOLYGONS_LIMIT_REACHED:
            return "Failed to create Convex Mesh from source mesh \"%s\". Reached the maximum polygons limit (256). "
                   "Consider simplifying your mesh.";
        case physx::PxConvexMeshCookingResult::eFAILURE:
            return "Failed to create Convex Mesh from source mesh \"%s\". An internal unspecified error has occured "
                   "that could mean the Quickhull algorithm found the input mesh topologically challenging. ";
        // Also covers eSUCCESS, the value the caller starts with, in case a failing cook leaves
        // the result unset.
        default:
            return "Failed to create Convex Mesh from source mesh \"%s\". Unexpected error happened.";
    }
}

// Cooking parameters are shared; every change here is put back before returning.
class ScopedCookingParams
{
public:
    // Takes a copy of the parameters, so later setParams calls don't alter what the destructor
    // restores.
    explicit ScopedCookingParams(physx::PxCooking& cooking) : m_Cooking(cooking), m_Saved(cooking.getParams()) {}
    ~ScopedCookingParams() { m_Cooking.setParams(m_Saved); }
    ScopedCookingParams(const ScopedCookingParams&) = delete;
    ScopedCookingParams& operator=(const ScopedCookingParams&) = delete;
    const physx::PxCookingParams& Saved() const { return m_Saved; }

private:
    physx::PxCooking& m_Cooking;
    physx::PxCookingParams m_Saved;
};

// The mesh's own requests cook with the options a mesh collider uses.
void* CookRequestedKitMesh(const Mesh& mesh, bool convex)
{
    return CookMesh(mesh, convex, kCookForFasterSimulation | kCookEnableMeshCleaning | kCookWeldColocatedVertices,
                    Matrix4x4f::identity, 0);
}

// Has static storage because InstallCollisionMeshHooks passes its address on.
const CollisionMeshHooks kCollisionMeshHooks = {&CreateMeshFromCookedData, &ReleaseKitMesh, &CookRequestedKitMesh};
} // namespace

bool ExtractCollisionMesh(const Mesh& mesh, dynamic_array<Vector3f>& positions, dynamic_array<uint32_t>& indices,
                          dynamic_array<uint32_t>& remap, bool skipWeld)
{
    // An empty mesh is turned down without a message, while an unreadable one logs an error naming
    // the mesh.
    if (mesh.GetVertexCount() == 0)
        return false;
    if (!mesh.IsReadable())
    {
        const std::string text =
            std::string("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible. ") +
            GetHierarchyPath(const_cast<Mesh*>(&mesh)).c_str() + ", Mesh asset path \"\" Mesh name \"" +
            mesh.GetName() + "\"";
        ErrorStringObject(text.c_str(), mesh.GetInstanceID());
        return false;
    }
    dynamic_array<float> floats(kMemTempAlloc);
    if (!mesh.GetChannelAsFloats(0, 3, floats))
        return false;
    // Three floats make one position, so 24 floats give 8. The raw copy relies on Vector3f being
    // three packed floats.
    positions.resize_uninitialized(floats.size() / 3);
    std::memcpy(positions.data(), floats.data(), positions.size() * sizeof(Vector3f));
    indices.clear();
    mesh.GetAllTriangles(indices);
    remap.clear();
    // Render meshes repeat a corner for each normal or UV, so a cube with 24 vertices welds down
    // to 8. When welding is skipped, `remap` stays empty.
    if (!skipWeld)
        WeldVertices(positions, nullptr, indices, &remap);
    return true;
}

// Welds in all cases and leaves the cooking parameters alone, so the caller sets them first. Only
// a failed convex cook is reported here; a failed triangle cook just returns false.
bool CookMeshToStream(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformFlags,
                      physx::PxOutputStream& out)
{
    physx::PxCooking* cooking = GetPhysicsSDKContext().m_Cooking;
    CollisionArrays arrays;
    if (cooking == nullptr || !arrays.Extract(mesh, matrix, transformFlags, false))
        return false;
    if (!convex)
        return cooking->cookTriangleMesh(arrays.TriangleDesc(transformFlags), out);
    physx::PxConvexMeshCookingResult result = physx::PxConvexMeshCookingResult::eSUCCESS;
    if (cooking->cookConvexMesh(arrays.ConvexDesc(), out, &result))
        return true;
    ErrorStringObject(FormatString(ConvexFailureFormat(result), mesh.GetName()).c_str(), mesh.GetInstanceID());
    return false;
}

void* CreateKitMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformFlags, bool skipWeld)
{
    PhysicsSDKContext& context = GetPhysicsSDKContext();
    CollisionArrays arrays;
    if (context.m_Cooking == nullptr || context.m_Physics == nullptr ||
        !arrays.Extract(mesh, matrix, transformFlags, skipWeld))
        return nullptr;
    // The insertion callback lets the kit build the mesh straight into the SDK, with no round trip
    // through cooked bytes.
    physx::PxPhysicsInsertionCallback& insertion = context.m_Physics->getPhysicsInsertionCallback();
    if (convex)
        return context.m_Cooking->createConvexMesh(arrays.ConvexDesc(), insertion);
    return context.m_Cooking->createTriangleMesh(arrays.TriangleDesc(transformFlags), insertion);
}

void* CookMesh(const Mesh& mesh, bool convex, uint32_t options, const Matrix4x4f& matrix, uint32_t transformFlags)
{
    physx::PxCooking* cooking = GetPhysicsSDKContext().m_Cooking;
    if (cooking == nullptr)
        return nullptr;
    // Pending jobs finish before the shared parameters change, so they don't run under this call's
    // settings.
    GetPhysicsManager().CompletePendingJobs();
    // Destroyed only after the return expression below has been evaluated, so the cook sees the
    // changed parameters and the old ones come back afterwards, on failure too.
    ScopedCookingParams scoped(*cooking);
    physx::PxCookingParams params = scoped.Saved();
    params.meshCookingHint = (options & kCookForFasterSimulation) ? physx::PxMeshCookingHint::eSIM_PERFORMANCE
                                                                   : physx::PxMeshCookingHint::eCOOKING_PERFORMANCE;
    // The kit's flag is the inverse of the option: asking for cleaning clears the disable bit, and
    // leaving the option out sets it.
    if (options & kCookEnableMeshCleaning)
        params.meshPreprocessParams &= ~uint32_t(physx::eDISABLE_CLEAN_MESH);
    else
        params.meshPreprocessParams |= physx::eDISABLE_CLEAN_MESH;
    cooking->setParams(params);
    return CreateKitMesh(mesh, convex, matrix, transformFlags, (options & kCookWeldColocatedVertices) != 0);
}

void CookMeshToBytes(const Mesh& mesh, bool convex, dynamic_array<uint8_t>& out)
{
    physx::PxCooking* cooking = GetPhysicsSDKContext().m_Cooking;
    // Cleared before the first early return, so no failure path leaves old bytes in `out`.
    out.clear();
    if (cooking == nullptr)
        return;
    GetPhysicsManager().CompletePendingJobs();
    ScopedCookingParams scoped(*cooking);
    physx::PxCookingParams params = scoped.Saved();
    params.targetPlatform = 0;
    cooking->setParams(params);
    MemoryStream stream(nullptr, 0, kMemTempAlloc);
    // The stream owns its buffer and frees it on return, so the bytes are copied out here.
    // GetLength counts the bytes written, while the capacity is usually larger.
    if (CookMeshToStream(mesh, convex, Matrix4x4f::identity, 0, stream))
        out.assign(stream.GetData(), stream.GetData() + stream.GetLength());
}

void* CreateMeshFromCookedData(const uint8_t* bytes, size_t size, bool convex)
{
    physx::PxPhysics* physics = GetPhysicsSDKContext().m_Physics;
    // The upper limit is the largest int32_t, because MemoryStream keeps its capacity in that
    // type.
    if (physics == nullptr || bytes == nullptr || size == 0 || size > 0x7fffffffu)
        return nullptr;
    // Dropping const is harmless because a stream over a given buffer refuses writes.
    MemoryStream stream(const_cast<uint8_t*>(bytes), static_cast<uint32_t>(size), kMemTempAlloc);
    if (convex)
        return physics->createConvexMesh(stream);
    return physics->createTriangleMesh(stream);
}

// The void pointer carries no type, so `convex` must be the value the mesh was created with;
// otherwise the cast picks the wrong class.
void ReleaseKitMesh(void* kitMesh, bool convex)
{
    if (kitMesh == nullptr)
        return;
    if (convex)
        static_cast<physx::PxConvexMesh*>(kitMesh)->release();
    else
        static_cast<physx::PxTriangleMesh*>(kitMesh)->release();
}

void InstallCollisionMeshHooks()
{
    SetCollisionMeshHooks(&kCollisionMeshHooks);
}
