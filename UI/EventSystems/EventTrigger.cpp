/*
 * Turns each handler call into a lookup in a list of entries. A generated method for each kind
 * passes its kind number and the event data to EventTrigger_Execute, which invokes the callbacks
 * of the entries with that number. The same kinds list is expanded three times, for the forwarding
 * methods, the implemented interfaces and the method table, which keeps the three in step.
 */
#include "UI/EventSystems/EventTrigger.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "UI/EventSystems/EventSystemHandlers.h"

namespace
{
typedef UIEventTrigger Self;

void TriggerEvent_ctor(VuruzEngine_EventSystems_EventTrigger_TriggerEvent* self)
{
    VuruzEventOf_ctor<ScriptingObject*>(&self->base);
}

void Entry_ctor(UIEventTriggerEntry* self)
{
    // A new entry answers to kind 4 until eventID is changed.
    self->eventID = 4;
    // Allocation and construction are separate steps, so the event's constructor has to be called
    // before the callback is used. A new entry therefore starts with a usable callback.
    self->callback = vo2rod_collections::NewObject<VuruzEngine_EventSystems_EventTrigger_TriggerEvent>(
        VO2ROD_CLASS(VuruzEngine_EventSystems_EventTrigger_TriggerEvent));
    TriggerEvent_ctor(self->callback);
}

void EventTrigger_ctor(Self*) {}

// Generates one forwarding method for each kind. Whatever the data type of the kind, the native
// side passes it on as a plain object pointer.
#define UI_EVENT_KIND(Name, Method, Data, TriggerType, Getter) \
    void EventTrigger_##Method(Self* self, ScriptingObject* eventData) { EventTrigger_Execute(self, TriggerType, eventData); }
#include "UI/EventSystems/EventHandlerKinds.inc"
#undef UI_EVENT_KIND
} // namespace

UIEventTriggerEntry* EventTriggerEntry_New()
{
    UIEventTriggerEntry* entry =
        vo2rod_collections::NewObject<UIEventTriggerEntry>(VO2ROD_CLASS(VuruzEngine_EventSystems_EventTrigger_Entry));
    Entry_ctor(entry);
    return entry;
}

// Creates and stores the list when there is none, so callers can add to the result directly and
// Execute needs no null check of its own.
ManagedList<UIEventTriggerEntry*>* EventTrigger_get_triggers(Self* self)
{
    if (self->m_Delegates == nullptr)
        self->m_Delegates = List_New<UIEventTriggerEntry*>();
    return self->m_Delegates;
}

void EventTrigger_set_triggers(Self* self, ManagedList<UIEventTriggerEntry*>* value)
{
    // The list is stored by reference, so later changes to it affect this trigger. After null is
    // stored, the next read makes a new empty list.
    self->m_Delegates = value;
}

void EventTrigger_Execute(Self* self, int32_t id, ScriptingObject* eventData)
{
    ManagedList<UIEventTriggerEntry*>* triggers = EventTrigger_get_triggers(self);
    // The count is taken once, so entries that a callback appends are not raised for the event in
    // progress.
    const int32_t count = List_get_Count(triggers);
    for (int32_t i = 0; i < count; ++i)
    {
        UIEventTriggerEntry* entry = List_get_Item(triggers, i);
        // Several entries may share a kind, and all of them are raised: for kinds 0, 4, 0 and id
        // 0, the callbacks at index 0 and 2 run in that order. An entry whose callback is null is
        // passed over.
        if (entry->eventID == id && entry->callback != nullptr)
            VuruzEvent1_Invoke<ScriptingObject*>(&entry->callback->base, eventData);
    }
}

VO2ROD_ENUM_BEGIN(VuruzEngine_EventSystems_EventTriggerType, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                  "EventTriggerType", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_EventTrigger_TriggerEvent, VUZ_UI_LIBRARY_IMAGE, "", "TriggerEvent",
                   &VuruzEventRecords<ScriptingObject*>::definition, kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_EventSystems_EventTrigger));
    VO2ROD_METHOD(".ctor", TriggerEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_EventTrigger_Entry, VUZ_UI_LIBRARY_IMAGE, "", "Entry",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_EventSystems_EventTrigger));
    // Declared with the enum type, while the native struct holds a plain int32_t, which is the
    // enum's underlying type.
    VO2ROD_FIELD(eventID, "VuruzEngine.EventSystems.EventTriggerType", kFieldAttrPublic);
    VO2ROD_FIELD(callback, "VuruzEngine.EventSystems.EventTrigger/TriggerEvent", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", Entry_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_EventTrigger, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                   "EventTrigger", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
#define UI_EVENT_KIND(Name, Method, Data, TriggerType, Getter) \
    builder.Interface("VuruzEngine.EventSystems.I" #Name "Handler");
#include "UI/EventSystems/EventHandlerKinds.inc"
#undef UI_EVENT_KIND
    VO2ROD_FIELD(m_Delegates, "System.Collections.Generic.List`1<VuruzEngine.EventSystems.EventTrigger/Entry>",
                 kFieldAttrPrivate);
    // Marks m_Delegates as stored data although the field is private.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", EventTrigger_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_triggers", EventTrigger_get_triggers,
                  "System.Collections.Generic.List`1<VuruzEngine.EventSystems.EventTrigger/Entry>", "", accessor);
    VO2ROD_METHOD("set_triggers", EventTrigger_set_triggers, "System.Void",
                  "System.Collections.Generic.List`1<VuruzEngine.EventSystems.EventTrigger/Entry>", accessor);
    VO2ROD_METHOD("Execute", EventTrigger_Execute, "System.Void",
                  "VuruzEngine.EventSystems.EventTriggerType,VuruzEngine.EventSystems.BaseEventData",
                  kMethodAttrPrivate);
// These names give managed callers the exact data type of each kind, although the native functions
// all take a general object pointer.
#define UI_EVENT_DATA_Pointer "VuruzEngine.EventSystems.PointerEventData"
#define UI_EVENT_DATA_Axis "VuruzEngine.EventSystems.AxisEventData"
#define UI_EVENT_DATA_Base "VuruzEngine.EventSystems.BaseEventData"
// The methods are virtual because they implement interface methods, and this also lets a derived
// class override the handling of a single kind.
#define UI_EVENT_KIND(Name, Method, Data, TriggerType, Getter)                                        \
    VO2ROD_METHOD(#Method, EventTrigger_##Method, "System.Void", UI_EVENT_DATA_##Data,                  \
                  kMethodAttrPublic | kMethodAttrVirtual);
#include "UI/EventSystems/EventHandlerKinds.inc"
#undef UI_EVENT_KIND
VO2ROD_CLASS_END()
