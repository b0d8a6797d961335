/*
 * Expands one list of event kinds, EventHandlerKinds.inc, into a static call function, a cached
 * delegate and a getter per kind, then registers them on the managed class. A getter first has the
 * class initialised, which fills the static delegates from the registered Execute methods. Whoever
 * holds such a delegate passes it to the dispatch, which calls back with a handler and its event
 * data. The call function checks the data and then invokes the handler's own implementation of the
 * interface method.
 */
#include "UI/EventSystems/ExecuteEvents.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "UI/EventSystems/AxisEventData.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/EventSystems/PointerEventData.h"

namespace
{
// Pointer and move kinds refuse data of another class with an argument error naming both types.
ScriptingObject* UIValidated_Pointer(ScriptingObject* eventData)
{
    return EventDispatch_ValidateEventData(VO2ROD_CLASS(VuruzEngine_EventSystems_PointerEventData), eventData);
}
ScriptingObject* UIValidated_Axis(ScriptingObject* eventData)
{
    return EventDispatch_ValidateEventData(VO2ROD_CLASS(VuruzEngine_EventSystems_AxisEventData), eventData);
}
// Kinds that take plain base data accept whatever arrives, null included. The function exists so
// that the token pasting in the execute macro finds a name for Base just as it does for Pointer
// and Axis.
ScriptingObject* UIValidated_Base(ScriptingObject* eventData)
{
    return eventData;
}

// Finds the managed method by name and by its two parameters, handler and event data, then wraps
// it in a delegate of the handler's closed type. The target is null because the Execute methods
// are static. The name has to match one registered in the class block below.
template <typename T>
EventDispatch_HandlerFunction<T>* NewFunction(const char* executeName)
{
    const ScriptingMethod* method =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_EventSystems_ExecuteEvents), executeName, 2);
    return reinterpret_cast<EventDispatch_HandlerFunction<T>*>(
        ManagedDelegate::Create(EventDispatchHandlerFunctionRecords<T>::Class(), nullptr, method));
}

// Runs as the class constructor and fills one delegate slot per kind. It writes to the statics
// directly and not through Statics(), which would ask for the initialisation that is already under
// way.
void ExecuteEvents_cctor()
{
    VuruzEngine_EventSystems_ExecuteEvents_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_EventSystems_ExecuteEvents);
#define UI_EVENT_KIND(Name, Method, Data, TriggerType, Getter) \
    statics->s_##Name##Handler = NewFunction<VuruzEngine_EventSystems_I##Name##Handler*>("Execute" #Name);
#include "UI/EventSystems/EventHandlerKinds.inc"
#undef UI_EVENT_KIND
}

// Access path for the getters. Class initialisation comes before the read, since the slots are
// filled by ExecuteEvents_cctor.
VuruzEngine_EventSystems_ExecuteEvents_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_EventSystems_ExecuteEvents));
    return VO2ROD_STATICS(VuruzEngine_EventSystems_ExecuteEvents);
}
} // namespace

// The data check comes first, so when both arguments are bad the data error is the one raised. A
// null handler is refused before UI_VIRTUAL, which needs a receiver to read the implementation
// from. The Data column of the list must be Pointer, Axis or Base to name one of the validators
// above.
#define UI_EVENT_KIND(Name, Method, Data, TriggerType, Getter)                                                 \
    void ExecuteEvents_Execute##Name(VuruzEngine_EventSystems_I##Name##Handler* handler, ScriptingObject* eventData) \
    {                                                                                                         \
        ScriptingObject* data = UIValidated_##Data(eventData);                                               \
        if (handler == nullptr)                                                                               \
            RaiseCorlibException("System", "NullReferenceException", nullptr);                               \
        typedef void (*Fn)(void*, ScriptingObject*);                                                          \
        UI_VIRTUAL(Fn, handler, VO2ROD_CLASS(VuruzEngine_EventSystems_I##Name##Handler), #Method, 1)(handler, data); \
    }                                                                                                         \
    UI##Name##Function* ExecuteEvents_get_##Getter() { return Statics()->s_##Name##Handler; }
#include "UI/EventSystems/EventHandlerKinds.inc"
#undef UI_EVENT_KIND

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_ExecuteEvents, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                   "ExecuteEvents", VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    const uint32_t execute = kMethodAttrPrivate | kMethodAttrStatic;
    // Getters are public, while the Execute methods are registered as private and are reached from
    // managed code through the delegates.
    const uint32_t getter = kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName;
// The "Execute" name registered here is the one NewFunction looks up, so the two spellings must
// change together. InitOnly fits slots that are written in the class constructor alone.
#define UI_EVENT_KIND(Name, Method, Data, TriggerType, Getter)                                                  \
    VO2ROD_STATIC_FIELD(VuruzEngine_EventSystems_ExecuteEvents_StaticFields, s_##Name##Handler,                 \
                        "VuruzEngine.EventSystems.HandlerFunction`1<VuruzEngine.EventSystems.I" #Name "Handler>", \
                        kFieldAttrPrivate | kFieldAttrStatic | kFieldAttrInitOnly);                             \
    VO2ROD_METHOD("Execute" #Name, ExecuteEvents_Execute##Name, "System.Void",                                  \
                  "VuruzEngine.EventSystems.I" #Name "Handler,VuruzEngine.EventSystems.BaseEventData", execute); \
    VO2ROD_METHOD("get_" #Getter, ExecuteEvents_get_##Getter,                                                   \
                  "VuruzEngine.EventSystems.HandlerFunction`1<VuruzEngine.EventSystems.I" #Name "Handler>", "", getter);
#include "UI/EventSystems/EventHandlerKinds.inc"
#undef UI_EVENT_KIND
    builder.ClassConstructor(&ExecuteEvents_cctor);
VO2ROD_CLASS_END()
