#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/EventSystems/UIBehaviour.h"

struct VuruzEngine_Camera;

// VuruzEngine.EventSystems.BaseRaycaster: finds the objects under a pointer for one kind of content.
// Listed in the raycaster registry exactly while enabled.
struct VuruzEngine_EventSystems_BaseRaycaster
{
    VuruzEngine_EventSystems_UIBehaviour base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_BaseRaycaster);

typedef ManagedList<VuruzEngine_EventSystems_RaycastResult> UIRaycastResults;

void BaseRaycaster_ctor(VuruzEngine_EventSystems_BaseRaycaster* self);
int32_t BaseRaycaster_get_priority(VuruzEngine_EventSystems_BaseRaycaster* self);
// The lowest priority: raycasters that report one rank before these.
int32_t BaseRaycaster_get_sortOrderPriority(VuruzEngine_EventSystems_BaseRaycaster* self);
int32_t BaseRaycaster_get_renderOrderPriority(VuruzEngine_EventSystems_BaseRaycaster* self);
void BaseRaycaster_OnEnable(VuruzEngine_EventSystems_BaseRaycaster* self);
void BaseRaycaster_OnDisable(VuruzEngine_EventSystems_BaseRaycaster* self);
ScriptingString* BaseRaycaster_ToString(VuruzEngine_EventSystems_BaseRaycaster* self);

// The virtual members, as the receiver's class implements them.
void BaseRaycaster_CallRaycast(VuruzEngine_EventSystems_BaseRaycaster* self,
                               VuruzEngine_EventSystems_PointerEventData* eventData, UIRaycastResults* results);
VuruzEngine_Camera* BaseRaycaster_CallEventCamera(VuruzEngine_EventSystems_BaseRaycaster* self);
int32_t BaseRaycaster_CallSortOrderPriority(VuruzEngine_EventSystems_BaseRaycaster* self);
int32_t BaseRaycaster_CallRenderOrderPriority(VuruzEngine_EventSystems_BaseRaycaster* self);
