#pragma once
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/LoadSceneParameters.h"
#include "VuruzEngine/CoreModule/Scene.h"

VO2ROD_MANAGED_TYPE(VuruzEngine_SceneManagement_Scene, "VuruzEngine.SceneManagement.Scene",
                    VuruzEngine_SceneManagement_Scene);
VO2ROD_MANAGED_TYPE(VuruzEngine_SceneManagement_LoadSceneMode, "VuruzEngine.SceneManagement.LoadSceneMode",
                    VuruzEngine_SceneManagement_LoadSceneMode);

// delegate void VuruzEngine.Events.EventCallback<T0, T1>(T0 arg0, T1 arg1): the two-argument event
// callback. Each pair of argument types that is used registers its instance.
template <typename T0, typename T1>
struct VuruzEngine_Events_EventCallback_2
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_EventCallback_2);

// Runs each member in the order combined; the first exception stops the list and continues to the caller.
template <typename T0, typename T1>
void EventCallback2_Invoke(VuruzEngine_Events_EventCallback_2<T0, T1>* self, T0 arg0, T1 arg1)
{
    ScriptingObject* exception = nullptr;
    void* arguments[] = {EventArgumentSlot(arg0), EventArgumentSlot(arg1)};
    ManagedDelegate::Invoke(&self->base, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

template <typename T0, typename T1>
struct EventCallback2Records
{
    typedef VuruzEngine_Events_EventCallback_2<T0, T1> Callback;
    static void Describe(ClassBuilder& builder)
    {
        static const std::string arguments = std::string(ManagedTypeTraits<T0>::kName) + "," +
                                             ManagedTypeTraits<T1>::kName;
        builder.GenericInstance("EventCallback`2", arguments.c_str());
        VO2ROD_METHOD("Invoke", (EventCallback2_Invoke<T0, T1>), "System.Void", "!0,!1",
                      kMethodAttrPublic | kMethodAttrVirtual);
    }
    static inline ScriptingClassDefinition definition = {
        VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", "EventCallback`2", VO2ROD_DEF(System_MulticastDelegate),
        kTypeAttrPublic | kTypeAttrSealed, 0u, static_cast<uint32_t>(sizeof(Callback)), &Describe, nullptr, nullptr};
    static inline const ClassRegistrar registrar{definition};
    static ScriptingClass* Class()
    {
        (void)&registrar;
        return definition.klass;
    }
};

// The scene events' callback types.
typedef VuruzEngine_Events_EventCallback_1<VuruzEngine_SceneManagement_Scene> SceneCallback;
typedef VuruzEngine_Events_EventCallback_2<VuruzEngine_SceneManagement_Scene, VuruzEngine_SceneManagement_LoadSceneMode>
    SceneLoadedCallback;
typedef VuruzEngine_Events_EventCallback_2<VuruzEngine_SceneManagement_Scene, VuruzEngine_SceneManagement_Scene>
    SceneChangedCallback;
typedef EventCallback1Records<VuruzEngine_SceneManagement_Scene> SceneCallbackRecords;
typedef EventCallback2Records<VuruzEngine_SceneManagement_Scene, VuruzEngine_SceneManagement_LoadSceneMode>
    SceneLoadedCallbackRecords;
typedef EventCallback2Records<VuruzEngine_SceneManagement_Scene, VuruzEngine_SceneManagement_Scene>
    SceneChangedCallbackRecords;
