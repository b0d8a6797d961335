/*
 * Forwards managed Rigidbody properties and moves, and raycasts against a physics scene, to the
 * native physics classes. Rigidbody calls look up the native body from self and call one method on
 * it. Structures arrive as untyped pointers and are cast to native types, so both layouts must
 * agree. Queries treat the scene pointer as a PhysicsSceneHandle and answer with 0 or 1, a filled
 * hit record or a new managed array.
 */
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsSceneHandle.h"
#include "Modules/Physics/Rigidbody.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/BindingResults.h"

// Structure arguments are read in full before anything is written: managed callers may pass one
// value as both.

void InternalCalls::Rigidbody_get_position_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Vector3f*>(result) = GetRequiredEngineObject<Rigidbody>(self).GetPosition();
}

void InternalCalls::Rigidbody_set_position_Injected(ScriptingObjectPtr self, void* value)
{
    // The pointer must address a whole Vector3f in the native layout; it is read in place.
    GetRequiredEngineObject<Rigidbody>(self).SetPosition(*static_cast<const Vector3f*>(value));
}

void InternalCalls::Rigidbody_get_rotation_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Quaternionf*>(result) = GetRequiredEngineObject<Rigidbody>(self).GetRotation();
}

void InternalCalls::Rigidbody_set_rotation_Injected(ScriptingObjectPtr self, void* value)
{
    // Four floats are read here, so passing a Vector3 address would read past it.
    GetRequiredEngineObject<Rigidbody>(self).SetRotation(*static_cast<const Quaternionf*>(value));
}

void InternalCalls::Rigidbody_MovePosition_Injected(ScriptingObjectPtr self, void* position)
{
    // Kept apart from set_position: this reaches MovePosition, the setter reaches SetPosition.
    GetRequiredEngineObject<Rigidbody>(self).MovePosition(*static_cast<const Vector3f*>(position));
}

void InternalCalls::Rigidbody_MoveRotation_Injected(ScriptingObjectPtr self, void* rotation)
{
    GetRequiredEngineObject<Rigidbody>(self).MoveRotation(*static_cast<const Quaternionf*>(rotation));
}

// Tells only whether something was hit and hands no hit details back.
ScriptingBool InternalCalls::PhysicsScene_Internal_RaycastTest_Injected(void* scene, void* ray, float maxDistance,
                                                                        int32_t layerMask,
                                                                        int32_t queryTriggerInteraction)
{
    const bool hit = static_cast<const PhysicsSceneHandle*>(scene)->RaycastTest(
        *static_cast<const Ray*>(ray), maxDistance, layerMask,
        static_cast<QueryTriggerInteraction>(queryTriggerInteraction));
    return hit ? 1 : 0;
}

ScriptingBool InternalCalls::PhysicsScene_Internal_Raycast_Injected(void* scene, void* ray, float maxDistance,
                                                                    void* hitInfo, int32_t layerMask,
                                                                    int32_t queryTriggerInteraction)
{
    // The closest hit goes to the caller's record as one copy, and only when there is one.
    RaycastHit closest = *static_cast<const RaycastHit*>(hitInfo);
    // closest began as a copy of the caller's record, so a field the query leaves alone keeps the
    // caller's value when the record is written back.
    const bool hit =
        static_cast<const PhysicsSceneHandle*>(scene)->Raycast(*static_cast<const Ray*>(ray), maxDistance, closest, layerMask,
                                                         static_cast<QueryTriggerInteraction>(queryTriggerInteraction));
    if (hit)
        *static_cast<RaycastHit*>(hitInfo) = closest;
    return hit ? 1 : 0;
}

void InternalCalls::Physics_get_defaultPhysicsScene_Injected(void* result)
{
    *static_cast<PhysicsSceneHandle*>(result) = GetPhysicsManager().GetDefaultPhysicsScene();
}

ScriptingArrayPtr InternalCalls::Physics_Internal_RaycastAll_Injected(void* scene, void* ray, float maxDistance,
                                                                      int32_t layerMask,
                                                                      int32_t queryTriggerInteraction)
{
    // Looked up before the query runs, so a missing class leaves nothing to release.
    ScriptingClassPtr hitClass = GetRequiredElementClass("VuruzEngine.PhysicsModule.dll", "VuruzEngine", "RaycastHit");
    // The hits live in temporary memory that is released on return, so they have to be copied into
    // the managed array first.
    dynamic_array<RaycastHit> hits(kMemTempAlloc);
    static_cast<const PhysicsSceneHandle*>(scene)->RaycastAll(*static_cast<const Ray*>(ray), maxDistance, layerMask,
                                                        static_cast<QueryTriggerInteraction>(queryTriggerInteraction),
                                                        hits);
    // sizeof(RaycastHit) is the element size, so the managed struct must be exactly as large as
    // the native one. Without hits the count passed is 0.
    return CreateScriptingArrayOfValues(hits.data(), hits.size(), sizeof(RaycastHit), hitClass);
}
