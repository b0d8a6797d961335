/*
 * Makes the scene and load mode types known to the generic callback templates, then gives short
 * names to the callback types of the scene events and to their class records.
 */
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

// Ties the C++ type to its managed name and class. It must be seen before a callback over this
// type is instantiated.
VO2ROD_MANAGED_TYPE(VuruzEngine_SceneManagement_Scene, "VuruzEngine.SceneManagement.Scene",
                    VuruzEngine_SceneManagement_Scene);
VO2ROD_MANAGED_TYPE(VuruzEngine_SceneManagement_LoadSceneMode, "VuruzEngine.SceneManagement.LoadSceneMode",
                    VuruzEngine_SceneManagement_LoadSceneMode);

// The open two-argument callback; its instances are EventCallbackRecords<T0, T1>.
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_EventCallback_2);

// The scene events' callback types.
typedef VuruzEngine_Events_EventCallback_1<VuruzEngine_SceneManagement_Scene> SceneCallback;
// The argument order, scene then mode, is the order in which SceneManager_Internal_SceneLoaded
// fills its slots.
typedef VuruzEngine_Events_EventCallback_2<VuruzEngine_SceneManagement_Scene, VuruzEngine_SceneManagement_LoadSceneMode>
    SceneLoadedCallback;
// Both arguments have the same type, so only their order tells them apart: the previous scene,
// then the new one.
typedef VuruzEngine_Events_EventCallback_2<VuruzEngine_SceneManagement_Scene, VuruzEngine_SceneManagement_Scene>
    SceneChangedCallback;
typedef EventCallback1Records<VuruzEngine_SceneManagement_Scene> SceneCallbackRecords;
typedef EventCallback2Records<VuruzEngine_SceneManagement_Scene, VuruzEngine_SceneManagement_LoadSceneMode>
    SceneLoadedCallbackRecords;
typedef EventCallback2Records<VuruzEngine_SceneManagement_Scene, VuruzEngine_SceneManagement_Scene>
    SceneChangedCallbackRecords;
