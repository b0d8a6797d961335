#include "Modules/Physics/PhysicsQuery.h"

PhysicsQuery::~PhysicsQuery() = default;

bool PhysicsQuery::RaycastTest(const PhysicsScene&, const Ray&, float, int32_t, QueryTriggerInteraction)
{
    return false;
}

bool PhysicsQuery::Raycast(const PhysicsScene&, const Ray&, float, RaycastHit&, int32_t, QueryTriggerInteraction)
{
    return false;
}

void PhysicsQuery::RaycastAll(const PhysicsScene&, const Ray&, float, int32_t, QueryTriggerInteraction,
                              dynamic_array<RaycastHit>&)
{
}
