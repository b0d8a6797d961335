/*
 * Carries the managed scene calls to the functions a scene manager has installed in
 * SceneManagerHooks. A scene crosses the boundary as a bare 32-bit handle, with 0 standing for no
 * scene. An entry that is null gives a neutral answer instead of a call: a count of 0, handle 0, a
 * null operation or no move. Loading and unloading return an AsyncOperation whose reference passes
 * to the managed object made for it. Unloading and moving check their arguments first and raise
 * managed exceptions before any scene is changed.
 */
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/Export/Core/GameObjectBindings.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/SceneManager/SceneManagerHooks.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/AsyncOperation.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

namespace
{
// LoadSceneParameters as the managed caller lays it out.
struct LoadSceneParameters
{
    // Field order and sizes must match the managed struct: the load call copies
    // sizeof(LoadSceneParameters), 8 bytes, from the caller's address, so a field added only here
    // would read past the end of it.
    int32_t loadSceneMode;
    int32_t localPhysicsMode;
};

// The load call compares for equality with this value, so mode 1 loads additively while 0, 2 or
// any other number is passed on as not additive.
constexpr int32_t kLoadSceneModeAdditive = 1;

int32_t ReadSceneHandle(const void* address)
{
    // The address arrives untyped; memcpy reads the handle without asking anything of its
    // alignment or declared type.
    int32_t handle;
    std::memcpy(&handle, address, sizeof(handle));
    return handle;
}

void WriteSceneHandle(void* address, int32_t handle)
{
    std::memcpy(address, &handle, sizeof(handle));
}

int32_t LoadedSceneCount()
{
    // Both entries are required because GetSceneAt calls getLoadedSceneHandle without testing it
    // again. With either one missing the count is 0, every index is out of range, and that call is
    // never reached.
    const SceneManagerHooks& hooks = GetSceneManagerHooks();
    // A list that cannot be read counts as empty.
    return hooks.getLoadedSceneCount != nullptr && hooks.getLoadedSceneHandle != nullptr ? hooks.getLoadedSceneCount()
                                                                                         : 0;
}

// Tells whether the handle names a known scene. Callers pass null for the outputs they don't need,
// so an installed findScene has to accept null for both.
bool FindScene(int32_t handle, core::string* name, bool* isLoaded)
{
    const SceneManagerHooks& hooks = GetSceneManagerHooks();
    // Handle 0 is refused here, so the scene manager is never asked about it.
    return handle != 0 && hooks.findScene != nullptr && hooks.findScene(handle, name, isLoaded);
}

// The scene manager's refusal, for a program that has none: no scene is in its build.
void LogSceneNotInBuild(const char* name, int32_t buildIndex)
{
    core::string message;
    // A build index of 0 or more wins over the name: name "Level" with index 3 reports index 3,
    // and "Level" with index -1 reports the name. Only a null or empty name together with a
    // negative index reaches the last message.
    if (buildIndex >= 0)
        message = Format("Scene with build index: %d couldn't be loaded because it has not been added to the build "
                         "settings.\nTo add a scene to the build settings use the menu File->Build Settings...",
                         buildIndex);
    else if (name != nullptr && name[0] != '\0')
        message = Format("Scene '%s' couldn't be loaded because it has not been added to the build settings or the "
                         "AssetBundle has not been loaded.\nTo add a scene to the build settings use the menu "
                         "File->Build Settings...",
                         name);
    else
        message = Format("Cannot load scene: Invalid scene name (empty string) and invalid build index %d", buildIndex);
    ErrorString(message.c_str());
}

// The managed AsyncOperation takes over the reference the scene manager gave the caller; its
// finaliser gives it back through InternalDestroy.
ScriptingObjectPtr CreateManagedOperation(AsyncOperation* operation)
{
    // A null operation means nothing was started, and the managed caller receives null as well.
    if (operation == nullptr)
        return nullptr;
    ScriptingObjectPtr managed = operation->CreateManagedObject(GetCoreScriptingClasses().asyncOperation);
    // With no managed object there is no finaliser to give the reference back, so it is released
    // here; otherwise the operation would never be freed.
    if (managed == nullptr)
        operation->Release();
    return managed;
}
} // namespace

int32_t InternalCalls::SceneManagement_SceneManager_get_sceneCount()
{
    return LoadedSceneCount();
}

void InternalCalls::SceneManagement_SceneManager_GetActiveScene_Injected(void* sceneOut)
{
    const SceneManagerHooks& hooks = GetSceneManagerHooks();
    // Without a scene manager the caller still gets a defined value, handle 0.
    WriteSceneHandle(sceneOut, hooks.getActiveSceneHandle != nullptr ? hooks.getActiveSceneHandle() : 0);
}

