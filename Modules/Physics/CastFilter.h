#pragma once
#include <cstdint>
#include "Modules/Physics/QueryTriggerInteraction.h"
#include "Platform/PhysicsKit/PxQueryTypes.h"

// The filter every scene query shares: triggers by the trigger rule, colliders of bodies that do not
// detect collisions, ignored collider pairs and the layer mask are refused before the shape test;
// hits at distance 0 (the query started inside the shape) after it.
class CastFilter : public physx::PxQueryFilterCallback
{
public:
    CastFilter(physx::PxQueryHitType hitKind, int32_t layerMask, QueryTriggerInteraction triggerInteraction);

    physx::PxQueryHitType preFilter(const physx::PxFilterData& filterData, const physx::PxShape* shape,
                                    const physx::PxRigidActor* actor, uint32_t& queryFlags) override;
    physx::PxQueryHitType postFilter(const physx::PxFilterData& filterData, const physx::PxQueryHit& hit) override;

    bool HitsTriggers() const { return m_HitTriggers; }

protected:
    physx::PxQueryHitType m_HitKind;
    const physx::PxRigidActor* m_IgnoredActor = nullptr;
    uint32_t m_LayerMask;
    bool m_HitTriggers;
};
