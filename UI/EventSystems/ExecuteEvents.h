/*
 * Declares, from the shared list of event kinds, a delegate type, an execute function and a getter
 * per kind, together with the static block that holds the delegates. Two templates pass such a
 * delegate on to EventDispatch, so a sender pairs a getter's result with a target and its event
 * data.
 */
#pragma once
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/EventSystemHandlers.h"
#include "VuruzEngine/CoreModule/EventDispatch.h"

// VuruzEngine.EventSystems.ExecuteEvents: the seventeen event functions and their getters. The
// dispatch itself (Execute, ExecuteHierarchy, GetEventHandler) is EventDispatch's.
struct VuruzEngine_EventSystems_ExecuteEvents
{
    // Nothing but the object header, because the class is registered as abstract and sealed and
    // its state lives in the static block.
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_ExecuteEvents);

// The typedefs must precede the static block, whose fields are declared with them.
#define UI_EVENT_KIND(Name, Method, Data, TriggerType, Getter)                                                     \
    typedef EventDispatch_HandlerFunction<VuruzEngine_EventSystems_I##Name##Handler*> UI##Name##Function;       \
    void ExecuteEvents_Execute##Name(VuruzEngine_EventSystems_I##Name##Handler* handler, ScriptingObject* eventData); \
    UI##Name##Function* ExecuteEvents_get_##Getter();
#include "UI/EventSystems/EventHandlerKinds.inc"
#undef UI_EVENT_KIND

// Field names come from the same list as the registration in the source file, so a new kind in the
// list gains its slot and its metadata together.
struct VuruzEngine_EventSystems_ExecuteEvents_StaticFields
{
#define UI_EVENT_KIND(Name, Method, Data, TriggerType, Getter) UI##Name##Function* s_##Name##Handler;
#include "UI/EventSystems/EventHandlerKinds.inc"
#undef UI_EVENT_KIND
};

// The typed sends the modules use.
template <typename Function>
bool UIExecute(VuruzEngine_GameObject* target, const void* eventData, Function* function)
{
    // Taking const void* lets callers pass any event data struct without a cast. The pointer must
    // still address a managed object, since it is handed on as one.
    return EventDispatch_Execute(target, static_cast<ScriptingObject*>(const_cast<void*>(eventData)), function);
}
// Same conversion as UIExecute, but the result is the game object that
// EventDispatch_ExecuteHierarchy returns and not a bool.
template <typename Function>
VuruzEngine_GameObject* UIExecuteHierarchy(VuruzEngine_GameObject* root, const void* eventData, Function* function)
{
    return EventDispatch_ExecuteHierarchy(root, static_cast<ScriptingObject*>(const_cast<void*>(eventData)), function);
}
