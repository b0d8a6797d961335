/*
 * Connects the scene manager to the lower layers by storing function pointers in tables they own.
 * The functions in the unnamed namespace are thin adapters: they look up the manager, turn integer
 * handles into scenes and back, and forward the call. Nothing here holds state of its own, since
 * each adapter asks for the manager again when it is called. Installing fills the tables and
 * uninstalling empties the same entries, leaving alone the entries of shared tables that belong to
 * others.
 */
#include "Runtime/SceneManager/SceneManagerStartup.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/SceneManager/SceneManagerHooks.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerStartupServices.h"
#include "Runtime/Mono/AsyncOperation.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/PreloadManager/UnloadSceneOperation.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformSceneHooks.h"

namespace
{
[[maybe_unused]] constexpr int32_t kManagedLoadSceneModeAdditive = 1;

// --- Bindings ---

void BindingDontDestroyOnLoad(Object& object)
{
    GetSceneManager().DontDestroyOnLoad(object);
}

int32_t BindingSceneCount()
{
    return static_cast<int32_t>(GetSceneManager().GetSceneCount());
}

int32_t BindingSceneHandle(int32_t index)
{
    // The scene is dereferenced without a check, so the index must lie from 0 to the count less
    // one; a negative one would turn into a huge size_t.
    return GetSceneManager().GetSceneAt(static_cast<size_t>(index))->GetHandle();
}

int32_t BindingActiveSceneHandle()
{
    RuntimeScene* scene = GetSceneManager().GetActiveScene();
    // Handle 0 stands for no scene here, while ActiveSceneHandle answers -1 to the transform
    // hierarchy for the same state. The two must not be swapped.
    return scene != nullptr ? scene->GetHandle() : 0;
}

bool BindingFindScene(int32_t handle, core::string* name, bool* isLoaded)
{
    RuntimeScene* scene = GetSceneManager().GetSceneByHandle(handle);
    // On failure neither output is written, so the caller's name and flag keep their earlier
    // values.
    if (scene == nullptr)
        return false;
    if (name != nullptr)
        *name = scene->GetName();
    if (isLoaded != nullptr)
        *isLoaded = scene->IsLoaded();
    return true;
}

AsyncOperation* BindingLoadScene(const char* name, int32_t buildIndex, bool additive, int32_t localPhysicsMode,
                                 bool mustCompleteNextFrame)
{
    const LoadSceneParameters parameters = {additive ? LoadSceneOperation::kAdditive : LoadSceneOperation::kSingle,
                                            localPhysicsMode, mustCompleteNextFrame};
    return GetSceneManager().LoadSceneByBuildIndex(name, buildIndex, parameters);
}

AsyncOperation* BindingUnloadScene(int32_t handle, int32_t options)
{
    RuntimeSceneManager& manager = GetSceneManager();
    // The lookup's result goes on unchecked, which is why the hook requires a handle that names a
    // scene.
    return manager.UnloadSceneAsync(manager.GetSceneByHandle(handle), options);
}

void BindingMoveRootObject(GameObject& gameObject, int32_t destinationHandle, int32_t sourceHandle)
{
    RuntimeSceneManager& manager = GetSceneManager();
    RuntimeScene* destination = manager.GetSceneByHandle(destinationHandle);
    Transform* transform = static_cast<Transform*>(gameObject.QueryComponentByType(&TypeRecords::Transform));
    // Both checks come before any change, so an unknown destination or an object without a
    // Transform leaves the root lists as they were.
    if (destination == nullptr || transform == nullptr)
        return;
    // The removal names no scene, so it has to come before the addition; run afterwards it could
    // take the root off the destination's list again.
    transform->RemoveFromSceneRoots();
    destination->AddRootObject(*transform);
    RuntimeScene::MoveRootObject(gameObject, destination, manager.GetSceneByHandle(sourceHandle));
}

// --- Transforms ---

RuntimeScene* SceneForNewRoot()
{
    return GetSceneManager().GetSceneForNewRoot();
}

void AddRootToScene(RuntimeScene& scene, Transform& root)
{
    scene.AddRootObject(root);
}

int32_t Physics2DSceneHandle(const RuntimeScene& scene)
{
    return scene.GetPhysics2DSceneHandle();
}

// The hook's signature has only the component base, so the cast is unchecked and the caller must
// pass a Transform. The answer is -1 when it has no root scene.
int32_t RootSceneHandle(Vuruz::Component* transform)
{
    RuntimeScene* scene = static_cast<Transform*>(transform)->GetRootScene();
    return scene != nullptr ? scene->GetHandle() : -1;
}

uint64_t RootSceneMask(Vuruz::Component* transform)
{
    RuntimeScene* scene = static_cast<Transform*>(transform)->GetRootScene();
    // Without a root scene the mask has all 64 bits set, so a bitwise AND with it leaves the other
    // mask unchanged.
    return scene != nullptr ? scene->GetSceneMask() : ~0ull;
}

int32_t ActiveSceneHandle()
{
    RuntimeScene* scene = GetSceneManager().GetActiveScene();
    return scene != nullptr ? scene->GetHandle() : -1;
}

// --- World destruction ---

void MarkUnloadingScenes()
{
    // Only marks the scenes; the unloading itself is left to FinishUnloadingScenes, so the caller
    // can do work between the two.
    GetSceneManager().MarkLoadedScenesUnloading();
}

void FinishUnloadingScenes()
{
    GetSceneManager().UnloadAllScenes();
}

// --- Start-up services and the frame ---

AsyncOperation* LoadFirstScene(bool async)
{
    // The caller holds the asynchronous load's reference; a synchronous one gives none.
    return GetSceneManager().LoadFirstScene(async);
}

void UnloadScenesAtQuit()
{
    RuntimeSceneManager& manager = GetSceneManager();
    // Scenes still loading are released first, then the loaded ones are unloaded.
    manager.ReleaseLoadingScenes();
    manager.UnloadAllScenes();
}

void UpdatePreloading()
{
    // The deferred releases run after the preloading update, so releases that it defers are
    // handled in this same step and don't wait for the next one.
    GetPreloadManager().UpdatePreloading();
    Coroutine::ProcessDeferredReleases();
    AsyncOperation::ProcessDeferredReleases();
}
} // namespace

