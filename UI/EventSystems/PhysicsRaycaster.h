#pragma once
#include "UI/EventSystems/BaseRaycaster.h"
#include "VuruzEngine/CoreModule/Ray.h"

struct VuruzEngine_Camera;

// VuruzEngine.EventSystems.PhysicsRaycaster: the pointer's camera ray against 3D colliders, through
// the physics query cache.
struct VuruzEngine_EventSystems_PhysicsRaycaster
{
    VuruzEngine_EventSystems_BaseRaycaster base;
    VuruzEngine_Camera* m_EventCamera;
    int32_t m_EventMask;
    int32_t m_MaxRayIntersections;
    int32_t m_LastMaxRayIntersections;
    ScriptingArray* m_Hits;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_PhysicsRaycaster);

typedef VuruzEngine_EventSystems_PhysicsRaycaster UIPhysicsRaycaster;

void PhysicsRaycaster_ctor(UIPhysicsRaycaster* self);
// The camera of the game object, else the main camera.
VuruzEngine_Camera* PhysicsRaycaster_get_eventCamera(UIPhysicsRaycaster* self);
int32_t PhysicsRaycaster_get_depth(UIPhysicsRaycaster* self);
int32_t PhysicsRaycaster_get_finalEventMask(UIPhysicsRaycaster* self);
// False without a camera or for a pointer outside the camera's pixel rectangle.
bool PhysicsRaycaster_ComputeRayAndDistance(UIPhysicsRaycaster* self, VuruzEngine_EventSystems_PointerEventData* eventData,
                                            VuruzEngine_Ray* ray, float* distanceToClipPlane);
void PhysicsRaycaster_Raycast(UIPhysicsRaycaster* self, VuruzEngine_EventSystems_PointerEventData* eventData,
                              UIRaycastResults* resultAppendList);
// The hits of one query, kept in *hits: a new array when the limit is 0, else the reused array of
// the limit's size. Null without the query.
ScriptingArray* PhysicsRaycaster_Query(UIPhysicsRaycaster* self, System_MulticastDelegate* all,
                                       System_MulticastDelegate* nonAlloc, ScriptingClass* hitClass, uint32_t hitSize,
                                       ScriptingArray** hits, VuruzEngine_Ray ray, float distance, int32_t* count);

