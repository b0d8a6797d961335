#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Ray.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/Physics2DModule/ContactFilter2D.h"
#include "VuruzEngine/Physics2DModule/RaycastHit2D.h"

// VuruzEngine.PhysicsScene2D: the handle of one of the engine's 2D physics worlds. A handle that names
// no world is the engine's to answer (no hits).
struct VuruzEngine_PhysicsScene2D
{
    int32_t m_Handle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_PhysicsScene2D);

// Equal by handle alone; the object form only to a boxed PhysicsScene2D.
bool PhysicsScene2D_Equals(VuruzEngine_PhysicsScene2D* self, VuruzEngine_PhysicsScene2D other);
bool PhysicsScene2D_Equals(VuruzEngine_PhysicsScene2D* self, ScriptingObject* other);
int32_t PhysicsScene2D_GetHashCode(VuruzEngine_PhysicsScene2D* self);
ScriptingString* PhysicsScene2D_ToString(VuruzEngine_PhysicsScene2D* self);

// The first hit along the direction, through the legacy filter of the layer mask and every depth.
VuruzEngine_RaycastHit2D PhysicsScene2D_Raycast(VuruzEngine_PhysicsScene2D* self, VuruzEngine_Vector2 origin,
                                                VuruzEngine_Vector2 direction, float distance, int32_t layerMask);
VuruzEngine_RaycastHit2D PhysicsScene2D_Raycast(VuruzEngine_PhysicsScene2D* self, VuruzEngine_Vector2 origin,
                                                VuruzEngine_Vector2 direction, float distance,
                                                VuruzEngine_ContactFilter2D contactFilter);
// Hits into the caller's RaycastHit2D array, at most its length; the number written.
int32_t PhysicsScene2D_Raycast(VuruzEngine_PhysicsScene2D* self, VuruzEngine_Vector2 origin,
                               VuruzEngine_Vector2 direction, float distance, VuruzEngine_ContactFilter2D contactFilter,
                               ScriptingArray* results);
// A 3D ray against the colliders at their depths.
VuruzEngine_RaycastHit2D PhysicsScene2D_GetRayIntersection(VuruzEngine_PhysicsScene2D* self, VuruzEngine_Ray ray,
                                                           float distance, int32_t layerMask);
int32_t PhysicsScene2D_GetRayIntersection(VuruzEngine_PhysicsScene2D* self, VuruzEngine_Ray ray, float distance,
                                          ScriptingArray* results, int32_t layerMask);

// The static forms over the internal calls: the structures are copied into locals and passed by address.
VuruzEngine_RaycastHit2D PhysicsScene2D_Raycast_Internal(VuruzEngine_PhysicsScene2D physicsScene,
                                                         VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction,
                                                         float distance, VuruzEngine_ContactFilter2D contactFilter);
int32_t PhysicsScene2D_RaycastNonAlloc_Internal(VuruzEngine_PhysicsScene2D physicsScene, VuruzEngine_Vector2 origin,
                                                VuruzEngine_Vector2 direction, float distance,
                                                VuruzEngine_ContactFilter2D contactFilter, ScriptingArray* results);
VuruzEngine_RaycastHit2D PhysicsScene2D_GetRayIntersection_Internal(VuruzEngine_PhysicsScene2D physicsScene,
                                                                    VuruzEngine_Vector3 origin,
                                                                    VuruzEngine_Vector3 direction, float distance,
                                                                    int32_t layerMask);
int32_t PhysicsScene2D_GetRayIntersectionNonAlloc_Internal(VuruzEngine_PhysicsScene2D physicsScene,
                                                           VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction,
                                                           float distance, int32_t layerMask, ScriptingArray* results);
