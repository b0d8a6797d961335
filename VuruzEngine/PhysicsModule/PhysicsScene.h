#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Ray.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/PhysicsModule/RaycastHit.h"

// VuruzEngine.PhysicsScene: one 32-bit handle of a scene of the engine's physics world.
struct VuruzEngine_PhysicsScene
{
    int32_t m_Handle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_PhysicsScene);

// Equal by handle alone; the object form only to a boxed PhysicsScene.
bool PhysicsScene_Equals(VuruzEngine_PhysicsScene* self, VuruzEngine_PhysicsScene other);
bool PhysicsScene_Equals(VuruzEngine_PhysicsScene* self, ScriptingObject* other);
int32_t PhysicsScene_GetHashCode(VuruzEngine_PhysicsScene* self);
ScriptingString* PhysicsScene_ToString(VuruzEngine_PhysicsScene* self);

// A direction too short to normalise hits nothing; otherwise the ray runs along the direction made
// unit length.
bool PhysicsScene_Raycast(VuruzEngine_PhysicsScene* self, VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction,
                          float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction);
// hitInfo is cleared first and then holds the closest hit, if any.
bool PhysicsScene_Raycast(VuruzEngine_PhysicsScene* self, VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction,
                          VuruzEngine_RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                          int32_t queryTriggerInteraction);

// The static forms over the internal calls: scene and ray copied into locals and passed by address.
bool PhysicsScene_Internal_RaycastTest(VuruzEngine_PhysicsScene physicsScene, VuruzEngine_Ray ray, float maxDistance,
                                       int32_t layerMask, int32_t queryTriggerInteraction);
bool PhysicsScene_Internal_Raycast(VuruzEngine_PhysicsScene physicsScene, VuruzEngine_Ray ray, float maxDistance,
                                   VuruzEngine_RaycastHit* hit, int32_t layerMask, int32_t queryTriggerInteraction);