void InstallSceneManagerHooks()
{
    // Value-initialised, so an entry added to the struct but not assigned below is null and not
    // garbage.
    SceneManagerHooks bindings = {};
    bindings.dontDestroyOnLoad = &BindingDontDestroyOnLoad;
    bindings.getLoadedSceneCount = &BindingSceneCount;
    bindings.getLoadedSceneHandle = &BindingSceneHandle;
    bindings.getActiveSceneHandle = &BindingActiveSceneHandle;
    bindings.findScene = &BindingFindScene;
    bindings.loadScene = &BindingLoadScene;
    bindings.unloadScene = &BindingUnloadScene;
    bindings.moveRootObject = &BindingMoveRootObject;
    SetSceneManagerHooks(bindings);

    SetTransformSceneHooks(
        TransformSceneHooks{&SceneForNewRoot, &AddRootToScene, &RuntimeScene::MoveRootObject, &Physics2DSceneHandle});
    // The setter takes the whole table, so the current one is read, three entries are changed and
    // it is stored back. Starting from an empty table would wipe the entries that others
    // installed.
    TransformHierarchyHooks hierarchy = GetTransformHierarchyHooks();
    hierarchy.getRootSceneHandle = &RootSceneHandle;
    hierarchy.getActiveSceneHandle = &ActiveSceneHandle;
    hierarchy.getRootSceneMask = &RootSceneMask;
    SetTransformHierarchyHooks(hierarchy);

    GameObjectUtilityHooks utility = GetGameObjectUtilityHooks();
    utility.markUnloadingScenes = &MarkUnloadingScenes;
    utility.finishUnloadingScenes = &FinishUnloadingScenes;
    SetGameObjectUtilityHooks(utility);

    // This getter gives a reference to the live table, so each assignment takes effect at once and
    // no setter follows.
    PlayerStartupServices& services = GetPlayerStartupServices();
    services.loadFirstScene = &LoadFirstScene;
    services.stopPreloadManager = &StopPreloadManager;
    services.destroyPreloadManager = &ReleasePreloadManager;
    services.unloadAllScenes = &UnloadScenesAtQuit;

    GetPlayerFrameServices().updatePreloading = &UpdatePreloading;
}

// Must stay the mirror of InstallSceneManagerHooks: an entry filled there but not cleared here
// would keep leading callers into the scene manager after it is gone.
void UninstallSceneManagerHooks()
{
    SetSceneManagerHooks(SceneManagerHooks{});
    SetTransformSceneHooks(TransformSceneHooks{});
    TransformHierarchyHooks hierarchy = GetTransformHierarchyHooks();
    hierarchy.getRootSceneHandle = nullptr;
    hierarchy.getActiveSceneHandle = nullptr;
    hierarchy.getRootSceneMask = nullptr;
    SetTransformHierarchyHooks(hierarchy);

    GameObjectUtilityHooks utility = GetGameObjectUtilityHooks();
    utility.markUnloadingScenes = nullptr;
    utility.finishUnloadingScenes = nullptr;
    SetGameObjectUtilityHooks(utility);

    PlayerStartupServices& services = GetPlayerStartupServices();
    services.loadFirstScene = nullptr;
    services.stopPreloadManager = nullptr;
    services.destroyPreloadManager = nullptr;
    services.unloadAllScenes = nullptr;

    GetPlayerFrameServices().updatePreloading = nullptr;
}
