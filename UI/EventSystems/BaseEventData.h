#pragma once
#include "UI/EventSystems/AbstractEventData.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct VuruzEngine_EventSystems_EventSystem;
struct VuruzEngine_EventSystems_BaseInputModule;

// VuruzEngine.EventSystems.BaseEventData: event data bound to the event system it belongs to.
struct VuruzEngine_EventSystems_BaseEventData
{
    VuruzEngine_EventSystems_AbstractEventData base;
    VuruzEngine_EventSystems_EventSystem* m_EventSystem;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_BaseEventData);

VuruzEngine_EventSystems_BaseEventData* BaseEventData_New(VuruzEngine_EventSystems_EventSystem* eventSystem);
void BaseEventData_ctor(VuruzEngine_EventSystems_BaseEventData* self, VuruzEngine_EventSystems_EventSystem* eventSystem);
VuruzEngine_EventSystems_BaseInputModule* BaseEventData_get_currentInputModule(VuruzEngine_EventSystems_BaseEventData* self);
VuruzEngine_GameObject* BaseEventData_get_selectedObject(VuruzEngine_EventSystems_BaseEventData* self);
// Selects through the owning event system, with this data for the deselect and select events.
void BaseEventData_set_selectedObject(VuruzEngine_EventSystems_BaseEventData* self, VuruzEngine_GameObject* value);
