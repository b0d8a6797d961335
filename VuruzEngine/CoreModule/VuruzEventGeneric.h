#pragma once
#include "VuruzEngine/CoreModule/RuntimeCallGeneric.h"
#include "VuruzEngine/CoreModule/VuruzEventBase.h"

// VuruzEngine.Events.VuruzEvent<T0..Tn>: the events with one to four arguments. Each list of
// argument types that is used registers its instance; everything but the arguments is VuruzEventBase's.
template <typename... Ts>
struct VuruzEngine_Events_VuruzEventOf
{
    VuruzEngine_Events_VuruzEventBase base;
    ScriptingArray* m_ArgumentArray; // one slot per argument, made on the first fallback call
};
template <typename T>
using VuruzEngine_Events_VuruzEvent_1 = VuruzEngine_Events_VuruzEventOf<T>;
template <typename T0, typename T1>
using VuruzEngine_Events_VuruzEvent_2 = VuruzEngine_Events_VuruzEventOf<T0, T1>;
template <typename T0, typename T1, typename T2>
using VuruzEngine_Events_VuruzEvent_3 = VuruzEngine_Events_VuruzEventOf<T0, T1, T2>;
template <typename T0, typename T1, typename T2, typename T3>
using VuruzEngine_Events_VuruzEvent_4 = VuruzEngine_Events_VuruzEventOf<T0, T1, T2, T3>;

// The walk every typed event shares. Calls of the event's own shape get the arguments unboxed; a
// parameterless call runs without them; any other call gets them in the reused argument array.
// A listener's exception ends the walk and goes to the caller.
void VuruzEventOf_InvokeSlots(VuruzEngine_Events_VuruzEventBase* self, ScriptingArray** argumentArray,
                              const RuntimeCallShape& shape, void** slots);
// Removes the runtime calls of the callback's target and method; a null callback raises.
void VuruzEventOf_RemoveCallback(VuruzEngine_Events_VuruzEventBase* self, System_MulticastDelegate* callback);

inline constexpr const char* kVuruzEventDefinitionNames[] = {"VuruzEvent", "VuruzEvent`1", "VuruzEvent`2",
                                                             "VuruzEvent`3", "VuruzEvent`4"};

template <typename... Ts>
struct VuruzEventRecords;

template <typename... Ts>
void VuruzEventOf_ctor(VuruzEngine_Events_VuruzEventOf<Ts...>* self)
{
    self->m_ArgumentArray = nullptr;
    VuruzEventBase_ctor(&self->base);
}

template <typename... Ts>
VuruzEngine_Events_VuruzEventOf<Ts...>* VuruzEventOf_New()
{
    auto* self = vo2rod_collections::NewObject<VuruzEngine_Events_VuruzEventOf<Ts...>>(VuruzEventRecords<Ts...>::Class());
    VuruzEventOf_ctor(self);
    return self;
}

template <typename... Ts>
VuruzEngine_Events_RuntimeCallOf<Ts...>* VuruzEventOf_CreateCall(VuruzEngine_Events_EventCallbackOf<Ts...>* callback)
{
    return RuntimeCallOf_New<Ts...>(callback);
}

// Each addition is a call of its own, so a callback added twice runs twice.
template <typename... Ts>
void VuruzEventOf_AddListener(VuruzEngine_Events_VuruzEventOf<Ts...>* self, VuruzEngine_Events_EventCallbackOf<Ts...>* callback)
{
    VuruzEventBase_AddCall(&self->base, &VuruzEventOf_CreateCall<Ts...>(callback)->base);
}

template <typename... Ts>
void VuruzEventOf_RemoveListener(VuruzEngine_Events_VuruzEventOf<Ts...>* self,
                                 VuruzEngine_Events_EventCallbackOf<Ts...>* callback)
{
    VuruzEventOf_RemoveCallback(&self->base, reinterpret_cast<System_MulticastDelegate*>(callback));
}

template <typename... Ts>
intptr_t VuruzEventOf_FindEventMethod(VuruzEngine_Events_VuruzEventOf<Ts...>*, ScriptingString* name, ScriptingObject* target)
{
    return reinterpret_cast<intptr_t>(VuruzEventBase_FindMethodInHierarchy(target, name, {ManagedTypeTraits<Ts>::Class()...}));
}

