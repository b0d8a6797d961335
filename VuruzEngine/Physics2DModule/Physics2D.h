#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Ray.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/Physics2DModule/ContactFilter2D.h"
#include "VuruzEngine/Physics2DModule/PhysicsScene2D.h"
#include "VuruzEngine/Physics2DModule/RaycastHit2D.h"
#include "VuruzEngine/Physics2DModule/Rigidbody2D.h"

// VuruzEngine.Physics2D: queries of the default 2D physics scene, read again on every call. Omitted
// arguments are an infinite distance, every layer but "Ignore Raycast" and every depth.
struct VuruzEngine_Physics2D
{
    ScriptingObject header;
};
struct VuruzEngine_Physics2D_StaticFields
{
    // Made empty by the class constructor; no query uses it.
    ManagedList<VuruzEngine_Rigidbody2D*>* m_LastDisabledRigidbody2D;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Physics2D);

// Every layer but "Ignore Raycast" (layer 2).
constexpr int32_t kPhysics2DDefaultRaycastLayers = ~(1 << 2);

VuruzEngine_PhysicsScene2D Physics2D_get_defaultPhysicsScene();

VuruzEngine_RaycastHit2D Physics2D_Raycast(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction);
VuruzEngine_RaycastHit2D Physics2D_Raycast(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction, float distance);
VuruzEngine_RaycastHit2D Physics2D_Raycast(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction, float distance,
                                           int32_t layerMask);
VuruzEngine_RaycastHit2D Physics2D_Raycast(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction, float distance,
                                           int32_t layerMask, float minDepth);
VuruzEngine_RaycastHit2D Physics2D_Raycast(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction, float distance,
                                           int32_t layerMask, float minDepth, float maxDepth);
// Hits into the caller's RaycastHit2D array, at most its length; the number written.
int32_t Physics2D_Raycast(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction,
                          VuruzEngine_ContactFilter2D contactFilter, ScriptingArray* results);
int32_t Physics2D_Raycast(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction,
                          VuruzEngine_ContactFilter2D contactFilter, ScriptingArray* results, float distance);

// A 3D ray (a camera's through a touch point) against the 2D colliders at their depths.
VuruzEngine_RaycastHit2D Physics2D_GetRayIntersection(VuruzEngine_Ray ray, float distance, int32_t layerMask);
// Every hit, as a new RaycastHit2D array.
ScriptingArray* Physics2D_GetRayIntersectionAll(VuruzEngine_Ray ray);
ScriptingArray* Physics2D_GetRayIntersectionAll(VuruzEngine_Ray ray, float distance);
ScriptingArray* Physics2D_GetRayIntersectionAll(VuruzEngine_Ray ray, float distance, int32_t layerMask);
ScriptingArray* Physics2D_GetRayIntersectionAll_Internal(VuruzEngine_PhysicsScene2D physicsScene,
                                                         VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction,
                                                         float distance, int32_t layerMask);
int32_t Physics2D_GetRayIntersectionNonAlloc(VuruzEngine_Ray ray, ScriptingArray* results);
int32_t Physics2D_GetRayIntersectionNonAlloc(VuruzEngine_Ray ray, ScriptingArray* results, float distance);
int32_t Physics2D_GetRayIntersectionNonAlloc(VuruzEngine_Ray ray, ScriptingArray* results, float distance,
                                             int32_t layerMask);
