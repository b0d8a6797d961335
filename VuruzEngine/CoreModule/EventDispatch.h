#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/EventDispatchHandlerFunction.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"

// The managed UI dispatcher's generic members. Handler interfaces are reference types, so one body
// per operation takes the interface's class and serves every T; the templates only name the class.

// Calls the function on every enabled T of the target, in component order; a handler's error is
// logged and the next one runs. True when the target had a T, whether or not the calls succeeded.
bool EventDispatch_Execute(ScriptingClass* handlerInterface, VuruzEngine_GameObject* target,
                           ScriptingObject* eventData, System_MulticastDelegate* function);
// The root, then each parent: the first whose Execute found handlers; null when none did.
VuruzEngine_GameObject* EventDispatch_ExecuteHierarchy(ScriptingClass* handlerInterface, VuruzEngine_GameObject* root,
                                                       ScriptingObject* eventData, System_MulticastDelegate* function);
// The nearest object from the root upward that would handle the interface; calls nothing.
VuruzEngine_GameObject* EventDispatch_GetEventHandler(ScriptingClass* handlerInterface, VuruzEngine_GameObject* root);
bool EventDispatch_HasHandler(ScriptingClass* handlerInterface, VuruzEngine_GameObject* gameObject);
// Appends the object's accepting components; a destroyed or inactive object has none.
void EventDispatch_CollectHandlers(ScriptingClass* handlerInterface, VuruzEngine_GameObject* gameObject,
                                   ManagedList<ScriptingObject*>* results);
// A disabled behaviour receives nothing; components that cannot be disabled always receive.
bool EventDispatch_AcceptsEvents(ScriptingClass* handlerInterface, VuruzEngine_Component* component);
// The data when it is a dataClass; ArgumentException otherwise, NullReferenceException for null.
ScriptingObject* EventDispatch_ValidateEventData(ScriptingClass* dataClass, ScriptingObject* eventData);

// T is the handler interface's reference type, as in EventDispatch_HandlerFunction<T>.
template <typename T>
bool EventDispatch_Execute(VuruzEngine_GameObject* target, ScriptingObject* eventData,
                           EventDispatch_HandlerFunction<T>* function)
{
    return EventDispatch_Execute(ManagedTypeTraits<T>::Class(), target, eventData,
                                 function != nullptr ? &function->base : nullptr);
}

template <typename T>
VuruzEngine_GameObject* EventDispatch_ExecuteHierarchy(VuruzEngine_GameObject* root, ScriptingObject* eventData,
                                                       EventDispatch_HandlerFunction<T>* function)
{
    return EventDispatch_ExecuteHierarchy(ManagedTypeTraits<T>::Class(), root, eventData,
                                          function != nullptr ? &function->base : nullptr);
}

template <typename T>
VuruzEngine_GameObject* EventDispatch_GetEventHandler(VuruzEngine_GameObject* root)
{
    return EventDispatch_GetEventHandler(ManagedTypeTraits<T>::Class(), root);
}

template <typename T>
bool EventDispatch_HasHandler(VuruzEngine_GameObject* gameObject)
{
    return EventDispatch_HasHandler(ManagedTypeTraits<T>::Class(), gameObject);
}

template <typename T>
void EventDispatch_CollectHandlers(VuruzEngine_GameObject* gameObject, ManagedList<ScriptingObject*>* results)
{
    EventDispatch_CollectHandlers(ManagedTypeTraits<T>::Class(), gameObject, results);
}

template <typename T>
bool EventDispatch_AcceptsEvents(VuruzEngine_Component* component)
{
    return EventDispatch_AcceptsEvents(ManagedTypeTraits<T>::Class(), component);
}

// T is the event-data class's reference type.
template <typename T>
T EventDispatch_ValidateEventData(ScriptingObject* eventData)
{
    return reinterpret_cast<T>(EventDispatch_ValidateEventData(ManagedTypeTraits<T>::Class(), eventData));
}
