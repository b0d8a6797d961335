#pragma once
#include <cstdint>
#include "Modules/Physics/QueryTriggerInteraction.h"
#include "Modules/Physics/RaycastHit.h"
#include "Modules/Physics/Ray.h"
#include "Runtime/Utilities/DynamicArray.h"

// A physics scene as scripts hold it: one 32-bit handle, the same four bytes as the managed
// VuruzEngine.PhysicsSceneHandle. Queries go to the physics manager's query interface; a handle that
// names no scene of the manager gives no hit.
struct PhysicsSceneHandle
{
    int32_t m_Handle;

    bool IsValid() const;
    bool RaycastTest(const Ray& ray, float maxDistance, int32_t layerMask,
                     QueryTriggerInteraction queryTriggerInteraction) const;
    // The closest hit; hit is written only when there is one.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int32_t layerMask,
                 QueryTriggerInteraction queryTriggerInteraction) const;
    // Every hit along the ray, appended to hits.
    void RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask,
                    QueryTriggerInteraction queryTriggerInteraction, dynamic_array<RaycastHit>& hits) const;
};
static_assert(sizeof(PhysicsSceneHandle) == 4, "a scene is its handle");
