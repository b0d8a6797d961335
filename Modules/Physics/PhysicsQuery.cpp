#include "Modules/Physics/PhysicsQuery.h"

PhysicsQuery::~PhysicsQuery() = default;

bool PhysicsQuery::RaycastTest(const PhysicsSceneHandle&, const Ray&, float, int32_t, QueryTriggerInteraction)
{
    return false;
}

bool PhysicsQuery::Raycast(const PhysicsSceneHandle&, const Ray&, float, RaycastHit&, int32_t, QueryTriggerInteraction)
{
    return false;
}

void PhysicsQuery::RaycastAll(const PhysicsSceneHandle&, const Ray&, float, int32_t, QueryTriggerInteraction,
                              dynamic_array<RaycastHit>&)
{
}
