#include "Modules/Physics/PhysicsSceneHandle.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsQuery.h"

bool PhysicsSceneHandle::IsValid() const
{
    return GetPhysicsManager().IsValidPhysicsScene(*this);
}

bool PhysicsSceneHandle::RaycastTest(const Ray& ray, float maxDistance, int32_t layerMask,
                               QueryTriggerInteraction queryTriggerInteraction) const
{
    if (!IsValid())
        return false;
    return GetPhysicsManager().GetPhysicsQuery().RaycastTest(*this, ray, maxDistance, layerMask,
                                                             queryTriggerInteraction);
}

// For an unknown handle hit is left untouched, so callers must test the result before reading it.
bool PhysicsSceneHandle::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int32_t layerMask,
                           QueryTriggerInteraction queryTriggerInteraction) const
{
    if (!IsValid())
        return false;
    return GetPhysicsManager().GetPhysicsQuery().Raycast(*this, ray, maxDistance, hit, layerMask,
                                                         queryTriggerInteraction);
}

void PhysicsSceneHandle::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask,
                              QueryTriggerInteraction queryTriggerInteraction, dynamic_array<RaycastHit>& hits) const
{
    if (!IsValid())
        return;
    GetPhysicsManager().GetPhysicsQuery().RaycastAll(*this, ray, maxDistance, layerMask, queryTriggerInteraction, hits);
}