void InternalCalls::SceneManagement_SceneManager_GetSceneAt_Injected(int32_t index, void* sceneOut)
{
    // The count is read once and also covers the missing-manager case, so passing the range check
    // proves that getLoadedSceneHandle is set. With 2 scenes loaded, indices 0 and 1 pass while -1
    // and 2 raise.
    const int32_t count = LoadedSceneCount();
    if (index < 0 || index >= count)
    {
        // The output is written before the raise so that the caller's struct holds handle 0 and
        // not leftover bytes.
        WriteSceneHandle(sceneOut, 0);
        scripting_raise_exception(CreateIndexOutOfRangeException("Scene index \"%d\" is out of range.", index));
    }
    WriteSceneHandle(sceneOut, GetSceneManagerHooks().getLoadedSceneHandle(index));
}

ScriptingObjectPtr InternalCalls::SceneManagement_SceneManager_LoadSceneAsyncNameIndexInternal_Injected(
    ScriptingStringPtr sceneName, int32_t sceneBuildIndex, void* parameters, ScriptingBool mustCompleteNextFrame)
{
    // Comes before the missing-manager return below, so deferred releases are processed on every
    // load call, even one that starts nothing.
    AsyncOperation::ProcessDeferredReleases();
    LoadSceneParameters loadParameters;
    std::memcpy(&loadParameters, parameters, sizeof(loadParameters));
    ScriptingStringArgument name(sceneName);
    // A null managed string stays a null pointer, kept apart from an empty one; LogSceneNotInBuild
    // treats the two alike.
    const char* nameText = name.IsNull() ? nullptr : name.ToUTF8().c_str();
    const SceneManagerHooks& hooks = GetSceneManagerHooks();
    if (hooks.loadScene == nullptr)
    {
        LogSceneNotInBuild(nameText, sceneBuildIndex);
        return nullptr;
    }
    AsyncOperation* operation =
        hooks.loadScene(nameText, sceneBuildIndex, loadParameters.loadSceneMode == kLoadSceneModeAdditive,
                        loadParameters.localPhysicsMode, mustCompleteNextFrame != 0);
    // The reference that came with the operation is handed over here, so it must not be used or
    // released afterwards.
    return CreateManagedOperation(operation);
}

ScriptingObjectPtr InternalCalls::SceneManagement_SceneManager_UnloadSceneAsyncInternal_Injected(void* scene,
                                                                                                 int32_t options)
{
    AsyncOperation::ProcessDeferredReleases();
    const int32_t handle = ReadSceneHandle(scene);
    // Handle 0, an unknown handle and a missing findScene entry all end in this exception. A scene
    // that is known but not loaded passes, since the loaded flag is not asked for.
    if (!FindScene(handle, nullptr, nullptr))
        RaiseArgumentException("Scene to unload is invalid");
    const SceneManagerHooks& hooks = GetSceneManagerHooks();
    return CreateManagedOperation(hooks.unloadScene != nullptr ? hooks.unloadScene(handle, options) : nullptr);
}

void InternalCalls::SceneManagement_SceneManager_MoveGameObjectToScene_Injected(ScriptingObjectPtr gameObjectWrapper,
                                                                               void* scene)
{
    // Null is accepted by this lookup so that the call can raise its own exception naming the
    // argument.
    GameObject* gameObject = GetOptionalEngineObject<GameObject>(gameObjectWrapper);
    if (gameObject == nullptr)
        scripting_raise_exception(CreateArgumentNullException("go"));
    const int32_t destination = ReadSceneHandle(scene);
    // Starts as false so that a lookup which leaves the flag alone counts as not loaded.
    bool isLoaded = false;
    if (!FindScene(destination, nullptr, &isLoaded))
        RaiseArgumentException("Destination scene is not valid");
    if (!isLoaded)
        RaiseArgumentException("Destination scene is not loaded");
    // Only a root can change scene, as children follow their parent. An object without a Transform
    // is refused with the same message as one that has a parent.
    Vuruz::Component* transform = gameObject->QueryComponentByType(&TypeRecords::Transform);
    if (transform == nullptr || GetHierarchyParent(transform) != nullptr)
        RaiseArgumentException("Gameobject is not a root in a scene");
    const int32_t source = GameObjectBindings::GetScene(*gameObject);
    // Moving to the scene the object is already in does nothing, but only after the checks above:
    // a child object raises even when the destination is its own scene.
    if (source == destination)
        return;
    const SceneManagerHooks& hooks = GetSceneManagerHooks();
    if (hooks.moveRootObject != nullptr)
        hooks.moveRootObject(*gameObject, destination, source);
}

ScriptingStringPtr InternalCalls::SceneManagement_Scene_GetNameInternal(int32_t sceneHandle)
{
    // Filled only when the scene is found. An unknown handle returns a null string, which the
    // managed side can tell from a scene whose name is empty.
    core::string name;
    if (!FindScene(sceneHandle, &name, nullptr))
        return nullptr;
    return CreateScriptingString(name);
}
