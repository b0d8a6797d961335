#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Ray.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/PhysicsModule/PhysicsScene.h"

// VuruzEngine.Physics: queries of the default physics scene.
struct VuruzEngine_Physics
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Physics);

// Every layer but "Ignore Raycast" (layer 2).
constexpr int32_t kPhysicsDefaultRaycastLayers = ~(1 << 2);

VuruzEngine_PhysicsScene Physics_get_defaultPhysicsScene();
// Every hit along the ray, as a new RaycastHit array (empty when nothing is hit).
ScriptingArray* Physics_RaycastAll(VuruzEngine_Ray ray, float maxDistance, int32_t layerMask,
                                   int32_t queryTriggerInteraction);
// As above along the direction made unit length; a direction too short for that gives an empty array.
ScriptingArray* Physics_RaycastAll(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, float maxDistance,
                                   int32_t layerMask, int32_t queryTriggerInteraction);
