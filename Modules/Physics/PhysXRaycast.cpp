/*
 * Adapts the engine's raycast interface to physics scene queries. Each call wraps the scene number
 * in a temporary PhysicsSceneHandle and forwards its arguments in that handle's order;
 * GetHitGameObject then maps a hit's collider id back to an object.
 */
#include "Modules/Physics/PhysXRaycast.h"
#include "Modules/Physics/Collider.h"
#include "Modules/Physics/PhysicsSceneHandle.h"
#include "Modules/Physics/Rigidbody.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"

PhysXRaycast::~PhysXRaycast()
{
    // Checked first so that destroying this instance doesn't clear a different one registered
    // since.
    if (GetIRaycast() == this)
        SetIRaycast(nullptr);
}

bool PhysXRaycast::Raycast(int32_t scene, const Ray& ray, int32_t layerMask, int32_t triggerInteraction,
                           RaycastHit& hit, float distance)
{
    return PhysicsSceneHandle{scene}.Raycast(ray, distance, hit, layerMask,
                                             static_cast<QueryTriggerInteraction>(triggerInteraction));
}

void PhysXRaycast::RaycastAll(int32_t scene, const Ray& ray, int32_t layerMask, int32_t triggerInteraction,
                              dynamic_array<RaycastHit>& hits, float distance)
{
    PhysicsSceneHandle{scene}.RaycastAll(ray, distance, layerMask,
                                         static_cast<QueryTriggerInteraction>(triggerInteraction), hits);
}

GameObject* PhysXRaycast::GetHitGameObject(const RaycastHit& hit)
{
    Collider* collider = Collider::FindByInstanceID(hit.m_Collider);
    if (collider == nullptr)
        return nullptr;
    // The body's object wins over the collider's own, so a hit on a collider attached to a
    // parent's body reports the parent.
    if (Rigidbody* body = collider->GetAttachedRigidbody())
        if (GameObject* gameObject = body->GetGameObjectPtr())
            return gameObject;
    return &collider->GetGameObject();
}
