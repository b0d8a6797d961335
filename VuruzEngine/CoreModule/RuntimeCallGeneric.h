#pragma once
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/RuntimeCall.h"
#include "VuruzEngine/CoreModule/RuntimeCallBase.h"

// A call over EventCallback<T0..Tn> with one to four arguments: the runtime listeners of a typed
// event and its event-defined persistent listeners.
template <typename... Ts>
struct VuruzEngine_Events_RuntimeCallOf
{
    VuruzEngine_Events_RuntimeCallBase base;
    VuruzEngine_Events_EventCallbackOf<Ts...>* m_Callback;
};
template <typename T>
using VuruzEngine_Events_RuntimeCall_1 = VuruzEngine_Events_RuntimeCallOf<T>;
template <typename T0, typename T1>
using VuruzEngine_Events_RuntimeCall_2 = VuruzEngine_Events_RuntimeCallOf<T0, T1>;
template <typename T0, typename T1, typename T2>
using VuruzEngine_Events_RuntimeCall_3 = VuruzEngine_Events_RuntimeCallOf<T0, T1, T2>;
template <typename T0, typename T1, typename T2, typename T3>
using VuruzEngine_Events_RuntimeCall_4 = VuruzEngine_Events_RuntimeCallOf<T0, T1, T2, T3>;

constexpr size_t kMaxEventArguments = 4;

// What the shared call and event code needs of one list of type arguments. Made once per list,
// after start-up, from the class records.
struct RuntimeCallShape
{
    size_t count;
    ScriptingClass* types[kMaxEventArguments];
    bool values[kMaxEventArguments]; // passed unboxed by address, boxed for the argument array
    ScriptingClass* call;            // RuntimeCall<T0..Tn>
    const ScriptingMethod* typedInvoke; // its Invoke(T0..Tn), overridden by the preset-argument call
};
RuntimeCallShape MakeRuntimeCallShape(ScriptingClass* call, std::initializer_list<ScriptingClass*> types,
                                      std::initializer_list<bool> values);

// Returns when the argument is null or of the expected type; else ArgumentException naming both.
void RuntimeCallBase_CheckArgumentType(ScriptingObject* argument, ScriptingClass* expected);
template <typename T>
void RuntimeCallBase_CheckArgumentType(ScriptingObject* argument)
{
    RuntimeCallBase_CheckArgumentType(argument, ManagedTypeTraits<T>::Class());
}

// Runs the callback with its argument slots when its target is alive.
void RuntimeCallOf_InvokeSlots(System_MulticastDelegate* callback, void** slots);
// The argument array form: length, then each element's type, then the target, then the call.
void RuntimeCallOf_InvokeArray(System_MulticastDelegate* callback, ScriptingArray* args, const RuntimeCallShape& shape);
// The typed invoke as the event reaches it: direct for the call itself, through the method table
// for a class derived from it.
void RuntimeCallOf_InvokeTyped(VuruzEngine_Events_RuntimeCallBase* call, const RuntimeCallShape& shape, void** slots);
// The definitions' names by argument count (constant: class records are read at static initialisation).
inline constexpr const char* kRuntimeCallDefinitionNames[] = {"RuntimeCall", "RuntimeCall`1", "RuntimeCall`2",
                                                              "RuntimeCall`3", "RuntimeCall`4"};

template <typename... Ts>
struct RuntimeCallRecords;

template <typename... Ts>
System_MulticastDelegate** RuntimeCallOf_CallbackField(VuruzEngine_Events_RuntimeCallOf<Ts...>* self)
{
    return reinterpret_cast<System_MulticastDelegate**>(&self->m_Callback);
}

template <typename... Ts>
void RuntimeCallOf_AddCallback(VuruzEngine_Events_RuntimeCallOf<Ts...>* self, VuruzEngine_Events_EventCallbackOf<Ts...>* callback)
{
    RuntimeCall_UpdateCallback(RuntimeCallOf_CallbackField(self), &callback->base, true);
}

template <typename... Ts>
void RuntimeCallOf_RemoveCallback(VuruzEngine_Events_RuntimeCallOf<Ts...>* self,
                                  VuruzEngine_Events_EventCallbackOf<Ts...>* callback)
{
    RuntimeCall_UpdateCallback(RuntimeCallOf_CallbackField(self), &callback->base, false);
}

// From a callback: a null one is taken and fails when invoked.
template <typename... Ts>
void RuntimeCallOf_ctor(VuruzEngine_Events_RuntimeCallOf<Ts...>* self, VuruzEngine_Events_EventCallbackOf<Ts...>* callback)
{
    RuntimeCallBase_ctor(&self->base);
    RuntimeCall_UpdateCallback(RuntimeCallOf_CallbackField(self), reinterpret_cast<System_MulticastDelegate*>(callback),
                                 true);
}

template <typename... Ts>
void RuntimeCallOf_ctor(VuruzEngine_Events_RuntimeCallOf<Ts...>* self, ScriptingObject* target, const ScriptingMethod* method)
{
    RuntimeCallBase_ctor(&self->base, target, method);
    RuntimeCall_UpdateCallback(RuntimeCallOf_CallbackField(self),
                                 CreateDelegateForMethod(EventCallbackRecords<Ts...>::Class(), target, method), true);
}

