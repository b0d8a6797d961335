/*
 * Decides which shapes and hits a scene query may report. A shape that passes every test in
 * preFilter gets the hit kind chosen at construction, and postFilter then judges the hit itself by
 * its distance.
 */
#include "Modules/Physics/CastFilter.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/Rigidbody.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"

namespace
{
// Rebuilds a collider's address from its low half in word1 and high half in word3, as
// Collider::Create packs them. It serves as an identity and is not dereferenced here.
const void* ColliderOf(const physx::PxFilterData& data)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(data.word1) |
                                         (static_cast<uintptr_t>(data.word3) << 32));
}
} // namespace

CastFilter::CastFilter(physx::PxQueryHitType hitKind, int32_t layerMask, QueryTriggerInteraction triggerInteraction)
    : m_HitKind(hitKind), m_LayerMask(static_cast<uint32_t>(layerMask))
{
    // The global setting is read once, so changing it later does not affect a filter already made.
    m_HitTriggers = triggerInteraction == kQueryTriggerCollide ||
                    (triggerInteraction == kQueryTriggerUseGlobal &&
                     GetPhysicsManager().GetSettings().m_QueriesHitTriggers);
}

physx::PxQueryHitType CastFilter::preFilter(const physx::PxFilterData& filterData, const physx::PxShape* shape,
                                            const physx::PxRigidActor* actor, uint32_t&)
{
    if (actor == m_IgnoredActor || (shape->isTrigger() && !m_HitTriggers))
        return physx::PxQueryHitType::eNONE;
    // Static actors carry no body; the user data of a dynamic one is its Rigidbody.
    if (actor->isDynamic() && actor->userData != nullptr &&
        !static_cast<const Rigidbody*>(actor->userData)->GetDetectCollisions())
        return physx::PxQueryHitType::eNONE;
    const physx::PxFilterData& own = shape->getSimulationFilterData();
    if (GetPhysicsManager().GetIgnoreCollision(ColliderOf(filterData), ColliderOf(own)))
        return physx::PxQueryHitType::eNONE;
    // The mask keeps the shift within 32 bits. Layer 2 tests 1 << 2 = 4, so a layer mask of 5
    // accepts it.
    const uint32_t layer = shape->getQueryFilterData().word0 & 0x1f;
    return (m_LayerMask & (1u << layer)) != 0 ? m_HitKind : physx::PxQueryHitType::eNONE;
}

physx::PxQueryHitType CastFilter::postFilter(const physx::PxFilterData&, const physx::PxQueryHit& hit)
{
    return static_cast<const physx::PxLocationHit&>(hit).distance > 0.0f ? m_HitKind : physx::PxQueryHitType::eNONE;
}
