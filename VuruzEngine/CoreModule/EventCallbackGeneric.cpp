#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

const char* GenericParameterList(size_t count)
{
    static const char* const kLists[] = {"", "!0", "!0,!1", "!0,!1,!2", "!0,!1,!2,!3"};
    return kLists[count];
}

void EventCallback_InvokeSlots(System_MulticastDelegate* self, void** arguments)
{
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(self, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

// The callbacks that the engine's events, the managed UI and the text engine create or invoke;
// reference arguments of every type share the System.Object instance of their count.
template struct EventCallbackRecords<bool>;
template struct EventCallbackRecords<int32_t>;
template struct EventCallbackRecords<ScriptingObject*>;
template struct EventCallbackRecords<float>;
template struct EventCallbackRecords<VuruzEngine_Color>;
template struct EventCallbackRecords<VuruzEngine_Vector2>;
template struct EventCallbackRecords<ScriptingObject*, ScriptingObject*>;
template struct EventCallbackRecords<ScriptingObject*, int32_t, int32_t>;
template struct EventCallbackRecords<ScriptingObject*, ScriptingObject*, ScriptingObject*>;
template struct EventCallbackRecords<ScriptingObject*, ScriptingObject*, ScriptingObject*, ScriptingObject*>;
