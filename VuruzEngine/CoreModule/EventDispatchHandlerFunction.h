#pragma once
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"

// EventDispatch.HandlerFunction<T>: delegate void (T handler, BaseEventData eventData), one per
// event-handler interface T of the managed UI's dispatcher. Bound to an interface method without a
// target, it takes its receiver from the handler argument.
template <typename T>
struct EventDispatch_HandlerFunction
{
    System_MulticastDelegate base;
};

template <typename T>
void EventDispatchHandlerFunction_Invoke(EventDispatch_HandlerFunction<T>* self, T handler, ScriptingObject* eventData)
{
    static_assert(std::is_pointer_v<T>, "handlers are interface references");
    void* arguments[] = {handler, eventData};
    EventCallback_InvokeSlots(&self->base, arguments);
}

template <typename T>
struct EventDispatchHandlerFunctionRecords
{
    typedef EventDispatch_HandlerFunction<T> Callback;
    static void Describe(ClassBuilder& builder)
    {
        builder.GenericInstance("HandlerFunction`1", ManagedTypeTraits<T>::kName);
        VO2ROD_METHOD("Invoke", EventDispatchHandlerFunction_Invoke<T>, "System.Void", "!0,System.Object",
                      kMethodAttrPublic | kMethodAttrVirtual);
    }
    static inline ScriptingClassDefinition definition = {
        VUZ_CORE_MODULE_IMAGE, "VuruzEngine.EventSystems", "HandlerFunction`1", VO2ROD_DEF(System_MulticastDelegate),
        kTypeAttrPublic | kTypeAttrSealed, 0u, static_cast<uint32_t>(sizeof(Callback)), &Describe, nullptr, nullptr};
    static inline const ClassRegistrar registrar{definition};
    static ScriptingClass* Class()
    {
        (void)&registrar;
        return definition.klass;
    }
};
