#pragma once
#include <string>
#include <type_traits>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// delegate void VuruzEngine.Events.EventCallback<T0..Tn>(T0 arg0, ..): the event callbacks with one
// to four arguments. Each list of argument types that is used registers its instance.
template <typename... Ts>
struct VuruzEngine_Events_EventCallbackOf
{
    System_MulticastDelegate base;
};
template <typename T>
using VuruzEngine_Events_EventCallback_1 = VuruzEngine_Events_EventCallbackOf<T>;
template <typename T0, typename T1>
using VuruzEngine_Events_EventCallback_2 = VuruzEngine_Events_EventCallbackOf<T0, T1>;
template <typename T0, typename T1, typename T2>
using VuruzEngine_Events_EventCallback_3 = VuruzEngine_Events_EventCallbackOf<T0, T1, T2>;
template <typename T0, typename T1, typename T2, typename T3>
using VuruzEngine_Events_EventCallback_4 = VuruzEngine_Events_EventCallbackOf<T0, T1, T2, T3>;

// Keeps an argument out of deduction, so that the callback's own types decide the conversions.
template <typename T>
struct EventArgumentOf
{
    typedef T Type;
};

// How an invocation passes one argument: a reference as itself, a value by its address.
template <typename T>
void* EventArgumentSlot(T& value)
{
    if constexpr (std::is_pointer_v<T>)
        return value;
    else
        return &value;
}

// Runs each member in the order combined; the first exception stops the list and continues to the
// caller. The arguments are the slots of EventArgumentSlot, one per parameter.
void EventCallback_InvokeSlots(System_MulticastDelegate* self, void** arguments);

template <typename... Ts>
void EventCallbackOf_Invoke(VuruzEngine_Events_EventCallbackOf<Ts...>* self, typename EventArgumentOf<Ts>::Type... args)
{
    void* arguments[] = {EventArgumentSlot(args)...};
    EventCallback_InvokeSlots(&self->base, arguments);
}

template <typename T>
void EventCallback1_Invoke(VuruzEngine_Events_EventCallback_1<T>* self, typename EventArgumentOf<T>::Type arg0)
{
    EventCallbackOf_Invoke<T>(self, arg0);
}

template <typename T0, typename T1>
void EventCallback2_Invoke(VuruzEngine_Events_EventCallback_2<T0, T1>* self, typename EventArgumentOf<T0>::Type arg0,
                           typename EventArgumentOf<T1>::Type arg1)
{
    EventCallbackOf_Invoke<T0, T1>(self, arg0, arg1);
}

// "A,B,C": the managed names of the type arguments, as generic instances and their users spell them.
template <typename... Ts>
const char* GenericArgumentNames()
{
    static const std::string names = [] {
        std::string text;
        for (const char* name : {ManagedTypeTraits<Ts>::kName...})
            text += (text.empty() ? "" : ",") + std::string(name);
        return text;
    }();
    return names.c_str();
}

// "!0,!1,..": the parameter list of a member that takes the type arguments in order.
const char* GenericParameterList(size_t count);
// The definitions' names by argument count; constant, since class records are read at static
// initialisation.
inline constexpr const char* kEventCallbackDefinitionNames[] = {"EventCallback", "EventCallback`1", "EventCallback`2",
                                                                 "EventCallback`3", "EventCallback`4"};

template <typename... Ts>
struct EventCallbackRecords
{
    typedef VuruzEngine_Events_EventCallbackOf<Ts...> Callback;
    static constexpr size_t kArity = sizeof...(Ts);
    // The closed type's managed name, for the fields and parameters that hold such a callback.
    static const char* TypeName()
    {
        static const std::string name = std::string("VuruzEngine.Events.") + kEventCallbackDefinitionNames[kArity] + "<" +
                                        GenericArgumentNames<Ts...>() + ">";
        return name.c_str();
    }
    static void Describe(ClassBuilder& builder)
    {
        builder.GenericInstance(kEventCallbackDefinitionNames[kArity], GenericArgumentNames<Ts...>());
        VO2ROD_METHOD("Invoke", EventCallbackOf_Invoke<Ts...>, "System.Void", GenericParameterList(kArity),
                      kMethodAttrPublic | kMethodAttrVirtual);
    }
    static inline ScriptingClassDefinition definition = {
        VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", kEventCallbackDefinitionNames[kArity],
        VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed, 0u,
        static_cast<uint32_t>(sizeof(Callback)), &Describe, nullptr, nullptr};
    static inline const ClassRegistrar registrar{definition};
    static ScriptingClass* Class()
    {
        (void)&registrar;
        return definition.klass;
    }
};
template <typename T>
using EventCallback1Records = EventCallbackRecords<T>;
template <typename T0, typename T1>
using EventCallback2Records = EventCallbackRecords<T0, T1>;

// Engine objects travel as references of their own class; one instance serves every such type.
VO2ROD_MANAGED_TYPE(VuruzEngine_Object*, "VuruzEngine.Object", VuruzEngine_Object);
