#pragma once
#include "UI/EventSystems/PhysicsRaycaster.h"

// VuruzEngine.EventSystems.Physics2DRaycaster: the pointer's camera ray against 2D colliders; hits keep
// the order the query gave and the sorting of a sprite renderer on the hit object.
struct VuruzEngine_EventSystems_Physics2DRaycaster
{
    VuruzEngine_EventSystems_PhysicsRaycaster base;
    ScriptingArray* m_Hits;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_Physics2DRaycaster);

void Physics2DRaycaster_Raycast(VuruzEngine_EventSystems_Physics2DRaycaster* self,
                                VuruzEngine_EventSystems_PointerEventData* eventData, UIRaycastResults* resultAppendList);
