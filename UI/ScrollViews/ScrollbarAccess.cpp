/*
 * Reaches a scrollbar's getters, setters and event by looking each member up by name on the
 * object's own class and casting its native function to the matching signature. Value and size go
 * straight through Member; the listener calls fetch the event with ValueChanged and pass it a
 * delegate built by Listener. Nothing is cached, so each call pays for its own lookup.
 */
#include "UI/ScrollViews/ScrollbarAccess.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

namespace
{
typedef VuruzEngine_Events_VuruzEvent_1<float> ValueEvent;

// The returned pointer carries no type, so the parameter count asked for here must fit the cast at
// the call site: "set_value" is looked up with 1 and called with one float. A null scrollbar or a
// missing member raises a managed exception, so callers need no null check.
void* Member(ScriptingObject* scrollbar, const char* name, int parameterCount)
{
    if (scrollbar == nullptr)
        RaiseCorlibException("System", "NullReferenceException",
                             "Object reference not set to an instance of an object");
    ScriptingMethodPtr method =
        scripting_class_get_method_from_name(scripting_object_get_class(scrollbar), name, parameterCount);
    if (method == nullptr || method->nativeFunction == nullptr)
        RaiseCorlibException("System", "MissingMethodException", name);
    return method->nativeFunction;
}

ValueEvent* ValueChanged(ScriptingObject* scrollbar)
{
    return reinterpret_cast<ValueEvent* (*)(ScriptingObject*)>(Member(scrollbar, "get_onValueChanged", 0))(scrollbar);
}

VuruzEngine_Events_EventCallback_1<float>* Listener(ScriptingObject* target, const char* method)
{
    ScriptingMethodPtr callee = scripting_class_get_method_from_name(scripting_object_get_class(target), method, 1);
    return reinterpret_cast<VuruzEngine_Events_EventCallback_1<float>*>(
        ManagedDelegate::Create(EventCallbackRecords<float>::Class(), target, callee));
}
} // namespace

float ScrollbarAccess_GetValue(ScriptingObject* scrollbar)
{
    return reinterpret_cast<float (*)(ScriptingObject*)>(Member(scrollbar, "get_value", 0))(scrollbar);
}

void ScrollbarAccess_SetValue(ScriptingObject* scrollbar, float value)
{
    reinterpret_cast<void (*)(ScriptingObject*, float)>(Member(scrollbar, "set_value", 1))(scrollbar, value);
}

void ScrollbarAccess_SetSize(ScriptingObject* scrollbar, float value)
{
    reinterpret_cast<void (*)(ScriptingObject*, float)>(Member(scrollbar, "set_size", 1))(scrollbar, value);
}

void ScrollbarAccess_AddValueListener(ScriptingObject* scrollbar, ScriptingObject* target, const char* method)
{
    VuruzEvent1_AddListener(ValueChanged(scrollbar), Listener(target, method));
}

// Hands over a new delegate with the same target and method, since none is kept from the add call.
void ScrollbarAccess_RemoveValueListener(ScriptingObject* scrollbar, ScriptingObject* target, const char* method)
{
    VuruzEvent1_RemoveListener(ValueChanged(scrollbar), Listener(target, method));
}
