#pragma once
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/RuntimeCall.h"
#include "VuruzEngine/CoreModule/RuntimeCallBase.h"

// A one-argument call over EventCallback<T>: the runtime listeners of a one-argument event and its
// event-defined persistent listeners.
template <typename T>
struct VuruzEngine_Events_RuntimeCall_1
{
    VuruzEngine_Events_RuntimeCallBase base;
    VuruzEngine_Events_EventCallback_1<T>* Delegate;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_RuntimeCall_1);

template <typename T>
struct RuntimeCall1Records;

template <typename T>
VuruzEngine_Events_RuntimeCall_1<T>* RuntimeCall1_New(VuruzEngine_Events_EventCallback_1<T>* callback)
{
    auto* call = vo2rod_collections::NewObject<VuruzEngine_Events_RuntimeCall_1<T>>(RuntimeCall1Records<T>::Class());
    RuntimeCallBase_ctor(&call->base);
    call->Delegate = callback;
    return call;
}

template <typename T>
VuruzEngine_Events_RuntimeCall_1<T>* RuntimeCall1_New(ScriptingObject* target, const ScriptingMethod* method)
{
    auto* call = vo2rod_collections::NewObject<VuruzEngine_Events_RuntimeCall_1<T>>(RuntimeCall1Records<T>::Class());
    RuntimeCallBase_ctor(&call->base, target, method);
    call->Delegate = reinterpret_cast<VuruzEngine_Events_EventCallback_1<T>*>(
        CreateDelegateForMethod(EventCallback1Records<T>::Class(), target, method));
    return call;
}

template <typename T>
void RuntimeCall1_Invoke(VuruzEngine_Events_RuntimeCall_1<T>* self, T arg0)
{
    if (RuntimeCallBase_AllowInvoke(reinterpret_cast<System_Delegate*>(self->Delegate)))
        EventCallback1_Invoke(self->Delegate, arg0);
}

// The argument array must hold one argument of T (boxed for a value type).
template <typename T>
void RuntimeCall1_InvokeWithArgs(VuruzEngine_Events_RuntimeCall_1<T>* self, ScriptingArray* args)
{
    if (args == nullptr)
        vo2rod_collections::RaiseNullReference();
    if (scripting_array_length(args) != 1)
        vo2rod_collections::RaiseArgument("Passed argument 'args' is invalid size. Expected size is 1");
    ScriptingObject* boxed = vo2rod_collections::Elements<ScriptingObject*>(args)[0];
    T value{};
    if constexpr (std::is_pointer_v<T>)
        value = reinterpret_cast<T>(boxed);
    else
    {
        if (boxed == nullptr || boxed->klass != ManagedTypeTraits<T>::Class())
            vo2rod_collections::RaiseArgument("Passed argument 'args[0]' is of the wrong type.");
        value = *static_cast<T*>(scripting_object_unbox(boxed));
    }
    RuntimeCall1_Invoke(self, value);
}

template <typename T>
struct RuntimeCall1Records
{
    typedef VuruzEngine_Events_RuntimeCall_1<T> Call;
    static_assert(offsetof(Call, Delegate) == offsetof(RuntimeCallWithDelegate, Delegate),
                  "the delegate sits where the removal reads it");
    static void Describe(ClassBuilder& builder)
    {
        builder.GenericInstance("RuntimeCall`1", ManagedTypeTraits<T>::kName);
        const char* callbackName = EventCallback1Records<T>::TypeName();
        VO2ROD_FIELD_OF(Call, Delegate, callbackName, kFieldAttrPrivate);
        VO2ROD_METHOD("Invoke", RuntimeCall1_InvokeWithArgs<T>, "System.Void", "System.Object[]",
                      kMethodAttrPublic | kMethodAttrVirtual);
        VO2ROD_METHOD("Invoke", RuntimeCall1_Invoke<T>, "System.Void", "!0", kMethodAttrPublic | kMethodAttrVirtual);
    }
    static inline ScriptingClassDefinition definition = {
        VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", "RuntimeCall`1", VO2ROD_DEF(VuruzEngine_Events_RuntimeCallBase),
        kTypeAttrNotPublic, 0u, static_cast<uint32_t>(sizeof(Call)), &Describe, nullptr, nullptr};
    static inline const ClassRegistrar registrar{definition};
    static ScriptingClass* Class()
    {
        (void)&registrar;
        (void)EventCallback1Records<T>::Class();
        return definition.klass;
    }
};
