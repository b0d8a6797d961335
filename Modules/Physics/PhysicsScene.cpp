#include "Modules/Physics/PhysicsScene.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsQuery.h"

bool PhysicsScene::IsValid() const
{
    return GetPhysicsManager().IsValidPhysicsScene(*this);
}

bool PhysicsScene::RaycastTest(const Ray& ray, float maxDistance, int32_t layerMask,
                               QueryTriggerInteraction queryTriggerInteraction) const
{
    if (!IsValid())
        return false;
    return GetPhysicsManager().GetPhysicsQuery().RaycastTest(*this, ray, maxDistance, layerMask,
                                                             queryTriggerInteraction);
}

bool PhysicsScene::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int32_t layerMask,
                           QueryTriggerInteraction queryTriggerInteraction) const
{
    if (!IsValid())
        return false;
    return GetPhysicsManager().GetPhysicsQuery().Raycast(*this, ray, maxDistance, hit, layerMask,
                                                         queryTriggerInteraction);
}

void PhysicsScene::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask,
                              QueryTriggerInteraction queryTriggerInteraction, dynamic_array<RaycastHit>& hits) const
{
    if (!IsValid())
        return;
    GetPhysicsManager().GetPhysicsQuery().RaycastAll(*this, ray, maxDistance, layerMask, queryTriggerInteraction, hits);
}
