#pragma once
#include <cstdint>
#include "Modules/Physics/QueryTriggerInteraction.h"
#include "Modules/Physics/RaycastHit.h"
#include "Modules/Physics/Ray.h"
#include "Runtime/Utilities/DynamicArray.h"

struct PhysicsSceneHandle;

// The physics manager's query interface; the scene has been checked by the caller. The base casts
// into the scene's kit scene through the shared cast filter; tests derive stand-ins and install them
// in the manager.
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
