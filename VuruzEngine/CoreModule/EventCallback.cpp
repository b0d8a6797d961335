#include "VuruzEngine/CoreModule/EventCallback.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void EventCallback_Invoke(VuruzEngine_Events_EventCallback* self)
{
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(&self->base, nullptr, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Events_EventCallback, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", "EventCallback",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("Invoke", EventCallback_Invoke, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
