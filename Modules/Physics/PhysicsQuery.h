#pragma once
#include <cstdint>
#include "Modules/Physics/QueryTriggerInteraction.h"
#include "Modules/Physics/RaycastHit.h"
#include "Modules/Physics/Ray.h"
#include "Runtime/Utilities/DynamicArray.h"

struct PhysicsSceneHandle;

// The physics manager's query interface. The scene has been checked by the caller. This build has
// no collision world, so the base answers every query with no hit; a collision world derives from
// it and installs itself in the manager.
class PhysicsQuery
{
public:
    virtual ~PhysicsQuery();

    virtual bool RaycastTest(const PhysicsSceneHandle& scene, const Ray& ray, float maxDistance, int32_t layerMask,
                             QueryTriggerInteraction queryTriggerInteraction);
    virtual bool Raycast(const PhysicsSceneHandle& scene, const Ray& ray, float maxDistance, RaycastHit& hit,
                         int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction);
    virtual void RaycastAll(const PhysicsSceneHandle& scene, const Ray& ray, float maxDistance, int32_t layerMask,
                            QueryTriggerInteraction queryTriggerInteraction, dynamic_array<RaycastHit>& hits);
};
