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

#define VUZ_TYPED_EVENT_SHAPE(...) template struct EventCallbackRecords<__VA_ARGS__>;
#include "VuruzEngine/CoreModule/TypedEventShapes.inc"
#undef VUZ_TYPED_EVENT_SHAPE
