/*
 * Binds a listener method to one argument fixed at creation, so that firing the event passes that
 * argument and not the event's own. CachedRuntimeCall_New allocates the call and runs the
 * constructor, which checks the method and builds the delegate; CachedRuntimeCall_Invoke later
 * runs that delegate if it is still allowed. CachedRuntimeCallRecords registers one managed class
 * per argument type, and creation goes through its Class().
 */
#pragma once
#include <type_traits>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/RuntimeCall.h"
#include "VuruzEngine/CoreModule/RuntimeCallBase.h"

// A persistent listener's one-argument call that keeps its stored argument and passes it whatever
// the event passes. Instances: bool, int32, float, string and engine-object arguments.
template <typename T>
struct VuruzEngine_Events_CachedRuntimeCall_1
{
    VuruzEngine_Events_RuntimeCallBase base;
    // Bound to the target and method at construction; its offset is asserted below and must not
    // move.
    VuruzEngine_Events_EventCallback_1<T>* Delegate;
    T m_Arg1;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_CachedRuntimeCall_1);

template <typename T>
struct CachedRuntimeCallRecords;

template <typename T>
void CachedRuntimeCall_ctor(VuruzEngine_Events_CachedRuntimeCall_1<T>* self, ScriptingObject* target,
                            const ScriptingMethod* method, T argument)
{
    RuntimeCallBase_ctor(&self->base, target, method);
    ScriptingClass* delegateClass = EventCallback1Records<T>::Class();
    System_MulticastDelegate* callback;
    if constexpr (std::is_pointer_v<T>)
    {
        // Reference arguments share one instance: the method may declare any engine-object class,
        // which its finder has already matched against the stored argument's type.
        if (method->parameters.size() != 1 || method->parameters[0]->klass->IsValueType())
            vo2rod_collections::RaiseArgument("method arguments are incompatible");
        // Only a method with exactly one reference-type parameter gets here. A second parameter,
        // or an int32 one, has already raised.
        callback = ManagedDelegate::Create(delegateClass, target, method);
    }
    else
        callback = CreateDelegateForMethod(delegateClass, target, method);
    self->Delegate = reinterpret_cast<VuruzEngine_Events_EventCallback_1<T>*>(callback);
    self->m_Arg1 = argument;
}

template <typename T>
VuruzEngine_Events_CachedRuntimeCall_1<T>* CachedRuntimeCall_New(ScriptingObject* target, const ScriptingMethod* method,
                                                                 T argument)
{
    auto* call = vo2rod_collections::NewObject<VuruzEngine_Events_CachedRuntimeCall_1<T>>(
        CachedRuntimeCallRecords<T>::Class());
    // The constructor raises for a method that does not fit, and the half-built call is then never
    // returned.
    CachedRuntimeCall_ctor(call, target, method, argument);
    return call;
}

// The event's arguments are ignored: the stored one is passed.
template <typename T>
void CachedRuntimeCall_Invoke(VuruzEngine_Events_CachedRuntimeCall_1<T>* self, ScriptingArray*)
{
    // The gate is asked at every firing, so a listener it refuses is skipped without an error.
    if (RuntimeCallBase_AllowInvoke(reinterpret_cast<System_Delegate*>(self->Delegate)))
        EventCallback1_Invoke(self->Delegate, self->m_Arg1);
}

template <typename T>
struct CachedRuntimeCallRecords
{
    typedef VuruzEngine_Events_CachedRuntimeCall_1<T> Call;
    static_assert(offsetof(Call, Delegate) == offsetof(RuntimeCallWithDelegate, Delegate),
                  "the delegate sits where the removal reads it");
    static void Describe(ClassBuilder& builder)
    {
        builder.GenericInstance("CachedRuntimeCall`1", ManagedTypeTraits<T>::kName);
        const char* callbackName = EventCallback1Records<T>::TypeName();
        VO2ROD_FIELD_OF(Call, Delegate, callbackName, kFieldAttrPrivate);
        // "!0" is metadata notation for the first type parameter, here T.
        VO2ROD_FIELD_OF(Call, m_Arg1, "!0", kFieldAttrPrivate | kFieldAttrInitOnly);
        VO2ROD_METHOD("Invoke", CachedRuntimeCall_Invoke<T>, "System.Void", "System.Object[]",
                      kMethodAttrPublic | kMethodAttrVirtual);
    }
    static inline ScriptingClassDefinition definition = {
        VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", "CachedRuntimeCall`1", VO2ROD_DEF(VuruzEngine_Events_RuntimeCallBase),
        kTypeAttrNotPublic, 0u, static_cast<uint32_t>(sizeof(Call)), &Describe, nullptr, nullptr};
    static inline const ClassRegistrar registrar{definition};
    // Static members of a class template are instantiated only when used. Taking the registrar's
    // address forces this T's registration, and the second line does the same for the delegate
    // class that the Delegate field names.
    static ScriptingClass* Class()
    {
        (void)&registrar;
        (void)EventCallback1Records<T>::Class();
        return definition.klass;
    }
};
