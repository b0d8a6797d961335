#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "UI/EventSystems/BaseEventData.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

// VuruzEngine.EventSystems.EventTriggerType: the stored numbering of the seventeen kinds.
struct VuruzEngine_EventSystems_EventTriggerType
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_EventTriggerType);

// EventTrigger/TriggerEvent: an engine event with the event data as its argument.
struct VuruzEngine_EventSystems_EventTrigger_TriggerEvent
{
    VuruzEngine_Events_VuruzEvent_1<ScriptingObject*> base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_EventTrigger_TriggerEvent);

// EventTrigger/Entry: one kind and the event it raises.
struct VuruzEngine_EventSystems_EventTrigger_Entry
{
    ScriptingObject header;
    int32_t eventID;
    VuruzEngine_EventSystems_EventTrigger_TriggerEvent* callback;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_EventTrigger_Entry);
VO2ROD_MANAGED_TYPE(VuruzEngine_EventSystems_EventTrigger_Entry*, "VuruzEngine.EventSystems.EventTrigger/Entry",
                    VuruzEngine_EventSystems_EventTrigger_Entry);

// VuruzEngine.EventSystems.EventTrigger: receives every kind and raises the entries of that kind.
struct VuruzEngine_EventSystems_EventTrigger
{
    VuruzEngine_MonoBehaviour base;
    ManagedList<VuruzEngine_EventSystems_EventTrigger_Entry*>* m_Delegates;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_EventTrigger);

typedef VuruzEngine_EventSystems_EventTrigger UIEventTrigger;
typedef VuruzEngine_EventSystems_EventTrigger_Entry UIEventTriggerEntry;

UIEventTriggerEntry* EventTriggerEntry_New();
// Made empty on first read when the stored data had none.
ManagedList<UIEventTriggerEntry*>* EventTrigger_get_triggers(UIEventTrigger* self);
void EventTrigger_set_triggers(UIEventTrigger* self, ManagedList<UIEventTriggerEntry*>* value);
// Every entry of the kind whose callback is set, in list order.
void EventTrigger_Execute(UIEventTrigger* self, int32_t id, ScriptingObject* eventData);
