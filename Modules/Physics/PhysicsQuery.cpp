/*
 * Casts rays against a physics scene in three forms: whether anything is hit, the nearest hit, and
 * all hits. They share one helper that syncs transforms, finds the kit scene behind the handle and
 * sets up the layer and trigger filter; they differ in hit type, flags and the buffer that
 * receives results. Kit hits are converted to the engine's hit structure before they reach the
 * caller.
 */
#include "Modules/Physics/PhysicsQuery.h"
#include <cfloat>
#include <cmath>
#include "Modules/Physics/CastFilter.h"
#include "Modules/Physics/Collider.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsScene.h"
#include "Modules/Physics/PhysicsSceneHandle.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Platform/PhysicsKit/PxTriangleMesh.h"

namespace
{
constexpr uint32_t kHitOutputs = physx::ePOSITION | physx::eNORMAL | physx::eDISTANCE | physx::eUV;
// Shared by the touch array and the callback that describes it to the kit; were the callback's
// count larger than the array, the kit would write past its end.
constexpr size_t kTouchBufferSize = 128;

// Null both for a handle without a record and for a record that has no kit scene.
physx::PxScene* KitSceneOf(const PhysicsSceneHandle& scene)
{
    const PhysicsScene* record = GetPhysicsManager().GetPhysicsSceneFromHandle(scene.m_Handle);
    return record != nullptr ? record->GetKitScene() : nullptr;
}

// The kit refuses infinite lengths; the longest finite one stands in.
float KitDistance(float maxDistance)
{
    return std::isinf(maxDistance) ? FLT_MAX : maxDistance;
}

physx::PxVec3 ToKit(const Vector3f& v)
{
    return physx::PxVec3(v.x, v.y, v.z);
}

// Read from the settings at each query, so a change to the backface setting applies from the next
// cast.
uint32_t HitOutputFlags()
{
    return kHitOutputs | (GetPhysicsManager().GetSettings().m_QueriesHitBackfaces ? physx::eMESH_BOTH_SIDES : 0u);
}

void Convert(const physx::PxRaycastHit& from, RaycastHit& to)
{
    to.m_Point = Vector3f(from.position.x, from.position.y, from.position.z);
    to.m_Normal = Vector3f(from.normal.x, from.normal.y, from.normal.z);
    // All bits set means no triangle. It stays so for shapes other than triangle meshes and for
    // hits without a face index.
    uint32_t face = 0xffffffffu;
    physx::PxTriangleMeshGeometry mesh;
    if (from.shape != nullptr && from.shape->getTriangleMeshGeometry(mesh) && mesh.triangleMesh != nullptr &&
        from.faceIndex != 0xffffffffu)
        face = mesh.triangleMesh->getTrianglesRemap()[from.faceIndex];
    // Cooking may reorder triangles, so the kit's index has gone through the remap table to give
    // the index in the source mesh.
    to.m_FaceID = face;
    to.m_Distance = from.distance;
    to.m_UV = Vector2f(from.u, from.v);
    const Collider* collider = from.shape != nullptr ? static_cast<const Collider*>(from.shape->userData) : nullptr;
    // Colliders are stored by instance ID, with 0 for none.
    to.m_Collider = collider != nullptr ? collider->GetInstanceID() : 0;
}

// Appends every touch the kit hands over and always asks for more.
class RaycastCallback : public physx::PxRaycastCallback
{
public:
    RaycastCallback(physx::PxRaycastHit* buffer, dynamic_array<RaycastHit>& hits)
        : physx::PxRaycastCallback(buffer, kTouchBufferSize), m_Hits(hits)
    {
    }
    // Called with at most 128 touches at a time, so 300 touches take at least three calls. The
    // buffer is reused between calls, hence the copy; returning false would end the query early.
    bool processTouches(const physx::PxRaycastHit* buffer, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            RaycastHit hit;
            Convert(buffer[i], hit);
            m_Hits.push_back(hit);
        }
        return true;
    }

private:
    dynamic_array<RaycastHit>& m_Hits;
};

// The cast all three queries share; false when the scene has no kit scene. The automatic transform
// sync runs first either way.
bool CastRay(const PhysicsSceneHandle& scene, const Ray& ray, float maxDistance, int32_t layerMask,
             QueryTriggerInteraction queryTriggerInteraction, physx::PxQueryHitType kind, uint32_t queryFlags,
             uint32_t hitFlags, physx::PxRaycastCallback& hits)
{
    GetPhysicsManager().AutoSyncTransforms();
    physx::PxScene* kitScene = KitSceneOf(scene);
    if (kitScene == nullptr)
        return false;
    CastFilter filter(kind, layerMask, queryTriggerInteraction);
    const physx::PxQueryFilterData filterData(
        physx::PxFilterData(), physx::eSTATIC | physx::eDYNAMIC | physx::ePREFILTER | physx::ePOSTFILTER | queryFlags);
    // The direction is passed on as it is and the kit expects unit length. The kit's own result is
    // dropped: true from this helper means that the cast ran, not that it hit.
    kitScene->raycast(ToKit(ray.m_Origin), ToKit(ray.m_Direction), KitDistance(maxDistance), hits, hitFlags,
                      filterData, &filter);
    return true;
}
} // namespace

PhysicsQuery::~PhysicsQuery() = default;

// Any accepted hit will do, so the kit may stop at the first one, and no hit details are
// requested.
bool PhysicsQuery::RaycastTest(const PhysicsSceneHandle& scene, const Ray& ray, float maxDistance, int32_t layerMask,
                               QueryTriggerInteraction queryTriggerInteraction)
{
    physx::PxRaycastBuffer buffer;
    return CastRay(scene, ray, maxDistance, layerMask, queryTriggerInteraction, physx::PxQueryHitType::eBLOCK,
                   physx::eANY_HIT, 0, buffer) &&
           buffer.hasBlock;
}

// Blocking hits make the kit keep the nearest one. On false the caller's hit is left untouched.
bool PhysicsQuery::Raycast(const PhysicsSceneHandle& scene, const Ray& ray, float maxDistance, RaycastHit& hit,
                           int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction)
{
    physx::PxRaycastBuffer buffer;
    if (!CastRay(scene, ray, maxDistance, layerMask, queryTriggerInteraction, physx::PxQueryHitType::eBLOCK, 0,
                 HitOutputFlags(), buffer) ||
        !buffer.hasBlock)
        return false;
    Convert(buffer.block, hit);
    return true;
}

// Appends to hits, keeping what is there, in the order the kit reports them and not sorted by
// distance. Without a kit scene nothing is added.
void PhysicsQuery::RaycastAll(const PhysicsSceneHandle& scene, const Ray& ray, float maxDistance, int32_t layerMask,
                              QueryTriggerInteraction queryTriggerInteraction, dynamic_array<RaycastHit>& hits)
{
    // Created at full size, not merely reserved, because the kit writes straight into its
    // elements.
    dynamic_array<physx::PxRaycastHit> touches(kTouchBufferSize, kMemTempAlloc);
    dynamic_array<RaycastHit> found(kMemTempAlloc);
    found.reserve(kTouchBufferSize);
    RaycastCallback callback(touches.data(), found);
    CastRay(scene, ray, maxDistance, layerMask, queryTriggerInteraction, physx::PxQueryHitType::eTOUCH, 0,
            HitOutputFlags(), callback);
    for (const RaycastHit& hit : found)
        hits.push_back(hit);
}
