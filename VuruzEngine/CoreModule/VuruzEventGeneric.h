#pragma once
#include <string>
#include "Platform/VO2ROD/ManagedException.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/RuntimeCallGeneric.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"
#include "VuruzEngine/CoreModule/VuruzEventBase.h"

// VuruzEngine.Events.VuruzEvent<T0>: the one-argument event. Each argument type that is used
// registers its instance; everything but the argument is VuruzEventBase's.
template <typename T>
struct VuruzEngine_Events_VuruzEvent_1
{
    VuruzEngine_Events_VuruzEventBase base;
    ScriptingArray* m_InvokeArray; // one slot, made on first need
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_VuruzEvent_1);

template <typename T>
struct VuruzEvent1Records;

template <typename T>
void VuruzEvent1_ctor(VuruzEngine_Events_VuruzEvent_1<T>* self)
{
    self->m_InvokeArray = nullptr;
    VuruzEventBase_ctor(&self->base);
}

template <typename T>
VuruzEngine_Events_VuruzEvent_1<T>* VuruzEvent1_New()
{
    auto* self = vo2rod_collections::NewObject<VuruzEngine_Events_VuruzEvent_1<T>>(VuruzEvent1Records<T>::Class());
    VuruzEvent1_ctor(self);
    return self;
}

template <typename T>
void VuruzEvent1_AddListener(VuruzEngine_Events_VuruzEvent_1<T>* self, VuruzEngine_Events_EventCallback_1<T>* call)
{
    VuruzEventBase_AddCall(&self->base, &RuntimeCall1_New<T>(call)->base);
}

template <typename T>
void VuruzEvent1_RemoveListener(VuruzEngine_Events_VuruzEvent_1<T>* self, VuruzEngine_Events_EventCallback_1<T>* call)
{
    if (call == nullptr)
        vo2rod_collections::RaiseNullReference();
    VuruzEventBase_RemoveListener(&self->base, call->base.base.m_target,
                                  reinterpret_cast<const ScriptingMethod*>(call->base.base.method));
}

template <typename T>
intptr_t VuruzEvent1_FindEventMethod(VuruzEngine_Events_VuruzEvent_1<T>*, ScriptingString* name, ScriptingObject* target)
{
    return reinterpret_cast<intptr_t>(VuruzEventBase_FindMethodInHierarchy(target, name, {ManagedTypeTraits<T>::Class()}));
}

template <typename T>
VuruzEngine_Events_RuntimeCallBase* VuruzEvent1_CallForMethod(VuruzEngine_Events_VuruzEvent_1<T>*, ScriptingObject* target,
                                                              intptr_t method)
{
    return &RuntimeCall1_New<T>(target, reinterpret_cast<const ScriptingMethod*>(method))->base;
}

// The order and the fault handling of VuruzEvent_Invoke, with one argument.
template <typename T>
void VuruzEvent1_Invoke(VuruzEngine_Events_VuruzEvent_1<T>* self, T arg0)
{
    ManagedList<VuruzEngine_Events_RuntimeCallBase*>* calls = VuruzEventBase_PrepareInvoke(&self->base);
    for (int32_t i = 0; i < calls->_size; ++i)
    {
        VuruzEngine_Events_RuntimeCallBase* call = List_get_Item(calls, i);
        if (call == nullptr)
            vo2rod_collections::RaiseNullReference();
        if (call->header.klass == RuntimeCall1Records<T>::Class())
        {
            try
            {
                RuntimeCall1_Invoke(reinterpret_cast<VuruzEngine_Events_RuntimeCall_1<T>*>(call), arg0);
            }
            catch (const ManagedException& thrown)
            {
                Debug_LogException(thrown.GetException());
            }
            continue;
        }
        if (self->m_InvokeArray == nullptr)
            self->m_InvokeArray = vo2rod_collections::NewArray<ScriptingObject*>(1);
        ScriptingObject* boxed;
        if constexpr (std::is_pointer_v<T>)
            boxed = reinterpret_cast<ScriptingObject*>(arg0);
        else
            boxed = scripting_value_box(ManagedTypeTraits<T>::Class(), &arg0);
        vo2rod_collections::Elements<ScriptingObject*>(self->m_InvokeArray)[0] = boxed;
        InvokePreparedCall(call, self->m_InvokeArray);
    }
}

template <typename T>
struct VuruzEvent1Records
{
    typedef VuruzEngine_Events_VuruzEvent_1<T> Event;
    static void Describe(ClassBuilder& builder)
    {
        builder.GenericInstance("VuruzEvent`1", ManagedTypeTraits<T>::kName);
        const char* callbackName = EventCallback1Records<T>::TypeName();
        VO2ROD_FIELD_OF(Event, m_InvokeArray, "System.Object[]", kFieldAttrPrivate);
        VO2ROD_METHOD(".ctor", VuruzEvent1_ctor<T>, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
        VO2ROD_METHOD("AddListener", VuruzEvent1_AddListener<T>, "System.Void", callbackName, kMethodAttrPublic);
        VO2ROD_METHOD("RemoveListener", VuruzEvent1_RemoveListener<T>, "System.Void", callbackName, kMethodAttrPublic);
        VO2ROD_METHOD("Invoke", VuruzEvent1_Invoke<T>, "System.Void", "!0", kMethodAttrPublic);
        VO2ROD_METHOD("FindEventMethod", VuruzEvent1_FindEventMethod<T>, "System.IntPtr", "System.String,System.Object",
                      kMethodAttrFamily | kMethodAttrVirtual);
        VO2ROD_METHOD("CallForMethod", VuruzEvent1_CallForMethod<T>, "VuruzEngine.Events.RuntimeCallBase",
                      "System.Object,System.IntPtr", kMethodAttrFamily | kMethodAttrVirtual);
    }
    static inline ScriptingClassDefinition definition = {
        VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", "VuruzEvent`1", VO2ROD_DEF(VuruzEngine_Events_VuruzEventBase),
        kTypeAttrPublic | kTypeAttrSerializable, 0u, static_cast<uint32_t>(sizeof(Event)), &Describe,
        nullptr, nullptr};
    static inline const ClassRegistrar registrar{definition};
    static ScriptingClass* Class()
    {
        (void)&registrar;
        (void)RuntimeCall1Records<T>::Class();
        return definition.klass;
    }
};
