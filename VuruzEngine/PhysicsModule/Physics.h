#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Ray.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/PhysicsModule/PhysicsScene.h"
#include "VuruzEngine/PhysicsModule/RaycastHit.h"

// VuruzEngine.Physics: queries of the default physics scene, read again on every call. Omitted
// arguments are, from the last: trigger interaction UseGlobal, every layer but "Ignore Raycast", an
// infinite distance. The ray forms take the ray's origin and direction.
struct VuruzEngine_Physics
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Physics);

// Every layer but "Ignore Raycast" (layer 2).
constexpr int32_t kPhysicsDefaultRaycastLayers = ~(1 << 2);

VuruzEngine_PhysicsScene Physics_get_defaultPhysicsScene();

// Whether anything is hit; a direction too short to normalise hits nothing, with no engine call.
bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, float maxDistance, int32_t layerMask,
                     int32_t queryTriggerInteraction);
bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, float maxDistance, int32_t layerMask);
bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, float maxDistance);
bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction);
// As above with the closest hit in hitInfo, cleared first.
bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, VuruzEngine_RaycastHit* hitInfo,
                     float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction);
bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, VuruzEngine_RaycastHit* hitInfo,
                     float maxDistance, int32_t layerMask);
bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, VuruzEngine_RaycastHit* hitInfo,
                     float maxDistance);
bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, VuruzEngine_RaycastHit* hitInfo);
bool Physics_Raycast(VuruzEngine_Ray ray, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction);
bool Physics_Raycast(VuruzEngine_Ray ray, float maxDistance, int32_t layerMask);
bool Physics_Raycast(VuruzEngine_Ray ray, float maxDistance);
bool Physics_Raycast(VuruzEngine_Ray ray);
bool Physics_Raycast(VuruzEngine_Ray ray, VuruzEngine_RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                     int32_t queryTriggerInteraction);
bool Physics_Raycast(VuruzEngine_Ray ray, VuruzEngine_RaycastHit* hitInfo, float maxDistance, int32_t layerMask);
bool Physics_Raycast(VuruzEngine_Ray ray, VuruzEngine_RaycastHit* hitInfo, float maxDistance);
bool Physics_Raycast(VuruzEngine_Ray ray, VuruzEngine_RaycastHit* hitInfo);

// Every hit along the direction made unit length, as a new RaycastHit array; a direction too short
// for that gives a new empty array, with no engine call.
ScriptingArray* Physics_RaycastAll(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, float maxDistance,
                                   int32_t layerMask, int32_t queryTriggerInteraction);
ScriptingArray* Physics_RaycastAll(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, float maxDistance,
                                   int32_t layerMask);
ScriptingArray* Physics_RaycastAll(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, float maxDistance);
ScriptingArray* Physics_RaycastAll(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction);
ScriptingArray* Physics_RaycastAll(VuruzEngine_Ray ray, float maxDistance, int32_t layerMask,
                                   int32_t queryTriggerInteraction);
ScriptingArray* Physics_RaycastAll(VuruzEngine_Ray ray, float maxDistance, int32_t layerMask);
ScriptingArray* Physics_RaycastAll(VuruzEngine_Ray ray, float maxDistance);
ScriptingArray* Physics_RaycastAll(VuruzEngine_Ray ray);
// The internal call with scene and ray copied into locals.
ScriptingArray* Physics_Internal_RaycastAll(VuruzEngine_PhysicsScene physicsScene, VuruzEngine_Ray ray,
                                            float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction);
