#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/LoadSceneParameters.h"
#include "VuruzEngine/CoreModule/Scene.h"
#include "VuruzEngine/CoreModule/SceneEventCallbacks.h"

// VuruzEngine.SceneManagement.SceneManager: loading, unloading and listing scenes through the
// engine, and the three scene events that the engine raises through the entry points below.
struct VuruzEngine_SceneManagement_SceneManager
{
    ScriptingObject header;
};
struct VuruzEngine_SceneManagement_SceneManager_StaticFields
{
    SceneLoadedCallback* sceneLoaded;
    SceneCallback* sceneUnloaded;
    SceneChangedCallback* activeSceneChanged;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SceneManagement_SceneManager);

typedef VuruzEngine_SceneManagement_Scene ManagedScene;
typedef VuruzEngine_SceneManagement_LoadSceneParameters ManagedLoadSceneParameters;

int32_t SceneManager_get_sceneCount();
ManagedScene SceneManager_GetActiveScene();
ManagedScene SceneManager_GetSceneAt(int32_t index);

// Synchronous loads: the scene the request appended to the loaded-scene list, or no scene (handle 0)
// when the engine refused the request (it logs why).
ManagedScene SceneManager_LoadSceneByName(ScriptingString* sceneName);
ManagedScene SceneManager_LoadSceneByNameWithMode(ScriptingString* sceneName, int32_t mode);
ManagedScene SceneManager_LoadSceneByNameWithParameters(ScriptingString* sceneName,
                                                     ManagedLoadSceneParameters parameters);
ManagedScene SceneManager_LoadSceneByIndex(int32_t sceneBuildIndex);
ManagedScene SceneManager_LoadSceneByIndexWithParameters(int32_t sceneBuildIndex,
                                                      ManagedLoadSceneParameters parameters);

// The engine's operation, or null when it refused.
ScriptingObject* SceneManager_LoadSceneAsyncWithMode(ScriptingString* sceneName, int32_t mode);
ScriptingObject* SceneManager_LoadSceneAsyncWithParameters(ScriptingString* sceneName,
                                                          ManagedLoadSceneParameters parameters);
ScriptingObject* SceneManager_LoadSceneAsyncNameIndexInternal(ScriptingString* sceneName, int32_t sceneBuildIndex,
                                                              ManagedLoadSceneParameters parameters,
                                                              bool mustCompleteNextFrame);
ScriptingObject* SceneManager_UnloadSceneAsync(ManagedScene scene);
void SceneManager_MoveGameObjectToScene(VuruzEngine_GameObject* gameObject, ManagedScene scene);

// Subscriptions may come from any thread: each is published with a compare-and-exchange.
void SceneManager_add_sceneLoaded(SceneLoadedCallback* value);
void SceneManager_remove_sceneLoaded(SceneLoadedCallback* value);
void SceneManager_add_sceneUnloaded(SceneCallback* value);
void SceneManager_remove_sceneUnloaded(SceneCallback* value);
void SceneManager_add_activeSceneChanged(SceneChangedCallback* value);
void SceneManager_remove_activeSceneChanged(SceneChangedCallback* value);

// Entry points the engine calls by name. Each subscriber runs in the order added; one that throws is
// logged and the later ones still run.
void SceneManager_Internal_SceneLoaded(ManagedScene scene, int32_t mode);
void SceneManager_Internal_SceneUnloaded(ManagedScene scene);
void SceneManager_Internal_ActiveSceneChanged(ManagedScene previousActiveScene, ManagedScene newActiveScene);
