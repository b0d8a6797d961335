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

// delegate void VuruzEngine.Events.EventCallback<T0>(T0 arg0): the one-argument event callback. Each
// argument type that is used registers its instance.
template <typename T>
struct VuruzEngine_Events_EventCallback_1
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_EventCallback_1);

// How an invocation passes one argument: a reference as itself, a value by its address.
template <typename T>
void* EventArgumentSlot(T& value)
{
    if constexpr (std::is_pointer_v<T>)
        return value;
    else
        return &value;
}

// Runs each member in the order combined; the first exception stops the list and continues to the caller.
template <typename T>
void EventCallback1_Invoke(VuruzEngine_Events_EventCallback_1<T>* self, T arg0)
{
    ScriptingObject* exception = nullptr;
    void* arguments[] = {EventArgumentSlot(arg0)};
    ManagedDelegate::Invoke(&self->base, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

template <typename T>
struct EventCallback1Records
{
    typedef VuruzEngine_Events_EventCallback_1<T> Callback;
    // The closed type's managed name, for the fields and parameters that hold such a callback.
    static const char* TypeName()
    {
        static const std::string name =
            std::string("VuruzEngine.Events.EventCallback`1<") + ManagedTypeTraits<T>::kName + ">";
        return name.c_str();
    }
    static void Describe(ClassBuilder& builder)
    {
        builder.GenericInstance("EventCallback`1", ManagedTypeTraits<T>::kName);
        VO2ROD_METHOD("Invoke", EventCallback1_Invoke<T>, "System.Void", "!0", kMethodAttrPublic | kMethodAttrVirtual);
    }
    static inline ScriptingClassDefinition definition = {
        VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", "EventCallback`1", VO2ROD_DEF(System_MulticastDelegate),
        kTypeAttrPublic | kTypeAttrSealed, 0u, static_cast<uint32_t>(sizeof(Callback)), &Describe, nullptr, nullptr};
    static inline const ClassRegistrar registrar{definition};
    static ScriptingClass* Class()
    {
        (void)&registrar;
        return definition.klass;
    }
};

// Engine objects travel as references of their own class; one instance serves every such type.
VO2ROD_MANAGED_TYPE(VuruzEngine_Object*, "VuruzEngine.Object", VuruzEngine_Object);