template <typename... Ts>
VuruzEngine_Events_RuntimeCallOf<Ts...>* RuntimeCallOf_New(VuruzEngine_Events_EventCallbackOf<Ts...>* callback)
{
    auto* call = vo2rod_collections::NewObject<VuruzEngine_Events_RuntimeCallOf<Ts...>>(RuntimeCallRecords<Ts...>::Class());
    RuntimeCallOf_ctor(call, callback);
    return call;
}

template <typename... Ts>
VuruzEngine_Events_RuntimeCallOf<Ts...>* RuntimeCallOf_New(ScriptingObject* target, const ScriptingMethod* method)
{
    auto* call = vo2rod_collections::NewObject<VuruzEngine_Events_RuntimeCallOf<Ts...>>(RuntimeCallRecords<Ts...>::Class());
    RuntimeCallOf_ctor(call, target, method);
    return call;
}

template <typename T>
VuruzEngine_Events_RuntimeCall_1<T>* RuntimeCall1_New(VuruzEngine_Events_EventCallback_1<T>* callback)
{
    return RuntimeCallOf_New<T>(callback);
}

template <typename T>
VuruzEngine_Events_RuntimeCall_1<T>* RuntimeCall1_New(ScriptingObject* target, const ScriptingMethod* method)
{
    return RuntimeCallOf_New<T>(target, method);
}

template <typename... Ts>
void RuntimeCallOf_Invoke(VuruzEngine_Events_RuntimeCallOf<Ts...>* self, typename EventArgumentOf<Ts>::Type... args)
{
    void* slots[] = {EventArgumentSlot(args)...};
    RuntimeCallOf_InvokeSlots(*RuntimeCallOf_CallbackField(self), slots);
}

template <typename... Ts>
void RuntimeCallOf_InvokeWithArgs(VuruzEngine_Events_RuntimeCallOf<Ts...>* self, ScriptingArray* args)
{
    RuntimeCallOf_InvokeArray(*RuntimeCallOf_CallbackField(self), args, RuntimeCallRecords<Ts...>::Shape());
}

template <typename... Ts>
bool RuntimeCallOf_Matches(VuruzEngine_Events_RuntimeCallOf<Ts...>* self, ScriptingObject* target, intptr_t method)
{
    if (self->m_Callback == nullptr)
        vo2rod_collections::RaiseNullReference();
    return RuntimeCallBase_Find(&self->base, target, reinterpret_cast<const ScriptingMethod*>(method));
}

template <typename... Ts>
struct RuntimeCallRecords
{
    typedef VuruzEngine_Events_RuntimeCallOf<Ts...> Call;
    typedef VuruzEngine_Events_EventCallbackOf<Ts...> Callback;
    static constexpr size_t kArity = sizeof...(Ts);
    static_assert(kArity >= 1 && kArity <= kMaxEventArguments, "one to four arguments");
    static_assert(offsetof(Call, m_Callback) == offsetof(RuntimeCallWithDelegate, Delegate),
                  "the callback sits where the removal reads it");
    static void Describe(ClassBuilder& builder)
    {
        builder.GenericInstance(kRuntimeCallDefinitionNames[kArity], GenericArgumentNames<Ts...>());
        const char* callbackName = EventCallbackRecords<Ts...>::TypeName();
        VO2ROD_FIELD_OF(Call, m_Callback, callbackName, kFieldAttrPrivate);
        VO2ROD_METHOD("AddCallback", RuntimeCallOf_AddCallback<Ts...>, "System.Void", callbackName, kMethodAttrFamily);
        VO2ROD_METHOD("RemoveCallback", RuntimeCallOf_RemoveCallback<Ts...>, "System.Void", callbackName,
                      kMethodAttrFamily);
        VO2ROD_METHOD("Invoke", RuntimeCallOf_InvokeWithArgs<Ts...>, "System.Void", "System.Object[]",
                      kMethodAttrPublic | kMethodAttrVirtual);
        // Only the one-argument typed invoke is virtual: the preset-argument call overrides it.
        VO2ROD_METHOD("Invoke", RuntimeCallOf_Invoke<Ts...>, "System.Void", GenericParameterList(kArity),
                      kMethodAttrPublic | (kArity == 1 ? kMethodAttrVirtual : 0u));
        VO2ROD_METHOD("Matches", RuntimeCallOf_Matches<Ts...>, "System.Boolean", "System.Object,System.IntPtr",
                      kMethodAttrPublic | kMethodAttrVirtual);
    }
    static inline ScriptingClassDefinition definition = {
        VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", kRuntimeCallDefinitionNames[kArity],
        VO2ROD_DEF(VuruzEngine_Events_RuntimeCallBase), kTypeAttrNotPublic, 0u, static_cast<uint32_t>(sizeof(Call)),
        &Describe, nullptr, nullptr};
    static inline const ClassRegistrar registrar{definition};
    static ScriptingClass* Class()
    {
        (void)&registrar;
        (void)EventCallbackRecords<Ts...>::Class();
        return definition.klass;
    }
    static const RuntimeCallShape& Shape()
    {
        static const RuntimeCallShape shape =
            MakeRuntimeCallShape(Class(), {ManagedTypeTraits<Ts>::Class()...}, {!std::is_pointer_v<Ts>...});
        return shape;
    }
};
template <typename T>
using RuntimeCall1Records = RuntimeCallRecords<T>;
