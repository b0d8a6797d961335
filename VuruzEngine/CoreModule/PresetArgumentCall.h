#pragma once
#include "VuruzEngine/CoreModule/RuntimeCallGeneric.h"

// A persistent listener's one-argument call that keeps the argument stored with the listener and
// passes it whatever the event passes. Instances: flag, int32, float and reference arguments.
template <typename T>
struct VuruzEngine_Events_PresetArgumentCall_1
{
    VuruzEngine_Events_RuntimeCall_1<T> base;
    T m_PresetArgument;
};

template <typename T>
struct PresetArgumentCallRecords;

// Reference arguments share one instance: the method may declare any reference parameter, which
// the listener's method finder has already matched against the stored argument.
System_MulticastDelegate* CreatePresetArgumentDelegate(ScriptingClass* delegateClass, ScriptingObject* target,
                                                       const ScriptingMethod* method, bool referenceArgument);

template <typename T>
void PresetArgumentCall_ctor(VuruzEngine_Events_PresetArgumentCall_1<T>* self, ScriptingObject* target,
                             const ScriptingMethod* method, T argument)
{
    RuntimeCallBase_ctor(&self->base.base, target, method);
    RuntimeCall_UpdateCallback(
        RuntimeCallOf_CallbackField(&self->base),
        CreatePresetArgumentDelegate(EventCallbackRecords<T>::Class(), target, method, std::is_pointer_v<T>), true);
    self->m_PresetArgument = argument;
}

template <typename T>
VuruzEngine_Events_PresetArgumentCall_1<T>* PresetArgumentCall_New(ScriptingObject* target, const ScriptingMethod* method,
                                                                   T argument)
{
    auto* call = vo2rod_collections::NewObject<VuruzEngine_Events_PresetArgumentCall_1<T>>(
        PresetArgumentCallRecords<T>::Class());
    PresetArgumentCall_ctor(call, target, method, argument);
    return call;
}

// Both invokes ignore what they are given: no length or type test of the array.
template <typename T>
void PresetArgumentCall_Invoke(VuruzEngine_Events_PresetArgumentCall_1<T>* self, typename EventArgumentOf<T>::Type)
{
    RuntimeCallOf_Invoke<T>(&self->base, self->m_PresetArgument);
}

template <typename T>
void PresetArgumentCall_InvokeWithArgs(VuruzEngine_Events_PresetArgumentCall_1<T>* self, ScriptingArray*)
{
    RuntimeCallOf_Invoke<T>(&self->base, self->m_PresetArgument);
}

template <typename T>
struct PresetArgumentCallRecords
{
    typedef VuruzEngine_Events_PresetArgumentCall_1<T> Call;
    static void Describe(ClassBuilder& builder)
    {
        builder.GenericInstance("PresetArgumentCall`1", ManagedTypeTraits<T>::kName);
        VO2ROD_FIELD_OF(Call, m_PresetArgument, "!0", kFieldAttrPrivate | kFieldAttrInitOnly);
        VO2ROD_METHOD("Invoke", PresetArgumentCall_InvokeWithArgs<T>, "System.Void", "System.Object[]",
                      kMethodAttrPublic | kMethodAttrVirtual);
        VO2ROD_METHOD("Invoke", PresetArgumentCall_Invoke<T>, "System.Void", "!0", kMethodAttrPublic | kMethodAttrVirtual);
    }
    static inline ScriptingClassDefinition definition = {
        VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", "PresetArgumentCall`1", &RuntimeCallRecords<T>::definition,
        kTypeAttrNotPublic, 0u, static_cast<uint32_t>(sizeof(Call)), &Describe, nullptr, nullptr};
    static inline const ClassRegistrar registrar{definition};
    static ScriptingClass* Class()
    {
        (void)&registrar;
        (void)RuntimeCallRecords<T>::Class();
        return definition.klass;
    }
};