template <typename... Ts>
VuruzEngine_Events_RuntimeCallBase* VuruzEventOf_CallForMethod(VuruzEngine_Events_VuruzEventOf<Ts...>*, ScriptingObject* target,
                                                               intptr_t method)
{
    return &RuntimeCallOf_New<Ts...>(target, reinterpret_cast<const ScriptingMethod*>(method))->base;
}

template <typename... Ts>
void VuruzEventOf_Invoke(VuruzEngine_Events_VuruzEventOf<Ts...>* self, typename EventArgumentOf<Ts>::Type... args)
{
    void* slots[] = {EventArgumentSlot(args)...};
    VuruzEventOf_InvokeSlots(&self->base, &self->m_ArgumentArray, RuntimeCallRecords<Ts...>::Shape(), slots);
}

// The one-argument names that callers already use.
template <typename T>
VuruzEngine_Events_VuruzEvent_1<T>* VuruzEvent1_New()
{
    return VuruzEventOf_New<T>();
}

template <typename T>
void VuruzEvent1_AddListener(VuruzEngine_Events_VuruzEvent_1<T>* self, VuruzEngine_Events_EventCallback_1<T>* callback)
{
    VuruzEventOf_AddListener<T>(self, callback);
}

template <typename T>
void VuruzEvent1_RemoveListener(VuruzEngine_Events_VuruzEvent_1<T>* self, VuruzEngine_Events_EventCallback_1<T>* callback)
{
    VuruzEventOf_RemoveListener<T>(self, callback);
}

template <typename T>
void VuruzEvent1_Invoke(VuruzEngine_Events_VuruzEvent_1<T>* self, typename EventArgumentOf<T>::Type arg0)
{
    VuruzEventOf_Invoke<T>(self, arg0);
}

template <typename... Ts>
struct VuruzEventRecords
{
    typedef VuruzEngine_Events_VuruzEventOf<Ts...> Event;
    static constexpr size_t kArity = sizeof...(Ts);
    static void Describe(ClassBuilder& builder)
    {
        builder.GenericInstance(kVuruzEventDefinitionNames[kArity], GenericArgumentNames<Ts...>());
        const char* callbackName = EventCallbackRecords<Ts...>::TypeName();
        VO2ROD_FIELD_OF(Event, m_ArgumentArray, "System.Object[]", kFieldAttrPrivate);
        VO2ROD_METHOD(".ctor", VuruzEventOf_ctor<Ts...>, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
        VO2ROD_METHOD("AddListener", VuruzEventOf_AddListener<Ts...>, "System.Void", callbackName, kMethodAttrPublic);
        VO2ROD_METHOD("RemoveListener", VuruzEventOf_RemoveListener<Ts...>, "System.Void", callbackName,
                      kMethodAttrPublic);
        VO2ROD_METHOD("FindEventMethod", VuruzEventOf_FindEventMethod<Ts...>, "System.IntPtr",
                      "System.String,System.Object", kMethodAttrFamily | kMethodAttrVirtual);
        VO2ROD_METHOD("CallForMethod", VuruzEventOf_CallForMethod<Ts...>, "VuruzEngine.Events.RuntimeCallBase",
                      "System.Object,System.IntPtr", kMethodAttrFamily | kMethodAttrVirtual);
        VO2ROD_METHOD("CreateCall", VuruzEventOf_CreateCall<Ts...>, "VuruzEngine.Events.RuntimeCallBase",
                      callbackName, kMethodAttrPrivate | kMethodAttrStatic);
        VO2ROD_METHOD("Invoke", VuruzEventOf_Invoke<Ts...>, "System.Void", GenericParameterList(kArity),
                      kMethodAttrPublic);
    }
    static inline ScriptingClassDefinition definition = {
        VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", kVuruzEventDefinitionNames[kArity],
        VO2ROD_DEF(VuruzEngine_Events_VuruzEventBase), kTypeAttrPublic | kTypeAttrSerializable, 0u,
        static_cast<uint32_t>(sizeof(Event)), &Describe, nullptr, nullptr};
    static inline const ClassRegistrar registrar{definition};
    static ScriptingClass* Class()
    {
        (void)&registrar;
        (void)RuntimeCallRecords<Ts...>::Class();
        return definition.klass;
    }
};
template <typename T>
using VuruzEvent1Records = VuruzEventRecords<T>;
